// The on-screen command panel of a touch match: a column of labelled buttons at the left edge
// that stands in for the keyboard (orders, teams, views) and for held Shift, Ctrl and Alt.
#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "engine/input/touch_gestures.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kTouchBtnW = 50, kTouchBtnH = 56;
constexpr int kTouchBtnColumn = 8;
constexpr double kTouchPanelSeconds = 6.0;

// Button ids that act on the panel rather than the match, and the team and view ranges.
constexpr int kTouchCmd = 1, kTouchShift = 2, kTouchFire = 3, kTouchMove = 4, kTouchStop = 5, kTouchGuard = 6,
              kTouchScatter = 7, kTouchDeploy = 8, kTouchBrief = 9, kTouchBox = 10, kTouchMore = 11,
              kTouchType = 12, kTouchHome = 13, kTouchEvent = 14, kTouchNext = 15, kTouchPrev = 16,
              kTouchFollow = 17, kTouchView1 = 90, kTouchView3 = 92, kTouchTeam1 = 100, kTouchTeam10 = 109;

const std::vector<GameScene::TouchBtn>& touch_all_buttons() {
  static const std::vector<GameScene::TouchBtn> kAll = {
      {"CMD", 1}, {"+SEL", 2}, {"FIRE", 3}, {"MOVE", 4}, {"STOP", 5}, {"GRD", 6}, {"SCAT", 7}, {"DPLY", 8},
      {"BOX", 10}, {"BRF", 9}, {"1", 100}, {"2", 101}, {"3", 102}, {"4", 103}, {"5", 104}, {"MORE", 11}};
  return kAll;
}

}  // namespace

const std::vector<GameScene::TouchBtn>& GameScene::touch_buttons() const {
  static const std::vector<TouchBtn> kNoBrief = [] {
    std::vector<TouchBtn> out;
    for (const TouchBtn& b : touch_all_buttons())
      if (b.id != kTouchBrief) out.push_back(b);
    return out;
  }();
  static const std::vector<TouchBtn> kMore = {
      {"CMD", 1}, {"TYPE", 12}, {"HOME", 13}, {"EVT", 14}, {"NEXT", 15}, {"PREV", 16}, {"FOLW", 17}, {"6", 105},
      {"7", 106}, {"8", 107}, {"9", 108}, {"0", 109}, {"V1", 90}, {"V2", 91}, {"V3", 92}, {"BACK", 11}};
  if (touch_panel_alt_) return kMore;
  return campaign_ ? touch_all_buttons() : kNoBrief;
}

bool GameScene::touch_panel_usable() const {
  return touch_mode_ && !menu_.open && !save_dialog_.is_open && !input_locked_;
}

// The column of eight is centred on tall canvases, and starts under the messages on short ones.
int GameScene::touch_button_top() const { return kWinH <= 577 ? 56 : (kWinH - 8 * 58) / 2; }

// The shown button under a point, or -1. Buttons stop at the first one that leaves the canvas,
// so a short canvas answers only for the buttons it draws.
int GameScene::touch_button_at(int x, int y) const {
  const std::size_t shown = touch_panel_open_ ? touch_buttons().size() : 1;
  const int top = touch_button_top();
  for (std::size_t k = 0; k < shown; ++k) {
    const int bx = 4 + 52 * static_cast<int>(k / kTouchBtnColumn);
    const int by = top + 58 * static_cast<int>(k % kTouchBtnColumn);
    if (by + kTouchBtnH > kWinH) return -1;
    if (x >= bx && x < bx + kTouchBtnW && y >= by && y < by + kTouchBtnH) return static_cast<int>(k);
  }
  return -1;
}

// Presses and releases on the panel; a release on the pressed button runs it.
bool GameScene::touch_panel_event(const InputEvent& ev) {
  if (!touch_panel_usable()) return false;
  if (ev.kind == kEvPan) return ev.touch && touch_button_at(ev.x, ev.y) >= 0;
  if (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp) return false;
  const int k = touch_button_at(ev.x, ev.y);
  if (ev.kind == kEvMouseDown) {
    if (k < 0) return false;
    touch_pressed_button_ = k;
    return true;
  }
  if (k >= 0) {
    if (k == touch_pressed_button_) {
      touch_pressed_button_ = -1;
      touch_button_action(touch_buttons()[static_cast<std::size_t>(k)].id, ev);
      touch_panel_time_ = 0;
    }
    return true;
  }
  if (touch_pressed_button_ == -1) return false;
  touch_pressed_button_ = -1;
  return true;
}

