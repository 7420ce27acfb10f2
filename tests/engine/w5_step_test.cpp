// The feature-wave-5 frame step: arming, profile binding, self-heal, electric assault and
// parasites.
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
using testing::W5World;

// The world holds a healer and a hurt unit of the same house (50 of 100), so a step that healed
// without being armed would show up in the comparison with the copy taken before.
TEST(W5Arming, UnarmedStepChangesNothing) {
  W5World f;
  w5_building(f.w, testing::kW5Healer, 1, 1, 0);
  w5_unit(f.w, 4, 4, 0, 50);
  const World before = f.w;
  for (int i = 0; i < 100; ++i) f.w.step_w5(kFrame);
  EXPECT_TRUE(f.w == before);
  // The clock stands still too, so arming later starts from frame 0 however long the world has
  // already run.
  EXPECT_EQ(f.w.w5_.w5_frame, 0u);
}

// arm_w5 only stores the table and clears each unit's w5_armed flag; the next step_w5 looks the
// unit's type up and copies the profile in. Between the two calls a unit therefore counts as
// unbound, which is what the check straight after the second arming sees.
TEST(W5Arming, ArmingAgainRebindsEveryUnitToTheNewTable) {
  W5World f;
  const int u = w5_unit(f.w, 4, 4, 0, 100, 100, "GI");
  UnitProfileW5 first;
  first.open_topped = true;
  UnitProfileW5 second;
  second.culling = true;
  f.w.arm_w5(RulesW5{}, W5Profiles{{"GI", first}});
  f.w.step_w5(kFrame);
  EXPECT_TRUE(unit(f.w, u).w5.w5_armed);
  EXPECT_EQ(unit(f.w, u).w5.profile, first);
  f.w.arm_w5(RulesW5{}, W5Profiles{{"GI", second}});
  EXPECT_FALSE(unit(f.w, u).w5.w5_armed);
  EXPECT_EQ(f.w.w5_.w5_frame, 1u);  // arming leaves the clock alone
  f.w.step_w5(kFrame);
  EXPECT_EQ(unit(f.w, u).w5.profile, second);
}

// The second call passes the world's own rules and profiles back in, so source and destination are
// the same records. Both disguises and the single profile have to survive that, which would fail
// if the stored records were cleared before the arguments were read.
TEST(W5Arming, ArmingWithTheWorldsOwnRecordsKeepsThem) {
  W5World f;
  RulesW5 r;
  r.default_mirage_disguises = {"TREE01", "TREE02"};
  f.w.arm_w5(r, W5Profiles{{"GI", UnitProfileW5{}}});
  f.w.arm_w5(f.w.w5_.rules, f.w.w5_.profiles);
  EXPECT_EQ(f.w.w5_.rules.default_mirage_disguises, r.default_mirage_disguises);
  EXPECT_EQ(f.w.w5_.profiles.size(), 1u);
}

// A type missing from the table still gets w5_armed set, so binding counts as done for it, and its
// profile stays at the default values.
TEST(W5Arming, UnlistedTypeKeepsItsProfileAfterBinding) {
  W5World f;
  const int u = w5_unit(f.w, 4, 4, 0, 100, 100, "TANK");
  f.w.arm_w5(RulesW5{}, W5Profiles{});
  f.w.step_w5(kFrame);
  EXPECT_TRUE(unit(f.w, u).w5.w5_armed);
  EXPECT_EQ(unit(f.w, u).w5.profile, UnitProfileW5{});
}

