/*
 * Feeds finger events with hand-written millisecond times to the gesture recogniser and compares
 * the mouse, pan and key events it queues. A press stays undecided until a lift, enough travel,
 * the hold time or another finger settles what it means, so many tests first check that the queue
 * is still empty. Events wait in the queue until popped, so a second drain sees just what came
 * after the first. Box mode is a static switch shared by all recognisers, which is why the fixture
 * resets it after each test.
 */
#include "engine/input/touch_gestures.h"

#include <gtest/gtest.h>

#include <vector>

namespace touch_gestures_test {

using qv7engine::InputEvent;
using qv7engine::TouchGestures;

// kind, x, y, button, time and the long-press mark of every queued event, oldest first.
struct Ev {
  int kind, x, y, button;
  uint32_t time;
  bool long_press;
  friend bool operator==(const Ev&, const Ev&) = default;
};

// Empties the queue as it reads, and checks on the way that each event is marked as touch and
// carries no modifier keys.
std::vector<Ev> drain(TouchGestures& g) {
  std::vector<Ev> out;
  InputEvent ev;
  while (g.pop(ev)) {
    EXPECT_TRUE(ev.touch);
    EXPECT_FALSE(ev.shift || ev.ctrl || ev.alt);
    out.push_back({ev.kind, ev.x, ev.y, ev.button, ev.time, ev.long_press});
  }
  return out;
}

constexpr int kMove = qv7engine::kEvMouseMove, kDown = qv7engine::kEvMouseDown, kUp = qv7engine::kEvMouseUp;

class TouchGesture : public ::testing::Test {
 protected:
  // The switch is static and would otherwise stay on for the tests that follow.
  void TearDown() override { TouchGestures::box_mode_ = false; }
  TouchGestures g;
};

// The button depends on how long the finger stays, so nothing is queued before the lift. The drift
// of 5 and 2 pixels is ignored: all three events use the press point but carry the lift time 1200.
TEST_F(TouchGesture, TapIsALeftClickAtThePressPointWithTheLiftTime) {
  g.finger_down(1, 100, 100, 1000);
  g.finger_move(1, 105, 98, 1100);
  g.tick(1200);
  g.finger_up(1, 105, 98, 1200);
  EXPECT_EQ(drain(g), (std::vector<Ev>{{kMove, 100, 100, 0, 1200, false},
                                       {kDown, 100, 100, 0, 1200, false},
                                       {kUp, 100, 100, 0, 1200, false}}));
  EXPECT_EQ(g.state(), TouchGestures::kIdle);
}

TEST_F(TouchGesture, HoldOf450MsIsALongPressRightClick) {
  struct Case {
    uint32_t held_ms;
    int button;
    bool long_press;
  };
  for (const Case& c : {Case{449, 0, false}, Case{450, 1, true}}) {
    TouchGestures t;
    t.finger_down(1, 50, 60, 1000);
    t.tick(1000 + c.held_ms);
    t.finger_up(1, 50, 60, 1000 + c.held_ms);
    std::vector<Ev> evs = drain(t);
    ASSERT_EQ(evs.size(), 3u) << c.held_ms;
    // Entry 0 is the pointer move that precedes the click, so the press and release are entries 1
    // and 2.
    EXPECT_EQ(evs[1], (Ev{kDown, 50, 60, c.button, 1000 + c.held_ms, c.long_press})) << c.held_ms;
    EXPECT_EQ(evs[2], (Ev{kUp, 50, 60, c.button, 1000 + c.held_ms, c.long_press})) << c.held_ms;
  }
}

TEST_F(TouchGesture, TwelvePixelsStayATapThirteenPan) {
  g.finger_down(1, 100, 100, 0);
  // Travel is judged per axis: 12 across and 12 up is about 17 pixels in a straight line, yet
  // still a press.
  g.finger_move(1, 112, 88, 10);
  EXPECT_EQ(g.state(), TouchGestures::kPressed);
  EXPECT_TRUE(drain(g).empty());
  g.finger_move(1, 113, 100, 20);
  EXPECT_EQ(g.state(), TouchGestures::kPanning);
  InputEvent ev;
  ASSERT_TRUE(g.pop(ev));
  EXPECT_EQ(ev.kind, qv7engine::kEvPan);
  // The first step holds the whole travel since the press, so the pixels spent reaching the
  // threshold are not lost.
  EXPECT_EQ(ev.dx, 13);
  EXPECT_EQ(ev.dy, 0);
  g.finger_up(1, 113, 100, 30);
  EXPECT_TRUE(drain(g).empty());  // the end of a pan clicks nothing
}

TEST_F(TouchGesture, OneFingerPanStepsFromThePressPoint) {
  g.finger_down(1, 100, 100, 0);
  g.finger_move(1, 120, 100, 40);
  InputEvent ev;
  ASSERT_TRUE(g.pop(ev));
  EXPECT_EQ(ev.kind, qv7engine::kEvPan);
  EXPECT_EQ(ev.x, 120);
  EXPECT_EQ(ev.y, 100);
  EXPECT_EQ(ev.dx, 20);
  EXPECT_EQ(ev.dy, 0);
  EXPECT_EQ(ev.x0, 100);
  EXPECT_EQ(ev.y0, 100);
  // Later steps count from the previous position: from (120, 100) to (121, 103) is 1 and 3.
  g.finger_move(1, 121, 103, 50);
  ASSERT_TRUE(g.pop(ev));
  EXPECT_EQ(ev.dx, 1);
  EXPECT_EQ(ev.dy, 3);
}

// The button press is queued late, once the finger has moved far enough, but with the original
// point and time 500, so the box begins where the finger landed. The release uses the lift
// position.
TEST_F(TouchGesture, BoxModeDragsWithTheLeftButton) {
  TouchGestures::box_mode_ = true;
  g.finger_down(1, 100, 100, 500);
  g.finger_move(1, 150, 100, 600);
  g.finger_move(1, 160, 110, 700);
  g.finger_up(1, 170, 120, 800);
  EXPECT_EQ(drain(g), (std::vector<Ev>{{kMove, 100, 100, 0, 500, false},
                                       {kDown, 100, 100, 0, 500, false},
                                       {kMove, 150, 100, 0, 600, false},
                                       {kMove, 160, 110, 0, 700, false},
                                       {kUp, 170, 120, 0, 800, false}}));
}

// Once the hold has been recognised, a second finger no longer turns the gesture into a two-finger
// one. Moving 30 pixels then starts a left-button drag, not a right click, with the press dated
// back to time 0.
TEST_F(TouchGesture, MovingAfterALongPressDragsAndIgnoresASecondFinger) {
  g.finger_down(1, 100, 100, 0);
  g.tick(450);
  g.finger_down(2, 300, 300, 460);
  EXPECT_EQ(g.state(), TouchGestures::kHeld);
  g.finger_move(1, 100, 130, 470);
  EXPECT_EQ(drain(g), (std::vector<Ev>{{kMove, 100, 100, 0, 0, false},
                                       {kDown, 100, 100, 0, 0, false},
                                       {kMove, 100, 130, 0, 470, false}}));
  EXPECT_EQ(g.state(), TouchGestures::kDragging);
}

TEST_F(TouchGesture, TwoFingerMidpointPans) {
  g.finger_down(1, 100, 100, 0);
  g.finger_down(2, 201, 100, 10);
  g.finger_move(2, 203, 100, 20);
  InputEvent ev;
  ASSERT_TRUE(g.pop(ev));
  EXPECT_EQ(ev.kind, qv7engine::kEvPan);
  // The midpoint is (100 + 203) / 2 = 151.5 with the fraction dropped; before the move it was
  // 150.5, which gives the step of 1.
  EXPECT_EQ(ev.x, 151);
  EXPECT_EQ(ev.dx, 1);
  EXPECT_EQ(ev.dy, 0);
  g.finger_move(7, 400, 400, 30);  // a finger nobody tracks
  EXPECT_FALSE(g.pop(ev));
}

TEST_F(TouchGesture, TwoFingerTapWithin300MsIsARightClick) {
  // The limit runs from the second finger's press at 10, so a lift at 310 still clicks and one at
  // 311 does not. The click lands at the first finger's place, not at the midpoint 120.
  for (uint32_t lift : {300u, 301u}) {
    TouchGestures t;
    t.finger_down(1, 100, 100, 0);
    t.finger_down(2, 140, 100, 10);
    t.finger_up(2, 140, 100, 10 + lift);
    std::vector<Ev> evs = drain(t);
    if (lift == 300u) {
      EXPECT_EQ(evs, (std::vector<Ev>{{kMove, 100, 100, 0, 310, false},
                                      {kDown, 100, 100, 1, 310, false},
                                      {kUp, 100, 100, 1, 310, false}}));
    } else {
      EXPECT_TRUE(evs.empty());
    }
    // One finger is still down, and the gesture stays in its ending state until that one lifts
    // too.
    EXPECT_EQ(t.state(), TouchGestures::kEnding);
    t.finger_up(1, 100, 100, 400);
    EXPECT_EQ(t.state(), TouchGestures::kIdle);
  }
}

TEST_F(TouchGesture, ThreeFingerTapGivesTheMenuKey) {
  g.finger_down(1, 100, 100, 0);
  g.finger_down(2, 140, 100, 10);
  g.finger_down(3, 180, 100, 20);
  // This lift comes 490 ms after the third finger landed, so the 300 ms limit of the two-finger
  // tap does not apply here. The key is queued at the first lift and the other two add nothing.
  g.finger_up(3, 180, 100, 510);
  InputEvent ev;
  ASSERT_TRUE(g.pop(ev));
  EXPECT_EQ(ev.kind, qv7engine::kEvKey);
  EXPECT_EQ(ev.key, qv7engine::kKeyMenuGesture);
  EXPECT_EQ(ev.vk, 0);
  EXPECT_FALSE(g.pop(ev));
  g.finger_up(2, 140, 100, 520);
  EXPECT_EQ(g.state(), TouchGestures::kEnding);
  g.finger_up(1, 100, 100, 530);
  EXPECT_EQ(g.state(), TouchGestures::kIdle);
  EXPECT_FALSE(g.pop(ev));
}

TEST_F(TouchGesture, ThreeFingersTooLateOrTooFarGiveNothing) {
  g.finger_down(1, 100, 100, 0);
  g.finger_down(2, 140, 100, 10);
  g.finger_move(2, 190, 100, 15);  // the midpoint travels 25 pixels
  // Throws away the pan the midpoint move caused, so the last check sees just what the third
  // finger produced.
  drain(g);
  g.finger_down(3, 180, 100, 20);
  g.finger_up(3, 180, 100, 30);
  EXPECT_TRUE(drain(g).empty());
}

// A finger held for 500 ms would right-click on lifting, but a cancel drops that. In box mode the
// button is already down, so the cancel must queue a release or the button would stay pressed.
TEST_F(TouchGesture, CancelEndsWithoutAClickButReleasesADrag) {
  g.finger_down(1, 100, 100, 0);
  g.tick(500);
  g.finger_cancel(1, 100, 100, 510);
  EXPECT_TRUE(drain(g).empty());
  EXPECT_EQ(g.state(), TouchGestures::kIdle);

  TouchGestures::box_mode_ = true;
  g.finger_down(1, 100, 100, 600);
  g.finger_move(1, 150, 100, 610);
  drain(g);
  g.finger_cancel(1, 150, 100, 620);
  EXPECT_EQ(drain(g), (std::vector<Ev>{{kUp, 150, 100, 0, 620, false}}));
  EXPECT_EQ(g.state(), TouchGestures::kIdle);
}

TEST_F(TouchGesture, HoldFeedbackGrowsFrom150To450Ms) {
  int x = -1, y = -1;
  float p = -1.0f;
  g.finger_down(1, 30, 40, 1000);
  EXPECT_FALSE(g.hold_feedback(1100, x, y, p));
  EXPECT_EQ(x, -1);
  // Progress runs from 150 to 450 ms of holding: at 300 ms it is (300 - 150) / 300 = 0.5. Before
  // 150 ms the call returns false and leaves its outputs untouched.
  ASSERT_TRUE(g.hold_feedback(1300, x, y, p));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_FLOAT_EQ(p, 0.5f);
  g.tick(1450);
  ASSERT_TRUE(g.hold_feedback(1450, x, y, p));
  EXPECT_FLOAT_EQ(p, 1.0f);
}

}  // namespace touch_gestures_test
