/*
 * Checks the helpers that read a player's options from the rules: which country and side a slot
 * stands for, which building types that country may have, which of them are factories and which
 * carry a superweapon. The simple readers for flags and lists come first, since the country check
 * works on comma lists and upper-cased names. The table tests then use positions in the building
 * list as type indices, so the order of the names passed to buildings_named decides the expected
 * numbers. Text is matched with or without regard to case depending on the helper, and many cases
 * exist to pin that difference.
 */
#include "game/rules/player_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;
using Strings = std::vector<std::string>;

// Sets just the names; the position of a name becomes its type index.
BuildingAssets buildings_named(const Strings& names) {
  BuildingAssets b;
  for (const std::string& n : names) {
    BuildingTypeDef t;
    t.name = n;
    b.types.push_back(t);
  }
  return b;
}

// A leading 1, T or Y in either case means true. An empty value, a missing key and a missing
// section give false, and so does xyes, because the search does not go past the first character.
TEST(RpFlag, OnlyTheFirstCharacterDecides) {
  const RulesText t(
      "[X]\nA=1\nB=T\nC=Y\nD=t\nE=yes\nF=0\nG=no\nH=N\nI=false\nJ=2\nK=xyes\nL=True\nM=\n");
  for (const char* key : {"A", "B", "C", "D", "E", "L"}) EXPECT_TRUE(rp_flag(t.rules, "X", key)) << key;
  for (const char* key : {"F", "G", "H", "I", "J", "K", "M", "Absent"})
    EXPECT_FALSE(rp_flag(t.rules, "X", key)) << key;
  EXPECT_FALSE(rp_flag(t.rules, "NoSection", "A"));
}

// Splitting comes before trimming, so an item of blanks alone becomes empty and is dropped: "a,,b,
// ,c" yields three items, not five.
TEST(RpList, SplitsTrimsUpperCasesAndDropsEmptyItems) {
  const RulesText t(
      "[X]\nA=a,,b, ,c\nB=americans , French\nC=x\ty,\tz\v,\f\rw\nD=,,,\nE=single\nF=\n");
  EXPECT_EQ(rp_list(t.rules, "X", "A"), (Strings{"A", "B", "C"}));
  EXPECT_EQ(rp_list(t.rules, "X", "B"), (Strings{"AMERICANS", "FRENCH"}));
  // White space inside an item stays.
  EXPECT_EQ(rp_list(t.rules, "X", "C"), (Strings{"X\tY", "Z", "W"}));
  EXPECT_TRUE(rp_list(t.rules, "X", "D").empty());
  EXPECT_EQ(rp_list(t.rules, "X", "E"), Strings{"SINGLE"});
  EXPECT_TRUE(rp_list(t.rules, "X", "F").empty());
  EXPECT_TRUE(rp_list(t.rules, "X", "Absent").empty());
}

// The name is upper-cased but not trimmed, and it must match a whole item. The caller has to
// supply a list already in upper case, as rp_list does.
TEST(RpHas, ComparesTheUpperCasedName) {
  const Strings list{"AMERICANS", "FRENCH"};
  EXPECT_TRUE(rp_has(list, "americans"));
  EXPECT_TRUE(rp_has(list, "French"));
  EXPECT_FALSE(rp_has(list, "Americans "));
  EXPECT_FALSE(rp_has(list, "Ameri"));
  EXPECT_FALSE(rp_has({}, "French"));
  EXPECT_FALSE(rp_has({"americans"}, "americans"));  // the list is taken as upper-cased
}

// The three lists are joined by and. BOTH lists the Russians as owners but refuses them through
// ForbiddenHouses, and REQ refuses the Americans although they are owners. A list with no items
// left after trimming sets no limit, so EMPTY admits anyone, while a real Owner list refuses an
// empty country.
TEST(RpCountryAllows, OwnerRequiredAndForbiddenHouses) {
  const RulesText t(
      "[FREE]\nCost=1\n"
      "[OWNED]\nOwner=americans , French\n"
      "[BOTH]\nOwner=Americans,Russians\nForbiddenHouses=russians\n"
      "[REQ]\nOwner=Americans,French\nRequiredHouses=French\n"
      "[REQONLY]\nRequiredHouses=Arabs\n"
      "[FORBID]\nForbiddenHouses=Germans,British\n"
      "[EMPTY]\nOwner=\nRequiredHouses= , \nForbiddenHouses=,\n");
  struct Case {
    const char* type;
    const char* country;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"FREE", "Americans", true},   {"FREE", "Russians", true},    {"FREE", "", true},
      {"ABSENT", "Arabs", true},     {"OWNED", "AMERICANS", true},  {"OWNED", "french", true},
      {"OWNED", "Germans", false},   {"OWNED", "", false},          {"BOTH", "Americans", true},
      {"BOTH", "Russians", false},   {"REQ", "French", true},       {"REQ", "Americans", false},
      {"REQONLY", "arabs", true},    {"REQONLY", "Africans", false}, {"FORBID", "Germans", false},
      {"FORBID", "british", false},  {"FORBID", "French", true},    {"EMPTY", "Anyone", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rp_country_allows(t.rules, c.type, c.country), c.allowed) << c.type << " " << c.country;
}

