#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;
constexpr int kCharge = 10;  // DelayedFireDelay of the towers below

BuildingTypeDef tower_type(bool prism) {
  BuildingTypeDef t;
  t.name = prism ? "PRISM" : "DELAY";
  t.weapons[0].present = true;
  t.weapons[0].name = "Beam";
  t.weapons[0].damage = 100;
  t.weapons[0].rof = 30;
  t.weapons[0].range = 4;
  t.weapons[1].present = true;
  t.weapons[1].name = "Support";
  t.weapons[1].range = 6;  // the support range
  t.armed = true;
  t.prism_type = prism;
  t.delayed_fire_delay = kCharge;
  return t;
}

// The feature block on; house 0's towers, house 1's targets.
class Prism : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(40, 40);
  World w{map};

  void SetUp() override {
    w.refresh_building_types({tower_type(true), tower_type(false)});
    w.w5_.enabled = true;
  }
  int tower(int x, int y, int type = 0) {
    return w.add_building(type, x, y, 1, 1, 0, 500, 0, 0, true, 0, false);
  }
  int enemy(double x, double y, int health = 5000) {
    Unit& u = w.add_unit(static_cast<int>(x), static_cast<int>(y), "U", 0);
    u.house = 1;
    u.strength = u.max_strength = health;
    u.pos_x = x;
    u.pos_y = y;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Building& b(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  Unit& u(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  void step() { w.step_building_combat(kFrame); }
};

// The master at (10, 10) sees the enemy 3 cells east; the three others stand 5 cells west of it,
// within its support range (6) but 7 or more cells from the enemy, beyond their beam range (4).
TEST_F(Prism, ThreeSupportersMakeTheShotFiveAndAHalfTimesStronger) {
  const int master = tower(10, 10);
  const int s1 = tower(5, 10);
  const int s2 = tower(5, 9);
  const int s3 = tower(5, 12);
  const int e = enemy(13, 10);

  // One supporter per frame, nearest first: s1 at 5 cells, s2 at 5.10, s3 at 5.39.
  step();
  EXPECT_EQ(b(master).target_unit, e);
  EXPECT_EQ(b(master).prism_supporters(), 1);
  EXPECT_EQ(b(s1).prism_state, 2);
  EXPECT_EQ(b(s1).prism_support_target(), master);
  EXPECT_EQ(b(s1).prism_charge_frames, kCharge - 1);  // its tick ran after the master in this frame
  EXPECT_EQ(b(s2).prism_state, 0);
  step();
  EXPECT_EQ(b(master).prism_supporters(), 2);
  EXPECT_EQ(b(s2).prism_state, 2);
  step();
  EXPECT_EQ(b(master).prism_supporters(), 3);
  EXPECT_EQ(b(s3).prism_state, 2);
  EXPECT_EQ(b(s3).prism_support_target(), master);
  EXPECT_EQ(b(master).prism_state, 0);
  step();  // nobody left to recruit: the charge starts in the fourth frame
  EXPECT_EQ(b(master).prism_state, 1);
  EXPECT_EQ(b(master).prism_charge_frames, kCharge);
  EXPECT_TRUE(w.fire_events_.empty());

  // Frames 5 .. 4 + kCharge: the supporters finish one per frame, then the master fires.
  std::vector<int> frames_of_support;
  int shot_frame = -1;
  for (int frame = 5; frame <= 4 + kCharge; ++frame) {
    const std::size_t before = w.fire_events_.size();
    step();
    for (std::size_t k = before; k < w.fire_events_.size(); ++k) {
      const FireEvent& f = w.fire_events_[k];
      if (f.label == "PrismSupport") {
        EXPECT_EQ(f, (FireEvent{-1, f.firing_building, -1, master, 1, "PrismSupport"}));
        frames_of_support.push_back(frame);
        const Building& s = b(f.firing_building);
        EXPECT_EQ(s.rearm_frames, 45);
        EXPECT_EQ(s.prism_support_target(), -1);
        EXPECT_EQ(s.prism_state, 0);
        EXPECT_DOUBLE_EQ(s.fire_cooldown, 0.4);
      } else {
        shot_frame = frame;
      }
    }
  }
  EXPECT_EQ(frames_of_support, (std::vector<int>{kCharge, kCharge + 1, kCharge + 2}));
  EXPECT_EQ(w.w5_.prism_support_counter(), 3u);
  EXPECT_EQ(shot_frame, 4 + kCharge);
  ASSERT_FALSE(w.fire_events_.empty());
  EXPECT_EQ(w.fire_events_.back(), (FireEvent{-1, master, e, -1, 0, "PrismShotSupported"}));
  EXPECT_EQ(u(e).strength, 5000 - 550);  // m = (3 * 150 + 100) * 256 / 100 = 1408
  EXPECT_EQ(b(master).prism_supporters(), 0);
  EXPECT_EQ(b(master).prism_state, 0);
  EXPECT_GE(b(master).rearm_frames, 30);

  // A supporter waits PrismSupportDelay frames before it may be recruited again.
  const int waited = b(s1).rearm_frames;
  for (int k = 0; k < waited - 1; ++k) step();
  EXPECT_EQ(b(s1).rearm_frames, 1);
}

TEST_F(Prism, AnUnsupportedShotDealsBaseDamageUnderTheBeamName) {
  const int master = tower(10, 10);
  const int e = enemy(13, 10);
  step();
  EXPECT_EQ(b(master).prism_state, 1);  // no supporter in reach: charges at once
  for (int k = 0; k < kCharge; ++k) step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0], (FireEvent{-1, master, e, -1, 0, "Beam"}));
  EXPECT_EQ(u(e).strength, 5000 - 100);
}

