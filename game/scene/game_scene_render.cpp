// Drawing of the in-game frame: the world with its markers, the sidebar and production chrome,
// then the overlays the player opened, each pass over the ones before it.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/capture.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "game/interface/placement_cursor.h"
#include "game/paint/production_chrome.h"
#include "game/paint/sidebar_draw.h"
#include "game/paint/world_painter.h"
#include "game/scene/game_scene.h"
#include "render/local_house.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

void GameScene::render(Platform& platform, TextureCache& cache) {
  const auto start = std::chrono::steady_clock::now();
  SDL_Renderer* r = platform.renderer();
  g_sidebar_mix = sidebar_mix_;
  set_sidebar_style(std::string_view(sidebar_mix_) == kSidebarMix2 ? 1 : 0);
  radar_.cam_x_ = camera_.x;
  radar_.cam_y_ = camera_.y;
  radar_.view_w_ = view_w_;
  radar_.view_h_ = kWinH;
  update_light_sources();

  // Reset first, so that no unit stays marked once the pointer leaves the map view or input is
  // locked; -1 stands for no unit.
  g_hover_unit = -1;
  if (pointer_known_ && pointer_x_ < view_w_ && !input_locked_) g_hover_unit = input_.unit_under(pointer_x_, pointer_y_);

  // painter_input_ is refilled before its first use: render_world, the placement cursor and the
  // production chrome are all given this one object.
  fill_painter_input();
  render_world(r, cache, assets_, unit_assets_, world_, camera_, kWinW, kWinH, &painter_input_,
               &player_roster_.vehicles, building_assets_.loaded ? &building_assets_ : nullptr,
               ore_art_.any_ok ? &ore_art_ : nullptr);
  hidden_markers_.rules_ = &rules_ini_;
  hidden_markers_.draw(r, cache, world_, building_assets_, camera_, view_w_, kWinH,
                       g_user_settings != nullptr && g_user_settings->ShowHidden);

  // A hidden sidebar covers nothing, so the placement cursor may then appear even where the panel
  // would be.
  const bool over_sidebar = sidebar_shown_ && sidebar_layout_.panel.contains(pointer_x_, pointer_y_);
  if (!over_sidebar && input_.place_type_ >= 0) {
    int cx = 0, cy = 0;
    input_.placement_cell(cx, cy);
    const PlacementCheck check = world_.econ_placement(local_house_, input_.place_type_, cx, cy);
    draw_placement_cursor(r, cache, world_, building_assets_, painter_input_, assets_, camera_, kWinW, kWinH, check);
  }

  if (sidebar_shown_) {
    sidebar_publish_tabs();
    const ProductionQueues& queues = local_queues();
    const int queue = sidebar_category();
    const int mode = input_.base_mode_ == Input::BaseMode::repair ? kSidebarRepairMode
                     : input_.base_mode_ == Input::BaseMode::sell ? kSidebarSellMode
                                                                   : 0;
    // Credits are rounded to the nearest whole number and the update clock goes from milliseconds
    // to seconds, 1500 to 1.5. Tabs below 2 get no unit roster.
    draw_sidebar(r, cache, building_assets_, sidebar_layout_, queues[queue], world_,
                 static_cast<int>(std::llround(shown_credits_)), last_update_ticks_ / 1000.0, current_tab_,
                 current_tab_ >= 2 ? &player_roster_ : nullptr, sidebar_factory_available(queue), mode);
  }
  draw_production_chrome(r, world_, painter_input_, assets_, camera_, view_w_, &cache);
  // Stored before the passes below that take only the renderer and so are not handed the cache. It
  // points at the caller's object, so it is good only while that lives.
  hud_cache_ = &cache;
  draw_selected_building(r);
  if (sidebar_shown_) draw_cameo_labels(r, cache);
  draw_tooltip(r, cache);

  // The pointer lies under the HUD's texts: a message is never hidden by the cursor.
  draw_mouse_cursor(r, cache);
  draw_beacons(r, cache);
  draw_messages(r, cache);
  draw_timers(r, cache);
  if (touch_mode_) {
    draw_touch_buttons(r);
    draw_touch_marks(r);
  }
  draw_touch_mode_banner(r);
  if (touch_mode_) {
    draw_touch_hint(r);
    draw_touch_hold(r, platform);
  }
  draw_cameo_menu(r);
  draw_campaign_texts(r, cache);
  draw_match_result(r, cache);
  if (movie_.playing()) movie_.render(r);

  const std::uint32_t now = SDL_GetTicks();
  const bool expansion = std::string_view(g_sidebar_mix) == kSidebarMix2;
  if (menu_.open) menu_.render(r, cache, now);
  if (confirm_open_) confirm_.render(r, &cache, expansion);
  if (save_dialog_.is_open) save_dialog_.render(r, cache, now, expansion);
  net_render(r, cache);
  draw_replay_end_notice(r, cache);
  // The flag limits the call to the first frame with the menu or save dialog open after the
  // pointer was hidden.
  if ((menu_.open || save_dialog_.is_open) && system_cursor_hidden_) {
    SDL_ShowCursor(SDL_ENABLE);
    system_cursor_hidden_ = false;
  }
  // Taken after the last draw, so the picture includes any open menu. The time it needs counts in
  // render_ms_.
  if (screenshot_pending_) take_screenshot(r);
  render_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The finished frame goes to the first free "SCRN%04d.png" of the preference folder. A
// screenshot that cannot be taken is silent: the match goes on.
void GameScene::take_screenshot(SDL_Renderer* r) {
  // Cleared before anything can fail; otherwise an empty folder path would repeat the attempt
  // every frame.
  screenshot_pending_ = false;
  const std::string folder = pref_dir_path();
  if (folder.empty()) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return;
  for (int n = 0; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SCRN%04d.png", n);
    // No separator is put in, so the folder path must end with one.
    const std::string path = folder + name;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken, and the error_code
    // form reports a failed lookup without throwing. With SCRN0000.png and SCRN0001.png present, n
    // = 2 is used. A status that cannot be read gives none and is tried as if free.
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none) continue;
    try {
      capture_png(r, path, w, h);
      last_capture_path_ = path;
    } catch (const std::exception&) {
    }
    // One capture is attempted, whether or not it works; last_capture_path_ changes only after a
    // success. If all 10000 names are taken, the loop ends and nothing is written.
    return;
  }
}

}  // namespace qv7engine
