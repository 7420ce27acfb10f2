// The frame layout of sprite-drawn vehicles read from their art sections.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "game/assets/shp_vehicle_art.h"

namespace {

using qv7engine::ShpVehicleArt;

ShpVehicleArt art_of(const std::string& lines) {
  const qv7assets::Ini ini = qv7assets::Ini::parse("[TRUCK]\n" + lines);
  return qv7engine::shp_vehicle_art(ini, "TRUCK");
}

TEST(ShpVehicleArt, DefaultsFollowFromWhatTheSectionSays) {
  struct Case {
    const char* lines;
    ShpVehicleArt want;  // facings, walk, firing, standing, start walk, start stand, start firing
  };
  const std::vector<Case> cases = {
      // Nothing at all (or no section): one facing of twelve walk frames.
      {"", {1, 12, 0, 0, 0, 0, 0}},
      // A turret turns the sprite through eight facings; standing frames follow the walk frames.
      {"Turret=Yes ; rotating top\nStandingFrames=2\n", {8, 12, 0, 2, 0, 96, 96}},
      // Firing frames give one standing frame and eight facings, then come after both.
      {"FiringFrames=3\n", {8, 12, 3, 1, 0, 96, 104}},
      {"FiringFrames=2\nWalkFrames=6\nFacings=4\n", {4, 6, 2, 1, 0, 24, 28}},
      // Given start frames stay; negative ones are worked out (walk start: 0).
      {"StartWalkFrame=-5\nStartStandFrame=-1\nStartFiringFrame=40\nFiringFrames=1\n",
       {8, 12, 1, 1, 0, 96, 40}},
      {"StartWalkFrame=7\nStandingFrames=0\n", {1, 12, 0, 0, 7, 7, 7}},
      {"StartWalkFrame=3\nStartStandFrame=20\nStartFiringFrame=-2\n", {1, 12, 0, 0, 3, 20, 20}},
      // Text without leading digits reads as 0 (not as the default); a comment is cut off.
      {"WalkFrames=many\nFacings=16 ; all round\nTurret=no\n", {16, 0, 0, 0, 0, 0, 0}},
      {"FiringFrames=-1\n", {8, 12, -1, 0, 0, 0, 0}},
      {"Turret=n\nWalkFrames=+4x\n", {1, 4, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const ShpVehicleArt a = art_of(c.lines);
    EXPECT_EQ(a.facings, c.want.facings);
    EXPECT_EQ(a.walk_frames, c.want.walk_frames);
    EXPECT_EQ(a.firing_frames, c.want.firing_frames);
    EXPECT_EQ(a.standing_frames, c.want.standing_frames);
    EXPECT_EQ(a.start_walk_frame, c.want.start_walk_frame);
    EXPECT_EQ(a.start_stand_frame, c.want.start_stand_frame);
    EXPECT_EQ(a.start_firing_frame, c.want.start_firing_frame);
  }
}

TEST(ShpVehicleArt, HugeCountsStopAtTheEndOfTheRange) {
  const ShpVehicleArt a = art_of("Facings=100000\nWalkFrames=100000\nStandingFrames=1\nFiringFrames=1\n");
  EXPECT_EQ(a.start_stand_frame, INT_MAX);
  EXPECT_EQ(a.start_firing_frame, INT_MAX);
  const ShpVehicleArt b = art_of("Facings=-100000\nWalkFrames=100000\nStandingFrames=1\n");
  EXPECT_EQ(b.start_stand_frame, INT_MIN);
}

}  // namespace
