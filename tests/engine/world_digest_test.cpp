// The World digest: its byte encoding, that it sees single-field changes in every kind of
// record, that equal Worlds agree, and a pinned value for a fixed World.
#include "engine/world/world_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/save/save_access.h"
#include "engine/save/sync_hash.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// FNV-1a 64 written out on its own, over bytes the test lists by hand.
std::uint64_t fnv1a(std::initializer_list<std::uint8_t> bytes) {
  // The standard 64-bit FNV offset basis, which is also the hash of no bytes at all.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::uint8_t b : bytes) {
    // The byte goes in before the multiplication. The other order is plain FNV-1, which gives
    // different values.
    h ^= b;
    h *= 0x100000001B3ull;
  }
  return h;
}

// The underlying type is one byte, so the digest must write one byte for it and not the four of an
// int.
enum class Small : std::uint8_t { A = 7 };

// The expected values in the tests below come from the local fnv1a, so Hasher itself is checked
// first against a value from outside this code.
TEST(WorldDigest, HashIsFnv1a64) {
  EXPECT_EQ(Hasher{}.value(), 0xCBF29CE484222325ull);
  Hasher h;
  for (char c : std::string("foobar")) h.byte(static_cast<std::uint8_t>(c));
  EXPECT_EQ(h.value(), 0x85944171F73967E8ull);  // the published test vector
}