// Without a plant the defence's need of 50 leaves house 0 short of power. The charger ids 7 and 8
// match no unit here, so it is the length of the list that counts: one entry changes nothing, two
// keep the defence online. With the plant, 100 against 50 is enough and the single charger no
// longer matters.
TEST(W5PowerOnline, DrainingDefenceFollowsOwnerUntilTwoOverpowerers) {
  W5World f;
  const int d = w5_building(f.w, testing::kW5Defence, 5, 5, 0);
  ASSERT_TRUE(f.w.house_low_power(0));
  EXPECT_FALSE(f.w.w5_power_online(d));
  bld(f.w, d).chargers = {7};
  EXPECT_FALSE(f.w.w5_power_online(d));
  bld(f.w, d).chargers = {7, 8};
  EXPECT_TRUE(f.w.w5_power_online(d));
  bld(f.w, d).chargers = {7};
  w5_building(f.w, testing::kW5Plant, 9, 9, 0);
  EXPECT_TRUE(f.w.w5_power_online(d));
  const int plain = w5_building(f.w, testing::kW5Plain, 1, 1, 1);
  EXPECT_TRUE(f.w.w5_power_online(plain));
  // Index 99 lies outside the five-entry type table; such a building counts as online.
  bld(f.w, plain).type = 99;  // no such type
  EXPECT_TRUE(f.w.w5_power_online(plain));
}

// Self-heal over 150 frames of one healer per class count.
struct HealCase {
  // Frames between two ticks of the infantry class; 0 turns that class off without touching the
  // other.
  int inf_frames;
  int unit_frames;
  // Ticks expected in frames 0 to 149. Frame 0 counts as one, so a period of 50 gives three and
  // not two.
  int infantry_ticks;
  int vehicle_ticks;
};

// Both units start at 1 of 1000, so the cap never cuts a tick short and the final strength gives
// the tick count. With one healer an infantry tick adds 20 and a vehicle tick 5: the first case
// ends at 1 + 3 * 20 = 61 and 1 + 2 * 5 = 11.
TEST(W5SelfHeal, TicksFollowTheTwoPeriods) {
  const HealCase cases[] = {
      {50, 75, 3, 2},  // frames 0, 50, 100 and 0, 75
      {0, 75, 0, 2},   // infantry period 0: vehicles only
      {50, 0, 3, 0},
      {0, 0, 0, 0},
  };
  for (const HealCase& c : cases) {
    W5World f;
    w5_building(f.w, testing::kW5Healer, 1, 1, 0);
    const int inf = w5_unit(f.w, 4, 4, 0, 1, 1000);
    const int veh = w5_unit(f.w, 6, 4, 0, 1, 1000);
    unit(f.w, veh).vehicle = true;
    RulesW5 r;
    r.self_heal_infantry_frames = c.inf_frames;
    r.self_heal_unit_frames = c.unit_frames;
    f.w.arm_w5(r, {});
    // The last frame run is 149, so the ticks that both periods would have at frame 150 stay out
    // of the count.
    for (int i = 0; i < 150; ++i) f.w.step_w5(kFrame);
    EXPECT_EQ(unit(f.w, inf).strength, 1 + 20 * c.infantry_ticks) << c.inf_frames;
    EXPECT_EQ(unit(f.w, veh).strength, 1 + 5 * c.vehicle_ticks) << c.unit_frames;
  }
}

// Two healers of the house give 2 * 20 = 40 on a tick: 10 becomes 50, and 90 stops at the maximum
// of 100. Had the healer of house 1 counted as well, the hurt unit would reach 70. A unit at
// strength 0 is not brought back.
TEST(W5SelfHeal, TwoHealersDoubleTheAmountUpToMaxStrength) {
  W5World f;
  w5_building(f.w, testing::kW5Healer, 1, 1, 0);
  w5_building(f.w, testing::kW5Healer, 2, 1, 0);
  w5_building(f.w, testing::kW5Healer, 3, 1, 1);  // another house's
  const int hurt = w5_unit(f.w, 4, 4, 0, 10, 100);
  const int nearly = w5_unit(f.w, 5, 4, 0, 90, 100);
  const int full = w5_unit(f.w, 6, 4, 0, 100, 100);
  const int dead = w5_unit(f.w, 7, 4, 0, 0, 100);
  f.w.arm_w5(RulesW5{}, {});
  f.w.step_w5(kFrame);  // frame 0 ticks
  EXPECT_EQ(unit(f.w, hurt).strength, 50);
  EXPECT_EQ(unit(f.w, nearly).strength, 100);
  EXPECT_EQ(unit(f.w, full).strength, 100);
  EXPECT_EQ(unit(f.w, dead).strength, 0);
  f.w.step_w5(kFrame);  // frame 1: no tick
  EXPECT_EQ(unit(f.w, hurt).strength, 50);
}

