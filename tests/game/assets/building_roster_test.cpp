/*
 * Checks the lookups that run over loaded building tables: the index of an id, the factory list
 * for an id, and the list of buildings for one side and one sidebar tab. The tables are put
 * together in memory from short rows, without files or the loader. The lists hold indices into the
 * types table, so the expected numbers are the positions of the rows in each test.
 */
#include "game/assets/building_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv7engine::BuildingAssets;

// One row of a test's tables: name, tech level and cameo go into the type, has_main into the art
// and combat into the tab flags.
struct Entry {
  const char* name;
  int tech_level;
  const char* cameo;
  bool has_main;
  bool combat;
};

// Adds one element per row to types, art and combat, so that an index means the same building in
// all three. The other tables stay empty.
BuildingAssets tables_of(const std::vector<Entry>& entries) {
  BuildingAssets a;
  for (const Entry& e : entries) {
    qv7engine::BuildingTypeDef t;
    t.name = e.name;
    t.tech_level = e.tech_level;
    t.cameo = e.cameo;
    a.types.push_back(t);
    qv7engine::BuildingArt art;
    art.has_main = e.has_main;
    a.art.push_back(art);
    a.combat.push_back(e.combat ? 1 : 0);
  }
  return a;
}

TEST(BuildingRosterIndex, ExactNameInRosterOrder) {
  const BuildingAssets a = tables_of({{"GACNST", 1, "I", true, false},
                                      {"GAPOWR", 1, "I", true, false},
                                      {"GAPOWR", 1, "I", true, false}});
  EXPECT_EQ(qv7engine::roster_index(a, "GACNST"), 0);
  EXPECT_EQ(qv7engine::roster_index(a, "GAPOWR"), 1);  // the first of two
  // Case matters, and a mere beginning of an id is no match.
  EXPECT_EQ(qv7engine::roster_index(a, "gacnst"), -1);
  EXPECT_EQ(qv7engine::roster_index(a, "GACNS"), -1);
  EXPECT_EQ(qv7engine::roster_index(a, ""), -1);
  EXPECT_EQ(qv7engine::roster_index(BuildingAssets{}, "GACNST"), -1);
}

TEST(BuildingRosterFactories, TheIdsIndexOrNothing) {
  const BuildingAssets a = tables_of({{"GACNST", 1, "I", true, false}, {"GAWEAP", 1, "I", true, false}});
  EXPECT_EQ(qv7engine::factory_types_for(a, "GAWEAP"), std::vector<int>{1});
  EXPECT_EQ(qv7engine::factory_types_for(a, "GACNST"), std::vector<int>{0});
  // An unknown id gives an empty list, not a list holding -1.
  EXPECT_TRUE(qv7engine::factory_types_for(a, "NAWEAP").empty());
}

TEST(BuildingBuildableTab, OnlyLoadedBuildingsWithACameoAndATechLevelOfTheSide) {
  // For side GA and the ordinary tab, each row except GAPOWR breaks one condition, named beside
  // it. A row that was let in wrongly would add its index to the expected {1}.
  const BuildingAssets a = tables_of({
      {"GACNST", -1, "I", true, false},  // tech level below 1
      {"GAPOWR", 1, "I", true, false},
      {"GAPILE", 0, "I", true, false},   // tech level 0
      {"GAWEAP", 2, "", true, false},    // no cameo
      {"GAREFN", 1, "I", false, false},  // sprite not loaded
      {"NAPOWR", 1, "I", true, false},   // the other side
      {"GAPILL", 2, "I", true, true},    // the combat tab
      {"G", 1, "I", true, false},        // too short for a side
  });
  EXPECT_EQ(qv7engine::building_buildable_tab(a, false, "GA"), std::vector<int>{1});
  EXPECT_EQ(qv7engine::building_buildable_tab(a, true, "GA"), std::vector<int>{6});
  EXPECT_EQ(qv7engine::building_buildable_tab(a, false, "NA"), std::vector<int>{5});
  EXPECT_TRUE(qv7engine::building_buildable_tab(a, true, "NA").empty());
  // Only the prefix's first two characters count.
  EXPECT_EQ(qv7engine::building_buildable_tab(a, false, "GAXX"), std::vector<int>{1});
  EXPECT_TRUE(qv7engine::building_buildable_tab(a, false, "XY").empty());
  // A prefix of one character matches nothing, not even the row named "G".
  EXPECT_TRUE(qv7engine::building_buildable_tab(a, false, "G").empty());
}

TEST(BuildingBuildableTab, SortedByTechLevelKeepingRosterOrderWithinALevel) {
  const BuildingAssets a = tables_of({
      {"GAONE", 3, "I", true, false},
      {"GATWO", 1, "I", true, false},
      {"GATHREE", 1, "I", true, false},
      {"GAFOUR", 2, "I", true, false},
  });
  // The levels by row are 3, 1, 1, 2. Rows 1 and 2 tie at level 1 and keep their order, then come
  // row 3 with level 2 and row 0 with level 3.
  EXPECT_EQ(qv7engine::building_buildable_tab(a, false, "GA"), (std::vector<int>{1, 2, 3, 0}));
}

TEST(BuildingBuildableTab, IdsOfOtherPrefixesAreNeverListed) {
  std::vector<Entry> entries;
  // The first two letters are TE, CA, AT, GT and AM, so none belongs to GA or NA although the
  // other conditions are met.
  for (const char* id : {"TESLA", "CAOILD", "ATESLA", "GTGCAN", "AMRADR"})
    entries.push_back({id, 1, "I", true, false});
  BuildingAssets a = tables_of(entries);
  for (const bool combat : {false, true}) {
    // The flags are set to the tab being asked for, so an empty list can only come from the
    // prefix.
    for (auto& c : a.combat) c = combat ? 1 : 0;
    EXPECT_TRUE(qv7engine::building_buildable_tab(a, combat, "GA").empty());
    EXPECT_TRUE(qv7engine::building_buildable_tab(a, combat, "NA").empty());
  }
}

TEST(BuildingBuildableTab, AnEntryBeyondTheCombatFlagsCountsAsNotCombat) {
  BuildingAssets a = tables_of({{"GAPOWR", 1, "I", true, false}, {"GAPILL", 1, "I", true, false}});
  // Leaves a flag for row 0 only. Row 1 must then be treated as not combat instead of being read
  // past the end of the table.
  a.combat.resize(1);
  EXPECT_EQ(qv7engine::building_buildable_tab(a, false, "GA"), (std::vector<int>{0, 1}));
  EXPECT_TRUE(qv7engine::building_buildable_tab(a, true, "GA").empty());
}

}  // namespace
