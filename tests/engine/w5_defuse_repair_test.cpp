// Bomb defusing and repair vehicles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "w5_fixture.h"

namespace qv7engine {
namespace {

using testing::bld;
using testing::kFrame;
using testing::unit;
using testing::w5_building;
using testing::w5_unit;

// The orders of these tests need the specials armed, with the default rules.
struct ArmedW5World : testing::W5World {
  // The base part, and with it w, is already built when this body runs.
  ArmedW5World() { w.arm_w5(RulesW5{}, {}); }
};

TEST(W5Defuse, OrdersThatAreRefused) {
  ArmedW5World f;
  const int eng = w5_unit(f.w, 2, 2, 0);
  const int bomber = w5_unit(f.w, 6, 2, 1);
  const int clean = w5_unit(f.w, 8, 2, 1);
  const int b = w5_building(f.w, testing::kW5Plain, 10, 10, 1);
  const int clean_b = w5_building(f.w, testing::kW5Plain, 12, 10, 1);
  // A bomb_frame of 300 means a bomb is attached; -1, as the later tests show, means none.
  unit(f.w, bomber).bomb_frame = 300;
  bld(f.w, b).bomb_frame = 300;
  struct Case {
    const char* what;
    int unit, target_unit, target_building;
  };
  // Each row breaks one condition. In the row with both targets the bombed unit does not save the
  // order, because the building named beside it has no bomb.
  const Case cases[] = {
      {"no target", eng, -1, -1},
      {"unit without bomb", eng, clean, -1},
      {"building without bomb", eng, -1, clean_b},
      {"no such unit", eng, 99, -1},
      {"no such building", eng, -1, 99},
      {"bombed unit, clean building", eng, bomber, clean_b},
      {"no such defuser", 99, bomber, -1},
      {"negative defuser", -1, bomber, -1},
  };
  for (const Case& c : cases) {
    // The whole World is copied and compared, so a refused order may not leave even a partial
    // change behind.
    const World before = f.w;
    EXPECT_FALSE(f.w.order_defuse(c.unit, c.target_unit, c.target_building)) << c.what;
    EXPECT_TRUE(f.w == before) << c.what;
  }
  // A death clock of 0 already counts as dying, so the order is refused. It is put back to -1
  // before the carrier is set, which leaves being carried as the only reason for the second
  // refusal.
  unit(f.w, eng).death_clock = 0;
  EXPECT_FALSE(f.w.order_defuse(eng, bomber, -1));
  unit(f.w, eng).death_clock = -1;
  unit(f.w, eng).carrier = clean;
  EXPECT_FALSE(f.w.order_defuse(eng, bomber, -1));
}

TEST(W5Defuse, AcceptedOrderDropsTheUnitsOtherTargets) {
  ArmedW5World f;
  const int eng = w5_unit(f.w, 2, 2, 0);
  const int b = w5_building(f.w, testing::kW5Plain, 10, 10, 1);
  bld(f.w, b).bomb_frame = 300;
  Unit& u = unit(f.w, eng);
  // These four fields only need to be something other than cleared. Accepting the order must reset
  // them all, so the unit does not go on attacking or capturing while it defuses.
  u.target_unit = 3;
  u.target_building = 4;
  u.attack_ordered = true;
  u.capture_target = 5;
  ASSERT_TRUE(f.w.order_defuse(eng, -1, b));
  EXPECT_EQ(u.w5.defuse_unit, -1);
  EXPECT_EQ(u.w5.defuse_building, b);
  EXPECT_EQ(u.target_unit, -1);
  EXPECT_EQ(u.target_building, -1);
  EXPECT_FALSE(u.attack_ordered);
  EXPECT_EQ(u.capture_target, -1);
}

TEST(W5Defuse, RemovesTheBombWithinOneAndAHalfCellsElseWalks) {
  for (const auto& [x, defused] : {std::pair{5.5, true}, {5.6, false}}) {
    ArmedW5World f;
    const int eng = w5_unit(f.w, 4, 4, 0);
    const int bomber = w5_unit(f.w, 6, 4, 1);
    // Only the exact position moves; the cell stays at 6, two cells away. Reach is measured from
    // the position: 5.5 - 4 = 1.5 still counts, 5.6 - 4 = 1.6 does not.
    unit(f.w, bomber).pos_x = x;
    unit(f.w, bomber).bomb_frame = 300;
    ASSERT_TRUE(f.w.order_defuse(eng, bomber, -1));
    f.w.step_w5(kFrame);
    const Unit& u = unit(f.w, eng);
    EXPECT_EQ(unit(f.w, bomber).bomb_frame, defused ? -1 : 300) << x;
    EXPECT_EQ(f.w.w5_.counter(kW5Defusals), defused ? 1u : 0u) << x;
    // A finished order is cleared, while one out of reach is kept so that later steps can carry on
    // with it.
    EXPECT_EQ(u.w5.defuse_unit, defused ? -1 : bomber) << x;
    EXPECT_EQ(u.path.empty(), defused) << x;  // walking up to it otherwise
    const std::vector<World::FireEvent> events = f.w.take_fire_events();
    if (defused) {
      ASSERT_EQ(events.size(), 1u);
      // The third field is the target unit and the fourth the target building, with -1 for the one
      // not used.
      EXPECT_EQ(events[0], (World::FireEvent{eng, -1, bomber, -1, 0, "DefuseKit"}));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST(W5Defuse, ABuildingIsReachedAtItsNearestFoundationCell) {
  ArmedW5World f;
  const int eng = w5_unit(f.w, 2, 5, 0);
  const int b = w5_building(f.w, testing::kW5Plain, 4, 4, 1, 3);  // cells 4..6
  bld(f.w, b).bomb_frame = 300;
  // The middle column of the building is 5, which is 2.4 away and out of reach; the near edge is
  // what makes this order succeed in one step.
  unit(f.w, eng).pos_x = 2.6;  // 1.4 from column 4
  ASSERT_TRUE(f.w.order_defuse(eng, -1, b));
  f.w.step_w5(kFrame);
  EXPECT_EQ(bld(f.w, b).bomb_frame, -1);
  EXPECT_EQ(f.w.take_fire_events().at(0), (World::FireEvent{eng, -1, -1, b, 0, "DefuseKit"}));
}

TEST(W5Defuse, TargetsThatLoseTheirBombOrTheirLifeAreDropped) {
  ArmedW5World f;
  const int eng = w5_unit(f.w, 2, 2, 0);
  const int bomber = w5_unit(f.w, 12, 12, 1);
  unit(f.w, bomber).bomb_frame = 300;
  ASSERT_TRUE(f.w.order_defuse(eng, bomber, -1));
  // The order was valid when given, so the step has to check again that the bomb is still there.
  unit(f.w, bomber).bomb_frame = -1;  // went off, or someone else took it
  f.w.step_w5(kFrame);
  EXPECT_EQ(unit(f.w, eng).w5.defuse_unit, -1);
  unit(f.w, bomber).bomb_frame = 300;
  ASSERT_TRUE(f.w.order_defuse(eng, bomber, -1));
  // This time the defuser itself dies while its target still has a bomb, and both of its defuse
  // targets must be cleared.
  unit(f.w, eng).alive = false;
  f.w.step_w5(kFrame);
  EXPECT_EQ(unit(f.w, eng).w5.defuse_unit, -1);
  EXPECT_EQ(unit(f.w, eng).w5.defuse_building, -1);
}

// A repair vehicle of house 0 at (4, 4): weapon -50 damage, range 3, 30 frames between shots.
struct Repair {
  ArmedW5World f;
  int ifv = -1;
  // Negative damage is what makes the weapon heal, and repair_mode is set by hand here.
  Repair() {
    ifv = w5_unit(f.w, 4, 4, 0);
    Unit& u = unit(f.w, ifv);
    u.vehicle = true;
    u.damage = -50;
    u.range = 3;
    u.rof = 30;
    u.w5.repair_mode = true;
  }
  // Places a unit in the vehicle's own row, so the distance between them is simply x - 4. The
  // maximum strength is 400, so an hp of 400 means undamaged.
  int patient(int x, int owner, int hp, bool vehicle = true, bool flies = false) {
    const int p = w5_unit(f.w, x, 4, owner, hp, 400);
    unit(f.w, p).vehicle = vehicle;
    unit(f.w, p).flier = flies;
    return p;
  }
};

TEST(W5Repair, RepairsDamagedAlliedGroundVehiclesOnly) {
  struct Case {
    const char* what;
    int owner;
    bool vehicle, flies;
    int hp;
    bool repaired;
  };
  // Each refused row differs from the accepted first one in a single condition. One shot restores
  // 50 points, so 100 becomes 150.
  const Case cases[] = {
      {"allied vehicle", 0, true, false, 100, true},
      {"flying vehicle", 0, true, true, 100, false},
      {"infantry", 0, false, false, 100, false},
      {"enemy vehicle", 1, true, false, 100, false},
      {"undamaged", 0, true, false, 400, false},
  };
  for (const Case& c : cases) {
    // A fresh World for each case keeps the patient the only possible target.
    Repair r;
    const int p = r.patient(5, c.owner, c.hp, c.vehicle, c.flies);
    r.f.w.step_w5(kFrame);
    EXPECT_EQ(unit(r.f.w, r.ifv).w5.repair_target, c.repaired ? p : -1) << c.what;
    EXPECT_EQ(unit(r.f.w, p).strength, c.repaired ? 150 : c.hp) << c.what;
    EXPECT_EQ(r.f.w.w5_.counter(kW5IfvRepairs), c.repaired ? 1u : 0u) << c.what;
  }
}

TEST(W5Repair, ShootsAtThePaceOfItsRearmTime) {
  Repair r;
  const int p = r.patient(6, 0, 100);
  unit(r.f.w, p).parasite = 9;  // a parasite rides it
  r.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(r.f.w, p).strength, 150);
  EXPECT_TRUE(unit(r.f.w, p).w6.parasite_purge);  // asked to get rid of the parasite
  const std::vector<World::FireEvent> events = r.f.w.take_fire_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (World::FireEvent{r.ifv, -1, p, -1, 0, "RepairBullet"}));
  // The wait is the 30 frames of the weapon plus up to 2 more, so the loop below uses the value
  // actually drawn. It runs one step short of it and must see no second shot; the next step fires.
  const int rearm = unit(r.f.w, r.ifv).rearm;
  EXPECT_GE(rearm, 30);
  EXPECT_LE(rearm, 32);
  for (int i = 1; i < rearm; ++i) r.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(r.f.w, p).strength, 150);
  r.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(r.f.w, p).strength, 200);
}

TEST(W5Repair, NeverAttacksAndPicksTheNearest) {
  Repair r;
  Unit& ifv = unit(r.f.w, r.ifv);
  ifv.target_unit = 0;
  ifv.attack_ordered = true;
  // Both are within the range of 3, at distances 3 and 2. The farther one is added first, so
  // taking the first match would pick the wrong one.
  const int far = r.patient(7, 0, 100);
  const int near = r.patient(6, 0, 100);
  r.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(r.f.w, r.ifv).target_unit, -1);
  EXPECT_FALSE(unit(r.f.w, r.ifv).attack_ordered);
  EXPECT_EQ(unit(r.f.w, r.ifv).w5.repair_target, near);
  EXPECT_EQ(unit(r.f.w, far).strength, 100);
}

