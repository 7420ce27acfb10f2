// The World's sync hash as the test of sameness: it sees single-member changes in every kind of
// record (and a save keeps them), equal Worlds agree, the part hashes follow their parts, and a
// fixed World has a pinned value.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/sync_hash.h"
#include "tests/engine/world_fixture.h"

namespace world_sync_hash_test {

using qv7engine::AbilityProfile;
using qv7engine::FireEvent;
using qv7engine::GarrisonEvent;
using qv7engine::HouseRec;
using qv7engine::Projectile;
using qv7engine::ProjectileRules;
using qv7engine::RadSite;
using qv7engine::UnitCombat;
using qv7engine::VetEvent;
using qv7engine::World;
using qv7engine::save::sync_hash_of;
using qv7engine::save::world_sync_hash;

std::uint64_t world_hash(const World& w) { return world_sync_hash(w, nullptr); }

TEST(WorldSyncHash, CountsKeepElementsInTheirContainers) {
  using Grid = std::vector<std::vector<std::uint8_t>>;
  EXPECT_NE(sync_hash_of(Grid{{1}, {}}), sync_hash_of(Grid{{}, {1}}));
  EXPECT_NE(sync_hash_of(std::vector<std::string>{"ab", ""}),
            sync_hash_of(std::vector<std::string>{"a", "b"}));
}

// A World with a little of everything the mutations below change.
World busy_world(const qv7assets::MapFile& map) {
  World w(map);
  for (int h = 0; h < 3; ++h)
    w.set_house(h, HouseRec{h, h, "land" + std::to_string(h), h, true, h == 0});
  w.enable_shroud(true);
  w.set_session_seed(0xC0FFEEu);
  w.enable_projectiles(ProjectileRules{});
  UnitCombat p;
  p.strength = 150;
  p.damage = 25;
  p.verses = {100, 80, 60};
  w.add_combat_unit(2, 2, 0, p);
  w.add_combat_unit(5, 6, 1, p);
  w.units_[0].path = {{2, 3}, {2, 4}};
  w.add_building(0, 8, 8, 2, 2, 1, 400, 0, 30.0, true, 3, false);
  w.occ_.reset(w.grid_w_, w.grid_h_);
  w.occ_.set(2, 2, 0, 0);
  Projectile shot;
  shot.shooter = 0;
  shot.vx = 12.5;
  shot.target_unit = 1;
  w.projectiles_.push_back(shot);
  w.fire_events_.push_back(FireEvent{0, -1, 1, -1, 0, "Gun"});
  w.vet_events_.push_back(VetEvent{1, 0, 1});
  w.ai_houses_.resize(3);
  w.ai_houses_[1].anger = {0, 0, 5};
  w.step_visibility();
  return w;
}

struct Mutation {
  const char* what;
  std::function<void(World&)> change;
};

// Every kind of member a peer could disagree on shows in the sync hash and survives a save and
// load: one member changed at a time, from scalars deep in a unit to the World's last member.
TEST(WorldSyncHash, EachSingleMemberChangeChangesTheHashAndIsSaved) {
  const auto map = qv7engine::testing::flat_map(16, 16);
  const World base = busy_world(map);
  const std::uint64_t h0 = world_hash(base);
  const std::vector<Mutation> cases = {
      {"unit position", [](World& w) { w.units_[1].pos_x += 1.0 / 1024; }},
      {"unit bool flag", [](World& w) { w.units_[0].w7.was_firing = true; }},
      {"unit float", [](World& w) { w.units_[0].vet.veterancy += 0.001f; }},
      {"unit path element", [](World& w) { w.units_[0].path[1].y = 5; }},
      {"unit verses element", [](World& w) { w.units_[1].verses[2] = 61; }},
      {"unit type name", [](World& w) { w.units_[1].type_name += "x"; }},
      {"unit base block", [](World& w) { w.units_[0].w6.type_w6.can_approach_target = false; }},
      {"unit loco block", [](World& w) { w.units_[1].loco.block_patience = 0; }},
      {"building fire clock", [](World& w) { w.buildings_[0].fire_cooldown = 0.5; }},
      {"building occupants", [](World& w) { w.buildings_[0].occupants.push_back(0); }},
      {"occupancy cell", [](World& w) { w.occ_.holder[w.occ_.cell_index(3, 3)] = 1; }},
      {"occupancy claims", [](World& w) { w.occ_.claims_stale = !w.occ_.claims_stale; }},
      {"projectile velocity", [](World& w) { w.projectiles_[0].vx = 12.25; }},
      {"projectile target", [](World& w) { w.projectiles_[0].target_unit = 0; }},
      {"combat stream", [](World& w) { w.combat_rng_.next(); }},
      {"crate stream table", [](World& w) { w.crate_rng_.table[200] ^= 1u; }},
      {"ore stream", [](World& w) { w.ore_rng_.state += 1; }},
      {"fire event name", [](World& w) { w.fire_events_[0].label = "Gun2"; }},
      {"veterancy event", [](World& w) { w.vet_events_[0].new_rank = 2; }},
      {"event queue length", [](World& w) { w.garrison_events_.push_back(GarrisonEvent{}); }},
      {"house team", [](World& w) { w.houses_[2].team = 0; }},
      {"house country", [](World& w) { w.houses_[1].country = "sea"; }},
      {"computer player anger", [](World& w) { w.ai_houses_[1].anger[2] = 6; }},
      {"explored cell", [](World& w) { w.explored_[2][17] ^= 1; }},
      {"bridge piece", [](World& w) { w.bridge_ovl_.push_back(-1); }},
      {"rules block", [](World& w) { w.land_rules_.land_speed[11][7] = 0.5f; }},
      {"ability profile map", [](World& w) { w.ability_profiles_["Spy"] = AbilityProfile{}; }},
      {"infantry tables", [](World& w) { w.inf_tables_.tables["E1"].seqs[41].defined = true; }},
      {"special counters", [](World& w) { w.w5_.event_counters[9] = 1; }},
      {"radiation grid size", [](World& w) { w.rad_.init(2, 1); }},
      {"radiation site", [](World& w) { w.rad_.sites.push_back(RadSite{}); }},
      {"last member", [](World& w) { w.bridge_rng_ ^= 0x80000000u; }},
  };
  for (const Mutation& m : cases) {
    World w = base;
    m.change(w);
    EXPECT_NE(w, base) << m.what;  // the case does change state
    EXPECT_NE(world_hash(w), h0) << m.what;
    World back = base;
    ASSERT_TRUE(qv7engine::save::load_world(back, qv7engine::save::save_world(w))) << m.what;
    EXPECT_EQ(back, w) << m.what;
    EXPECT_EQ(world_hash(back), world_hash(w)) << m.what;
  }
  // The place query is a scratch object of the placement search, not match state: the sync
  // hash and the save leave it out.
  World w = base;
  w.place_query_.ai = true;
  EXPECT_EQ(world_hash(w), h0);
}

TEST(WorldSyncHash, EqualWorldsAndCopiesHashAlike) {
  const auto map = qv7engine::testing::flat_map(16, 16);
  const World a = busy_world(map);
  const World b = busy_world(map);
  ASSERT_EQ(a, b);
  EXPECT_EQ(world_hash(a), world_hash(b));
  const World copy = a;
  EXPECT_EQ(world_hash(copy), world_hash(a));
  EXPECT_EQ(sync_hash_of(copy.units_), sync_hash_of(a.units_));
  EXPECT_EQ(sync_hash_of(copy.buildings_), sync_hash_of(a.buildings_));
  // The hash is a function of the value: the same on a second call.
  EXPECT_EQ(world_hash(a), world_hash(a));
}

TEST(WorldSyncHash, WorldsBuiltFromDifferentMapObjectsAgree) {
  // The map pointer is not state: two copies of one map give the same hash.
  const auto map_a = qv7engine::testing::flat_map(16, 16);
  const auto map_b = qv7engine::testing::flat_map(16, 16);
  EXPECT_EQ(world_hash(busy_world(map_a)), world_hash(busy_world(map_b)));
}

TEST(WorldSyncHash, SignedZerosDifferByTheirBits) {
  const auto map = qv7engine::testing::flat_map(8, 8);
  World a(map);
  a.add_unit(1, 1, "U", 0);
  World b = a;
  a.units_[0].pos_x = 0.0;
  b.units_[0].pos_x = -0.0;
  EXPECT_EQ(a, b);  // == compares values, and 0.0 == -0.0
  EXPECT_NE(world_hash(a), world_hash(b));
  EXPECT_NE(sync_hash_of(a.units_), sync_hash_of(b.units_));
}

TEST(WorldSyncHash, PartHashesFollowTheirParts) {
  const auto map = qv7engine::testing::flat_map(16, 16);
  const World base = busy_world(map);
  World w = base;
  w.buildings_[0].strength -= 1;
  EXPECT_EQ(sync_hash_of(w.units_), sync_hash_of(base.units_));
  EXPECT_NE(sync_hash_of(w.buildings_), sync_hash_of(base.buildings_));
  EXPECT_EQ(sync_hash_of(w.houses_), sync_hash_of(base.houses_));
  w = base;
  w.units_[0].strength -= 1;
  EXPECT_NE(sync_hash_of(w.units_), sync_hash_of(base.units_));
  EXPECT_EQ(sync_hash_of(w.buildings_), sync_hash_of(base.buildings_));
  w = base;
  w.houses_[1].color = 9;
  EXPECT_NE(sync_hash_of(w.houses_), sync_hash_of(base.houses_));
  EXPECT_EQ(sync_hash_of(w.units_), sync_hash_of(base.units_));
}

TEST(WorldSyncHash, FollowsEqualityOverARun) {
  const auto map = qv7engine::testing::flat_map(16, 16);
  World a = busy_world(map);
  World b = busy_world(map);
  for (int f = 0; f < 60; ++f) {
    for (World* w : {&a, &b}) {
      qv7engine::Unit& u = w->units_[static_cast<std::size_t>(f % 2)];
      u.cell_x = w->proj_rng_.random(0, 15);
      u.cell_y = w->proj_rng_.random(0, 15);
      u.pos_x += 0.1;
      w->crate_rng_.ranged(1, 100);
      w->step_visibility();
    }
    ASSERT_EQ(world_hash(a), world_hash(b)) << "frame " << f;
  }
  b.units_[1].walk_clock += 1e-12;
  EXPECT_NE(world_hash(a), world_hash(b));
}

// A fixed small World. The value is the hash this code gives on the plain, the Debug (-O0) and
// the sanitizer builds; a change means the encoding, a field list or the World's initial state
// changed.
TEST(WorldSyncHash, PinnedValueOfAFixedWorld) {
  const auto map = qv7engine::testing::flat_map(12, 10);
  World w(map);
  for (int h = 0; h < 3; ++h) w.set_house(h, HouseRec{h, h, "", h, true, h == 0});
  w.enable_shroud(true);
  w.set_session_seed(0x5EEDu);
  UnitCombat p;
  p.strength = 120;
  p.sight = 3;
  p.damage = 20;
  p.range = 4.5;
  w.add_combat_unit(2, 3, 0, p);
  w.add_combat_unit(9, 7, 1, p);
  w.add_building(0, 5, 5, 2, 2, 2, 300, 1, 12.0, true, 2, false);
  w.step_visibility();
  const std::uint64_t hash = world_hash(w);
  EXPECT_EQ(hash, 0x0BE444A07B55D42Full) << std::hex << hash;
}

}  // namespace world_sync_hash_test
