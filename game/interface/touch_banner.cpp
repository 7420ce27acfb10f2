// Touch helpers around the map view: the banner that says how to finish a placement, repair,
// sell or superweapon action by tapping (with its close button), and the snap that moves a
// sidebar tap beside a control onto it.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// Drawing and hit testing each work out the close button from these values, the width formula and
// kWinH - 60, so a change to one must be made in the other.
constexpr int kTouchBannerX = 112, kTouchBannerH = 56, kTouchBannerClose = 56;
// Taps up to 20 pixels beside a control hit it.
constexpr int kTouchSnapReach = 21;

// The larger of the horizontal and vertical gaps between a point and a rectangle; 0 inside.
int touch_snap_distance(const SbRect& rc, int px, int py) {
  // The last pixel inside is lo + size - 1: for a control at 100 with size 50, point 149 gives 0,
  // 152 gives 3 and 95 gives 5.
  auto gap = [](int p, int lo, int size) { return p < lo ? lo - p : p > lo + size - 1 ? p - (lo + size - 1) : 0; };
  return std::max(gap(px, rc.x, rc.w), gap(py, rc.y, rc.h));
}

}  // namespace

// Both the drawing and the event handler ask this, so the close button takes presses only while
// the banner can be seen. An open menu, the save dialog or locked input hides it even though the
// mode goes on.
bool GameScene::touch_banner_visible() const {
  const bool mode = input_.place_type_ >= 0 || input_.sw_mode_ || input_.base_mode_ == Input::BaseMode::repair ||
                    input_.base_mode_ == Input::BaseMode::sell;
  return touch_mode_ && !pointer_known_ && mode && !menu_.open && !save_dialog_.is_open && !input_locked_;
}

// The text follows how far the action has come: a marked building asks for the confirming tap,
// then a marked superweapon target does, and otherwise the mode's general instruction is shown.
void GameScene::draw_touch_mode_banner(SDL_Renderer* r) {
  if (!touch_banner_visible()) return;
  static constexpr std::array<const char*, 5> kText = {
      "", "SELL - TAP A BUILDING, TAP AGAIN TO SELL", "REPAIR - TAP A BUILDING, TAP AGAIN TO REPAIR",
      "PLACE - TAP THE GROUND, TAP AGAIN TO BUILD", "TARGET - TAP THE MAP, TAP AGAIN TO FIRE"};
  const bool sell = input_.base_mode_ == Input::BaseMode::sell;
  const SDL_Rect box{kTouchBannerX, kWinH - 60, std::max(view_w_ - 120, 120), kTouchBannerH};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 20, 24, 28, 200);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawColor(r, 230, 190, 60, 240);
  SDL_RenderDrawRect(r, &box);

  std::string text;
  const std::vector<Building>& buildings = world_.buildings();
  // The mark is an index kept between frames, so it is checked against the current building list
  // before use.
  if (touch_mark_building_ >= 0 && static_cast<std::size_t>(touch_mark_building_) < buildings.size()) {
    const int type = buildings[static_cast<std::size_t>(touch_mark_building_)].type;
    std::string name;
    if (type >= 0 && static_cast<std::size_t>(type) < building_assets_.types.size())
      name = building_assets_.types[static_cast<std::size_t>(type)].name;
    // std::toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text = std::string(sell ? "TAP AGAIN TO SELL " : "TAP AGAIN TO REPAIR ") + name;
  } else if (input_.sw_mode_ && touch_mark_cell_set_) {
    text = "TAP THE SAME SPOT AGAIN TO FIRE";
  } else {
    // Placing wins over a superweapon, and that over sell and repair. The numbers index kText, so
    // its order must match. The last case is not reached, because a visible banner means one of
    // the four modes is on.
    const int entry = input_.place_type_ >= 0                         ? 3
                      : input_.sw_mode_                               ? 4
                      : sell                                          ? 1
                      : input_.base_mode_ == Input::BaseMode::repair ? 2
                                                                      : 0;
    text = kText[static_cast<std::size_t>(entry)];
  }
  const int len = static_cast<int>(text.size());
  // A character takes 12 pixels at size 2, and the 75 pixels held back cover the close button and
  // the margins. A box 560 wide leaves 485, so 40 characters (480) are drawn large and 41 (492)
  // small.
  if (len * 12 < box.w - 75)
    draw_text(r, text, 122, box.y + 21, 2, 240, 220, 120);
  else
    draw_text(r, text, 122, box.y + 24, 1, 240, 220, 120);

  const SDL_Rect close{box.x + box.w - kTouchBannerClose, box.y, kTouchBannerClose, kTouchBannerClose};
  SDL_SetRenderDrawColor(r, 150, 40, 30, 224);
  SDL_RenderFillRect(r, &close);
  SDL_SetRenderDrawColor(r, 240, 230, 210, 240);
  SDL_RenderDrawRect(r, &close);
  draw_text(r, "X", close.x + 20, close.y + 17, 3, 245, 235, 215);
}

