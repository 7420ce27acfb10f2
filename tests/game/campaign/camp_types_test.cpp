// The campaign's lazy type resolver: unit profiles by list, their cache, ship sequences and
// structures appended to the building tables from the rules.
#include "game/campaign/camp_types.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/mix_writer.h"

namespace camp_types_test {

// The gaps matter here: LOST has a section but is on no list, ORCA is on a list but has no
// section, and NASILO is a structure missing from the lists.
const char* kTypesRules =
    "[InfantryTypes]\n1=E1\n2=E3\n[VehicleTypes]\n1=HTNK\n[AircraftTypes]\n1=ORCA\n"
    "[E1]\nImage=E1\nSpeed=4\nStrength=125\n[E3]\nImage=E3\nSpeed=150\n[HTNK]\nSpeed=6\n[LOST]\nSpeed=5\n"
    "[GAPOWR]\nStrength=750\n[NASILO]\nStrength=0\nCost=400\nPower=-10\nCapturable=yes\nWaterBound=yes\n"
    "Factory=BuildingType\nImage=NASILOX\n";

// Members are initialised in the order they are declared, so "types" has to stay last: it is built
// from the five members above it.
struct TypesFixture : ::testing::Test {
  qv7assets::Ini ini = qv7assets::Ini::parse(kTypesRules);
  qv7assets::Ini art_ini = qv7assets::Ini::parse("[NASILOX]\nFoundation=2x3\n");
  qv7assets::Rules rules = qv7assets::Rules::load(ini);
  qv7assets::Art art = qv7assets::Art::load(art_ini);
  // An archive without members, so whatever is looked up in it is not found.
  qv7assets::MixFile main = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::UnitAssets assets;
  qv7engine::camp::Types types{"/nowhere/", main, assets, rules, art, ini};

  void SetUp() override {
    // The sprites are there already, so resolving touches no archive.
    assets.shps["E1"] = qv7assets::ShpFile{};
    assets.shps["E3"] = qv7assets::ShpFile{};
  }
};

TEST_F(TypesFixture, InfantryIsResolvedOnceWithItsSpeedRule) {
  const qv7engine::UnitCombat* e1 = types.unit("e1");
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(types.unit("E1"), e1);
  // Speed=4 becomes 10 parts of 256, as 4 * 256 / 100 = 10.24 loses its fraction; times 15 that is
  // about 0.586.
  EXPECT_DOUBLE_EQ(e1->speed, 10 * 15.0 / 256);
  EXPECT_FALSE(e1->vehicle);
  EXPECT_EQ(e1->strength, 125);
  ASSERT_NE(types.unit("E3"), nullptr);
  // Speed=150 is capped at 255 parts: 255 * 15 / 256 = 14.94140625.
  EXPECT_DOUBLE_EQ(types.unit("E3")->speed, 14.94140625);
  // Three spellings were asked for but two entries exist, because the cache goes by the upper-case
  // name.
  EXPECT_EQ(types.units.size(), 2u);
}

TEST_F(TypesFixture, ATypeOnNoListIsNullEvenWithARulesSection) {
  EXPECT_EQ(types.unit("LOST"), nullptr);
  EXPECT_EQ(types.unit("lost"), nullptr);
  // A failed lookup is cached as well. Both spellings share one entry whose valid flag is false,
  // and callers see null for it.
  EXPECT_EQ(types.units.size(), 1u);
  EXPECT_FALSE(types.units.at("LOST").valid);
}

TEST_F(TypesFixture, AVoxelTypeWhoseArtFailsIsCachedAsInvalid) {
  EXPECT_EQ(types.unit("ORCA"), nullptr);
  // The failed load leaves no partial art behind, only the entry in the unit cache.
  EXPECT_TRUE(types.vehicle_art.empty());
  EXPECT_EQ(types.units.count("ORCA"), 1u);
}

TEST(CampTypes, ShipSequencesFromTheSpriteRecord) {
  using qv7engine::SeqEntry;
  // A frame count of zero is treated as one. The firing frames start after eight blocks of walking
  // frames, so at 8 * 1 = 8 here and at 8 * 12 = 96 for the twelve-frame ship below.
  const qv7engine::UnitAnimSeq none = qv7engine::camp::ship_sequences(0, -2);
  EXPECT_EQ(none.ready, (SeqEntry{0, 1, 1}));
  EXPECT_EQ(none.walk, (SeqEntry{0, 1, 1}));
  EXPECT_EQ(none.fire_up, (SeqEntry{8, 1, 1}));
  EXPECT_EQ(none.die1, (SeqEntry{0, 1, 0}));
  const qv7engine::UnitAnimSeq twelve = qv7engine::camp::ship_sequences(12, 0);
  EXPECT_EQ(twelve.ready, (SeqEntry{0, 1, 12}));
  EXPECT_EQ(twelve.walk, (SeqEntry{0, 12, 12}));
  EXPECT_EQ(twelve.fire_up, (SeqEntry{96, 1, 1}));
}

TEST_F(TypesFixture, AStructureIsFoundOrAppendedFromTheRules) {
  qv7engine::BuildingAssets tables;
  // The building tables are parallel lists indexed by type number. Each starts with one entry, so
  // that an appended type gets the same index in all of them.
  tables.types.resize(1);
  tables.types[0].name = "GAPOWR";
  tables.art.resize(1);
  tables.combat = tables.is_wall = tables.is_naval = tables.water_bound = {0};
  tables.factory_of = {""};
  tables.wall_fill = {0};
  tables.docks.resize(1);
  EXPECT_EQ(types.building(tables, "gapowr"), 0);
  // A name without a rules section gives -1, and the tables must not grow for it.
  EXPECT_EQ(types.building(tables, "NOSUCH"), -1);
  EXPECT_EQ(tables.types.size(), 1u);
  // Unlike a unit, a structure needs no list entry: its rules section is enough to append it.
  ASSERT_EQ(types.building(tables, "nasilo"), 1);
  const qv7engine::BuildingTypeDef& def = tables.types[1];
  EXPECT_EQ(def.name, "NASILO");
  EXPECT_EQ(def.image, "NASILOX");
  // Strength=0 in the rules is raised to 1.
  EXPECT_EQ(def.strength, 1);
  // The foundation 2x3 comes from the art section named by Image, NASILOX, not from one named
  // after the type.
  EXPECT_EQ(def.foundation_w, 2);
  EXPECT_EQ(def.foundation_h, 3);
  EXPECT_EQ(def.cost, 400);
  EXPECT_EQ(def.own_cost, 400);
  EXPECT_EQ(def.power, -10);
  EXPECT_TRUE(def.capturable);
  EXPECT_TRUE(def.click_repairable);
  EXPECT_FALSE(tables.art[1].has_main);
  // The parallel lists have to grow along with the types, or index 1 would run past their end.
  EXPECT_EQ(tables.water_bound, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(tables.factory_of, (std::vector<std::string>{"", "BuildingType"}));
  EXPECT_EQ(tables.docks.size(), 2u);
  EXPECT_EQ(tables.combat.size(), 2u);
  EXPECT_EQ(types.building(tables, "NASILO"), 1);
}

}  // namespace camp_types_test
