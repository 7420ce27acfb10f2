// The in-game event chain: every input event of a match is offered to the scene's consumers in
// a fixed order, lifecycle first and the mouse model last; the first that takes it ends it.
#include <SDL.h>

#include <cstdio>

#include "app/platform.h"
#include "app/settings.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

bool game_scene_is_pointer_event(int kind) {
  return kind == kEvMouseDown || kind == kEvMouseUp || kind == kEvMouseMove;
}

}  // namespace

void GameScene::handle(const InputEvent& ev) {
  if (net_ && net_lifecycle(ev)) return;
  if (ev.kind == kEvLowMemory || ev.kind == kEvRenderReset) return;  // the scene loop's business
  if (ev.kind == kEvForeground) {
    SDL_Log("[lifecycle] foreground: game stays paused in the options menu");
    return;
  }
  if (ev.kind == kEvBackground) {
    if (!menu_.open && !save_dialog_.is_open && !confirm_open_) open_ingame_menu();
    autosave_on_background();
    return;
  }
  if (ev.kind == kEvResize) {
    resize_canvas();
    return;
  }
  if (game_scene_is_pointer_event(ev.kind)) {
    if (ev.touch) {
      pointer_x_ = ev.x;
      pointer_y_ = ev.y;
      pointer_known_ = false;
      touch_mode_begin();
    } else if (mouse_grace_until_ms_ == 0 || !net_ || net_->now_ms() >= mouse_grace_until_ms_) {
      set_pointer(ev.x, ev.y);
    }
  } else if (ev.touch) {
    touch_mode_begin();
  }
  if (net_handle(ev)) return;
  if (replay_end_handle(ev)) return;
  if (confirm_open_) {
    const int answer = confirm_.handle(ev);
    confirm_open_ = confirm_.open;
    gf_abort_answer(answer);
    return;
  }
  if (save_dialog_.is_open) {
    dialog_result(save_dialog_.handle(ev));
    return;
  }
  if (menu_.open) {
    net_menu_flags();
    menu_action(menu_.handle(ev));
    return;
  }
  if (campaign_ && ev.kind == kEvKey && ev.key == kKeyF1) {
    user_paused_ = !user_paused_;
    return;
  }
  if (movie_.playing()) {
    // A key or a left press skips the movie and the earlier music comes back; the movie
    // swallows everything else but quit.
    if (ev.kind == kEvKey || (ev.kind == kEvMouseDown && ev.button == 0)) {
      movie_.skip();
      return;
    }
    if (ev.kind != kEvQuit) return;
  }
  if (user_paused_ && ev.kind != kEvQuit) {
    // Escape, a tap or a click on Return resumes; the pause panel swallows everything else.
    if (pause_panel_event(ev)) user_paused_ = false;
    return;
  }
  if (ev.kind == kEvKey && (ev.key == kKeyF10 || ev.key == kKeyEscape)) {
    open_ingame_menu();
    return;
  }
  if (sidebar_menu_button(ev)) return;
  if (input_locked_) return;
  if (hotkey(ev)) return;
  if (touch_panel_event(ev) || touch_banner_event(ev) || touch_mark_tap(ev)) return;
  InputEvent e = ev;
  touch_add_sticky(e);
  if (cameo_menu_event(e)) return;
  if (sidebar_pan(e)) return;
  touch_snap_sidebar(e);
  if (sidebar_shown_ && e.kind == kEvMouseDown && sidebar_layout_.panel.contains(e.x, e.y)) {
    sidebar_press(e);
    return;
  }
  input_.handle(e);
}

// The menu opens on its main page with the player's settings copied in; the match pauses.
void GameScene::open_ingame_menu() { menu_.open_menu(kMenuPageMain); }

// The canvas follows the window; the map point in the view's centre stays there.
void GameScene::resize_canvas() {
  int w = kWinW, h = kWinH;
  game_logical_size(w, h);
  if (w == kWinW && h == kWinH) return;
  SDL_Log("[lifecycle] resize: canvas %dx%d -> %dx%d", kWinW, kWinH, w, h);
  const int old_view_w = view_w_, old_h = kWinH;
  kWinW = w;
  kWinH = h;
  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, 0);
  view_w_ = kWinW - (sidebar_shown_ ? sidebar_layout_.panel.w : 0);
  input_.set_viewport(view_w_, kWinH);
  camera_.x = view_w_ / 2 + camera_.x - old_view_w / 2;
  camera_.y = kWinH / 2 + camera_.y - old_h / 2;
  input_.pan(0, 0);
}

void GameScene::menu_action(int action) {
  // The saved games belong to one machine: a network match neither loads, saves nor deletes.
  if (net_ && (action == kMenuLoad || action == kMenuSave || action == kMenuDelete)) {
    post_message("Not available in a network game.");
    return;
  }
  switch (action) {
    case kMenuLoad:
      save_dialog_.open(SaveLoadDialog::kLoad, "");
      break;
    case kMenuSave:
      save_dialog_.open(SaveLoadDialog::kSave, campaign_ ? mission_title_ : "Skirmish");
      break;
    case kMenuDelete:
      save_dialog_.open(SaveLoadDialog::kDelete, "");
      break;
    case kMenuAbort:
      gf_abort_answer(0);
      break;
    case kMenuRestart:
      gf_abort_answer(1);
      break;
    case kMenuSettings:
    case kMenuSettingsSaved:
      g_detail_level = menu_.settings.DetailLevel;
      if (config_.game_speed >= 0) config_.game_speed = menu_.settings.GameSpeed;
      if (audio_.mixer) apply_audio_settings(*audio_.mixer, menu_.settings);
      if (action == kMenuSettingsSaved && g_user_settings != nullptr) {
        *g_user_settings = menu_.settings;
        (void)save_user_settings(*g_user_settings);
      }
      break;
    case kMenuPlayTrack: {
      // The menu's rows are the jukebox titles in the order of the scene's theme list.
      const int track = menu_.tracks.selected;
      if (track >= 0 && static_cast<std::size_t>(track) < theme_ids_.size())
        pres_.audio_.jukebox_play(theme_ids_[std::size_t(track)]);
      break;
    }
    case kMenuStopMusic:
      pres_.audio_.music_stop();
      break;
    case kMenuQuitNetwork:
      resign_confirm_ = true;
      confirm_open_ = true;
      confirm_.ask(gf_csf("GUI:AskAbortMission", "What would you like to do?"),
                   {gf_csf("TXT_OK", "OK"), gf_csf("TXT_CANCEL", "Cancel")});
      break;
    case kMenuObserve:
      menu_.close();
      // The observe flag says whether the match goes on without the local player.
      net_menu_flags();
      if (net_ && menu_.can_observe) mp_destruct();
      break;
    case kMenuAlly:
      if (mp_request_alliance(menu_.target_house)) menu_.close();
      break;
    case kMenuChat: {
      const int h = menu_.target_house;
      if (h >= 0 && static_cast<std::size_t>(h) < listeners_.size() && h != local_house_)
        listeners_[std::size_t(h)] = listeners_[std::size_t(h)] != 0 ? 0 : 1;
      open_diplomacy();
      break;
    }
    default:
      break;
  }
}

}  // namespace qv7engine
