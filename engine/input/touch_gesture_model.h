#pragma once
// The touch gesture recogniser as its owner sees it: the platform (or a play script) feeds it
// finger events, positions in the owner's pixels and times in milliseconds, and takes the
// mouse-like events it makes, oldest first, before any event of its own.
#include <cstdint>

#include "engine/input/input_event.h"

namespace qv7engine {

class TouchGestureModel {
 public:
  virtual void finger_down(int64_t finger, int x, int y, uint32_t time) = 0;
  virtual void finger_move(int64_t finger, int x, int y, uint32_t time) = 0;
  virtual void finger_up(int64_t finger, int x, int y, uint32_t time) = 0;
  // The system took the finger away: gestures end without a click.
  virtual void finger_cancel(int64_t finger, int x, int y, uint32_t time) = 0;
  virtual void tick(uint32_t time) = 0;
  virtual bool pop(InputEvent& ev) = 0;
  // The long-press ring: true while a hold is shown, with its point and progress 0..1.
  virtual bool hold_feedback(uint32_t time, int& x, int& y, float& progress) const = 0;
  virtual ~TouchGestureModel() = default;
};

}  // namespace qv7engine
