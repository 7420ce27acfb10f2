/*
 * Follows the mouse from press to release and turns it into camera movement, selections and
 * results for the scene. A press records where it began, movement decides whether it is a drag,
 * and the release carries out the effect. What a left release means depends on the mode, tested in
 * a fixed order: superweapon target, placement, base mode, selection box, plain click. The right
 * button pans when dragged and otherwise cancels one mode or, failing that, the selection.
 * Entering placement or a base mode forgets a left press in progress, so its release does nothing.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/world/world.h"

namespace qv7engine {

namespace {

// A press that moves farther than this on either axis is a drag, not a click.
constexpr int kInputDragPx = 6;

// Indexed by the value of `Action`, so the order must follow the enum; a new action needs its name
// here and the upper bound in `action_name` moved.
constexpr const char* kInputActionNames[] = {
    "none",   "select",  "toggle_select", "select_building", "move",            "nomove",
    "attack", "enter",   "deploy",        "harvest",         "dock",            "capture",
    "engineer_repair",   "infiltrate",    "rally",           "set_primary",     "place",
    "superweapon",       "repair",        "norepair",        "sell",            "nosell",
};

}  // namespace

Input::Input(World& world, Camera& camera, int canvas_w, int canvas_h)
    : world_(world), camera_(camera), canvas_w_(canvas_w), canvas_h_(canvas_h) {
  // Comes after the initialiser list because it reads the canvas size and the world's map.
  reset_camera_limits();
}

void Input::reset_camera_limits() {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (world_.map_ && terrain_screen_bounds(*world_.map_, x0, y0, x1, y1)) {
    // The map may scroll until its edge lies half a canvas beyond the opposite canvas edge.
    const int w = canvas_w_, h = canvas_h_;
    // For a canvas 800 wide and a map from x0 = -1000 to x1 = 1000, the camera may range from -400
    // - 1000 = -1400 to 800 + 400 + 1000 = 2200. At 2200 the map's left edge is drawn at 1200,
    // half a canvas past the right side.
    cam_max_x_ = w + w / 2 - x0;
    cam_max_y_ = h + h / 2 - y0;
    cam_min_x_ = -(w / 2) - x1;
    cam_min_y_ = -(h / 2) - y1;
    return;
  }
  // Without a map or its bounds the full int range stands for no limit.
  cam_min_x_ = cam_min_y_ = std::numeric_limits<int>::min();
  cam_max_x_ = cam_max_y_ = std::numeric_limits<int>::max();
}

void Input::handle(const InputEvent& ev) {
  // Pruning comes first so that the handler works on the selection it leaves; a direct call of
  // `handle_original` skips this step.
  selection_.prune(world_);
  handle_original(ev);
}

void Input::handle_original(const InputEvent& ev) {
  // Other kinds of event leave the modifiers as they were, so `action_at` keeps answering for the
  // last known state of the keys.
  if (ev.kind == kEvMouseDown || ev.kind == kEvMouseUp || ev.kind == kEvMouseMove || ev.kind == kEvKey) {
    mod_shift_ = ev.shift;
    mod_ctrl_ = ev.ctrl;
    mod_alt_ = ev.alt;
    mod_touch_ = ev.touch;
  }
  switch (ev.kind) {
    case kEvQuit:
      quit_requested_ = true;
      return;
    case kEvMouseDown:
      cursor_x_ = ev.x;
      cursor_y_ = ev.y;
      // Button 1 is the right button; every other button counts as the left one.
      if (ev.button == 1) {
        pan_last_x_ = right_down_x_ = ev.x;
        pan_last_y_ = right_down_y_ = ev.y;
        right_down_ = true;
        right_dragging_ = false;
      } else {
        left_down_ = true;
        dragging_ = false;
        // Shift is taken at the press, so letting go of it before the button still counts for the
        // click or box.
        down_shift_ = ev.shift;
        down_x_ = ev.x;
        down_y_ = ev.y;
      }
      return;
    case kEvMouseMove:
      cursor_x_ = ev.x;
      cursor_y_ = ev.y;
      // While a mode is on, no left drag starts, so a release away from the press still counts as
      // a click there. Otherwise 6 pixels are still a click and 7 a drag, and once begun it stays
      // a drag even if the mouse returns.
      if (left_down_ && !dragging_ && !sw_mode_ && place_type_ < 0 && !base_mode_active() &&
          (std::abs(cursor_x_ - down_x_) > kInputDragPx || std::abs(cursor_y_ - down_y_) > kInputDragPx))
        dragging_ = true;
      if (right_down_) {
        // Below the threshold the pan origin follows the mouse, so the camera does not jump when
        // the drag begins: pressed at 100, moved to 104 and then 110, it pans by 6, not 10.
        if (!right_dragging_ && std::abs(cursor_x_ - right_down_x_) <= kInputDragPx &&
            std::abs(cursor_y_ - right_down_y_) <= kInputDragPx) {
          pan_last_x_ = cursor_x_;
          pan_last_y_ = cursor_y_;
        } else {
          right_dragging_ = true;
          pan(cursor_x_ - pan_last_x_, cursor_y_ - pan_last_y_);
          pan_last_x_ = cursor_x_;
          pan_last_y_ = cursor_y_;
        }
      }
      return;
    case kEvPan:
      pan(ev.dx, ev.dy);
      return;
    case kEvMouseUp:
      break;
    default:
      return;
  }
  if (ev.button == 1) {
    if (ev.touch) {
      last_click_time_ = 0;
      touch_tapped_unit_ = 0;
    }
    // A right drag ends here without cancelling anything. A plain click cancels at most one mode,
    // and deselects only when none was on.
    if (right_down_ && !right_dragging_) {
      if (place_type_ >= 0) actions_.place_cancelled = true;
      // A long press is the touch player's way to cancel; it never throws the selection away.
      if (!cancel_one_mode() && !ev.long_press) deselect_all();
    }
    right_down_ = false;
    right_dragging_ = false;
    return;
  }
  // `begin_placement` and `set_mode_` clear `left_down_`, so the release of a press begun before
  // them stops here.
  if (!left_down_) return;
  if (sw_mode_) {
    if (!dragging_) {
      int cx = 0, cy = 0;
      resolve_ground_cell(ev.x, ev.y, cx, cy);
      actions_.sw_target_set = true;
      actions_.sw_target_x = cx;
      actions_.sw_target_y = cy;
      // The target is chosen once: the mode ends with the click, while the placement mode below
      // lasts until it is cancelled.
      sw_mode_ = false;
    }
  } else if (place_type_ >= 0) {
    if (!dragging_) {
      int cx = 0, cy = 0;
      resolve_ground_cell(ev.x, ev.y, cx, cy);
      actions_.place_click = true;
      // Moves from the clicked cell to the footprint's corner so that the building is centred: a
      // width of 3 or 2 shifts by 1, a width of 4 by 2.
      actions_.place_x = cx - place_w_ / 2;
      actions_.place_y = cy - place_h_ / 2;
    }
  } else if (base_mode_active()) {
    // The index is tested before it is used to reach the building. A click on empty ground or
    // another house's building does nothing and keeps the mode on.
    const int b = pick_building(ev.x, ev.y, mod_touch_);
    if (!dragging_ && b >= 0 &&
        world_.buildings()[static_cast<std::size_t>(b)].house == world_.local_house_) {
      if (base_mode_ == BaseMode::repair) {
        actions_.repair_click = true;
        actions_.repair_building = b;
      } else if (base_mode_ == BaseMode::power) {
        actions_.power_click = true;
        actions_.power_building = b;
      } else {
        actions_.sell_click = true;
        actions_.sell_building = b;
      }
    }
  } else if (dragging_) {
    // A finger dragged over empty ground keeps what was selected.
    if (!mod_touch_ || box_has_own_unit()) commit_box(down_shift_);
    // Units and a building are not kept selected together: once the box leaves an own unit
    // selected, the building is dropped.
    if (any_own_selected()) selected_building_ = -1;
  } else {
    left_click_original(ev.x, ev.y, down_shift_, ev.time);
  }
  left_down_ = false;
  dragging_ = false;
}

bool Input::base_mode_active() const {
  return base_mode_ == BaseMode::repair || base_mode_ == BaseMode::sell || base_mode_ == BaseMode::power;
}

const char* Input::action_name(Action a) {
  const int v = static_cast<int>(a);
  // The cast accepts any int, so values outside the enum are caught before they index the table.
  if (v < 0 || v > static_cast<int>(Action::nosell)) return "none";
  return kInputActionNames[v];
}

Input::Action Input::action_at(int x, int y) const { return classify(x, y, mod_shift_, mod_ctrl_, mod_alt_); }

void Input::begin_placement(int type, int w, int h) {
  place_type_ = type;
  // A size of 0 or below becomes 1, so a footprint covers at least one cell.
  place_w_ = std::max(w, 1);
  place_h_ = std::max(h, 1);
  left_down_ = false;
  dragging_ = false;
}

void Input::cancel_placement() {
  place_type_ = -1;
  place_w_ = place_h_ = 1;
}

void Input::set_mode_(BaseMode mode, int on) {
  const bool placing = place_type_ >= 0;
  // Decides between entering, leaving and doing nothing. Switching off works only for the mode
  // that is on: sell off during repair changes nothing, while sell on during repair changes over.
  // During a placement no call has an effect.
  const BaseMode current = base_mode_active() ? base_mode_ : BaseMode::none;
  bool enter = false, leave = false;
  if (on < 0) {
    if (mode == current) {
      leave = current != BaseMode::none && !placing;
    } else {
      enter = !placing;
    }
  } else if (on == 0) {
    leave = mode == current && current != BaseMode::none && !placing;
  } else {
    enter = mode != current && !placing;
  }
  if (leave) {
    sw_mode_ = false;
    base_mode_ = BaseMode::none;
  } else if (enter) {
    sw_mode_ = false;
    // A base mode needs at least one own building. Without one, a change from repair to sell ends
    // in no mode rather than staying in repair.
    if (own_buildings_ > 0 && mode != BaseMode::none) {
      base_mode_ = mode;
      selection_.clear();
      selected_building_ = -1;
      left_down_ = false;
      dragging_ = false;
    } else {
      base_mode_ = BaseMode::none;
    }
  }
}

bool Input::cancel_one_mode() {
  // The order matters when several are on: placement goes first, and the others wait for the next
  // cancel. Only a placement reports its end through `actions_`.
  if (place_type_ >= 0) {
    actions_.place_cancelled = true;
    cancel_placement();
    return true;
  }
  if (base_mode_active()) {
    base_mode_ = BaseMode::none;
    return true;
  }
  if (sw_mode_) {
    sw_mode_ = false;
    return true;
  }
  return false;
}

void Input::right_click_cancel() {
  if (!cancel_one_mode()) deselect_all();
}

void Input::deselect_all() {
  selection_.clear();
  selected_building_ = -1;
}

void Input::clear_cursor_modes() {
  // Leaves a running placement and the selection untouched; `cancel_placement` and `deselect_all`
  // are there for those.
  base_mode_ = BaseMode::none;
  sw_mode_ = false;
}

}  // namespace qv7engine
