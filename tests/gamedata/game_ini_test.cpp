// The synthetic game's INI files read back through the project's INI reader and its rules and
// art views, checked against the roster they were made from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/rules/superweapon_rules.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/unit_resolve.h"
#include "tests/engine/world_fixture.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sound_list.h"

namespace game_ini_test {

using namespace qv7gamedata;

class GameIni : public ::testing::Test {
 protected:
  GameIni()
      : rules_ini_(qv7assets::Ini::parse(rules_ini())),
        art_ini_(qv7assets::Ini::parse(art_ini())),
        rules_(qv7assets::Rules::load(rules_ini_)),
        art_(qv7assets::Art::load(art_ini_)) {}

  qv7assets::Ini rules_ini_;
  qv7assets::Ini art_ini_;
  qv7assets::Rules rules_;
  qv7assets::Art art_;
};

TEST_F(GameIni, EveryTypeReadsBackFromRulesAndArt) {
  for (const TypeDef& t : types()) {
    SCOPED_TRACE(std::string(t.id));
    EXPECT_EQ(rules_.cost(t.id), t.cost);
    EXPECT_EQ(rules_.strength(t.id), t.strength);
    EXPECT_EQ(rules_.sight(t.id), t.sight);
    EXPECT_EQ(rules_.armor(t.id), t.armor);
    EXPECT_EQ(rules_.primary(t.id), t.primary);
    EXPECT_EQ(rules_.is_infantry(t.id), t.kind == Kind::Infantry);
    EXPECT_EQ(rules_.is_vehicle(t.id), t.kind == Kind::Vehicle || t.kind == Kind::Ship);
    std::string cameo(t.id);
    EXPECT_EQ(art_.cameo(t.id), cameo + "ICON");
    if (t.kind == Kind::Building) {
      int w = 0, h = 0;
      art_.foundation(t.id, w, h);
      EXPECT_EQ(w, t.foundation_w);
      EXPECT_EQ(h, t.foundation_h);
      EXPECT_EQ(rules_.power(t.id), t.power);
      EXPECT_EQ(art_.buildup(t.id), cameo + "MK");
    } else {
      EXPECT_EQ(rules_.speed(t.id), t.speed);
      EXPECT_EQ(art_.voxel(t.id), t.kind != Kind::Infantry);
    }
  }
}

TEST_F(GameIni, WeaponsAndWarheadsAreComplete) {
  for (const TypeDef& t : types()) {
    if (t.primary.empty()) continue;
    const std::string warhead = rules_.weapon_warhead(t.primary);
    EXPECT_FALSE(warhead.empty()) << t.primary;
    EXPECT_GT(rules_.weapon_damage(t.primary), 0) << t.primary;
    EXPECT_EQ(rules_.verses(warhead).size(), armours().size()) << warhead;
  }
}

TEST_F(GameIni, EconomyAndBaseKeys) {
  EXPECT_TRUE(rules_.is_construction_yard("GACNST"));
  EXPECT_TRUE(rules_.is_construction_yard("NACNST"));
  EXPECT_TRUE(rules_.harvester("HARV"));
  EXPECT_TRUE(rules_.harvester("CMIN"));
  EXPECT_EQ(rules_.free_unit("NAREFN"), "HARV");
  EXPECT_EQ(rules_.free_unit("GAREFN"), "CMIN");
  EXPECT_TRUE(rules_.has_turret("MTNK"));
  EXPECT_TRUE(rules_.is_buildcat_combat("GATOW"));
  EXPECT_FALSE(rules_.is_buildcat_combat("GAPOWR"));
  EXPECT_EQ(rules_.mp_money(), 10000);
  // Each group holds a building of each side; the power and radar groups hold a third.
  const std::pair<const char*, size_t> groups[] = {{"Power", 3},   {"Barracks", 2}, {"Proc", 2},
                                                   {"Factory", 2}, {"Radar", 3},    {"Tech", 2}};
  for (const auto& [group, members] : groups) {
    const std::vector<std::string> ids = rules_.prerequisite_group(group);
    EXPECT_EQ(ids.size(), members) << group;
    for (const std::string& id : ids) EXPECT_TRUE(rules_ini_.has(id)) << group << " names " << id;
  }
  // Every prerequisite names a building or a group.
  for (const TypeDef& t : types())
    for (const std::string& p : rules_.prerequisite(t.id)) {
      const bool group = p == "POWER" || p == "BARRACKS" || p == "PROC" || p == "FACTORY" || p == "RADAR" || p == "TECH";
      EXPECT_TRUE(group || rules_ini_.has(p)) << t.id << " needs " << p;
    }
}

TEST_F(GameIni, SidesListTheirCountries) {
  for (const CountryDef& c : countries()) {
    SCOPED_TRACE(std::string(c.id));
    for (int s = 0; s < int(sides().size()); ++s) {
      const std::string side_list = rules_ini_.get("Sides", sides()[size_t(s)].key);
      EXPECT_EQ(side_list.find(c.id) != std::string::npos, s == c.side) << sides()[size_t(s)].key;
    }
    if (c.side >= 0) {
      EXPECT_EQ(rules_ini_.get(c.id, "Side"), sides()[size_t(c.side)].key);
    } else {
      EXPECT_EQ(rules_ini_.get(c.id, "Multiplay"), "no");
    }
  }
}

TEST_F(GameIni, OverlayIdsPutBridgesAndOreWhereTheEngineLooks) {
  const auto lines = rules_ini_.section("OverlayTypes");
  std::vector<std::string> names;
  for (const auto& e : lines) names.emplace_back(e.second);
  ASSERT_GE(names.size(), size_t(kOreFirst + kOreKinds));
  EXPECT_EQ(names[kLowBridgeFirst], "BRIDGE00");
  EXPECT_EQ(names[kLowBridgeFirst + 27], "BRIDGE27");
  for (int k = 0; k < kOreKinds; ++k) {
    EXPECT_EQ(rules_ini_.get(names[size_t(kOreFirst + k)], "Veviziri"), "yes");
    EXPECT_GT(rules_.value(names[size_t(kOreFirst + k)]), 0);
  }
}

// What the economy reads: ore and gem values and growth, the production and harvest settings,
// and a type of each kind the economy treats apart.
TEST_F(GameIni, EconomyTypesAndKeysArePresent) {
  EXPECT_EQ(rules_.value("Riparius"), 25);
  EXPECT_EQ(rules_.value("Cruentus"), 50);
  EXPECT_DOUBLE_EQ(rules_.growth_percentage("Riparius"), 0.02);
  EXPECT_DOUBLE_EQ(rules_.spread_percentage("Riparius"), 0.02);
  EXPECT_DOUBLE_EQ(rules_.section_double("Riparius", "Growth", 0), 450);
  EXPECT_DOUBLE_EQ(rules_.section_double("Riparius", "Spread", 0), 900);
  EXPECT_DOUBLE_EQ(rules_.growth_rate_minutes(), 5);
  struct General {
    const char* key;
    double value;
  };
  const General general[] = {{"BuildSpeed", 0.7},           {"LowPowerPenaltyModifier", 1},
                             {"MultipleFactory", 0.8},      {"WallBuildSpeedCoefficient", 3},
                             {"MaximumQueuedObjects", 20},  {"PurifierBonus", 0.25},
                             {"VeviziriLongScan", 24},      {"VeviziriShortScan", 6}};
  for (const General& g : general) EXPECT_DOUBLE_EQ(rules_.general_double(g.key, -1), g.value) << g.key;

  // Gems fill the twelve overlay ids before the bridges.
  const auto lines = rules_ini_.section("OverlayTypes");
  ASSERT_GE(lines.size(), size_t(kGemFirst + kGemKinds));
  for (int k = 0; k < kGemKinds; ++k) {
    const std::string name(lines[size_t(kGemFirst + k)].second);
    EXPECT_EQ(name.rfind("GEMS", 0), 0u) << name;
    EXPECT_EQ(rules_ini_.get(name, "Veviziri"), "yes") << name;
    EXPECT_EQ(rules_.value(name), 50) << name;
  }

  struct Flag {
    const char* type;
    const char* key;
    const char* value;
  };
  const Flag flags[] = {
      {"GAREFN", "FreeUnit", "CMIN"},        {"NAREFN", "FreeUnit", "HARV"},
      {"GADEPT", "UnitRepair", "yes"},       {"NADEPT", "UnitRepair", "yes"},
      {"GAWALL", "Wall", "yes"},             {"NAWALL", "Wall", "yes"},
      {"GAWALL", "GuardRange", "5"},         {"NAWALL", "GuardRange", "5"},
      {"GAOREP", "OrePurifier", "yes"},      {"CAOILD", "ProduceCashStartup", "1000"},
      {"CAOILD", "ProduceCashAmount", "2"},  {"CAOILD", "ProduceCashDelay", "200"},
      {"GAWEAP", "Factory", "UnitType"},     {"NAWEAP", "Factory", "UnitType"},
      {"QRAM", "RequiresStolenSovietTech", "yes"},
  };
  for (const Flag& f : flags) EXPECT_EQ(rules_ini_.get(f.type, f.key), f.value) << f.type << " " << f.key;
  EXPECT_EQ(rules_.storage("CMIN"), 20);
  EXPECT_EQ(rules_.storage("HARV"), 40);
  EXPECT_TRUE(rules_.harvester("CMIN"));
  // The stolen-technology tank is a Concord vehicle of the vehicle list.
  EXPECT_TRUE(rules_.is_vehicle("QRAM"));
  EXPECT_EQ(rules_ini_.get("QRAM", "Owner").find("Russians"), std::string::npos);
  // The prerequisite groups name each side's structures.
  EXPECT_EQ(rules_.prerequisite_group("Power"), (std::vector<std::string>{"GAPOWR", "NAPOWR", "NANRCT"}));
  EXPECT_EQ(rules_.prerequisite_group("Proc"), (std::vector<std::string>{"GAREFN", "NAREFN"}));
  EXPECT_EQ(rules_.prerequisite_group("Factory"), (std::vector<std::string>{"GAWEAP", "NAWEAP"}));
  // Power: the plants make it, the refineries and factories draw it.
  EXPECT_EQ(rules_.power("GAPOWR"), 100);
  EXPECT_EQ(rules_.power("GAREFN"), -40);
  EXPECT_EQ(rules_.power("GAWEAP"), -30);
}

TEST(GameIniFiles, SoundEventsAndThemesHaveSections) {
  const qv7assets::Ini sounds = qv7assets::Ini::parse(sound_ini());
  for (const SoundDef& s : sound_defs()) EXPECT_EQ(sounds.get(s.event, "Sounds"), s.clip) << s.event;
  const qv7assets::Ini themes = qv7assets::Ini::parse(theme_ini());
  // The list also names a theme without Sound and one without a section.
  EXPECT_EQ(themes.section("Themes").size(), theme_defs().size() + 2);
  EXPECT_EQ(themes.get("Grinder", "Sound"), "grinder");
  const qv7assets::Ini modes = qv7assets::Ini::parse(modes_ini());
  EXPECT_NE(modes.get("Battle", "1").find("MPBattleMD.ini"), std::string::npos);
  const qv7assets::Ini keys = qv7assets::Ini::parse(keyboard_ini());
  EXPECT_EQ(keys.get_int("Hotkey", "Options"), 27);
}

}  // namespace game_ini_test

