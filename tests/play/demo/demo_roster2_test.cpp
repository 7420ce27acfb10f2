// The second roster demo's sorties: the speed in leptons per frame from the rules' speed, and a
// docked sortie made from the rules of its aircraft.
#include <gtest/gtest.h>

#include <string>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/air_pads.h"
#include "play/demo/demo_roster2.h"

namespace demo_roster2_test {

using qv7engine::LeptonXY;
using qv7engine::Sortie;

// Checks how the second roster demo turns an aircraft's rules into a Sortie, the record that
// step_sortie then advances frame by frame. Speeds are scaled to whole leptons per frame under a
// cap, and a new sortie starts docked on its pad with target, ammunition and range already filled
// in. The last test ties the event codes to their printed names.
TEST(DemoRoster2Sortie, SpeedInLeptonsPerFrame) {
  // The results fit speed x 256 / 100, cut to a whole number and held between 0 and 255: 40 gives
  // 102.4, so 102; 99 gives 253.44, so 253; 100 gives 256, so 255.
  const struct {
    int speed;
    double lpf;
  } cases[] = {{40, 102.0}, {100, 255.0}, {250, 255.0}, {99, 253.0}, {1, 2.0}, {0, 0.0}, {-5, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::roster2_speed_lpf(c.speed), c.lpf) << c.speed;
}

TEST(DemoRoster2Sortie, ADockedSortieFromTheAircraftsRules) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      "[General]\nFlightLevel=1200\n[ORCA]\nSpeed=40\nAmmo=1\nPrimary=Kite\n[Kite]\nRange=6\nDamage=50\n");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const LeptonXY pad{3000, 4000}, target{9000, 2000};
  const Sortie s = qv7engine::roster2_make_sortie(rules, "ORCA", pad, target);
  EXPECT_EQ(s.state, qv7engine::kSortieDocked);
  EXPECT_EQ(s.pos_x, 3000.0);
  EXPECT_EQ(s.pos_y, 4000.0);
  EXPECT_EQ(s.pad_x, 3000);
  EXPECT_EQ(s.pad_y, 4000);
  EXPECT_EQ(s.target_x, 9000);
  EXPECT_EQ(s.target_y, 2000);
  EXPECT_EQ(s.ammo, 1);
  EXPECT_EQ(s.max_ammo, 1);
  EXPECT_EQ(s.speed, 102.0);
  // The weapon named by Primary gives its range in cells of 256 leptons: 6 x 256 = 1536.
  EXPECT_EQ(s.fire_range, 1536);
  EXPECT_EQ(s.cruise_altitude, 1200);
  EXPECT_EQ(s.climb, 100);
  EXPECT_TRUE(s.mission);
  EXPECT_EQ(s.altitude, 0);
  EXPECT_EQ(s.shots_fired, 0);
  EXPECT_EQ(s.reload_count, 0);
  EXPECT_FALSE(s.returning);
  // Without a flight level in the rules the sortie cruises at 1500.
  const qv7assets::Ini bare = qv7assets::Ini::parse("[ORCA]\nSpeed=100\nAmmo=1\n");
  const Sortie d = qv7engine::roster2_make_sortie(qv7assets::Rules::load(bare), "ORCA", pad, target);
  EXPECT_EQ(d.cruise_altitude, 1500);
  EXPECT_EQ(d.speed, 255.0);
}

TEST(DemoRoster2Sortie, WithoutAmmoTheSortieReadsMinusOneAndNeverTakesOff) {
  const qv7assets::Ini ini = qv7assets::Ini::parse("[BEAG]\nSpeed=40\n");
  Sortie s = qv7engine::roster2_make_sortie(qv7assets::Rules::load(ini), "BEAG", {512, 512}, {4096, 512});
  EXPECT_EQ(s.ammo, -1);
  const int reload = qv7engine::reload_cycle_frames(0.3);
  EXPECT_EQ(reload, 270);
  // Two whole reload cycles pass, so a reload that wrongly applied to a sortie without ammunition
  // would have time to finish and show up as an event.
  for (int f = 0; f < 2 * reload; ++f) ASSERT_EQ(qv7engine::step_sortie(s, reload), qv7engine::kSortieNone) << f;
  EXPECT_EQ(s.state, qv7engine::kSortieDocked);
  EXPECT_EQ(s.ammo, -1);
  EXPECT_EQ(s.shots_fired, 0);
}

TEST(DemoRoster2Sortie, EventNamesByCode) {
  // The event code is the index into kEv, so the table must stay in the order of the codes.
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieNone], "None");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieTookOff], "TookOff");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieAtCruise], "ReachedCruise");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieFired], "Fired");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieReturnBegun], "StartedReturn");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieLanded], "Landed");
  EXPECT_STREQ(qv7engine::kEv[qv7engine::kSortieReloaded], "Reloaded");
}

}  // namespace demo_roster2_test