// Repair mode is the weapon's: a vehicle with a healing weapon has it from its binding on, a
// soldier with one never; a weapon put in place later sets or clears it.
TEST(W5Repair, RepairModeFollowsTheWeaponInUse) {
  const struct {
    bool vehicle;
    int damage;
    bool repairs;
  } cases[] = {{true, -50, true}, {false, -50, false}, {true, 40, false}, {true, 0, false}};
  for (const auto& c : cases) {
    ArmedW5World f;
    const int u = w5_unit(f.w, 4, 4, 0);
    unit(f.w, u).vehicle = c.vehicle;
    // The damage has to be set before the first step, since that step derives repair_mode from it.
    unit(f.w, u).damage = c.damage;
    f.w.step_w5(kFrame);
    EXPECT_EQ(unit(f.w, u).w5.repair_mode, c.repairs) << c.vehicle << " " << c.damage;
  }
  ArmedW5World f;
  const int u = w5_unit(f.w, 4, 4, 0);
  unit(f.w, u).vehicle = true;
  unit(f.w, u).damage = 40;
  // This step settles the vehicle with an ordinary gun. The weapon changes that follow must then
  // switch the mode by themselves, with no further step.
  f.w.step_w5(kFrame);
  WeaponSpec wrench;
  wrench.damage = -30;
  f.w.ability_apply_weapon_fields(u, wrench);
  EXPECT_TRUE(unit(f.w, u).w5.repair_mode);
  WeaponSpec gun;
  gun.damage = 40;
  f.w.ability_apply_weapon_fields(u, gun);
  EXPECT_FALSE(unit(f.w, u).w5.repair_mode);
}

TEST(W5Repair, DrivesUpToATargetOutOfRange) {
  Repair r;
  // The patient is 6 cells away: beyond the weapon's range of 3 but inside the guard range of 8.
  // It is therefore chosen and driven to, but not healed yet.
  unit(r.f.w, r.ifv).tgt.tgt_type.guard_range = 8;
  const int p = r.patient(10, 0, 100);
  r.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(r.f.w, r.ifv).w5.repair_target, p);
  EXPECT_EQ(unit(r.f.w, p).strength, 100);
  EXPECT_FALSE(unit(r.f.w, r.ifv).path.empty());
}

}  // namespace
}  // namespace qv7engine