namespace game_ini_test {

using namespace qv7gamedata;

// The movement code reads these words, so each unit's SpeedType and MovementZone must be one
// of them (lower-cased, as the readers compare them).
bool known_speed_type(std::string v) {
  for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* k : {"foot", "track", "wheel", "hover", "winged", "float", "amphibious", "floatbeach"})
    if (v == k) return true;
  return false;
}

TEST(GameIniMovement, EveryUnitHasAKnownSpeedTypeAndAMovementZone) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_ini());
  for (const TypeDef& t : types()) {
    if (t.kind == Kind::Building) continue;
    SCOPED_TRACE(std::string(t.id));
    EXPECT_TRUE(known_speed_type(rules.get(t.id, "SpeedType"))) << rules.get(t.id, "SpeedType");
    EXPECT_FALSE(rules.get(t.id, "MovementZone").empty());
  }
}

// One unit of each locomotor kind the movement tests drive.
TEST(GameIniMovement, HoverJumpjetAmphibiousAndCrusherRolesAreSet) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_ini());
  struct Role {
    const char* id;
    const char* locomotor_prefix;  // first group of the class id
    const char* speed_type;
    const char* zone;
  };
  const Role roles[] = {
      {"LCRF", "{4A582742", "Hover", "AmphibiousDestroyer"},
      {"JUMPJET", "{92612C46", "Winged", "Fly"},
      {"HTK", "{4A582741", "Amphibious", "Amphibious"},
      {"HTNK", "{4A582741", "Track", "Crusher"},
      {"MTNK", "{4A582741", "Track", "Crusher"},
      {"SUB", "{2BEA74E1", "Float", "Water"},
      {"E1", "", "Foot", "Infantry"},
  };
  for (const Role& r : roles) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(rules.get(r.id, "Locomotor").substr(0, std::string(r.locomotor_prefix).size()), r.locomotor_prefix);
    EXPECT_EQ(rules.get(r.id, "SpeedType"), r.speed_type);
    EXPECT_EQ(rules.get(r.id, "MovementZone"), r.zone);
  }
  EXPECT_EQ(rules.get("HTNK", "Crusher"), "yes");
}

