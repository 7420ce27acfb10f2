#pragma once
// Turns finger events into the mouse-like events every scene understands: a tap is a left
// click, a long press a right click, a one-finger drag a pan (or a box drag in box mode), a
// two-finger drag a pan, a two-finger tap a right click and a three-finger tap the menu key.
// Positions are the owner's pixels; the recogniser never converts them.
#include <cstdint>
#include <deque>

#include "engine/input/input_event.h"
#include "engine/input/touch_gesture_model.h"

namespace qv7engine {

class TouchGestures : public TouchGestureModel {
 public:
  enum State : int { kIdle = 0, kPressed = 1, kPanning = 2, kHeld = 3, kDragging = 4, kEnding = 5, kTwoFingers = 6 };

  void finger_down(int64_t id, int x, int y, uint32_t time_ms) override;
  void finger_move(int64_t id, int x, int y, uint32_t time_ms) override;
  void finger_up(int64_t id, int x, int y, uint32_t time_ms) override;
  void finger_cancel(int64_t id, int x, int y, uint32_t time_ms) override;
  void tick(uint32_t now_ms) override;
  bool pop(InputEvent& ev) override;
  bool hold_feedback(uint32_t now_ms, int& x, int& y, float& progress) const override;

  // Queues one event of `kind` at (x, y) with the left (or right) button.
  void emit(int kind, int x, int y, bool right, uint32_t time_ms);
  // Queues a pan step unless it is (0, 0).
  void emit_pan(int dx, int dy, int x, int y, uint32_t time_ms);
  // Queues move, press and release at (x, y).
  void emit_click(int x, int y, bool right, uint32_t time_ms, bool long_press);

  int state() const { return state_; }
  const std::deque<InputEvent>& events() const { return events_; }

  // Set by the in-game scene while one-finger drags are to select by box instead of panning.
  static bool box_mode_;

 private:
  bool gesture_far(int x, int y) const;
  void start_drag(uint32_t time_ms);
  void end_two_finger(int64_t lifted);

  unsigned int hold_ms_ = 450;
  int move_px_ = 12;
  unsigned int two_tap_ms_ = 300;
  unsigned int feedback_ms_ = 150;
  unsigned int three_tap_ms_ = 500;
  int state_ = kIdle;
  int64_t first_id_ = -1, second_id_ = -1;
  int down_x_ = 0, down_y_ = 0;
  int cur_x_ = 0, cur_y_ = 0;
  int pan_x_ = 0, pan_y_ = 0;
  int second_x_ = 0, second_y_ = 0;
  unsigned int down_ms_ = 0;
  int mid_x_ = 0, mid_y_ = 0;
  int travel_ = 0;
  unsigned int second_ms_ = 0;
  int lifts_left_ = 0;
  bool third_finger_ = false;
  std::deque<InputEvent> events_;
};

}  // namespace qv7engine