TEST(GfLobbyCountries, NineInSideOrder) {
  EXPECT_EQ(gf_lobby_countries(), (Strings{"Americans", "Alliance", "French", "Germans", "British",
                                            "Africans", "Arabs", "Confederation", "Russians"}));
  // The same object comes back from both calls, so a reference to the list may be kept.
  EXPECT_EQ(&gf_lobby_countries(), &gf_lobby_countries());
}

// In these rules diz agrees with side 0 and vuv with side 1, in either case. A country whose Side
// does not fit the slot is replaced by Russians for side 1 and by Americans for the other sides
// tested. A fitting country is returned as the slot spells it, so FRENCH stays in capitals though
// its section is in lower case.
TEST(RpPlayerCountry, TheSlotsCountryWhenItsSideAgrees) {
  const RulesText t(
      "[Americans]\nSide=DIZ\n[Russians]\nSide=Vuv\n[Arabs]\nSide=vuv\n[french]\nSide=diz\n"
      "[Nomads]\nSide=Civilian\n[Loners]\nName=x\n");
  struct Case {
    int side;
    const char* country;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {1, "Americans", "Russians"}, {0, "Americans", "Americans"}, {1, "", "Russians"},
      {0, "", "Americans"},         {1, "Arabs", "Arabs"},         {0, "Arabs", "Americans"},
      {0, "french", "french"},      {0, "FRENCH", "FRENCH"},        {1, "Nomads", "Russians"},
      {0, "Loners", "Americans"},   {2, "Russians", "Americans"},  {-1, "", "Americans"},
      {2, "Americans", "Americans"},
  };
  for (const Case& c : cases) {
    SkirmishSlot slot;
    slot.side = c.side;
    slot.country = c.country;
    EXPECT_EQ(rp_player_country(t.rules, slot), c.expected) << c.side << " " << c.country;
  }
}

