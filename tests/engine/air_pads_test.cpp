/*
 * Pins down, with exact numbers, the lepton geometry of landing pads and the state machine that
 * flies one aircraft sortie. The geometry tests call pure helpers, where a cell is 256 leptons
 * wide. The sortie tests take one prepared Sortie, change the few fields that matter and call
 * step_sortie, which moves it on by one step and returns a single event code. All progress lives
 * in the Sortie itself, so the order and number of calls decide each expected value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/air_pads.h"

namespace qv7engine {
namespace {

// Fills in just the cell position and the size, which is what the geometry tests below vary; the
// other fields keep their defaults.
Building pad_structure(int x, int y, int w, int h) {
  Building b;
  b.cell_x = x;
  b.cell_y = y;
  b.width = w;
  b.height = h;
  return b;
}

// A full, ordered sortie 1000 leptons west of its target.
Sortie ordered_sortie() {
  // The position equals the pad and the state is left at its default, so the first step is taken
  // docked. The target is 1000 away against a fire range of 250, so the plane has to fly before it
  // can shoot.
  Sortie s;
  s.ammo = 2;
  s.max_ammo = 2;
  s.pad_x = 1000;
  s.pad_y = 500;
  s.pos_x = 1000;
  s.pos_y = 500;
  s.mission = true;
  s.target_x = 2000;
  s.target_y = 500;
  s.speed = 300;
  s.cruise_altitude = 100;
  s.climb = 40;
  s.fire_range = 250;
  return s;
}

TEST(SortieStateName, NamesAndUnknown) {
  const std::vector<std::pair<int, std::string_view>> cases = {
      {0, "Docked"}, {1, "TakeOff"}, {2, "Cruise"}, {3, "Return"},
      {4, "Landing"}, {5, "?"},      {-1, "?"}};
  for (const auto& [state, name] : cases) EXPECT_EQ(sortie_state_name(state), name);
}

// The centre is the corner plus half the size: x is 3 * 256 + 2 * 128 = 1024 and y is 4 * 256 + 3
// * 128 = 1408. Pad offsets count from that centre, so pad 0 is at 1024 - 64 = 960. An index
// outside the list, or an empty list, falls back to the centre.
TEST(PadGeometry, CentreAndPadOffsets) {
  const Building b = pad_structure(3, 4, 2, 3);
  EXPECT_EQ(building_center_leptons(b), (LeptonXY{3 * 256 + 256, 4 * 256 + 384}));
  const std::vector<LeptonXY> pads = {{-64, -64}, {64, 96}};
  EXPECT_EQ(dock_pad_leptons(b, 0, pads), (LeptonXY{960, 1344}));
  EXPECT_EQ(dock_pad_leptons(b, 1, pads), (LeptonXY{1088, 1504}));
  EXPECT_EQ(dock_pad_leptons(b, 2, pads), building_center_leptons(b));
  EXPECT_EQ(dock_pad_leptons(b, -1, pads), building_center_leptons(b));
  EXPECT_EQ(dock_pad_leptons(b, 0, {}), building_center_leptons(b));
}

// Plain integer division would round -1 to cell 0; flooring gives -1, and -257 gives -2 while -256
// is still in cell -1.
TEST(LeptonCell, FloorAlsoBelowZero) {
  struct Case {
    LeptonXY p;
    Cellxy want;
  };
  const Case cases[] = {
      {{-1, 255}, {-1, 0}}, {{0, 256}, {0, 1}},     {{-256, -257}, {-1, -2}},
      {{511, 512}, {1, 2}}, {{-255, -0}, {-1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(lepton_cell(c.p), c.want) << c.p.x << "," << c.p.y;
}

// A minute is 900 frames, so 0.05 gives 45. The result is one frame for zero, for negative times
// and also for 1e12 minutes, whose frame count does not fit an int.
TEST(ReloadCycleFrames, MinutesToFramesAtLeastOne) {
  struct Case {
    double minutes;
    int want;
  };
  const Case cases[] = {{0.1, 90}, {1.0, 900}, {0.0011, 1}, {0.0, 1}, {-2.0, 1},
                        {1e12, 1}, {0.05, 45}, {2.5, 2250}};
  for (const Case& c : cases) EXPECT_EQ(reload_cycle_frames(c.minutes), c.want) << c.minutes;
}

// Occupant 0 is a real unit, so just negative entries count as free; -1 as the result means no pad
// is free.
TEST(FirstFreePad, FirstNegativeOccupant) {
  EXPECT_EQ(first_free_pad({}), -1);
  EXPECT_EQ(first_free_pad({3, 7}), -1);
  EXPECT_EQ(first_free_pad({3, -1, -1}), 1);
  EXPECT_EQ(first_free_pad({-1, 0}), 0);
}

// Each third step adds one round and returns event 6. At one round of two the plane stays docked
// despite its mission; it leaves on step seven, once full.
TEST(StepSortie, EmptySortieReloadsEveryThirdStepBeforeTakingOff) {
  Sortie s = ordered_sortie();
  s.ammo = 0;
  std::vector<int> events;
  for (int i = 0; i < 7; ++i) events.push_back(step_sortie(s, 3));
  EXPECT_EQ(events, (std::vector<int>{0, 0, 6, 0, 0, 6, 1}));
  EXPECT_EQ(s.ammo, 2);
  EXPECT_EQ(s.state, kSortieTakeOff);
}

TEST(StepSortie, ReloadOfZeroOrLessTakesOneStep) {
  Sortie s = ordered_sortie();
  s.ammo = 0;
  s.reload_count = 5;  // a count left over from longer reloads still completes at once
  EXPECT_EQ(step_sortie(s, 0), kSortieReloaded);
  EXPECT_EQ(s.reload_count, 0);
  EXPECT_EQ(step_sortie(s, -4), kSortieReloaded);
  EXPECT_EQ(s.ammo, 2);
}

// With full ammo a stale reload count is cleared. The second sortie is full at 0 of 0 rounds, yet
// having nothing to fire keeps it docked.
TEST(StepSortie, DockedWithoutMissionOrAmmoStays) {
  Sortie s = ordered_sortie();
  s.mission = false;
  s.reload_count = 2;
  EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  EXPECT_EQ(s.reload_count, 0);
  EXPECT_EQ(s.state, kSortieDocked);
  Sortie empty = ordered_sortie();
  empty.ammo = 0;
  empty.max_ammo = 0;
  EXPECT_EQ(step_sortie(empty, 3), kSortieNone);
  EXPECT_EQ(empty.state, kSortieDocked);
}

TEST(StepSortie, FullRoundTrip) {
  Sortie s = ordered_sortie();
  std::vector<int> events;
  std::vector<int> states;
  for (int i = 0; i < 16; ++i) {
    events.push_back(step_sortie(s, 3));
    states.push_back(s.state);
  }
  // Take off; climb 40, 80, 100; fly 300, 600, 900 (100 away: in range); fire twice; return
  // in three legs of 300, the last onto the pad; descend 60, 20, 0; docked, reloading.
  EXPECT_EQ(events, (std::vector<int>{1, 0, 0, 2, 0, 0, 0, 3, 3, 4, 0, 0, 0, 0, 5, 0}));
  EXPECT_EQ(states, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0, 0}));
  EXPECT_EQ(s.shots_fired, 2);
  EXPECT_EQ(s.ammo, 0);
  // The sixteenth step is the first one spent docked, so one of the three reload steps has passed.
  EXPECT_EQ(s.reload_count, 1);
  EXPECT_EQ(s.altitude, 0);
  EXPECT_FALSE(s.returning);
  EXPECT_EQ(s.pos_x, 1000);
  EXPECT_EQ(s.pos_y, 500);
}

// A shot takes the whole step, so the plane does not move. The last round clears the mission and
// switches to the return state in the same step, but the return event comes one step later.
TEST(StepSortie, TargetInRangeFiresEveryCruiseStepUntilEmpty) {
  Sortie s = ordered_sortie();
  s.state = kSortieCruise;
  s.ammo = 3;
  s.max_ammo = 3;
  s.fire_range = 2000;
  EXPECT_EQ(step_sortie(s, 3), kSortieFired);
  EXPECT_EQ(step_sortie(s, 3), kSortieFired);
  EXPECT_EQ(s.state, kSortieCruise);
  EXPECT_EQ(step_sortie(s, 3), kSortieFired);
  EXPECT_EQ(s.ammo, 0);
  EXPECT_FALSE(s.mission);
  EXPECT_EQ(s.state, kSortieReturn);
  EXPECT_EQ(s.pos_x, 1000);  // it never moved
  EXPECT_EQ(step_sortie(s, 3), kSortieReturnBegun);
  EXPECT_TRUE(s.returning);
  EXPECT_EQ(s.state, kSortieLanding);  // already over its pad
}

TEST(StepSortie, ZeroSpeedNeverMovesOutOfRange) {
  Sortie s = ordered_sortie();
  s.state = kSortieCruise;
  s.speed = 0;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  EXPECT_EQ(s.pos_x, 1000);
  EXPECT_EQ(s.pos_y, 500);
  EXPECT_EQ(s.ammo, 2);
}

TEST(StepSortie, CruiseMovesAlongTheLineAndStopsOnTheTarget) {
  Sortie s = ordered_sortie();
  s.state = kSortieCruise;
  s.fire_range = -1;  // never fires
  s.target_x = 1000 + 300;
  s.target_y = 500 + 400;  // 500 away
  EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  EXPECT_NEAR(s.pos_x, 1180, 0.5);
  EXPECT_NEAR(s.pos_y, 740, 0.5);
  EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  EXPECT_EQ(s.pos_x, 1300);
  EXPECT_EQ(s.pos_y, 900);
}

TEST(StepSortie, ClimbThatNeverReachesCruiseStaysInTakeOff) {
  Sortie s = ordered_sortie();
  s.state = kSortieTakeOff;
  s.climb = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  EXPECT_EQ(s.state, kSortieTakeOff);
}

TEST(StepSortie, UnknownStateDoesNothing) {
  Sortie s = ordered_sortie();
  s.state = 9;
  const Sortie before = s;
  EXPECT_EQ(step_sortie(s, 3), kSortieNone);
  // Comparing the whole struct catches a change to any field, not just to the state.
  EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace qv7engine