// A right-button release (a long press or a two-finger tap) is the hold variant of team and
// view buttons: it stores; a tap recalls.
void GameScene::touch_button_action(int id, const InputEvent& ev) {
  const bool hold = ev.button == 1;
  bool closes = true;
  switch (id) {
    case kTouchCmd:
      touch_panel_open_ = !touch_panel_open_;
      touch_panel_alt_ = false;
      return;
    case kTouchShift:
      touch_sticky_shift_ = !touch_sticky_shift_;
      closes = false;
      break;
    case kTouchFire:
      touch_sticky_ctrl_ = !touch_sticky_ctrl_;
      touch_sticky_alt_ = false;
      closes = false;
      break;
    case kTouchMove:
      touch_sticky_alt_ = !touch_sticky_alt_;
      touch_sticky_ctrl_ = false;
      closes = false;
      break;
    case kTouchStop: input_.stop_selected(); break;
    case kTouchGuard: input_.guard_selected(); break;
    case kTouchScatter: input_.scatter_selected(); break;
    case kTouchDeploy: deploy_selected(); break;
    case kTouchBrief: user_paused_ = !user_paused_; break;
    case kTouchBox:
      touch_box_mode_ = !touch_box_mode_;
      TouchGestures::box_mode_ = touch_box_mode_;
      closes = false;
      break;
    case kTouchMore:
      touch_panel_alt_ = !touch_panel_alt_;
      closes = false;
      break;
    case kTouchType: input_.type_select(); break;
    case kTouchHome: center_base(); break;
    case kTouchEvent: hotkey_radar_event(ev.time); break;
    case kTouchNext:
    case kTouchPrev:
      cycle_object(id == kTouchNext ? +1 : -1);
      closes = false;
      break;
    case kTouchFollow: hotkey_follow(); break;
    default:
      if (id >= kTouchView1 && id <= kTouchView3) {
        const std::size_t n = static_cast<std::size_t>(id - kTouchView1);
        if (hold) {
          view_bookmarks_[n] = camera_;
          view_bookmark_set_[n] = true;
        } else if (view_bookmark_set_[n]) {
          camera_ = view_bookmarks_[n];
        }
      } else if (id >= kTouchTeam1 && id <= kTouchTeam10) {
        const int team = id - kTouchTeam1 + 1;
        if (hold)
          input_.group_create(team);
        else
          input_.group_select(team, ev.time);
      }
      break;
  }
  if (closes) touch_panel_open_ = touch_panel_alt_ = false;
}

// FIRE and MOVE act once, on the next left release on the map; +SEL stays until toggled.
void GameScene::touch_add_sticky(InputEvent& ev) {
  if (!touch_mode_ || !ev.touch) return;
  if (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp && ev.kind != kEvMouseMove) return;
  if (sidebar_shown_ && sidebar_layout_.panel.contains(ev.x, ev.y)) return;
  ev.shift = ev.shift || touch_sticky_shift_;
  ev.ctrl = ev.ctrl || touch_sticky_ctrl_;
  ev.alt = ev.alt || touch_sticky_alt_;
  if (ev.kind == kEvMouseUp && ev.button == 0) touch_sticky_ctrl_ = touch_sticky_alt_ = false;
}

// Once per rendered frame: the open panel closes after 6 s without a button action, and one-
// finger drags select by box only while the BOX mode is on and nothing covers the map.
void GameScene::touch_frame(double dt) {
  if (touch_panel_open_) {
    touch_panel_time_ += dt;
    if (touch_panel_time_ >= kTouchPanelSeconds) touch_panel_open_ = touch_panel_alt_ = false;
  } else {
    touch_panel_time_ = 0;
  }
  TouchGestures::box_mode_ = touch_box_mode_ && touch_mode_ && !menu_.open && !save_dialog_.is_open && !input_locked_;
}

void GameScene::draw_touch_buttons(SDL_Renderer* r) {
  if (!touch_panel_usable()) return;
  const std::vector<TouchBtn>& buttons = touch_buttons();
  const std::size_t shown = touch_panel_open_ ? buttons.size() : 1;
  const bool any_mode = touch_sticky_shift_ || touch_sticky_ctrl_ || touch_sticky_alt_ || touch_box_mode_;
  const int top = touch_button_top();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (std::size_t k = 0; k < shown; ++k) {
    const SDL_Rect rc{4 + 52 * static_cast<int>(k / kTouchBtnColumn), top + 58 * static_cast<int>(k % kTouchBtnColumn),
                      kTouchBtnW, kTouchBtnH};
    if (rc.y + rc.h > kWinH) break;
    const TouchBtn& b = buttons[k];
    bool active = false;
    std::string label = b.label;
    switch (b.id) {
      case kTouchShift: active = touch_sticky_shift_; break;
      case kTouchFire: active = touch_sticky_ctrl_; break;
      case kTouchMove: active = touch_sticky_alt_; break;
      case kTouchBox: active = touch_box_mode_; break;
      case kTouchBrief: active = user_paused_; break;
      case kTouchMore: active = touch_panel_alt_; break;
      case kTouchCmd:
        active = touch_panel_open_ || any_mode;
        if (!touch_panel_open_ && any_mode)
          label = touch_sticky_shift_ ? "+SEL" : touch_sticky_ctrl_ ? "FIRE" : touch_sticky_alt_ ? "MOVE" : "BOX";
        break;
      default: break;
    }
    if (active)
      SDL_SetRenderDrawColor(r, 150, 40, 30, 176);
    else
      SDL_SetRenderDrawColor(r, 20, 24, 28, 176);
    SDL_RenderFillRect(r, &rc);
    SDL_SetRenderDrawColor(r, 200, 70, 55, 224);
    SDL_RenderDrawRect(r, &rc);
    const int scale = label.size() <= 2 ? 3 : 2;
    const int len = static_cast<int>(label.size());
    draw_text(r, label, rc.x + (kTouchBtnW + scale - 6 * scale * len) / 2, rc.y + (kTouchBtnH - 7 * scale) / 2, scale,
              235, 225, 200);
  }
}

}  // namespace qv7engine