// Organic decides before vehicle and naval do, so an organic tank or ship gets the infantry amount
// of 20. Flying rules out both ticks, and so does a ship that is not organic.
TEST(W5SelfHeal, ClassOfEachKindOfUnit) {
  struct Case {
    const char* what;
    bool vehicle, organic, flies, naval, carried, dying, healer_dying;
    int heal;  // of the infantry tick (20) or the vehicle tick (5) on frame 0
  };
  const Case cases[] = {
      {"infantry", false, false, false, false, false, false, false, 20},
      {"vehicle", true, false, false, false, false, false, false, 5},
      {"organic vehicle", true, true, false, false, false, false, false, 20},
      {"flying vehicle", true, false, true, false, false, false, false, 0},
      {"flying infantry", false, false, true, false, false, false, false, 0},
      {"ship", false, false, false, true, false, false, false, 0},
      {"organic ship", false, true, false, true, false, false, false, 20},
      {"passenger", false, false, false, false, true, false, false, 0},
      {"dying", false, false, false, false, false, true, false, 0},
      {"healer dying", false, false, false, false, false, false, true, 0},
  };
  for (const Case& c : cases) {
    W5World f;
    const int b = w5_building(f.w, testing::kW5Healer, 1, 1, 0);
    // The building stays in the list with its type unchanged; its state alone has to stop it from
    // counting as a healer.
    if (c.healer_dying) bld(f.w, b).state = kBuildingDestroyed;
    const int i = w5_unit(f.w, 4, 4, 0, 10, 100);
    Unit& u = unit(f.w, i);
    u.vehicle = c.vehicle;
    u.air_naval.an_type.organic = c.organic;
    u.flier = c.flies;
    u.naval = c.naval;
    // Index 0 is the unit itself, the only one in this world; what matters here is just that it
    // counts as carried.
    if (c.carried) u.carrier = 0;
    // A death clock of 0 already means dying, although the unit still has strength 10.
    if (c.dying) u.death_clock = 0;
    f.w.arm_w5(RulesW5{}, {});
    f.w.step_w5(kFrame);
    EXPECT_EQ(unit(f.w, i).strength, 10 + c.heal) << c.what;
  }
}

// An allied defence with electric-assault infantry beside it.
struct Assault {
  W5World f;
  int defence = -1;
  std::vector<int> chargers;
  // Each spot touches a different side of the 2 by 2 footprint. There are four spots, so count
  // must not exceed 4.
  explicit Assault(int count) {
    defence = w5_building(f.w, testing::kW5Defence, 6, 6, 0, 2);  // cells 6..7
    const int spots[][2] = {{5, 6}, {8, 7}, {6, 8}, {7, 5}};
    UnitProfileW5 p;
    p.electric_assault = true;
    p.electric_assault_rof = 30;
    for (int k = 0; k < count; ++k)
      chargers.push_back(w5_unit(f.w, spots[k][0], spots[k][1], 0, 100, 100, "VOLT"));
    f.w.arm_w5(RulesW5{}, W5Profiles{{"VOLT", p}});
  }
};

// With only the defence on the map its house is low on power, and three chargers are needed to
// keep it charged; w5_power_online is already content with two. Once the plant stands, one charger
// is enough.
TEST(W5Assault, ThreeChargersHoldTheDefenceThroughLowPower) {
  for (int count = 1; count <= 3; ++count) {
    Assault a(count);
    ASSERT_TRUE(a.f.w.house_low_power(0));
    a.f.w.step_w5(kFrame);
    const Building& d = bld(a.f.w, a.defence);
    EXPECT_EQ(static_cast<int>(d.chargers.size()), count);
    EXPECT_EQ(d.charged, count >= 3) << count;
    // Adding a building may move the list that d refers into, so the last check fetches the
    // defence again by its index.
    w5_building(a.f.w, testing::kW5Plant, 12, 12, 0);
    a.f.w.step_w5(kFrame);
    EXPECT_TRUE(bld(a.f.w, a.defence).charged) << count;
  }
}

