// Passengers of open-topped transports firing from inside, on a small flat map.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Houses are not configured: every other house is an enemy. The transport of house 0 stands
// at (5, 5) with a gun of range 8 and one passenger of range 3 and damage 10 aboard.
class OpenTopped : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(20, 12);
  World w{map};
  int t = -1, p = -1;

  // Several tests swap in a fresh world and call this again, so it must rebuild everything they
  // rely on. Setting t to 0 holds only while the world has no units yet.
  void SetUp() override {
    w.w5_.enabled = true;
    Unit& tr = w.add_unit(5, 5, "BFRT", 0);
    tr.vehicle = true;
    tr.passengers = 5;
    tr.w5.profile.open_topped = true;
    // The live range and the one in the weapon stats are both set, because the step overwrites the
    // first and restores it from the second.
    tr.range = tr.vet.weapon_stats.range = 8;
    tr.vet.weapon_stats.damage = 60;
    t = 0;
    p = soldier_aboard(10, 3);
  }
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  // Boards a soldier without any boarding logic: the unit is added on the map, gives up its cell,
  // and is then linked both ways, by its carrier and by the transport's cargo. Leaving out the
  // release would keep cell (1, 1) occupied by a unit that is aboard.
  int soldier_aboard(int damage, double range) {
    Unit& s = w.add_unit(1, 1, "E1", 0);
    s.infantry = true;
    s.damage = s.vet.weapon_stats.damage = damage;
    s.range = s.vet.weapon_stats.range = range;
    const int i = static_cast<int>(w.units_.size()) - 1;
    w.occ_.release_all_of(i, -1, -1);
    s.carrier = t;
    unit(t).cargo.push_back(i);
    return i;
  }
  // The unit is added in the nearest cell and then moved to the exact position, so 9.9 lands in
  // cell 10 but is measured at 9.9. A strength of 100 lets tests read damage as 100 minus what is
  // left.
  int enemy(double x, double y) {
    Unit& e = w.add_unit(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5), "E2", 0);
    e.house = 1;
    e.pos_x = x;
    e.pos_y = y;
    e.strength = e.max_strength = 100;
    return static_cast<int>(w.units_.size()) - 1;
  }
};

TEST_F(OpenTopped, TheTransportEngagesAtItsShortestArmedPassengersRange) {
  w.w5_step_open_topped();
  EXPECT_EQ(unit(t).range, 3);
  // Unarmed passengers leave the transport its own range.
  unit(p).damage = 0;
  w.w5_step_open_topped();
  EXPECT_EQ(unit(t).range, 8);
  // An elite transport with its elite gun armed offers that gun's range.
  unit(t).has_elite_primary = true;
  unit(t).vet.veterancy = 2.0f;
  unit(t).vet.has_elite_stats = true;
  unit(t).vet.elite_stats.range = 9;
  w.w5_step_open_topped();
  EXPECT_EQ(unit(t).range, 9);
}

TEST_F(OpenTopped, ThePassengersReachIsItsRangePlusTheBonus) {
  const struct {
    double distance;
    bool hit;
  } cases[] = {{4.9, true}, {5.0, true}, {5.1, false}};
  // Reach is 3 + 2 = 5 with the limit included, measured from the transport at (5, 5) and not from
  // (1, 1), where the soldier was added. The transport's own range of 8 does not help the
  // passenger.
  for (const auto& c : cases) {
    World fresh{map};
    std::swap(w, fresh);
    SetUp();
    w.w5_.rules.open_topped_range_bonus = 2;
    const int e = enemy(5 + c.distance, 5);
    w.w5_step_open_topped();
    EXPECT_EQ(unit(p).target_unit, c.hit ? e : -1) << c.distance;
    EXPECT_EQ(unit(e).strength < 100, c.hit) << c.distance;
    EXPECT_EQ(w.w5_.passenger_shots(), c.hit ? 1u : 0u) << c.distance;
  }
}

