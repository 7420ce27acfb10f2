// Two-tap actions on the map for a finger: the first tap of a placement, a superweapon target or
// a repair or sell only marks its cell or building (the banner says to tap again); a second tap
// on the same mark goes on to the input model and acts.
#include "game/scene/game_scene.h"

namespace qv7engine {

bool GameScene::touch_mark_tap(const InputEvent& ev) {
  if (input_.place_type_ < 0) touch_place_cell_set_ = false;
  if (!input_.sw_mode_) touch_mark_cell_set_ = false;
  const bool base_mode = input_.base_mode_ == Input::BaseMode::repair || input_.base_mode_ == Input::BaseMode::sell;
  if (!base_mode) touch_mark_building_ = -1;
  if (!ev.touch || (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp)) return false;
  if (sidebar_shown_ && sidebar_layout_.panel.contains(ev.x, ev.y)) return false;
  if (ev.kind == kEvMouseUp) {
    const bool swallow = touch_marked_;
    touch_marked_ = false;
    return swallow;
  }
  if (input_.place_type_ >= 0) {
    // The footprint follows the finger before the press is judged.
    InputEvent move = ev;
    move.kind = kEvMouseMove;
    input_.handle(move);
    if (ev.button != 0) return false;
    int cx = 0, cy = 0;
    input_.placement_cell(cx, cy);
    if (touch_place_cell_set_ && cx == touch_place_cell_x_ && cy == touch_place_cell_y_) return false;
    touch_place_cell_set_ = true;
    touch_place_cell_x_ = cx;
    touch_place_cell_y_ = cy;
    touch_marked_ = true;
    return true;
  }
  if (ev.button != 0) return false;
  if (input_.sw_mode_) {
    int cx = 0, cy = 0;
    input_.resolve_ground_cell(ev.x, ev.y, cx, cy);
    if (touch_mark_cell_set_ && cx == touch_mark_cell_x_ && cy == touch_mark_cell_y_) return false;
    touch_mark_cell_set_ = true;
    touch_mark_cell_x_ = cx;
    touch_mark_cell_y_ = cy;
    touch_marked_ = true;
    return true;
  }
  if (!base_mode) return false;
  const int b = input_.pick_building(ev.x, ev.y, true);
  if (b < 0) return false;
  if (world_.buildings()[static_cast<std::size_t>(b)].house != local_house_) {
    touch_mark_building_ = -1;
  } else if (b != touch_mark_building_) {
    touch_mark_building_ = b;
  } else {
    return false;
  }
  touch_marked_ = true;
  return true;
}

}  // namespace qv7engine
