// Who a disguise fools, and units that disguise themselves when they stand still.
#include <gtest/gtest.h>

#include "capture_fixture.h"

namespace qv7engine {
namespace {

using testing::CaptureWorld;

TEST(DisguiseFools, ByTheHouseTheDisguiseShows) {
  CaptureWorld r;
  Unit spy;
  spy.house = 1;
  EXPECT_FALSE(r.w.disguise_fools(0, spy));  // no disguise at all
  spy.disguised = true;
  struct Case {
    int shown;
    int viewer;
    bool fooled;
  } const cases[] = {
      {-1, 0, true},  {-1, 2, true},  {-1, 3, true},  // every house that is not its ally
      {0, 0, true},   {0, 3, true},                   // the house it shows, and that house's ally
      {2, 0, false},  {3, 2, false},                  // some other house
      {-1, 1, false},                                 // never its own house
  };
  for (const Case& c : cases) {
    spy.disguise_house = c.shown;
    EXPECT_EQ(r.w.disguise_fools(c.viewer, spy), c.fooled) << c.shown << " " << c.viewer;
  }
  // The owner's ally sees through it, whatever it shows.
  spy.house = 3;
  spy.disguise_house = -1;
  EXPECT_FALSE(r.w.disguise_fools(0, spy));
  // A unit that disguises itself when still fools every house that is not its ally.
  spy.house = 1;
  spy.disguise_house = 1;
  EXPECT_FALSE(r.w.disguise_fools(0, spy));
  spy.disguise_when_still = true;
  EXPECT_TRUE(r.w.disguise_fools(0, spy));
  EXPECT_TRUE(r.w.disguise_fools(2, spy));
}

TEST(Disguise, SetAndClear) {
  CaptureWorld r;
  const int s = r.unit(3, 3, "SPY", 0);
  r.w.set_disguise(s, "E1", 1);
  EXPECT_TRUE(r.u(s).disguised);
  EXPECT_EQ(r.u(s).disguise_name, "E1");
  EXPECT_EQ(r.u(s).disguise_house, 1);
  EXPECT_TRUE(r.w.capture_any_);
  r.w.clear_disguise(s);
  EXPECT_FALSE(r.u(s).disguised);
  r.w.set_disguise(99, "E1", 1);  // nothing happens
}

struct Mirage : CaptureWorld {
  int m = -1;
  Mirage() {
    m = vehicle(10, 10, "MGTK", 0);
    u(m).disguise_when_still = true;
    w.ability_frame_ = 1;
  }
  void step() {
    w.step_disguises();
    ++w.ability_frame_;
  }
};

TEST(StepDisguises, StandingStillDisguisesMovingDrops) {
  Mirage r;
  r.step();
  EXPECT_TRUE(r.u(r.m).disguised);
  EXPECT_EQ(r.u(r.m).disguise_name, "MGTK");
  EXPECT_EQ(r.u(r.m).disguise_house, 0);
  EXPECT_EQ(still_frames(r.u(r.m)), 1);
  EXPECT_TRUE(r.w.capture_any_);
  r.step();
  EXPECT_EQ(still_frames(r.u(r.m)), 2);
  r.u(r.m).path = {{10, 10}, {11, 10}};
  r.u(r.m).path_step = 1;
  r.step();
  EXPECT_FALSE(r.u(r.m).disguised);
  EXPECT_EQ(still_frames(r.u(r.m)), 0);
  r.u(r.m).path_step = 2;
  r.u(r.m).carrier = 4;
  r.step();
  EXPECT_FALSE(r.u(r.m).disguised);
}

TEST(StepDisguises, EnemySoldierNextToItRevealsItWithinEightFramesForTheBlinkWait) {
  Mirage r;
  r.step();
  ASSERT_TRUE(r.u(r.m).disguised);
  const int enemy = r.unit(11, 11, "E1", 1);
  const int friendly = r.unit(9, 9, "E1", 3);
  (void)friendly;
  int frames = 0;
  while (r.u(r.m).disguised && frames < 20) {
    r.step();
    ++frames;
  }
  EXPECT_FALSE(r.u(r.m).disguised);
  EXPECT_LE(frames, 8);
  EXPECT_EQ(r.w.ability_frame_ % 8, 1u);  // revealed on the scan frame just stepped
  EXPECT_EQ(reveal_frames(r.u(r.m)), r.w.infantry_blink_disguise_);
  EXPECT_EQ(fake_blink_frames(r.u(r.m)), 0);
  r.u(enemy).cell_x = 20;  // walks off
  for (int i = 1; i < r.w.infantry_blink_disguise_; ++i) {
    r.step();
    EXPECT_FALSE(r.u(r.m).disguised) << i;
  }
  r.step();
  EXPECT_TRUE(r.u(r.m).disguised);
}

TEST(StepDisguises, VehiclesAndFliersNextToItDoNotReveal) {
  Mirage r;
  r.step();
  r.vehicle(11, 10, "MTNK", 1);
  const int flier = r.unit(9, 10, "JJET", 1);
  r.u(flier).flier = true;
  for (int i = 0; i < 16; ++i) r.step();
  EXPECT_TRUE(r.u(r.m).disguised);
}

TEST(StepDisguises, FiringShowsTheFakeBlinkOnce) {
  Mirage r;
  r.u(r.m).w7.type_w7.primary_blink_time = 12;
  r.u(r.m).w7.type_w7.elite_blink_time = 5;
  r.step();
  r.u(r.m).rearm = 30;
  r.step();
  EXPECT_EQ(fake_blink_frames(r.u(r.m)), 12);
  r.step();  // still cooling down: no new blink, the old one counts down
  EXPECT_EQ(fake_blink_frames(r.u(r.m)), 11);
  r.u(r.m).rearm = 0;
  r.step();
  r.w.vet_any_ = true;
  r.u(r.m).vet.veterancy = 2.0;
  r.u(r.m).rearm = 30;
  r.step();
  EXPECT_EQ(fake_blink_frames(r.u(r.m)), 5);
}

}  // namespace
}  // namespace qv7engine