TEST(GameIniMovement, EveryLandTypeHasEverySpeedColumn) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_ini());
  for (const char* land : {"Clear", "Road", "Water", "Rock", "Wall", "Veviziri", "Beach", "Rough", "Ice", "Railroad",
                           "Tunnel", "Weeds"})
    for (const char* column : {"Foot", "Track", "Wheel", "Hover", "Float", "Amphibious", "FloatBeach"}) {
      EXPECT_FALSE(rules.get(land, column).empty()) << land << " " << column;
    }
  // Three cells of land no map lays, in the other forms the reader takes.
  EXPECT_EQ(rules.get("Weeds", "Foot"), "50%");
  EXPECT_EQ(rules.get("Tunnel", "Track"), "1.5");
  EXPECT_EQ(rules.get("Railroad", "Wheel"), "-2");
  EXPECT_EQ(rules.get("Water", "Hover"), "100%");
  EXPECT_EQ(rules.get("Water", "Track"), "0%");
  EXPECT_EQ(rules.get("Beach", "FloatBeach"), "100%");
  EXPECT_EQ(rules.get("Clear", "FloatBeach"), "0%");
}

// The folder's land speeds as the World holds them: a percentage, a capped fraction and a
// negative one kept as it is.
TEST(GameIniMovement, TheWorldsLandSpeedsTakeEachFormOfTheFolder) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());  // the rules read from it
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const qv7assets::MapFile map = qv7engine::testing::flat_map(4, 4);
  qv7engine::World w(map);
  qv7engine::w5_arm_combat(w, rules, nullptr, nullptr);
  const float(&speed)[12][8] = w.land_rules_.land_speed;
  EXPECT_EQ(speed[11][0], 0.5f);   // Weeds, foot
  EXPECT_EQ(speed[10][1], 1.0f);   // Tunnel, track
  EXPECT_EQ(speed[9][2], -2.0f);   // Railroad, wheel
  EXPECT_EQ(speed[2][3], 1.0f);    // Water, hover: 100%
  EXPECT_EQ(speed[7][2], 0.6f);    // Rough, wheel: 60%
}