TEST_F(Prism, SupportModifierAndMaximumComeFromTheRules) {
  w.w5_.rules.prism_support_max = 1;
  w.w5_.rules.prism_support_modifier = 200;
  const int master = tower(10, 10);
  tower(5, 10);
  tower(5, 11);
  const int e = enemy(13, 10);
  step();
  step();  // the maximum reached: charge
  EXPECT_EQ(b(master).prism_supporters(), 1);
  EXPECT_EQ(b(master).prism_state, 1);
  for (int k = 0; k < kCharge; ++k) step();
  EXPECT_EQ(u(e).strength, 5000 - 300);  // m = (200 + 100) * 256 / 100 = 768
}

TEST_F(Prism, ATowerNearAGatheringTowerDropsItsTargetToSupportIt) {
  const int master = tower(10, 10);
  const int other = tower(12, 13);  // 3.6 cells from the master; 3.16 from the enemy
  const int e = enemy(13, 10);
  step();
  // The master recruited the other tower before the other tower's turn came.
  EXPECT_EQ(b(other).prism_state, 2);
  EXPECT_EQ(b(master).target_unit, e);

  // When the master already gathers from a nearer tower, a tower of its kind that sees the
  // enemy itself stands aside rather than start a second charge.
  World fresh{map};
  w = fresh;
  SetUp();
  const int m2 = tower(10, 10);
  const int busy = tower(8, 10);    // 2 cells from m2, 5 from the enemy: no target of its own
  const int later = tower(12, 13);  // 3.6 cells from m2, 3.16 from the enemy
  enemy(13, 10);
  step();
  ASSERT_EQ(b(busy).prism_support_target(), m2);
  EXPECT_EQ(b(later).target_unit, -1);  // dropped: it may support m2 next frame
  EXPECT_EQ(b(later).prism_state, 0);
  step();
  EXPECT_EQ(b(later).prism_support_target(), m2);
}

TEST_F(Prism, ADelayedShotChargesFiresWithoutARecheckAndNeverAtStructures) {
  const int d = tower(10, 10, 1);
  const int e = enemy(13, 10);
  step();
  EXPECT_EQ(b(d).prism_state, 1);
  EXPECT_EQ(b(d).prism_charge_frames, kCharge);
  u(e).pos_x = 30;  // out of range: a charging defence fires anyway
  for (int k = 0; k < kCharge - 1; ++k) step();
  EXPECT_TRUE(w.fire_events_.empty());
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0], (FireEvent{-1, d, e, -1, 0, "Beam"}));

  // A dead target at the end of the charge: no shot, the rearm left as it was.
  const int e2 = enemy(12, 10);
  b(d).rearm_frames = 0;
  b(d).target_unit = -1;
  step();
  ASSERT_EQ(b(d).prism_state, 1);
  u(e2).death_clock = 0;
  for (int k = 0; k < kCharge; ++k) step();
  EXPECT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(b(d).prism_state, 0);
  EXPECT_EQ(b(d).rearm_frames, 0);

  // No unit in reach: an armed enemy structure next to it is left alone.
  w.add_building(1, 12, 10, 1, 1, 1, 500, 0, 0, true, 0, false);
  u(e2).alive = false;
  for (int k = 0; k < 5; ++k) step();
  EXPECT_EQ(b(d).target_building, -1);
  EXPECT_EQ(w.fire_events_.size(), 1u);
}

TEST_F(Prism, WithoutTheFeatureBlockADelayedDefenceFiresAtOnce) {
  w.w5_.enabled = false;
  const int d = tower(10, 10);
  tower(5, 10);
  const int e = enemy(13, 10);
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0], (FireEvent{-1, d, e, -1, 0, "Beam"}));
  EXPECT_EQ(b(1).prism_state, 0);
}

TEST_F(Prism, ASpreadingBeamHitsAroundTheTarget) {
  std::vector<BuildingTypeDef> types = w.building_types();
  types[0].weapons[0].cell_spread = 1.0;
  w.refresh_building_types(types);
  const int master = tower(10, 10);
  const int e = enemy(13, 10);
  b(master).prism_supporters() = 1;
  EXPECT_TRUE(w.w5_prism_fire(master, e, 0));
  EXPECT_LT(u(e).strength, 5000);
  EXPECT_EQ(w.fire_events_.back().label, "PrismShotSupported");
  EXPECT_FALSE(w.w5_prism_fire(master, 99, 0));
  EXPECT_FALSE(w.w5_prism_fire(99, e, 0));
}

}  // namespace
}  // namespace qv7engine