// The first charge falls on frame 0 and sets the next one to 0 + 30. Frames 1 to 29 must stay
// silent, and frame 30 charges again and moves the mark to 60.
TEST(W5Assault, ChargesAtTheRateOfFireWithAnEvent) {
  Assault a(1);
  const int v = a.chargers[0];
  a.f.w.step_w5(kFrame);
  EXPECT_EQ(unit(a.f.w, v).w5.charge_building, a.defence);
  EXPECT_EQ(unit(a.f.w, v).w5.next_charge_frame, 30u);
  EXPECT_EQ(unit(a.f.w, v).fire_timer, 0.4);
  // Taking the events also empties the list, so the later checks see only what was fired since.
  std::vector<World::FireEvent> events = a.f.w.take_fire_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (World::FireEvent{v, -1, -1, a.defence, 1, "AssaultBolt"}));
  for (int i = 1; i < 30; ++i) a.f.w.step_w5(kFrame);
  EXPECT_TRUE(a.f.w.take_fire_events().empty());
  a.f.w.step_w5(kFrame);  // frame 30
  EXPECT_EQ(a.f.w.take_fire_events().size(), 1u);
  EXPECT_EQ(unit(a.f.w, v).w5.next_charge_frame, 60u);
}

// The middle of three chargers leaves in one of four ways, and the very next step has to rebuild
// the list without it. Two remain, one short of what low power demands, so the charge ends in that
// same frame.
TEST(W5Assault, ALeavingChargerIsDroppedInTheSameFrame) {
  enum Leave { kMoved, kDied, kBoarded, kTargeting };
  for (Leave how : {kMoved, kDied, kBoarded, kTargeting}) {
    Assault a(3);
    a.f.w.step_w5(kFrame);
    ASSERT_TRUE(bld(a.f.w, a.defence).charged);
    Unit& u = unit(a.f.w, a.chargers[1]);
    switch (how) {
      case kMoved:
        // Only the cell changes and pos_x and pos_y stay beside the defence, so being a neighbour
        // is judged by cell.
        u.cell_x = 12;
        u.cell_y = 12;
        break;
      case kDied:
        u.alive = false;
        break;
      case kBoarded:
        u.carrier = a.chargers[0];
        break;
      case kTargeting:
        // The unit still stands beside the defence; having a target is enough to end its charging.
        u.target_unit = a.chargers[0];
        break;
    }
    a.f.w.step_w5(kFrame);
    const Building& d = bld(a.f.w, a.defence);
    // The remaining chargers keep their order, since the vectors are compared element by element.
    EXPECT_EQ(d.chargers, (std::vector<std::int32_t>{a.chargers[0], a.chargers[2]})) << how;
    EXPECT_FALSE(d.charged) << how;  // two chargers, low power
  }
}

// The unit at (7, 7) touches the building at (6, 6) only at a corner, so diagonal neighbours count
// too. A charge_building of -1 means that the unit charges nothing.
TEST(W5Assault, OnlyAlliedOverpowerableNeighbours) {
  struct Case {
    int owner;
    int type;
    bool charges;
  };
  const Case cases[] = {
      {0, testing::kW5Defence, true},
      {1, testing::kW5Defence, false},  // an enemy's
      {0, testing::kW5Plain, false},    // not overpowerable
  };
  for (const Case& c : cases) {
    W5World f;
    const int b = w5_building(f.w, c.type, 6, 6, c.owner);
    UnitProfileW5 p;
    p.electric_assault = true;
    const int v = w5_unit(f.w, 7, 7, 0, 100, 100, "VOLT");
    f.w.arm_w5(RulesW5{}, W5Profiles{{"VOLT", p}});
    f.w.step_w5(kFrame);
    EXPECT_EQ(unit(f.w, v).w5.charge_building, c.charges ? b : -1) << c.owner << c.type;
    EXPECT_EQ(bld(f.w, b).chargers.size(), c.charges ? 1u : 0u);
  }
}