// The Side key wins over the lobby order, which is why Americans give 1 and Russians 0 here. Arabs
// have a Side that fits neither, so their place among the last four of the lobby list gives 1.
// Pirates are not in that list and get their side from the key alone; a name found nowhere gives
// 0.
TEST(GfSideOfCountry, SideKeyFirstThenLobbyPlace) {
  const RulesText t(
      "[Americans]\nSide=vUv\n[Russians]\nSide=diz\n[Pirates]\nSide=VUV\n[Arabs]\nSide=Civilian\n"
      "[Germans]\nSide=Vuv\n");
  struct Case {
    const char* country;
    World::Side side;
  };
  const std::vector<Case> cases = {
      {"Americans", 1}, {"Russians", 0}, {"Pirates", 1},  {"Germans", 1},      {"Arabs", 1},
      {"Alliance", 0},  {"French", 0},   {"British", 0},  {"Confederation", 1}, {"Africans", 1},
      {"russians", 0},  {"Nowhere", 0},  {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(gf_side_of_country(t.rules, c.country), c.side) << c.country;

  // Without any Side= key the lobby place decides, and only for the name exactly as listed.
  const RulesText none("[General]\nMoney=1\n");
  // The four names from Africans on give 1 and the ones before them 0. A change of case or a
  // trailing space makes the name unknown, which also gives 0.
  const std::vector<Case> by_place = {
      {"Russians", 1}, {"russians", 0}, {"RUSSIANS", 0}, {"Arabs", 1},  {"Africans", 1},
      {"Americans", 0}, {"British", 0}, {"Alliance", 0}, {"Confederation", 1}, {"Russians ", 0},
  };
  for (const Case& c : by_place) EXPECT_EQ(gf_side_of_country(none.rules, c.country), c.side) << c.country;
}

// The Factory value is compared without regard to case, but the naval flag splits the result just
// for the exact text UnitType. With the flag set that gives the yards at 6 and 7, without it the
// works at 3 and 5. GAAIRC is naval too, yet is found with the flag off.
TEST(RpFactoryTypes, FactoryValueAnyCaseAndTheNavalFlagForUnitTypes) {
  const RulesText t(
      "[GAPILE]\nFactory=InfantryType\n[NAHAND]\nFactory=infantrytype\n"
      "[GAWEAP]\nFactory=UnitType\n[GAYARD]\nFactory=UnitType\nNaval=yes\n"
      "[NAWEAP]\nFactory=UNITTYPE\nNaval=no\n[NAYARD]\nFactory=UnitType\nNaval=true\n"
      "[GAAIRC]\nFactory=AircraftType\nNaval=yes\n[GACNST]\nFactory=BuildingType\n[GAPOWR]\nPower=100\n");
  const BuildingAssets b = buildings_named(
      {"GACNST", "GAPOWR", "GAPILE", "GAWEAP", "NAHAND", "NAWEAP", "GAYARD", "NAYARD", "GAAIRC"});
  using Ints = std::vector<std::int32_t>;
  EXPECT_EQ(rp_factory_types(b, t.rules, "InfantryType", false), (Ints{2, 4}));
  EXPECT_EQ(rp_factory_types(b, t.rules, "InfantryType", true), (Ints{2, 4}));
  EXPECT_EQ(rp_factory_types(b, t.rules, "UnitType", false), (Ints{3, 5}));
  EXPECT_EQ(rp_factory_types(b, t.rules, "UnitType", true), (Ints{6, 7}));
  // Only "UnitType" as written looks at the flag.
  EXPECT_EQ(rp_factory_types(b, t.rules, "unittype", true), (Ints{3, 5, 6, 7}));
  EXPECT_EQ(rp_factory_types(b, t.rules, "AircraftType", false), (Ints{8}));
  EXPECT_EQ(rp_factory_types(b, t.rules, "BuildingType", false), (Ints{0}));
  // An empty name matches the buildings without a Factory= value.
  EXPECT_EQ(rp_factory_types(b, t.rules, "", false), (Ints{1}));
  EXPECT_TRUE(rp_factory_types(b, t.rules, "NoSuchType", false).empty());
  EXPECT_TRUE(rp_factory_types(BuildingAssets{}, t.rules, "UnitType", false).empty());
}

// The text must already be in upper case and free of blanks, so the caller has to convert it
// first. CHRONOWARP gives 0, the same number as an unknown type, so 0 alone does not tell the two
// apart.
TEST(RpSwTypeOf, StandardKindsOnlyWarpIncludedAsNone) {
  struct Case {
    const char* type;
    std::int32_t kind;
  };
  const std::vector<Case> cases = {
      {"MULTIMISSILE", 1}, {"IRONCURTAIN", 2}, {"LIGHTNINGSTORM", 3}, {"CHRONOSPHERE", 4},
      {"CHRONOWARP", 0},   {"PARADROP", 6},    {"AMERPARADROP", 7},   {"multimissile", 0},
      {"PSYCHICDOMINATOR", 0}, {"", 0},        {"PARADROP ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(rp_sw_type_of(c.type), c.kind) << c.type;
}

// The Type values are in mixed case on purpose of the conversion: chronosphere still has to end up
// as kind 4.
const char* const kSwRules =
    "[NAMISL]\nSuperWeapon=NukeSpecial\n"
    "[GACSPH]\nSuperWeapon=ChronoSphereSpecial\nSuperWeapon2=ChronoWarpSpecial\n"
    "[WARPER]\nSuperWeapon=ChronoWarpSpecial\n"
    "[NAPSIS]\nSuperWeapon=PsiSpecial\n"
    "[GHOSTSW]\nSuperWeapon=NoSuchSpecial\n"
    "[NARADR]\nSuperWeapon=paraSpecial\n"
    "[GAPOWR]\nPower=100\n"
    "[NukeSpecial]\nType=MultiMissile\nRechargeTime=2.5\nIsPowered=yes\nDisableableFromShell=true\n"
    "[ChronoSphereSpecial]\nType=chronosphere\nIsPowered=no\n"
    "[ChronoWarpSpecial]\nType=ChronoWarp\nRechargeTime=0.5\nIsPowered=Yes\nDisableableFromShell=1\n"
    "[PsiSpecial]\nType=PsychicDominator\nRechargeTime=4\n"
    "[paraSpecial]\nType=AmerParaDrop\nRechargeTime=3\n";

// WARPER and NAPSIS both have kind 0, yet the warp's name is returned and the other's is not, so
// acceptance cannot rest on the kind. A superweapon name without a section gives an empty string,
// as does a building without one.
TEST(RpBuildingClassicSw, NamesTheSuperweaponAsWrittenWhenItsTypeIsStandard) {
  const RulesText t(kSwRules);
  EXPECT_EQ(rp_building_classic_sw(t.rules, "NAMISL"), "NukeSpecial");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "GACSPH"), "ChronoSphereSpecial");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "WARPER"), "ChronoWarpSpecial");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "NARADR"), "paraSpecial");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "NAPSIS"), "");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "GHOSTSW"), "");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "GAPOWR"), "");
  EXPECT_EQ(rp_building_classic_sw(t.rules, "NOSUCH"), "");
}

TEST(RpSuperweaponTable, OneEntryPerBuildingInRosterOrder) {
  const RulesText t(kSwRules);
  const BuildingAssets b =
      buildings_named({"GAPOWR", "NAMISL", "GACSPH", "WARPER", "NAPSIS", "GHOSTSW", "NARADR", "NOSUCH"});
  const std::vector<RpSuperweapon> table = rp_superweapon_table(b, t.rules);
  const std::vector<RpSuperweapon> expected = {
      {},
      {1, true, 150, true},    // RechargeTime=2.5
      {4, false, 300, false},  // no RechargeTime: five minutes; the second superweapon is ignored
      {0, true, 30, true},     // the warp: no kind of its own, the rest filled
      {},
      {},
      {7, false, 180, false},
      {},
  };
  EXPECT_EQ(table, expected);
  EXPECT_TRUE(rp_superweapon_table(BuildingAssets{}, t.rules).empty());
}

}  // namespace
}  // namespace qv7engine