// The banner's close button cancels the mode as a long press would: a right click at the last
// pointer position. Its press is swallowed too, so that it never reaches the map beneath.
bool GameScene::touch_banner_event(const InputEvent& ev) {
  // Moves and other event kinds pass through even over the button; returning true tells the caller
  // that the event is used up.
  if (!touch_banner_visible() || (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp)) return false;
  const int w = std::max(view_w_ - 120, 120);
  const int x0 = kTouchBannerX + w - kTouchBannerClose, y0 = kWinH - 60;
  if (ev.x < x0 || ev.x >= x0 + kTouchBannerClose || ev.y < y0 || ev.y >= y0 + kTouchBannerClose) return false;
  // The cancel happens on release. Input receives a full press and release pair, both with the
  // time of the real event, so it sees a complete click.
  if (ev.kind == kEvMouseUp) {
    InputEvent right;
    right.x = pointer_x_;
    right.y = pointer_y_;
    right.button = 1;
    right.touch = true;
    right.long_press = true;
    right.time = ev.time;
    right.kind = kEvMouseDown;
    input_.handle(right);
    right.kind = kEvMouseUp;
    input_.handle(right);
  }
  return true;
}

// Changes the event in place, and only for touches inside the sidebar panel. It has to run before
// the event is matched against the controls, or the moved position comes too late.
void GameScene::touch_snap_sidebar(InputEvent& ev) const {
  if (!ev.touch || !sidebar_shown_) return;
  const SidebarLayout& l = sidebar_layout_;
  const int px = ev.x, py = ev.y;
  if (!l.panel.contains(px, py)) return;
  const bool repair_sell = building_assets_.has_repair_sell;
  const bool options = building_assets_.has_opt_diplo;
  // A tap already on a control keeps its exact position. The cameos and the radar are tested here
  // but are not candidates below, so a tap beside them is never pulled onto them.
  if (l.cameo_at(px, py) >= 0 || l.tab_at(px, py) >= 0 || l.scroll_up.contains(px, py) ||
      l.scroll_down.contains(px, py) || l.radar.contains(px, py))
    return;
  if (repair_sell && (l.repair.contains(px, py) || l.sell.contains(px, py))) return;
  // The layout gives the position of the options button, but its size comes from the sprite.
  const SbRect options_rect{l.options.x, l.options.y, building_assets_.sb_options.width(),
                            building_assets_.sb_options.height()};
  if (options && options_rect.contains(px, py)) return;

  std::vector<SbRect> candidates(l.tabs.begin(), l.tabs.end());
  candidates.push_back(l.scroll_up);
  candidates.push_back(l.scroll_down);
  if (options) candidates.push_back(options_rect);
  if (repair_sell) {
    candidates.push_back(l.repair);
    candidates.push_back(l.sell);
  }
  // Starting at 21 with a strict comparison accepts gaps up to 20. On a tie the earlier candidate
  // wins: tabs, scroll buttons, options, then repair and sell.
  int best = kTouchSnapReach;
  const SbRect* hit = nullptr;
  for (const SbRect& rc : candidates) {
    // An empty rectangle is a control without an area, and must not attract taps.
    if (rc.w <= 0 || rc.h <= 0) continue;
    const int d = touch_snap_distance(rc, px, py);
    if (d < best) {
      best = d;
      hit = &rc;
    }
  }
  if (hit == nullptr) return;
  // The centre is used so that the point lies well inside the control: one at 100 with width 50
  // turns a tap at 155 into 125. `hit` points into `candidates`, which must not grow after the
  // search.
  ev.x = hit->x + hit->w / 2;
  ev.y = hit->y + hit->h / 2;
}

}  // namespace qv7engine
