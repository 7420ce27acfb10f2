// The rules-driven choices of the vehicle drawing: the jumpjet's sway, the turret variant of a
// multi-turret type and the order of turret and barrel.
#include <gtest/gtest.h>

#include <memory>

#include "assets/ini.h"
#include "engine/world/unit.h"
#include "game/assets/vehicle_assets.h"
#include "game/paint/vehicle_draw.h"
#include "render/pres_state.h"
#include "render/pres_walk_rates.h"

namespace vehicle_draw_rules_test {

using namespace qv7engine;

class VehicleDrawRules : public ::testing::Test {
 protected:
  VehicleDrawRules() {
    reset_vehicle_draw_caches();
    g_pres_tick = 0;
    g_walk_rules = nullptr;
    auto src = std::make_shared<VehicleAssets::VoxelSrc>();
    src->extra_turrets.resize(2);
    va_.src = src;
    u_.type_name = "SREF";
    u_.tgt.tgt_type.name = "SREF";
  }
  ~VehicleDrawRules() override {
    g_walk_rules = nullptr;
    g_pres_tick = 0;
    reset_vehicle_draw_caches();
  }

  void use_rules(const char* text) {
    rules_ = qv7assets::Ini::parse(text);
    g_walk_rules = &rules_;
  }

  qv7assets::Ini rules_;
  VehicleAssets va_;
  Unit u_;
};

TEST_F(VehicleDrawRules, JumpjetWobbleFollowsTheClockAndTheUnitsPhase) {
  use_rules("[JumpjetControls]\nWobblesPerSecond=0.15\nWobbleDeviation=40\n[JJ]\nStrength=1\n");
  u_.tgt.tgt_type.name = "JJ";
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 0);  // sin 0
  g_pres_tick = 25;  // a quarter of the 100-tick wave
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 6);  // lround(40 / 256 * 36.74)
  g_pres_tick = 75;
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), -6);
  g_pres_tick = 0;  // unit 1 is 37 ticks further on: sin(0.74 pi) * 5.74 = 4.18
  EXPECT_EQ(pres_jumpjet_wobble_px(1, u_), 4);
}

TEST_F(VehicleDrawRules, JumpjetWobbleSectionValuesAndSwitches) {
  struct Case {
    const char* section;
    int tick;
    int px;
  };
  const Case cases[] = {
      {"JumpjetWobbles=0.3", 12, 6},           // 0.3 a second: a quarter wave after 12.5 ticks
      {"JumpjetDeviation=80 ;wide", 25, 11},  // lround(80 / 256 * 36.74), comment cut off
      {"JumpjetNoWobbles=Yes", 25, 0},
      {"JumpjetNoWobbles=true", 25, 0},
      {"JumpjetNoWobbles=1", 25, 0},
      {"JumpjetNoWobbles=no", 25, 6},
      {"JumpjetDeviation=0", 25, 0},
      {"JumpjetWobbles=0", 25, 0},
      {"JumpjetWobbles=-1", 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    reset_vehicle_draw_caches();
    use_rules((std::string("[JJ]\n") + c.section + "\n").c_str());
    u_.tgt.tgt_type.name = "JJ";
    g_pres_tick = c.tick;
    EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), c.px);
  }
}

TEST_F(VehicleDrawRules, JumpjetWobbleIsReadOncePerSectionAndNeedsRules) {
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 0);  // no rules: no sway, nothing kept
  g_pres_tick = 25;
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 0);
  use_rules("[SREF]\nJumpjetDeviation=80\n");
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 11);
  use_rules("[SREF]\nJumpjetDeviation=40\n");  // a later match's rules: the first read stays
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), 11);
  // Without a rules type id the image name is the section.
  u_.tgt.tgt_type.name.clear();
  u_.type_name = "OTHER";
  use_rules("[OTHER]\nJumpjetDeviation=-40\n");
  EXPECT_EQ(pres_jumpjet_wobble_px(0, u_), -6);
}

