// The platform hands fingers to the gesture model in window pixels and drops SDL's own
// touch-made mouse events while a model is installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/platform.h"
#include "sdl_fixture.h"

namespace platform_touch_test {

using qv7engine::InputEvent;

// Records what reaches it and hands out one left click per finger lift.
class RecordingGestures : public qv7engine::TouchGestureModel {
 public:
  // The log stays with the test, since the model itself is moved into the platform and can no
  // longer be asked what it saw.
  explicit RecordingGestures(std::vector<std::string>& log) : log_(log) {}
  void finger_down(int64_t f, int x, int y, uint32_t t) override { note("down", f, x, y, t); }
  void finger_move(int64_t f, int x, int y, uint32_t t) override { note("move", f, x, y, t); }
  void finger_up(int64_t f, int x, int y, uint32_t t) override {
    note("up", f, x, y, t);
    pending_ = true;
  }
  void finger_cancel(int64_t f, int x, int y, uint32_t t) override { note("cancel", f, x, y, t); }
  void tick(uint32_t) override {}
  bool pop(InputEvent& ev) override {
    if (!pending_) return false;
    // Lowered before the event is returned, so the next pop() reports an empty queue and a polling
    // loop can end.
    pending_ = false;
    ev = InputEvent{};
    ev.kind = qv7engine::kEvMouseUp;
    ev.touch = true;
    return true;
  }
  bool hold_feedback(uint32_t, int&, int&, float&) const override { return false; }

 private:
  void note(const char* what, int64_t f, int x, int y, uint32_t t) {
    // Gives one line per call, for example "down 3 640,180 @40" for finger 3 at time 40.
    log_.push_back(std::string(what) + " " + std::to_string(f) + " " + std::to_string(x) + "," + std::to_string(y) +
                   " @" + std::to_string(t));
  }
  std::vector<std::string>& log_;
  // A flag and not a count: two lifts before a pop() still give a single event.
  bool pending_ = false;
};

class PlatformTouch : public qv7test::SdlWindowTest {};

TEST_F(PlatformTouch, FingersReachTheModelInWindowPixels) {
  std::vector<std::string> log;
  platform.set_gesture_model(std::make_unique<RecordingGestures>(log));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(platform.window(), &ww, &wh);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions of the window, so 0.5 and 0.25 in a 1280x720 window
  // must arrive as 640,180.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  e.tfinger.timestamp = 40;
  InputEvent ev;
  // False means that no input event came straight out of this SDL event; the finger went to the
  // model instead.
  EXPECT_FALSE(platform.translate(e, ev));
  e.type = SDL_FINGERUP;
  e.tfinger.timestamp = 90;
  EXPECT_FALSE(platform.translate(e, ev));
  const std::string at = std::to_string(ww / 2) + "," + std::to_string(wh / 4);
  EXPECT_EQ(log, (std::vector<std::string>{"down 3 " + at + " @40", "up 3 " + at + " @90"}));
  // The model's events come out of the next poll, before SDL's.
  ASSERT_TRUE(platform.poll(ev));
  EXPECT_EQ(ev.kind, qv7engine::kEvMouseUp);
  EXPECT_TRUE(ev.touch);
}

TEST_F(PlatformTouch, TouchMadeMouseEventsAreDroppedOnlyWithAModel) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id, which is what lets the platform
  // tell them from a real mouse.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  InputEvent ev;
  EXPECT_TRUE(platform.translate(e, ev));
  std::vector<std::string> log;
  platform.set_gesture_model(std::make_unique<RecordingGestures>(log));
  EXPECT_FALSE(platform.translate(e, ev));
  // Any other mouse id must still pass with the model installed, or a real mouse would stop
  // working beside touch.
  e.button.which = 0;
  EXPECT_TRUE(platform.translate(e, ev));
}

}  // namespace platform_touch_test