// The sky trooper's locomotor is written after a blank: it is still the jump-jet kind.
TEST(GameIniMovement, ALocomotorAfterABlankKeepsItsKind) {
  EXPECT_NE(rules_ini().find("Locomotor= {92612C46"), std::string::npos);
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());  // the rules read from it
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const qv7engine::UnitCombat trooper = qv7engine::resolve_combat_unit(rules, "JUMPJET").combat;
  EXPECT_EQ(trooper.loco.kind, 5);
  EXPECT_TRUE(trooper.flier);
}

// The folder's chute falls slower than one lepton a frame, which the parameters raise to one;
// its storm warhead names seven armour classes and hits the other four at full strength.
TEST(GameIniMovement, TheSuperweaponParametersOfTheFolder) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());  // the rules read from it
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const qv7engine::SwParams p = qv7engine::resolve_sw_params(rules);
  EXPECT_EQ(p.parachute_fall_rate, 1);
  const std::array<std::int32_t, 11> verses = {100, 100, 100, 80, 60, 50, 100, 100, 100, 100, 100};
  EXPECT_EQ(p.lightning_wh_verses, verses);
}

// The folder's missiles: speed 50 flies 128 leptons a frame, speed 150 the cap of 255.
TEST(GameIniMovement, TheMissilesTopSpeeds) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());  // the rules read from it
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  EXPECT_EQ(qv7engine::resolve_combat_unit(rules, "DMISL").combat.an_type.rocket_speed_scaled, 128);
  EXPECT_EQ(qv7engine::resolve_combat_unit(rules, "CMISL").combat.an_type.rocket_speed_scaled, 255);
}

TEST(GameIniMovement, MovementAndBridgeRulesArePresent) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_ini());
  for (const char* key : {"CloseEnough", "HoverAcceleration", "HoverBrake", "HoverBoost", "TrackedUphill",
                          "TrackedDownhill", "WheeledUphill", "WheeledDownhill"})
    EXPECT_FALSE(rules.get("General", key).empty()) << key;
  EXPECT_EQ(rules.get("AI", "PathDelay"), ".01");
  EXPECT_EQ(rules.get("AI", "BlockagePathDelay"), "60");
  EXPECT_EQ(rules.get("CombatDamage", "BridgeStrength"), "1200");
  EXPECT_EQ(rules.get("CombatDamage", "DestroyableBridges"), "yes");
  EXPECT_EQ(rules.get("MultiplayerDialogSettings", "BridgeDestruction"), "yes");
}

TEST(GameIniMovement, MapStructuresCarryTheirFlags) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(rules_ini());
  EXPECT_EQ(rules.get("CABHUT", "BridgeRepairHut"), "yes");
  EXPECT_EQ(rules.get("GAGATE_A", "Gate"), "yes");
  EXPECT_EQ(rules.get("NABNKR", "CanBeOccupied"), "yes");
}

}  // namespace game_ini_test