TEST_F(OpenTopped, DamageIsMultipliedAndTruncated) {
  const struct {
    int damage;
    int dealt;
  } cases[] = {{10, 12}, {9, 10}};
  for (const auto& c : cases) {
    World fresh{map};
    std::swap(w, fresh);
    SetUp();
    unit(p).damage = c.damage;
    const int e = enemy(7, 5);
    w.w5_step_open_topped();
    EXPECT_EQ(100 - unit(e).strength, c.dealt) << c.damage;
    ASSERT_EQ(w.fire_events_.size(), 1u);
    // The shot is reported as the transport's, since the passenger has no place on the map to fire
    // from.
    EXPECT_EQ(w.fire_events_[0], (FireEvent{t, -1, e, -1, 0, "OpenTopped"}));
    // The passenger stays aboard and waits out its rearm.
    EXPECT_EQ(unit(p).carrier, t);
    // The multiplied damage must not be written back, or it would compound with each shot.
    EXPECT_EQ(unit(p).damage, c.damage);
    EXPECT_GT(unit(p).rearm, 0);
  }
}

TEST_F(OpenTopped, TheTransportsTargetComesFirstThenTheNearest) {
  // Both enemies are inside the reach of 3, at 2.5 and 1, so the choice rests on priority alone.
  const int far = enemy(7.5, 5), close = enemy(6, 5);
  w.w5_step_open_topped();
  EXPECT_EQ(unit(p).target_unit, close);
  unit(p).rearm = 0;
  unit(t).target_unit = far;
  w.w5_step_open_topped();
  EXPECT_EQ(unit(p).target_unit, far);
  // An air target needs the anti-air flag.
  unit(far).flier = true;
  unit(far).altitude = 500;
  w.w5_step_open_topped();
  EXPECT_EQ(unit(p).target_unit, close);
}

TEST_F(OpenTopped, WithoutAntiGroundAPassengerNeverShootsAtTheTargetBuilding) {
  const int b = w.add_building(0, 7, 5, 1, 1, 1, 500, 0, 0, true, 0, false);
  unit(t).target_building = b;
  unit(p).weapon_ag = false;
  w.w5_step_open_topped();
  EXPECT_EQ(w.w5_.passenger_shots(), 0u);
  EXPECT_TRUE(w.fire_events_.empty());
  unit(p).weapon_ag = true;
  w.w5_step_open_topped();
  EXPECT_EQ(w.w5_.passenger_shots(), 1u);
  ASSERT_EQ(w.fire_events_.size(), 1u);
  // A building target fills the fourth field and leaves the unit target at -1.
  EXPECT_EQ(w.fire_events_[0], (FireEvent{t, -1, -1, b, 0, "OpenTopped"}));
}

// Each row breaks one condition in a setup that would otherwise fire, with an enemy one cell away.
// A death clock of 0 already counts as dying.
TEST_F(OpenTopped, ACarriedDeadOrDyingTransportLetsNobodyFire) {
  const struct {
    const char* name;
    void (*change)(Unit&);
  } cases[] = {
      {"carried", [](Unit& u) { u.carrier = 9; }},
      {"dead", [](Unit& u) { u.alive = false; }},
      {"dying", [](Unit& u) { u.death_clock = 0; }},
      {"not open-topped", [](Unit& u) { u.w5.profile.open_topped = false; }},
  };
  for (const auto& c : cases) {
    World fresh{map};
    std::swap(w, fresh);
    SetUp();
    const int e = enemy(6, 5);
    c.change(unit(t));
    w.w5_step_open_topped();
    EXPECT_EQ(unit(e).strength, 100) << c.name;
    EXPECT_EQ(w.w5_.passenger_shots(), 0u) << c.name;
  }
  // Nor does anything happen before the specials are armed.
  World fresh{map};
  std::swap(w, fresh);
  SetUp();
  w.w5_.enabled = false;
  const int e = enemy(6, 5);
  w.w5_step_open_topped();
  EXPECT_EQ(unit(e).strength, 100);
}

}  // namespace
}  // namespace qv7engine