// A hit is noticed by comparing strength with prev_strength from the step before, so the first
// step can only remember 100 and the drop to 80 shows in the second. This needs veterancy on and
// the combat rules off.
TEST(W5Scatter, AnIdleVeteranWithScatterStepsAsideWhenHit) {
  struct Case {
    const char* what;
    bool vet_armed, w7_armed, ability, idle;
    bool scatters;
  };
  const Case cases[] = {
      {"veteran with scatter", true, false, true, true, true},
      {"veterancy off", false, false, true, true, false},
      {"combat rules armed", true, true, true, true, false},
      {"no scatter ability", true, false, false, true, false},
      {"busy attacking", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    W5World f;
    const int i = w5_unit(f.w, 8, 8, 0, 100, 100);
    Unit& u = unit(f.w, i);
    u.vet.veterancy = 1.0f;  // a veteran
    if (c.ability) u.vet.vet_abilities = 1u << static_cast<int>(Ability::Scatter);
    f.w.vet_any_ = c.vet_armed;
    f.w.w7_rules_.enabled = c.w7_armed;
    f.w.arm_w5(RulesW5{}, {});
    f.w.step_w5(kFrame);  // remembers 100
    EXPECT_TRUE(unit(f.w, i).path.empty()) << c.what;
    unit(f.w, i).strength = 80;
    // The unit targets itself merely to stop being idle; no second unit is needed.
    if (!c.idle) unit(f.w, i).target_unit = i;
    f.w.step_w5(kFrame);
    EXPECT_EQ(!unit(f.w, i).path.empty(), c.scatters) << c.what;
    EXPECT_EQ(f.w.w5_.counter(kW5DamageScatters), c.scatters ? 1u : 0u) << c.what;
    // While the tracking runs, the new strength is remembered even if the unit did not scatter.
    // Otherwise the field keeps its unset value of -1.
    EXPECT_EQ(unit(f.w, i).w5.prev_strength, c.vet_armed && !c.w7_armed ? 80 : -1) << c.what;
  }
}

// A victim with a parasite riding it.
struct Parasite {
  W5World f;
  int victim = -1;
  int rider = -1;
  // The link has two ends that must agree: the rider names the victim as carrier and the victim
  // names the rider as parasite. Both stand on cell (4, 4) and belong to different houses.
  Parasite(const UnitProfileW5& p, int hp) {
    victim = w5_unit(f.w, 4, 4, 1, hp, 100);
    rider = w5_unit(f.w, 4, 4, 0, 100, 100, "SQUID");
    unit(f.w, rider).carrier = victim;
    unit(f.w, victim).parasite = rider;
    f.w.arm_w5(RulesW5{}, W5Profiles{{"SQUID", p}});
  }
};

// The victim is caught between two cells at x = 4.3 with a path still to walk. It is put back on
// its own cell, and the occupancy there names the victim, not the rider that shares the cell.
TEST(W5Parasites, AParalysingParasiteStopsItsVictimAtOnce) {
  UnitProfileW5 p;
  p.paralyzes = true;
  Parasite s(p, 100);
  Unit& v = unit(s.f.w, s.victim);
  v.path = {{5, 4}, {6, 4}};
  v.path_step = 0;
  v.pos_x = 4.3;
  s.f.w.step_w5(kFrame);
  const Unit& after = unit(s.f.w, s.victim);
  EXPECT_TRUE(after.path.empty());
  EXPECT_EQ(after.path_step, 0);
  EXPECT_EQ(after.pos_x, 4.0);
  EXPECT_EQ(after.pos_y, 4.0);
  EXPECT_EQ(s.f.w.occ_.at(4, 4), s.victim);
}

// The limit is inclusive: 25 of 100 is exactly a quarter and dies, 26 survives. The kill also
// counts as a cull, so the counter tells it from other deaths.
TEST(W5Parasites, ACullingParasiteKillsAtAQuarterStrength) {
  UnitProfileW5 p;
  p.culling = true;
  for (const auto& [hp, dies] : {std::pair{25, true}, {26, false}, {1, true}}) {
    Parasite s(p, hp);
    s.f.w.step_w5(kFrame);
    const Unit& v = unit(s.f.w, s.victim);
    EXPECT_EQ(v.alive_not_dying(), !dies) << hp;
    EXPECT_EQ(s.f.w.w5_.counter(kW5Culls), dies ? 1u : 0u) << hp;
  }
}

}  // namespace
}  // namespace qv7engine
