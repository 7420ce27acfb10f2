// The World's field list: the WRLD bytes, the two views, the sync hash, the per-member hashes
// and the check of a loaded World.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/save/save_access.h"
#include "engine/save/record_fields.h"
#include "engine/save/sync_hash.h"
#include "engine/save/trigger_section.h"
#include "tests/engine/econ_world.h"
#include "tests/fixtures/asset_log_capture.h"

namespace world_save_test {

using qv7engine::SaveAccess;
using qv7engine::World;
using qv7engine::save::BasicWriter;
using qv7engine::save::Bytes;
using qv7engine::save::fnv1a;
using qv7engine::save::kFnvOffsetBasis;
using qv7engine::save::load_world;
using qv7engine::save::save_world;
using qv7engine::save::world_field_hashes;
using qv7engine::save::world_sync_hash;

// A small World with an economy, buildings and a few units with links between them.
struct SavedWorld : qv7engine::testing::EconWorld {
  // The links are indices into units_ and buildings_, so the things they point to are added first.
  // The tanks take indices 0 to 3 and alternate between houses 0 and 1. The steps come last, so
  // the saved World is one that has already run.
  SavedWorld() {
    add(qv7engine::testing::kYard, 5, 5);
    add(qv7engine::testing::kBarracks, 10, 5, 1);
    for (int i = 0; i < 4; ++i) qv7engine::testing::add_test_tank(w, 15 + i, 15, i % 2);
    w.units_[1].target_unit = 2;
    w.units_[2].target_building = 0;
    w.units_[3].cargo = {0};
    w.units_[0].path = {{16, 16}, {17, 17}};
    for (int i = 0; i < 5; ++i) w.step(kDt);
  }
};

Bytes hash_view_bytes(const World& w) {
  // The true argument selects the hash view, the set of members both machines must agree on, not
  // the save view that save_world writes. SaveAccess::world takes a mutable World, hence the
  // const_cast.
  BasicWriter<true> writer;
  SaveAccess::world(writer, const_cast<World&>(w));
  return writer.out;
}

// GoogleTest builds a new fixture for each test, so every test starts from an equal w. Tests that
// spoil a World work on a copy and keep w for comparison.
class WorldSave : public ::testing::Test, public SavedWorld {};

TEST_F(WorldSave, AWorldLoadsIntoAWorldOfTheSameMatchAndSavesTheSameBytes) {
  const Bytes bytes = save_world(w);
  World other{map};
  ASSERT_TRUE(load_world(other, bytes));
  // Saving again compares all saved members at once, including ones the hash view leaves out.
  EXPECT_EQ(save_world(other), bytes);
  // The hash view differs only by the economy rules digest, which the loading scene restores.
  other.set_player_econ_rules(0, qv7engine::testing::econ_rules());
  EXPECT_EQ(world_sync_hash(other, nullptr), world_sync_hash(w, nullptr));
  // The two largest tables are hashed on their own too, so a failure points to the table at fault.
  EXPECT_EQ(qv7engine::save::sync_hash_of(other.units_), qv7engine::save::sync_hash_of(w.units_));
  EXPECT_EQ(qv7engine::save::sync_hash_of(other.buildings_),
            qv7engine::save::sync_hash_of(w.buildings_));
}

TEST_F(WorldSave, TheSyncHashIsTheFnvOfTheHashViewBytesThenOfTheTriggers) {
  const std::uint64_t plain = fnv1a(hash_view_bytes(w), kFnvOffsetBasis);
  EXPECT_EQ(world_sync_hash(w, nullptr), plain);
  // This empty trigger map hides the fixture's map for the rest of the test.
  const qv7engine::MapTriggerData map;
  qv7engine::MapTriggerSystem triggers{map, 1, 0};
  triggers.log_ = {"line"};
  // The World's hash is the seed for the trigger section, so the result equals one hash over both
  // byte strings in that order. Swapping them would change the value.
  EXPECT_EQ(world_sync_hash(w, &triggers), fnv1a(qv7engine::save::save_triggers(triggers), plain));
}

// The save view folded without its bytes: the same value as the bytes' hash, from any seed, and
// blind to the members only the hash view holds.
TEST_F(WorldSave, TheSaveHashIsTheFnvOfTheSaveBytes) {
  for (const std::uint64_t seed : {kFnvOffsetBasis, std::uint64_t{0x71a3c5e90b2d4f68ull}})
    EXPECT_EQ(qv7engine::save::world_save_hash(w, seed), fnv1a(save_world(w), seed));
  World other = w;
  other.econ_rules_digest_[0] ^= 1;
  EXPECT_EQ(qv7engine::save::world_save_hash(other, kFnvOffsetBasis),
            qv7engine::save::world_save_hash(w, kFnvOffsetBasis));
  // The digest is still altered here, but the check before showed that it has no effect, so the
  // difference comes from w5_own_ alone.
  other.w5_own_ = {7};
  EXPECT_NE(qv7engine::save::world_save_hash(other, kFnvOffsetBasis),
            qv7engine::save::world_save_hash(w, kFnvOffsetBasis));
}

TEST_F(WorldSave, TheEconomyDigestIsHashedButNotSaved) {
  World other = w;
  // The digest belongs to the hash view alone: worlds with different economy rules disagree in the
  // sync hash, yet their saves are byte for byte the same.
  other.econ_rules_digest_[0] ^= 1;
  EXPECT_EQ(save_world(other), save_world(w));
  EXPECT_NE(world_sync_hash(other, nullptr), world_sync_hash(w, nullptr));
}

TEST_F(WorldSave, SaveOnlyMembersAreSavedButNotHashed) {
  World other = w;
  // One entry per cell of the grid, the size a filled deck_land_ would have.
  other.deck_land_.assign(static_cast<std::size_t>(w.grid_w_ * w.grid_h_), 1);
  other.w5_own_ = {7};
  EXPECT_NE(save_world(other), save_world(w));
  EXPECT_EQ(world_sync_hash(other, nullptr), world_sync_hash(w, nullptr));
  // The per-member hashes follow the hash view as well, so a member kept only for saving cannot be
  // reported as a difference.
  EXPECT_EQ(world_field_hashes(other), world_field_hashes(w));
}

TEST_F(WorldSave, FieldHashesNameEveryMemberAndPartWhereWorldsDiffer) {
  const auto hashes = world_field_hashes(w);
  ASSERT_EQ(hashes.size(), 160u);
  EXPECT_EQ(hashes.front().first, "ally_reveal_");
  EXPECT_EQ(hashes.back().first, "sw_quarry_");
  const std::set<std::string> save_only = {"amphib_passable_", "deck_land_", "deck_amph_",
                                           "deck_ver_",        "w5_hide_",   "w5_own_",
                                           "crush_grid_",      "crush_leak_"};
  std::set<std::string> names;
  for (const auto& [name, hash] : hashes) {
    names.insert(name);
    if (save_only.count(name)) {
      // A save-only member reports this one value whatever it holds, as nothing of it is folded
      // in.
      EXPECT_EQ(hash, 0x811C9DC5u) << name;
    }
  }
  // 160 entries and 160 distinct names mean that no name occurs twice. A member added to the
  // World's list has to raise both counts.
  EXPECT_EQ(names.size(), 160u);
  // Computing the hashes must leave no field marks set, or later work on the World would still see
  // them.
  EXPECT_EQ(qv7engine::save::field_marks(), nullptr);

  World other = w;
  // Unit 2 belongs to house 0 and moves to house 1. Entries are paired by position, which works
  // because both lists come in the same order, and units_ must be the one that differs.
  other.units_[2].house = 1 - other.units_[2].house;
  const auto changed = world_field_hashes(other);
  for (std::size_t i = 0; i < hashes.size(); ++i)
    EXPECT_EQ(changed[i].second != hashes[i].second, hashes[i].first == "units_") << hashes[i].first;
}

TEST_F(WorldSave, ANanOfAnyPayloadHashesAlike) {
  World a = w, b = w;
  // The first is a quiet NaN with no payload, the second a negative signalling NaN with payload
  // AA. bit_cast sets the bits without arithmetic that could alter them. Their raw bytes differ,
  // so the writer must bring all NaNs to one form.
  a.proj_accum_ = std::bit_cast<double>(0x7FF8000000000000ull);
  b.proj_accum_ = std::bit_cast<double>(0xFFF00000000000AAull);
  EXPECT_EQ(world_sync_hash(a, nullptr), world_sync_hash(b, nullptr));
  EXPECT_EQ(save_world(a), save_world(b));
}

TEST_F(WorldSave, FixedArraysTakeNoCount) {
  qv7engine::GameRandom r{7u};
  // 252 values of eight bytes make 2016. A count in front would add to that, and would be of no
  // use since the length is fixed.
  EXPECT_EQ(qv7engine::save::to_bytes(r).size(), 252u * 8u);
  qv7engine::AnWorld an;
  EXPECT_EQ(qv7engine::save::to_bytes(an.nuke_verses).size(), 11u * 8u);
}

TEST_F(WorldSave, CutOrLongerBytesAreRefusedWithoutAMessage) {
  const Bytes bytes = save_world(w);
  // Capturing starts before the first load, so the empty log at the end speaks for all six
  // refusals. Bytes that do not parse fail silently; a message is kept for content that parses and
  // then fails validation.
  qv7fixtures::capture_asset_log();
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
    World other{map};
    EXPECT_FALSE(load_world(other, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << n;
  }
  Bytes longer = bytes;
  longer.push_back(0);
  World other{map};
  EXPECT_FALSE(load_world(other, longer));
  EXPECT_EQ(qv7fixtures::captured_asset_log(), "");
}

TEST_F(WorldSave, AnIndexOutOfRangeIsRefusedWithItsReason) {
  World bad = w;
  // The size is 4, the first index past the last unit. The bytes are well formed, so it is the
  // check after reading that refuses them.
  bad.units_[3].carrier = static_cast<std::int32_t>(bad.units_.size());
  qv7fixtures::capture_asset_log();
  World other{map};
  EXPECT_FALSE(load_world(other, save_world(bad)));
  EXPECT_EQ(qv7fixtures::captured_asset_log(),
            "[saveload] load_world: index out of range: unit 3 unit reference\n");
}

// The queue keeps at most 64 events and drops its oldest 32 when a 65th arrives; a longer list
// read from a save is cut the same way at its next append.
TEST_F(WorldSave, TheSuperweaponEventQueueDropsItsOldestHalfPastItsCap) {
  World v = w;
  v.an_.sw_events.clear();
  const auto kind = static_cast<qv7engine::SwEventKind>(1);
  const auto type = static_cast<qv7engine::SuperweaponType>(0);
  for (int i = 0; i < 64; ++i) v.an_event(kind, 0, type, i, 0, 0, 0);
  ASSERT_EQ(v.an_.sw_events.size(), 64u);
  v.an_event(kind, 0, type, 64, 0, 0, 0);
  // The 65th event drops events 0 to 31, keeps the 32 after them and adds itself: 33. The loop
  // counter was passed as the cell, so the front now shows 32.
  ASSERT_EQ(v.an_.sw_events.size(), 33u);
  EXPECT_EQ(v.an_.sw_events.front().cell_x, 32);

  // Resizing goes around the cap that an_event keeps. The load accepts all 100, and the next
  // append removes 32 and adds one, which gives 69.
  v.an_.sw_events.resize(100);
  World loaded = w;
  ASSERT_TRUE(load_world(loaded, save_world(v)));
  EXPECT_EQ(loaded.an_.sw_events.size(), 100u);
  loaded.an_event(kind, 0, type, 7, 0, 0, 0);
  EXPECT_EQ(loaded.an_.sw_events.size(), 69u);
  EXPECT_EQ(loaded.an_.sw_events.back().cell_x, 7);
}

// A unit inside a garrison or under a parachute has a carrier that is no unit index; its save
// must load.
TEST_F(WorldSave, AGarrisonedUnitAndAParatrooperLoad) {
  World v = w;
  v.units_[1].carrier = 0x3FFFFFFF;
  v.units_[2].carrier = World::kParachuteCarrier;
  World loaded = w;
  ASSERT_TRUE(load_world(loaded, save_world(v)));
  // The special values come back unchanged; clearing them to -1 would put the unit outside its
  // garrison or parachute.
  EXPECT_EQ(loaded.units_[1].carrier, 0x3FFFFFFF);
  EXPECT_EQ(loaded.units_[2].carrier, World::kParachuteCarrier);
}

// Who ran a unit over is read only in the step it happens: a save leaves it out, the same
// bytes with or without it, and a loaded unit starts with none.
TEST_F(WorldSave, WhoCrushedAUnitIsNotSaved) {
  World v = w;
  const std::vector<std::uint8_t> plain = save_world(v);
  v.units_[1].crushed_by = 2;
  EXPECT_EQ(save_world(v), plain);
  // Copied while crushed_by is 2, so the -1 below shows that the load resets the member and does
  // not just leave it alone.
  World loaded = v;
  ASSERT_TRUE(load_world(loaded, plain));
  EXPECT_EQ(loaded.units_[1].crushed_by, -1);
}

// The specials' clock is saved: a save taken one step before its periodic pass runs that pass
// on the same step as the run that was never saved.
TEST_F(WorldSave, ASaveOneStepBeforeTheSpecialsPassRunsItOnTime) {
  World run = w;
  run.arm_w5(qv7engine::RulesW5{}, qv7engine::W5Profiles{});
  // Steps take the clock from 449 to 450, 451 and 452. The hashes are compared after each one, so
  // a pass that ran a step late would show even if both worlds agreed at the end.
  run.w5_.w5_frame = 449;
  // This World was not armed, so the specials' state has to come from the save.
  World loaded = w;
  ASSERT_TRUE(load_world(loaded, save_world(run)));
  EXPECT_EQ(loaded.w5_.w5_frame, 449u);
  for (int i = 0; i < 3; ++i) {
    run.step(kDt);
    loaded.step(kDt);
    EXPECT_EQ(world_sync_hash(loaded, nullptr), world_sync_hash(run, nullptr)) << i;
  }
  EXPECT_EQ(loaded.w5_.w5_frame, 452u);
}

// Expects a refusal with and without a place for the message, since callers may pass null, and
// returns the text of the first failure. The expectations do not stop the test, so a World that
// passes gives an empty string.
std::string reason(const World& w) {
  std::string why;
  EXPECT_FALSE(SaveAccess::valid_world(w, &why));
  EXPECT_FALSE(SaveAccess::valid_world(w, nullptr));
  return why;
}

TEST_F(WorldSave, ValidationChecksEveryIndexInOrder) {
  std::string why;
  ASSERT_TRUE(SaveAccess::valid_world(w, &why)) << why;
  {
    World v = w;
    // Empty passable grids are accepted, but a filled one must match the grid's size, as the cases
    // below show.
    v.passable_.clear();
    v.water_passable_.clear();
    EXPECT_TRUE(SaveAccess::valid_world(v, nullptr));
  }
  {
    World v = w;
    // 513 and -1 are both refused. The bad house set with it shows that the grid is checked before
    // the units.
    v.grid_w_ = 513;
    v.units_[0].house = 99;  // the first failure wins
    EXPECT_EQ(reason(v), "grid size");
    v.grid_w_ = -1;
    EXPECT_EQ(reason(v), "grid size");
  }
  {
    World v = w;
    // 65 houses are too many and 64 still pass.
    v.houses_.resize(65);
    EXPECT_EQ(reason(v), "house table");
    v.houses_.resize(64);
    EXPECT_TRUE(SaveAccess::valid_world(v, nullptr));
  }
  {
    World v = w;
    // A garrisoned unit and a paratrooper have carriers past the unit table.
    v.units_[1].carrier = 0x3FFFFFFF;
    v.units_[2].carrier = 0x3FFFFFFE;
    // Index 3 is the last unit and sequence 41 the highest accepted; the cases below go one
    // further to 4 and 42.
    v.units_[1].w7.controlled = {0, 3};
    v.units_[2].anim.seq = 41;
    v.buildings_[1].chargers = {2, 3};
    EXPECT_TRUE(SaveAccess::valid_world(v, nullptr));
    // The earlier changes stay in place but are valid, so the cargo entry is the first failure
    // found.
    v.units_[1].cargo = {-2};
    EXPECT_EQ(reason(v), "unit 1 cargo list");
  }
  // spoil is a plain function pointer, so the lambdas in the table cannot capture anything. text
  // must match the reported reason word for word.
  struct Case {
    const char* text;
    void (*spoil)(World&);
  };
  // Most bad references are 4, the first index past the units, or -2, as -1 means none. Carrier
  // 0x3FFFFFFD lies just under the two special values and is refused, and 0x3FFFFFFF is refused as
  // a parasite because the special values count for carriers alone.
  const Case cases[] = {
      {"passable grid", [](World& v) { v.passable_.push_back(0); }},
      {"water grid", [](World& v) { v.water_passable_.assign(3, 0); }},
      {"occupancy grid", [](World& v) { v.occ_.holder.pop_back(); }},
      {"unit 0 house", [](World& v) { v.units_[0].house = -1; }},
      {"unit 2 building reference", [](World& v) { v.units_[2].refinery = 50; }},
      {"unit 0 bomb house", [](World& v) { v.units_[0].bomb_house = 64; }},
      {"unit 3 cell", [](World& v) { v.units_[3].cell_x = v.grid_w_; }},
      {"unit 0 path",
       [](World& v) {
         v.units_[0].path.push_back({0, -1});
       }},
      {"unit 1 air/naval reference", [](World& v) { v.units_[1].air_naval.home_pad = 9; }},
      {"unit 1 spawn node", [](World& v) { v.units_[1].air_naval.spawn_slot_unit = {4}; }},
      {"unit 0 unit reference", [](World& v) { v.units_[0].w5.defuse_unit = 4; }},
      {"unit 1 unit reference", [](World& v) { v.units_[1].carrier = 0x3FFFFFFD; }},
      {"unit 1 unit reference", [](World& v) { v.units_[1].parasite = 0x3FFFFFFF; }},
      {"unit 0 unit reference", [](World& v) { v.units_[0].w5.repair_target = -2; }},
      {"unit 0 unit reference", [](World& v) { v.units_[0].w5.strike_caller = 4; }},
      {"unit 2 unit reference", [](World& v) { v.units_[2].w7.eraser = 4; }},
      {"unit 2 unit reference", [](World& v) { v.units_[2].w7.controller = 4; }},
      {"unit 2 unit reference", [](World& v) { v.units_[2].w7.psionic_target = 4; }},
      {"unit 1 building reference", [](World& v) { v.units_[1].w7.depot = 3; }},
      {"unit 1 controlled list",
       [](World& v) {
         v.units_[1].w7.controlled = {0, 4};
       }},
      {"unit 3 infantry sequence", [](World& v) { v.units_[3].anim.seq = 42; }},
      {"unit 3 infantry sequence", [](World& v) { v.units_[3].anim.seq = -2; }},
      {"building 0 unit reference", [](World& v) { v.buildings_[0].killer = 4; }},
      {"building 2 unit reference", [](World& v) { v.buildings_[2].service_client = -3; }},
      {"building 1 charger list",
       [](World& v) {
         v.buildings_[1].chargers = {1, 4};
       }},
      {"building 1 house", [](World& v) { v.buildings_[1].house = 64; }},
      {"building 1 type", [](World& v) { v.buildings_[1].type = -2; }},
      {"building 1 foundation", [](World& v) { v.buildings_[1].width = 0; }},
      {"building 1 foundation", [](World& v) { v.buildings_[1].height = 9; }},
      {"building 1 cell", [](World& v) { v.buildings_[1].cell_x = v.grid_w_; }},
      {"building 0 unit reference", [](World& v) { v.buildings_[0].bomb_planter = 4; }},
      {"building 0 bomb house", [](World& v) { v.buildings_[0].bomb_house = -2; }},
      {"building 2 occupant list", [](World& v) { v.buildings_[2].occupants = {4}; }},
      {"projectile target",
       [](World& v) {
         // The list is set to a single projectile first, so that index 0 exists.
         v.projectiles_.resize(1);
         v.projectiles_[0].target_unit = 4;
       }},
  };
  for (const Case& c : cases) {
    // A new copy for each case, because valid_world reports one failure and an earlier spoiled
    // member would hide the later ones.
    World v = w;
    c.spoil(v);
    EXPECT_EQ(reason(v), c.text);
  }
  World v = w;
  // 8 by 8 is the largest foundation accepted; the table refuses a width of 0 and a height of 9.
  v.buildings_[1].width = v.buildings_[1].height = 8;
  v.units_[3].flier = true;  // an aircraft may be beyond the map's edge
  v.units_[3].cell_x = -5;
  EXPECT_TRUE(SaveAccess::valid_world(v, nullptr));
  // With a grid of width 0 there are no cells to check against, so the building at 1000 passes.
  // The grids and the occupancy are emptied with it, as their sizes must still agree.
  v.grid_w_ = 0;
  v.passable_.clear();
  v.water_passable_.clear();
  v.buildings_[1].cell_x = 1000;
  v.occ_ = qv7engine::Occupancy{};
  std::string text;
  EXPECT_TRUE(SaveAccess::valid_world(v, &text)) << text;
}

}  // namespace world_save_test
