/*
 * Lays a map's ini over the rules and checks the result: sections that describe the map itself are
 * dropped, plain sections override key by key, and list sections only gain names they lack.
 */
#include "game/campaign/camp_map_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camp_map_rules_test {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Keeps the stored order, so a comparison covers the position and key of each entry as well as its
// value.
Entries entries(const qv7assets::Ini& ini, const char* section) {
  Entries out;
  for (const qv7assets::IniEntry& e : ini.section(section)) out.emplace_back(e.first, e.second);
  return out;
}

TEST(CampMapRules, MapSectionsOverrideAndListsGainNewNames) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[InfantryTypes]\n1=E1\n2=E2\n[Countries]\n1=Americans\n[E1]\nStrength=125\nCost=100\n");
  const qv7assets::Ini map = qv7assets::Ini::parse(
      "[Basic]\nName=x\n[Map]\nSize=0,0,50,50\n[Waypoints]\n0=1000\n[Structures]\n0=a,b,256,1,1\n"
      "[0a1B2c3D]\nX=1\n[0A1B2C3G]\nY=2\n"
      "[InfantryTypes]\n1=e2\n2=NEWINF\n3=;only a note\n4=newinf\n"
      "[VehicleTypes]\n\n[E1]\nStrength=200\n[Countries]\n1=Rebels\n");
  const qv7assets::Ini merged = qv7engine::camp::overlay_map_rules(rules, map);
  // The eight hex digits of 0a1B2c3D mark a section to drop; 0A1B2C3G has a G in it and stays.
  for (const char* section : {"Basic", "Map", "Waypoints", "Structures", "0A1B2C3D"}) {
    EXPECT_FALSE(merged.has(section)) << section;
  }
  EXPECT_EQ(merged.get("0A1B2C3G", "Y"), "2");
  EXPECT_EQ(merged.get("E1", "Strength"), "200");
  EXPECT_EQ(merged.get("E1", "Cost"), "100");
  // "e2" and the second "newinf" repeat known names in another case, and the note is empty, so one
  // name is added. It gets a fresh key, as its own key 2 is taken by E2. The key counter runs on
  // across lists, hence W2CA1 for Rebels below.
  EXPECT_EQ(entries(merged, "InfantryTypes"), (Entries{{"1", "E1"}, {"2", "E2"}, {"W2CA0", "NEWINF"}}));
  EXPECT_EQ(entries(merged, "Countries"), (Entries{{"1", "Americans"}, {"W2CA1", "Rebels"}}));
  EXPECT_TRUE(qv7engine::camp::map_only_section("AITRIGGERTYPESENABLE"));
  EXPECT_TRUE(qv7engine::camp::rules_list_section("VEVIZIRIS"));
  EXPECT_FALSE(qv7engine::camp::rules_list_section("InfantryTypes"));  // names as stored: upper-case
}

}  // namespace camp_map_rules_test