// Each value is written at its own width, low byte first, whatever the host's byte order.
// Floating-point values go in by their bits: 1.0 is 0x3FF0000000000000, so F0 3F come last, and
// -0.0 differs from 0.0 by the sign bit in its final byte.
TEST(WorldDigest, ValuesWriteTheirLittleEndianBytes) {
  EXPECT_EQ(digest_of(true), fnv1a({1}));
  EXPECT_EQ(digest_of(false), fnv1a({0}));
  EXPECT_EQ(digest_of(std::int32_t{-2}), fnv1a({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(digest_of(std::uint32_t{0x01020304u}), fnv1a({4, 3, 2, 1}));
  EXPECT_EQ(digest_of(std::int16_t{-1}), fnv1a({0xFF, 0xFF}));
  EXPECT_EQ(digest_of(std::int64_t{0x0102}), fnv1a({2, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(digest_of(std::uint8_t{9}), fnv1a({9}));
  EXPECT_EQ(digest_of(1.0), fnv1a({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(digest_of(-0.0), fnv1a({0, 0, 0, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(digest_of(1.0f), fnv1a({0, 0, 0x80, 0x3F}));
  EXPECT_EQ(digest_of(Small::A), fnv1a({7}));
  // Counts come first, as 8 bytes.
  EXPECT_EQ(digest_of(std::string("ab")), fnv1a({2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(digest_of(std::vector<std::uint8_t>{5, 6}), fnv1a({2, 0, 0, 0, 0, 0, 0, 0, 5, 6}));
  // Listed with b first on purpose. A std::map iterates in key order, so a is written first and
  // the order of insertion can't change the digest.
  const std::map<std::string, bool> m{{"b", false}, {"a", true}};
  EXPECT_EQ(digest_of(m), fnv1a({2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'a', 1,
                                 1, 0, 0, 0, 0, 0, 0, 0, 'b', 0}));
  // Records: their fields in order, with no padding.
  EXPECT_EQ(digest_of(Cellxy{1, 2}), fnv1a({1, 0, 0, 0, 2, 0, 0, 0}));
  // Nine bytes: two four-byte integers and one bool. Hashing the object's memory instead could
  // take in padding after the bool, whose contents are not defined.
  EXPECT_EQ(digest_of(WallOvType{3, 4, true}), fnv1a({3, 0, 0, 0, 4, 0, 0, 0, 1}));
}

// Without counts, both grids would be the single byte 1 and both string lists the bytes of ab.
// With them, the first grid writes the numbers 2, 1, 1, 0 and the second 2, 0, 1, 1.
TEST(WorldDigest, CountsKeepElementsInTheirContainers) {
  using Grid = std::vector<std::vector<std::uint8_t>>;
  EXPECT_NE(digest_of(Grid{{1}, {}}), digest_of(Grid{{}, {1}}));
  EXPECT_NE(digest_of(std::vector<std::string>{"ab", ""}),
            digest_of(std::vector<std::string>{"a", "b"}));
}

// A World with a little of everything the mutations below change.
World busy_world(const qv7assets::MapFile& map) {
  // The mutations index straight into what is built here: two units, a path of two cells, three
  // verses, and one building, projectile, fire event and veterancy event. Removing any of these
  // would make a mutation reach past the end of a container.
  World w(map);
  for (int h = 0; h < 3; ++h)
    w.set_house(h, HouseRec{h, h, "land" + std::to_string(h), h, true, h == 0});
  // The explored cell mutation needs the shroud on and a grid for house 2.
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
  shot.launcher = 0;
  shot.vx = 12.5;
  shot.target_unit = 1;
  w.projectiles_.push_back(shot);
  w.fire_events_.push_back(FireEvent{0, -1, 1, -1, 0, "Gun"});
  w.vet_events_.push_back(VetEvent{1, 0, 1});
  w.ai_houses_.resize(3);
  // The anger mutation changes element 2, so the list must have three entries.
  w.ai_houses_[1].anger = {0, 0, 5};
  w.step_visibility();
  return w;
}

// A named change made in place to a copy of the base World. The name goes into the failure
// message, since the cases run in one loop.
struct Mutation {
  const char* what;
  std::function<void(World&)> change;
};

// A field added to the World has to be known to equality, the digest, the sync hash and the save.
// Each case checks all four, so a field left out of one of them shows up by name. Add a case when
// a new kind of record is added.
TEST(WorldDigest, EachSingleFieldChangeChangesTheDigest) {
  const auto map = testing::flat_map(16, 16);
  const World base = busy_world(map);
  const std::uint64_t d0 = world_digest(base);
  const std::uint64_t s0 = save::world_sync_hash(base, nullptr);
  const std::vector<Mutation> cases = {
      {"unit position", [](World& w) { w.units_[1].pos_x += 1.0 / 1024; }},
      {"unit bool flag", [](World& w) { w.units_[0].w7.was_firing = true; }},
      {"unit float", [](World& w) { w.units_[0].vet.value += 0.001f; }},
      {"unit path element", [](World& w) { w.units_[0].path[1].y = 5; }},
      {"unit verses element", [](World& w) { w.units_[1].verses[2] = 61; }},
      {"unit type name", [](World& w) { w.units_[1].type_name += "x"; }},
      {"unit base block", [](World& w) { w.units_[0].w6.can_approach_target = false; }},
      {"unit loco block", [](World& w) { w.units_[1].loco.block_clock = 0; }},
      {"building fire clock", [](World& w) { w.buildings_[0].fire_cooldown = 0.5; }},
      {"building occupants", [](World& w) { w.buildings_[0].occupants.push_back(0); }},
      {"occupancy cell", [](World& w) { w.occ_.holder[w.occ_.cell_index(3, 3)] = 1; }},
      {"occupancy claims", [](World& w) { w.occ_.claims_stale = !w.occ_.claims_stale; }},
      {"projectile velocity", [](World& w) { w.projectiles_[0].vx = 12.25; }},
      {"projectile target", [](World& w) { w.projectiles_[0].target_unit = 0; }},
      {"combat stream", [](World& w) { w.combat_rng_.next(); }},
      {"crate stream table", [](World& w) { w.crate_rng_.table[200] ^= 1u; }},
      {"ore stream", [](World& w) { w.ore_rng_.state += 1; }},
      {"fire event name", [](World& w) { w.fire_events_[0].weapon_name = "Gun2"; }},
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
      {"special counters", [](World& w) { w.w5_.counters[9] = 1; }},
      {"radiation grid size", [](World& w) { w.rad_.init(2, 1); }},
      {"radiation site", [](World& w) { w.rad_.sites.push_back(RadSite{}); }},
      {"last member", [](World& w) { w.bridge_rng_ ^= 0x80000000u; }},
  };
  for (const Mutation& m : cases) {
    // A fresh copy for each case keeps one change from hiding behind an earlier one.
    World w = base;
    m.change(w);
    // If a mutation happened to write the value already there, the digest checks would fail for
    // the wrong reason; this one tells the two apart.
    EXPECT_NE(w, base) << m.what;  // the case does change state
    EXPECT_NE(world_digest(w), d0) << m.what;
    // What the digest sees, a save keeps and the peers' sync hash sees.
    EXPECT_NE(save::world_sync_hash(w, nullptr), s0) << m.what;
    // Loading starts from the unchanged base, not from a copy of w. A field that the save skips
    // would then keep its base value and break the equality below.
    World back = base;
    ASSERT_TRUE(save::load_world(back, save::save_world(w))) << m.what;
    EXPECT_EQ(back, w) << m.what;
  }
  // The place query is a fixed scratch object of the placement search, not match state: the
  // digest sees its flag, a save leaves it out.
  World w = base;
  w.place_query_.ai = true;
  EXPECT_NE(world_digest(w), d0);
}

// The two Worlds are built separately, so a member left uninitialized or a digest that took in an
// address would be likely to show as a difference. The copy then checks the parts as well as the
// whole.
TEST(WorldDigest, EqualWorldsAndCopiesDigestAlike) {
  const auto map = testing::flat_map(16, 16);
  const World a = busy_world(map);
  const World b = busy_world(map);
  ASSERT_EQ(a, b);
  EXPECT_EQ(world_digest(a), world_digest(b));
  const World copy = a;
  EXPECT_EQ(world_digest(copy), world_digest(a));
  EXPECT_EQ(units_digest(copy), units_digest(a));
  EXPECT_EQ(buildings_digest(copy), buildings_digest(a));
  // The digest is a function of the value: the same on a second call.
  EXPECT_EQ(world_digest(a), world_digest(a));
}

TEST(WorldDigest, WorldsBuiltFromDifferentMapObjectsAgree) {
  // The map pointer is not state: two copies of one map give the same digest.
  const auto map_a = testing::flat_map(16, 16);
  const auto map_b = testing::flat_map(16, 16);
  EXPECT_EQ(world_digest(busy_world(map_a)), world_digest(busy_world(map_b)));
}

// Equal Worlds can have different digests in this one respect. Code that compares digests must
// therefore avoid producing -0.0 on one side only.
TEST(WorldDigest, SignedZerosDifferByTheirBits) {
  const auto map = testing::flat_map(8, 8);
  World a(map);
  a.add_unit(1, 1, "U", 0);
  // The copy is taken before either position is written, so the sign of zero is the only
  // difference between the two.
  World b = a;
  a.units_[0].pos_x = 0.0;
  b.units_[0].pos_x = -0.0;
  EXPECT_EQ(a, b);  // == compares values, and 0.0 == -0.0
  EXPECT_NE(world_digest(a), world_digest(b));
  EXPECT_NE(units_digest(a), units_digest(b));
}

// A part digest that moves with the wrong part would point a search for a mismatch at the wrong
// records.
TEST(WorldDigest, PartDigestsFollowTheirParts) {
  const auto map = testing::flat_map(16, 16);
  const World base = busy_world(map);
  World w = base;
  w.buildings_[0].strength -= 1;
  EXPECT_EQ(units_digest(w), units_digest(base));
  EXPECT_NE(buildings_digest(w), buildings_digest(base));
  // Back to the base, so that the building change doesn't carry over into the unit check.
  w = base;
  w.units_[0].health -= 1;
  EXPECT_NE(units_digest(w), units_digest(base));
  EXPECT_EQ(buildings_digest(w), buildings_digest(base));
}

// Both Worlds take the same steps for 60 frames, each drawing from its own streams. The digests
// are compared in every frame, so a failure names the first frame where they part.
TEST(WorldDigest, FollowsEqualityOverARun) {
  const auto map = testing::flat_map(16, 16);
  World a = busy_world(map);
  World b = busy_world(map);
  for (int f = 0; f < 60; ++f) {
    for (World* w : {&a, &b}) {
      Unit& u = w->units_[static_cast<std::size_t>(f % 2)];
      // The two draws are separate statements, which fixes their order. The range 0 to 15 keeps
      // the unit on the 16 by 16 map before visibility is stepped.
      u.cell_x = w->proj_rng_.random(0, 15);
      u.cell_y = w->proj_rng_.random(0, 15);
      // 0.1 has no exact binary form, so rounding error builds up; it has to build up identically
      // in both Worlds.
      u.pos_x += 0.1;
      w->crate_rng_.ranged(1, 100);
      w->step_visibility();
    }
    ASSERT_EQ(world_digest(a), world_digest(b)) << "frame " << f;
  }
  // The digest works on exact bits with no tolerance, so even a change this small counts as a
  // difference.
  b.units_[1].anim_clock += 1e-12;
  EXPECT_NE(world_digest(a), world_digest(b));
}

// A fixed small World. The value is the digest this code gives on the plain, the Debug (-O0)
// and the sanitizer builds; a change means the hash, the encoding or the World's initial state
// changed.
TEST(WorldDigest, PinnedValueOfAFixedWorld) {
  // The pinned values depend on every argument and on the calls below, so changing this setup
  // changes them even when the hash and the encoding are the same.
  const auto map = testing::flat_map(12, 10);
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
  // The digest and the sync hash are pinned separately. If only one moves, the cause lies in that
  // one's own path rather than in the state they share.
  EXPECT_EQ(world_digest(w), 0xAE5F087426CB1802ull);
  const std::uint64_t hash = save::world_sync_hash(w, nullptr);
  // Prints the hash in hexadecimal on failure, in the same form as the constant it is compared
  // with.
  EXPECT_EQ(hash, 0x0BE444A07B55D42Full) << std::hex << hash;
}

}  // namespace
}  // namespace qv7engine
