/*
 * Runs a state machine that turns finger events into queued input events, which the owner takes
 * with pop in the order they were made. A first finger starts a press, which movement, time or a
 * second finger turns into a pan, drag, hold or two-finger gesture. Holds depend on tick being
 * called, since no finger event checks the hold time. After a multi-finger gesture, an ending
 * state swallows the remaining lifts so that they make no clicks.
 */
#include "engine/input/touch_gestures.h"

#include <cstdlib>

namespace qv7engine {

// Shared by all recognisers and read only when a press first moves too far, so a change does not
// affect a pan or drag already under way.
bool TouchGestures::box_mode_ = false;

void TouchGestures::emit(int kind, int x, int y, bool right, uint32_t time_ms) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.button = right ? 1 : 0;
  ev.touch = true;
  ev.time = time_ms;
  events_.push_back(ev);
}

// Besides the step, the event carries the point where the first finger went down, even when two
// fingers pan.
void TouchGestures::emit_pan(int dx, int dy, int x, int y, uint32_t time_ms) {
  if (dx == 0 && dy == 0) return;
  emit(kEvPan, x, y, false, time_ms);
  InputEvent& ev = events_.back();
  ev.dx = dx;
  ev.dy = dy;
  ev.x0 = down_x_;
  ev.y0 = down_y_;
}

// The long_press flag lets a receiver tell a held right click from a two-finger tap, which also
// uses the right button.
void TouchGestures::emit_click(int x, int y, bool right, uint32_t time_ms, bool long_press) {
  emit(kEvMouseMove, x, y, false, time_ms);
  emit(kEvMouseDown, x, y, right, time_ms);
  events_.back().long_press = long_press;
  emit(kEvMouseUp, x, y, right, time_ms);
  events_.back().long_press = long_press;
}

bool TouchGestures::pop(InputEvent& ev) {
  if (events_.empty()) return false;
  ev = events_.front();
  events_.pop_front();
  return true;
}

// Each axis is tested alone and the limit itself is still near: with 12 pixels, a move of (12, 12)
// stays a press and (13, 0) does not.
bool TouchGestures::gesture_far(int x, int y) const {
  return std::abs(x - down_x_) > move_px_ || std::abs(y - down_y_) > move_px_;
}

// The press becomes a left-button drag that starts where the finger first touched.
void TouchGestures::start_drag(uint32_t time_ms) {
  state_ = kDragging;
  // The press is queued at the touch point with its original time, so the box begins there and not
  // where the finger crossed the limit.
  emit(kEvMouseMove, down_x_, down_y_, false, down_ms_);
  emit(kEvMouseDown, down_x_, down_y_, false, down_ms_);
  emit(kEvMouseMove, cur_x_, cur_y_, false, time_ms);
}

// The two-finger gesture is over; the finger that stays ends it when it lifts.
void TouchGestures::end_two_finger(int64_t lifted) {
  state_ = kEnding;
  first_id_ = lifted == first_id_ ? second_id_ : first_id_;
}

void TouchGestures::finger_down(int64_t id, int x, int y, uint32_t time_ms) {
  switch (state_) {
    case kIdle:
      first_id_ = id;
      state_ = kPressed;
      lifts_left_ = 0;
      third_finger_ = false;
      down_x_ = cur_x_ = pan_x_ = x;
      down_y_ = cur_y_ = pan_y_ = y;
      down_ms_ = time_ms;
      break;
    case kPressed:
    case kPanning:
      second_id_ = id;
      state_ = kTwoFingers;
      second_x_ = x;
      second_y_ = y;
      travel_ = 0;
      second_ms_ = time_ms;
      third_finger_ = false;
      // Later pan steps are measured from this midpoint, so the landing of the second finger
      // causes no jump.
      mid_x_ = (cur_x_ + x) / 2;
      mid_y_ = (cur_y_ + y) / 2;
      break;
    case kTwoFingers:
      third_finger_ = true;
      break;
    default:
      break;  // a second finger cannot turn a long press or a box drag into a pan
  }
}

void TouchGestures::tick(uint32_t now_ms) {
  if (state_ == kPressed && now_ms - down_ms_ >= hold_ms_) state_ = kHeld;
}

