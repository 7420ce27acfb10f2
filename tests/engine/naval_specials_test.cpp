// The naval frame: water and afloat marks, submarines diving and being detected, the iron
// curtain and chrono countdowns, naval yard repair, and the weapon choice against targets on
// water that those marks feed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/repair_sell.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

struct NavalWorld {
  qv7assets::MapFile map;
  World world;
  NavalWorld() : map(testing::flat_map(16, 12)), world(map) {
    // Columns 8 and up are open water.
    world.water_passable_.assign(map.cells.size(), 0);
    for (int y = 0; y < 12; ++y)
      for (int x = 8; x < 16; ++x) {
        world.water_passable_[cell(x, y)] = 1;
        world.passable_[cell(x, y)] = 0;
      }
  }
  std::size_t cell(int x, int y) const { return static_cast<std::size_t>(y * map.width + x); }
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  int add(int x, int y, const UnitCombat& p, int owner) {
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  static UnitCombat ship() {
    UnitCombat p;
    p.image = "SHIP";
    p.strength = 500;
    p.naval = true;
    p.move_class = 1;
    p.vehicle = true;
    return p;
  }
  static UnitCombat submarine() {
    UnitCombat p = ship();
    p.image = "SUB";
    p.an_type.underwater = true;
    p.an_type.cloakable = true;
    return p;
  }
  static UnitCombat sensor_ship(int sight) {
    UnitCombat p = ship();
    p.image = "SONAR";
    p.an_type.sensors = true;
    p.an_type.sensors_sight = sight;
    return p;
  }
  void naval() { world.an_step_naval(1.0 / 15.0); }
};

TEST(NavalStep, WaterAndAfloatMarks) {
  NavalWorld n;
  UnitCombat amph;
  amph.image = "AMPH";
  amph.vehicle = true;
  amph.move_class = 2;
  const int on_sea = n.add(10, 3, amph, 0);
  const int on_land = n.add(3, 3, amph, 0);
  const int ship = n.add(12, 3, NavalWorld::ship(), 0);
  UnitCombat flier;
  flier.image = "FLY";
  flier.flier = true;
  const int high = n.add(11, 5, flier, 0);
  n.unit(high).altitude = 300;
  const int low = n.add(11, 6, flier, 0);
  const int deck = n.add(12, 7, amph, 0);
  n.unit(deck).on_deck = 1;
  n.naval();

  EXPECT_TRUE(n.unit(on_sea).air_naval.on_water);
  EXPECT_TRUE(n.unit(on_sea).air_naval.on_water_target);
  EXPECT_FALSE(n.unit(on_land).air_naval.on_water);
  EXPECT_FALSE(n.unit(on_land).air_naval.on_water_target);
  EXPECT_TRUE(n.unit(ship).air_naval.on_water_target);
  EXPECT_TRUE(n.unit(ship).air_naval.on_water);
  EXPECT_FALSE(n.unit(high).air_naval.on_water);  // in the air over the sea
  EXPECT_TRUE(n.unit(low).air_naval.on_water);
  EXPECT_FALSE(n.unit(deck).air_naval.on_water);  // on a bridge deck over the sea

  // The amphibious unit drives ashore: no longer afloat.
  n.unit(on_sea).cell_x = 7;
  n.naval();
  EXPECT_FALSE(n.unit(on_sea).air_naval.on_water_target);
  EXPECT_FALSE(n.unit(on_sea).air_naval.on_water);
}

TEST(NavalStep, SubmarineSurfacesForTheCloakDelayAfterFiring) {
  NavalWorld n;
  n.world.an_.params.cloak_delay_frames = 18;
  const int sub = n.add(10, 4, NavalWorld::submarine(), 1);
  EXPECT_TRUE(n.unit(sub).air_naval.submerged);

  n.unit(sub).fire_timer = 0.4;
  n.naval();
  EXPECT_FALSE(n.unit(sub).air_naval.submerged);
  EXPECT_EQ(n.unit(sub).air_naval.surface_frames, 17);
  n.unit(sub).fire_timer = 0.3;  // the shot is a frame old
  for (int k = 0; k < 16; ++k) {
    n.naval();
    EXPECT_FALSE(n.unit(sub).air_naval.submerged) << k;
  }
  n.naval();  // the 18th frame counted from the shot
  EXPECT_TRUE(n.unit(sub).air_naval.submerged);

  // A type that keeps its cloak when it fires never surfaces.
  n.unit(sub).w6.type_w6.decloak_to_fire = false;
  n.unit(sub).fire_timer = 0.4;
  n.naval();
  EXPECT_TRUE(n.unit(sub).air_naval.submerged);

  // A dying submarine surfaces.
  n.unit(sub).death_clock = 0;
  n.naval();
  EXPECT_FALSE(n.unit(sub).air_naval.submerged);
}

TEST(NavalStep, OnlyOwnHouseAndSensorsInSightDetectASubmergedSubmarine) {
  NavalWorld n;
  const int sub = n.add(10, 4, NavalWorld::submarine(), 1);
  const int near = n.add(13, 8, NavalWorld::sensor_ship(5), 2);   // distance 5: in sight
  const int far = n.add(15, 10, NavalWorld::sensor_ship(5), 3);   // distance 7.8
  const int plain = n.add(11, 4, NavalWorld::ship(), 0);           // no sensors
  n.naval();
  EXPECT_EQ(n.unit(sub).air_naval.detected_by, (1u << 1) | (1u << 2));
  EXPECT_EQ(n.unit(near).air_naval.detected_by, 0u);  // not submerged
  (void)far;
  (void)plain;

  // A dying sensor, or one inside a transport, sees nothing.
  n.unit(near).carrier = 0;
  n.naval();
  EXPECT_EQ(n.unit(sub).air_naval.detected_by, 1u << 1);

  // Surfaced, the submarine is seen by everyone the ordinary way: no detection bits.
  n.unit(sub).fire_timer = 0.4;
  n.naval();
  EXPECT_EQ(n.unit(sub).air_naval.detected_by, 0u);
}

TEST(NavalStep, IronCurtainAndChronoFramesCountDown) {
  NavalWorld n;
  const int a = n.add(3, 3, NavalWorld::ship(), 0);
  const int b = n.add(4, 3, NavalWorld::ship(), 0);
  n.unit(a).air_naval.curtain_frames = 2;
  n.unit(a).air_naval.warp_frames = 2;
  n.unit(a).frozen = true;
  n.unit(b).air_naval.warp_frames = 1;
  n.unit(b).frozen = true;
  n.unit(b).w6.unpowered = true;  // without power: it stays switched off
  const int bld = n.world.add_building(0, 1, 1, 1, 1, 0, 100, 0, 0, true, 1, false);
  n.world.buildings_[static_cast<std::size_t>(bld)].invulnerable_frames = 1;

  n.naval();
  EXPECT_EQ(n.unit(a).air_naval.curtain_frames, 1);
  EXPECT_EQ(n.unit(a).air_naval.warp_frames, 1);
  EXPECT_TRUE(n.unit(a).frozen);
  EXPECT_EQ(n.unit(b).air_naval.warp_frames, 0);
  EXPECT_TRUE(n.unit(b).frozen);
  EXPECT_EQ(n.world.buildings_[static_cast<std::size_t>(bld)].invulnerable_frames, 0);
  n.naval();
  EXPECT_EQ(n.unit(a).air_naval.curtain_frames, 0);
  EXPECT_EQ(n.unit(a).air_naval.warp_frames, 0);
  EXPECT_FALSE(n.unit(a).frozen);
  n.naval();
  EXPECT_EQ(n.unit(a).air_naval.curtain_frames, 0);
}

struct YardCase {
  int x, y;
  bool damaged_expected;  // still below full strength after the step
  const char* why;
};

TEST(NavalStep, NavalYardRepairsShipsBesideItWhileTheHouseCanPay) {
  NavalWorld n;
  n.world.an_.naval_repair_types = {0, 1};
  n.world.an_.params.repair_rate_frames = 14;
  n.world.repair_rules_.repair_step = 8;
  n.world.repair_rules_.repair_percent = 0.15;
  // A yard of type 1, 2 by 2 at (9, 4), in the water.
  n.world.add_building(1, 9, 4, 2, 2, 0, 1000, 0, 0, true, 1, false);
  UnitCombat p = NavalWorld::ship();
  p.targeting.cost = 1000;
  const int beside = n.add(11, 6, p, 0);  // diagonal neighbour of the foundation
  const int far = n.add(12, 4, p, 0);     // two cells off
  const int busy = n.add(8, 4, p, 0);     // beside, but has a target
  const int other = n.add(9, 6, p, 1);    // beside, another house
  for (int i : {beside, far, busy, other}) n.unit(i).strength = 400;
  n.unit(busy).target_unit = far;

  const std::int32_t cost = repair_step_cost(1000, 500, 8, 0.15);
  EXPECT_EQ(cost, 2);
  n.world.set_wallet(0, 3);
  n.world.an_.frame = 13;  // not a repair frame
  n.naval();
  EXPECT_EQ(n.unit(beside).strength, 400);
  n.world.an_.frame = 14;
  n.naval();
  EXPECT_EQ(n.unit(beside).strength, 408);
  EXPECT_EQ(n.unit(far).strength, 400);
  EXPECT_EQ(n.unit(busy).strength, 400);
  EXPECT_EQ(n.unit(other).strength, 400);
  EXPECT_EQ(n.world.credits(0), 1.0);
  n.world.an_.frame = 28;
  n.naval();  // 1 left: not enough for a step
  EXPECT_EQ(n.unit(beside).strength, 408);
  EXPECT_EQ(n.world.credits(0), 1.0);
  n.world.set_wallet(0, 100);
  n.world.an_.frame = 42;
  n.naval();
  EXPECT_EQ(n.unit(beside).strength, 416);
  EXPECT_EQ(n.world.credits(0), 98.0);

  // Never beyond full strength.
  n.unit(beside).strength = 497;
  n.world.an_.frame = 56;
  n.naval();
  EXPECT_EQ(n.unit(beside).strength, 500);
}

// The marks of the naval step decide which weapon a ship may use against what stands where.
struct ChoiceCase {
  int naval_targeting;
  bool target_sub;    // the target is a submarine type
  bool target_water;  // it stands on water
  int expected;
};

TEST(NavalStep, NavalTargetingAgainstTargetsOnLandAndWater) {
  const ChoiceCase cases[] = {
      {2, false, false, -1},  // never at land
      {2, true, false, -1},
      {2, false, true, -1},   // a ship on water: only submarines
      {2, true, true, 0},
      {6, false, true, -1},   // never at anything on water
      {6, true, true, -1},
      {6, false, false, 0},   // land is fine
      {5, false, true, 0},    // first weapon on water, though it has a second
      {5, true, true, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.naval_targeting << " " << c.target_sub << " "
                                    << c.target_water);
    NavalWorld n;
    UnitCombat shooter = NavalWorld::ship();
    shooter.an_type.naval_targeting = c.naval_targeting;
    shooter.secondary.present = true;
    const int s = n.add(9, 1, shooter, 0);
    UnitCombat target = c.target_sub ? NavalWorld::submarine() : NavalWorld::ship();
    target.an_type.cloakable = false;  // surfaced: the choice is about the type
    const int t = n.add(c.target_water ? 10 : 3, 2, target, 1);
    if (!c.target_water) n.unit(t).naval = false;  // a ship type can only stand on water
    n.naval();
    EXPECT_EQ(unit_weapon_for_unit(n.unit(s), n.unit(t)), c.expected);
  }
}

}  // namespace
}  // namespace qv7engine
