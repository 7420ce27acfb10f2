#pragma once
#include "engine/input/input_event.h"

namespace qv7engine {

// What the scene loop takes its input from: the platform, an input recording being replayed or
// a play script. The loop polls until `poll` returns false, once per frame.
class EventSource {
 public:
  virtual bool poll(InputEvent& ev) = 0;
  virtual ~EventSource() = default;
};

}  // namespace qv7engine