void TouchGestures::finger_move(int64_t id, int x, int y, uint32_t time_ms) {
  if (state_ == kTwoFingers) {
    if (id == first_id_) {
      cur_x_ = x;
      cur_y_ = y;
    } else if (id == second_id_) {
      second_x_ = x;
      second_y_ = y;
    } else {
      return;
    }
    // Panning follows the midpoint: fingers at x 100 and 200 give 150, and moving one by 20 pans
    // by 10.
    int mx = (cur_x_ + second_x_) / 2, my = (cur_y_ + second_y_) / 2;
    int dx = mx - mid_x_, dy = my - mid_y_;
    if (dx == 0 && dy == 0) return;
    emit_pan(dx, dy, mx, my, time_ms);
    mid_x_ = mx;
    mid_y_ = my;
    // Adds up the path and not the net shift, so moving out and back still counts against a tap.
    travel_ += std::abs(dx) + std::abs(dy);
    return;
  }
  if (id != first_id_) return;
  cur_x_ = x;
  cur_y_ = y;
  bool far = gesture_far(x, y);
  if (state_ == kPressed) {
    if (!far) return;
    if (box_mode_) {
      start_drag(time_ms);
      return;
    }
    state_ = kPanning;
  }
  switch (state_) {
    case kPanning:
      // The first step includes the distance covered before the limit was passed: from 100 through
      // 108 to 115, it pans by 15.
      emit_pan(x - pan_x_, y - pan_y_, x, y, time_ms);
      pan_x_ = x;
      pan_y_ = y;
      break;
    case kHeld:
      // A held finger that moves far starts a box drag whatever box_mode_ says.
      if (far) start_drag(time_ms);
      break;
    case kDragging:
      emit(kEvMouseMove, x, y, false, time_ms);
      break;
    default:
      break;
  }
}

void TouchGestures::finger_up(int64_t id, int x, int y, uint32_t time_ms) {
  switch (state_) {
    case kPressed:
    case kHeld:
      if (id != first_id_) return;
      // The click lands where the finger went down, not where it lifted, so small slips do not
      // shift it.
      emit_click(down_x_, down_y_, state_ == kHeld, time_ms, state_ == kHeld);
      state_ = kIdle;
      break;
    case kDragging:
      if (id != first_id_) return;
      emit(kEvMouseUp, x, y, false, time_ms);
      state_ = kIdle;
      break;
    case kPanning:
      if (id == first_id_) state_ = kIdle;
      break;
    case kEnding:
      // After three fingers, any two further lifts end the gesture, whichever fingers they are;
      // after two, only the remaining finger does.
      if (lifts_left_ > 0) {
        if (--lifts_left_ == 0) state_ = kIdle;
      } else if (id == first_id_) {
        state_ = kIdle;
      }
      break;
    case kTwoFingers:
      if (third_finger_) {
        if (travel_ <= 2 * move_px_ && time_ms - second_ms_ <= three_tap_ms_) {
          emit(kEvKey, x, y, false, time_ms);
          events_.back().key = kKeyMenuGesture;
        }
        third_finger_ = false;
        state_ = kEnding;
        lifts_left_ = 2;
        return;
      }
      if (id != first_id_ && id != second_id_) return;
      // The time runs from the second finger's landing to the first lift.
      if (travel_ <= move_px_ && time_ms - second_ms_ <= two_tap_ms_) emit_click(down_x_, down_y_, true, time_ms, false);
      end_two_finger(id);
      break;
    default:
      break;
  }
}

void TouchGestures::finger_cancel(int64_t id, int x, int y, uint32_t time_ms) {
  switch (state_) {
    // The button press is already queued, so its release must follow even when the system takes
    // the finger.
    case kDragging:
      if (id != first_id_) return;
      emit(kEvMouseUp, x, y, false, time_ms);
      state_ = kIdle;
      break;
    case kEnding:
      finger_up(id, x, y, time_ms);
      break;
    case kPressed:
    case kPanning:
    case kHeld:
      if (id == first_id_) state_ = kIdle;
      break;
    case kTwoFingers:
      if (third_finger_) {
        third_finger_ = false;
        state_ = kEnding;
        lifts_left_ = 2;
      } else if (id == first_id_ || id == second_id_) {
        end_two_finger(id);
      }
      break;
    default:
      break;
  }
}

bool TouchGestures::hold_feedback(uint32_t now_ms, int& x, int& y, float& progress) const {
  if (state_ == kHeld) {
    x = down_x_;
    y = down_y_;
    progress = 1.0f;
    return true;
  }
  if (state_ != kPressed || now_ms - down_ms_ < feedback_ms_) return false;
  x = down_x_;
  y = down_y_;
  double span = static_cast<double>(hold_ms_) - static_cast<double>(feedback_ms_);
  // With a 450 ms hold and feedback from 150 ms, 300 ms after the touch gives 150 / 300 = 0.5.
  // Progress is capped at 1 in case no tick has yet made the press a hold.
  double p = span > 0 ? (static_cast<double>(now_ms - feedback_ms_ - down_ms_)) / span : 1.0;
  progress = static_cast<float>(p > 1.0 ? 1.0 : p);
  return true;
}

}  // namespace qv7engine