TEST_F(VehicleDrawRules, ChargeTurretSplitsTheChargeOverTheTurrets) {
  use_rules("[SREF]\nIsChargeTurret=yes\nTurretCount=3\n");
  struct Case {
    int charge, max, k;
  };
  const Case cases[] = {{5, 10, 1}, {-4, 10, 0}, {0, 10, 0}, {10, 10, 2}, {40, 10, 2},
                        {3, 10, 0}, {7, 10, 2}, {5, 0, 2}, {5, -3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.charge << "/" << c.max);
    VehicleMarks m;
    m.charge = c.charge;
    m.charge_max = c.max;
    EXPECT_EQ(pres_turret_index(u_, m, va_), c.k);
  }
}

TEST_F(VehicleDrawRules, SwitchedWeaponPicksItsMappedTurret) {
  use_rules(
      "[SREF]\nTurretCount=3\nAlphaTurretWeapon=1\nAlphaTurretIndex=2\n"
      "BetaTurretWeapon=4\nBetaTurretIndex=1\nGammaTurretWeapon=1\nGammaTurretIndex=1\n"
      "DeltaTurretWeapon=6\nDeltaTurretIndex=9\nLoneTurretWeapon=7\nTurretWeapon=3\n");
  struct Case {
    bool sw;
    int weapon, k;
  };
  // Weapon 1: Gamma comes later than Alpha and replaces it. Weapon 6 maps beyond the two
  // extra turrets and is held to the last; weapon 7 has no index key; a bare TurretWeapon= is
  // not a mapping.
  const Case cases[] = {{true, 1, 1}, {true, 4, 1}, {true, 6, 2}, {true, 7, 0},
                        {true, 3, 0}, {true, 2, 0}, {false, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sw << " " << c.weapon);
    VehicleMarks m;
    m.weapon_switch = c.sw;
    m.weapon_index = c.weapon;
    EXPECT_EQ(pres_turret_index(u_, m, va_), c.k);
  }
}

TEST_F(VehicleDrawRules, TurretVariantNeedsExtraTurretsAndRules) {
  VehicleMarks m;
  m.charge = 5;
  m.charge_max = 10;
  EXPECT_EQ(pres_turret_index(u_, m, va_), 0);  // no rules yet; nothing is kept either
  use_rules("[SREF]\nIsChargeTurret=yes\nTurretCount=3\n");
  EXPECT_EQ(pres_turret_index(u_, m, va_), 1);
  VehicleAssets plain;
  plain.src = std::make_shared<VehicleAssets::VoxelSrc>();
  EXPECT_EQ(pres_turret_index(u_, m, plain), 0);
  EXPECT_EQ(pres_turret_index(u_, m, VehicleAssets{}), 0);
}

TEST_F(VehicleDrawRules, BarrelGoesUnderTheTurretWhenItPointsAway) {
  struct Case {
    double facing;
    bool barrel_first;
  };
  const Case cases[] = {{0, true},          {57344, true},   {16384, false}, {32768, false},
                        {8191, true},       {8192, false},   {40959, false}, {40960, true},
                        {49152, true},      {24576, false},  {65535.9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    EXPECT_EQ(barrel_before_turret(c.facing), c.barrel_first);
  }
}

TEST_F(VehicleDrawRules, MarksComeFromTheUnitsOwnState) {
  Unit u;
  u.air_naval.an_type.no_shadow = true;
  u.air_naval.sinking = true;
  u.air_naval.crashing = true;
  u.air_naval.an_type.spawns_number = 3;
  u.air_naval.spawns_docked = 2;
  u.ability.gunner = true;
  u.ifv_weapon = 4;
  const VehicleMarks m = vehicle_marks(u);
  EXPECT_TRUE(m.shadowless);
  EXPECT_TRUE(m.sinking);
  EXPECT_TRUE(m.crashing);
  EXPECT_EQ(m.spawn_capacity, 3);
  EXPECT_EQ(m.spawns_aboard, 2);
  EXPECT_TRUE(m.weapon_switch);
  EXPECT_EQ(m.weapon_index, 4);
  EXPECT_FALSE(m.pitched);
  EXPECT_EQ(m.charge, 0);
}

}  // namespace vehicle_draw_rules_test
