// The game folder holds, under the ids the engine and the player's files use, every structure
// of the engine's building list, every unit of its fixed production tables, the countries it
// lists and falls back to, and the other types it creates or looks up by name; each with what
// its loaders read: rules and art sections, list entries, sprites or voxels, and cameos.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "assets/theater_name.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/name_case.h"
#include "tests/gamedata/roster.h"

namespace engine_ids_test {

using namespace qv7gamedata;
using qv7gamedata::lower;

// The engine's building list, in its order.
constexpr std::string_view kBuildingList[] = {
    "GACNST", "GAPOWR", "GAPILE", "GAWEAP", "NACNST", "NAPOWR", "NAHAND",  "NAWEAP", "GAREFN",
    "NAREFN", "GAPILL", "GATOW",  "NALASR", "NABNKR", "TESLA",  "NAFLAK",  "NAWALL", "NARADR",
    "GATECH", "CAOILD", "NANRCT", "ATESLA", "NASAM",  "GAAIRC", "GAYARD",  "NAYARD", "GAWALL",
    "GADEPT", "NADEPT", "NATECH", "NAIRON", "NAMISL", "GACSPH", "GAGAP",   "GAOREP", "GTGCAN",
    "AMRADR", "GAWEAT", "NAINDP", "GASPYSAT", "GAROBO"};

// A row with vehicle set is looked for in the vehicle and aircraft lists and needs voxels; one
// without it is looked for in the infantry list and needs a sprite and a sequence. The flag
// therefore follows how the unit is drawn, so flying and floating units carry it too.
struct UnitRow {
  std::string_view id;
  bool vehicle;
  std::string_view factory;  // a building id, a prerequisite group or empty
};

// Every row of the engine's fixed unit tables, each unit once. The demo table that lists the
// crawler DRON as infantry is the odd one out: it drives, as the computer players' table says.
constexpr UnitRow kUnitRows[] = {
    {"E2", false, "NAHAND"},        {"DOG", false, "NAHAND"},       {"FLAKT", false, "NAHAND"},
    {"SHK", false, "NAHAND"},       {"TERROR", false, "NAHAND"},    {"DESO", false, "NAHAND"},
    {"IVAN", false, "NAHAND"},      {"HTNK", true, "NAWEAP"},       {"HTK", true, "NAWEAP"},
    {"APOC", true, "NAWEAP"},       {"V3", true, "NAWEAP"},         {"DRON", true, "NAWEAP"},
    {"TTNK", true, "NAWEAP"},       {"DTRUCK", true, "NAWEAP"},     {"E1", false, "GAPILE"},
    {"GGI", false, "GAPILE"},       {"ADOG", false, "GAPILE"},      {"SNIPE", false, "GAPILE"},
    {"TANY", false, "GAPILE"},      {"CLEG", false, "GAPILE"},      {"GHOST", false, "GAPILE"},
    {"MTNK", true, "GAWEAP"},       {"FV", true, "GAWEAP"},         {"SREF", true, "GAWEAP"},
    {"MGTK", true, "GAWEAP"},       {"TNKD", true, "GAWEAP"},       {"SUB", true, "NAYARD"},
    {"DRED", true, "NAYARD"},       {"HYD", true, "NAYARD"},        {"SQD", true, "NAYARD"},
    {"DEST", true, "GAYARD"},       {"AEGIS", true, "GAYARD"},      {"CARRIER", true, "GAYARD"},
    {"DLPH", true, "GAYARD"},       {"ZEP", true, "NAWEAP"},        {"SHAD", true, "GAWEAP"},
    {"JUMPJET", false, "GAPILE"},   {"HARV", true, "NAWEAP"},       {"CMIN", true, "GAWEAP"},
    {"ENGINEER", false, "GAPILE"},  {"SENGINEER", false, "NAHAND"}, {"SPY", false, "GAPILE"},
    {"AMCV", true, "GAWEAP"},       {"SMCV", true, "NAWEAP"},       {"CCOMAND", false, "GAPILE"},
    {"CIVAN", false, "NAHAND"},     {"ORCA", true, "GAAIRC"},       {"BEAG", true, "GAAIRC"},
    {"ROBO", true, "GAWEAP"},       {"BFRT", true, "GAWEAP"},       {"SCHP", true, "NAWEAP"},
    {"LCRF", true, "GAYARD"},       {"SAPC", true, "NAYARD"},       {"BORIS", false, "NAHAND"},
    {"PTROOP", false, "GAPILE"},    {"ORCA", true, "RADAR"},        {"BEAG", true, "RADAR"},
    {"DREM", false, "NAHAND"},
};

// The countries of the set-up page, side 0 first.
constexpr std::string_view kLobbyCountries[] = {"Americans", "Alliance", "French",        "Germans", "British",
                                                "Africans",  "Arabs",    "Confederation", "Russians"};

// Types the engine creates or looks up by name outside the production tables.
constexpr std::string_view kSpawnedAircraft[] = {"PDPLANE", "V3ROCKET", "DMISL", "CMISL", "HORNET", "ASW", "BPLN"};
// These are checked as infantry whose sprite file is named after the id itself, without going
// through the rules' image name.
constexpr std::string_view kCivilians[] = {"CIV1", "CIV3", "CTECH", "COW"};

// Drops the keys and keeps the values in the order the section yields them. Callers compare by
// position as well as by membership, so this must not sort or remove duplicates.
std::vector<std::string> list_values(const qv7assets::Ini& ini, std::string_view list) {
  std::vector<std::string> out;
  for (const auto& e : ini.section(list)) out.emplace_back(e.second);
  return out;
}

// The comparison is exact, case included: an id spelled in another case in the rules counts as
// absent here, although file names are lowered before their lookup.
bool contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The archives and the two parsed ini files are shared by the whole suite, while the rules and art
// views are loaded afresh for each test from those ini files. Tests should treat the shared ones
// as read-only, since a change would reach the tests that run later.
class EngineIds : public ::testing::Test {
 protected:
  // The archives come straight from the generated bytes, so no folder is written to disk. The
  // order matters: both ini files are read out of md_, which has to be open first.
  static void SetUpTestSuite() {
    main_ = new qv7assets::MixFile(qv7assets::MixFile::open_bytes(game_folder_file("qv7.mix")));
    md_ = new qv7assets::MixFile(qv7assets::MixFile::open_bytes(game_folder_file("qv7md.mix")));
    language_ = new qv7assets::MixFile(qv7assets::MixFile::open_bytes(game_folder_file("language.mix")));
    rules_ini_ = new qv7assets::Ini(qv7assets::Ini::parse(text(*md_, "rulesmd.ini")));
    art_ini_ = new qv7assets::Ini(qv7assets::Ini::parse(text(*md_, "artmd.ini")));
  }
  // By now the last fixture object is gone, and its rules_ and art_ with it, so the ini files they
  // were loaded from can be freed.
  static void TearDownTestSuite() {
    delete art_ini_;
    delete rules_ini_;
    delete language_;
    delete md_;
    delete main_;
  }

  // GoogleTest makes a new fixture object for each test after SetUpTestSuite has run, so the ini
  // pointers are set by the time they are dereferenced here.
  EngineIds() : rules_(qv7assets::Rules::load(*rules_ini_)), art_(qv7assets::Art::load(*art_ini_)) {}

  static std::string text(const qv7assets::MixFile& mix, std::string_view name) {
    const qv7assets::MixEntry* e = mix.find(name);
    // Throwing names the absent member at once; an empty text would instead show up later as many
    // failed lookups in the rules or art.
    if (!e) throw std::runtime_error("missing " + std::string(name));
    const std::vector<uint8_t> b = mix.read(*e);
    return {b.begin(), b.end()};
  }
  // The sprite holds at least one frame.
  static bool sprite_in(const qv7assets::MixFile& mix, const std::string& name) {
    const qv7assets::MixEntry* e = mix.find(name);
    // The null test comes first, so an absent member gives false without being read.
    return e && qv7assets::ShpFile::load(mix.read(*e)).frame_count() > 0;
  }
  // A building sprite as the temperate theater looks for it: under any of the image's
  // theater variants.
  static bool building_sprite_in(const qv7assets::MixFile& mix, std::string_view image) {
    // One variant that holds a frame is enough, and the search stops there; the names that were
    // not found count for nothing.
    for (const std::string& base : qv7assets::art_base_names(image, 'T'))
      if (sprite_in(mix, base + ".shp")) return true;
    return false;
  }
  // Follows the path from type to icon: the art section of the type's image names the cameo, and
  // the type's own art section is asked when that gives no name. The fallback covers a missing
  // name, not a missing sprite: a name whose file is absent from cameo.mix fails without a second
  // try.
  bool cameo_loads(std::string_view type) const {
    std::string cameo = art_.cameo(rules_.image(type));
    if (cameo.empty()) cameo = art_.cameo(type);
    // The empty test keeps a type without a cameo name from being looked up as plain ".shp".
    return !cameo.empty() && sprite_in(language_->open_nested("cameo.mix"), lower(cameo) + ".shp");
  }

  // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite, and null outside
  // that span.
  static qv7assets::MixFile* main_;
  static qv7assets::MixFile* md_;
  static qv7assets::MixFile* language_;
  static qv7assets::Ini* rules_ini_;
  static qv7assets::Ini* art_ini_;
  qv7assets::Rules rules_;
  qv7assets::Art art_;
};
qv7assets::MixFile* EngineIds::main_ = nullptr;
qv7assets::MixFile* EngineIds::md_ = nullptr;
qv7assets::MixFile* EngineIds::language_ = nullptr;
qv7assets::Ini* EngineIds::rules_ini_ = nullptr;
qv7assets::Ini* EngineIds::art_ini_ = nullptr;

TEST_F(EngineIds, BuildingListIsTheRulesBuildingListInOrderAndEveryEntryLoads) {
  // The structures that only maps place follow the engine's list.
  const std::vector<std::string> listed = list_values(*rules_ini_, "BuildingTypes");
  // This has to be an ASSERT, because the loops below index listed without a bounds check. With 41
  // entries in kBuildingList, the first map structure is expected at listed[41].
  ASSERT_EQ(listed.size(), std::size(kBuildingList) + map_structure_types().size());
  for (size_t i = 0; i < map_structure_types().size(); ++i)
    EXPECT_EQ(listed[std::size(kBuildingList) + i], map_structure_types()[i].id);
  const qv7assets::MixFile sprites = main_->open_nested("tarrock.mix");
  for (size_t i = 0; i < std::size(kBuildingList); ++i) {
    const std::string_view id = kBuildingList[i];
    SCOPED_TRACE(std::string(id));
    EXPECT_EQ(listed[i], id);
    // Foundation, sprite and buildup are looked up under the image name, which may differ from the
    // id; strength and owner belong to the id itself.
    const std::string image = rules_.image(id);
    // Starting from zero makes the area check fail if the art gives no size and leaves these
    // untouched.
    int w = 0, h = 0;
    art_.foundation(image, w, h);
    EXPECT_GT(w * h, 0);
    EXPECT_TRUE(building_sprite_in(sprites, image));
    // A buildup is optional, so an empty name passes; one that is named must have its sprite.
    const std::string buildup = art_.buildup(image);
    EXPECT_TRUE(buildup.empty() || building_sprite_in(sprites, buildup)) << buildup;
    EXPECT_TRUE(cameo_loads(id));
    EXPECT_GT(rules_.strength(id), 0);
    EXPECT_FALSE(rules_ini_->get(id, "Owner").empty());
  }
}

// A building is offered on a side's tabs by the first two letters of its id; the yards are
// not offered at all but come from the base wagons.
TEST_F(EngineIds, EachSideBuildsItsOwnBuildingsFromItsYard) {
  // The link is checked both ways, so that a wagon that deploys and packs up again comes back as
  // the type it was: AMCV to GACNST to AMCV.
  EXPECT_EQ(rules_ini_->get("AMCV", "DeploysInto"), "GACNST");
  EXPECT_EQ(rules_ini_->get("SMCV", "DeploysInto"), "NACNST");
  EXPECT_EQ(rules_ini_->get("GACNST", "UndeploysInto"), "AMCV");
  EXPECT_EQ(rules_ini_->get("NACNST", "UndeploysInto"), "SMCV");
  for (std::string_view id : kBuildingList) {
    // One country stands for each side: Russians must not own a GA building, nor Americans an NA
    // one. Ids with other prefixes, such as TESLA, CAOILD or GTGCAN, pass through unchecked.
    const std::string owners = rules_ini_->get(id, "Owner");
    if (id.substr(0, 2) == "GA") {
      EXPECT_EQ(owners.find("Russians"), std::string::npos) << id;
    }
    if (id.substr(0, 2) == "NA") {
      EXPECT_EQ(owners.find("Americans"), std::string::npos) << id;
    }
  }
}

TEST_F(EngineIds, EveryUnitOfTheProductionTablesLoads) {
  const std::vector<std::string> infantry = list_values(*rules_ini_, "InfantryTypes");
  const std::vector<std::string> vehicles = list_values(*rules_ini_, "VehicleTypes");
  const std::vector<std::string> aircraft = list_values(*rules_ini_, "AircraftTypes");
  const std::vector<std::string> buildings = list_values(*rules_ini_, "BuildingTypes");
  const qv7assets::MixFile sprites = main_->open_nested("tarrock.mix");
  const qv7assets::MixFile voxels = md_->open_nested("localmd.mix");
  for (const UnitRow& row : kUnitRows) {
    SCOPED_TRACE(std::string(row.id));
    // A missing section ends the whole test at this row, as the checks below would only repeat
    // that one cause.
    ASSERT_TRUE(rules_ini_->has(row.id));
    if (row.vehicle) {
      EXPECT_TRUE(contains(vehicles, row.id) || contains(aircraft, row.id));
    } else {
      EXPECT_TRUE(contains(infantry, row.id));
    }
    // A cost and a tech level of at least 1 mark a type as one that can be built; the spawned
    // aircraft are held to the opposite, a level below 1.
    EXPECT_GE(rules_.cost(row.id), 1);
    EXPECT_GE(rules_.tech_level(row.id), 1);
    EXPECT_TRUE(cameo_loads(row.id));
    const std::string image = rules_.image(row.id);
    if (row.vehicle) {
      EXPECT_TRUE(art_.voxel(image));
      // File names derive from the image, not the id: an image HTNK needs htnk.vxl and htnk.hva,
      // and htnktur.vxl as well if the rules give the unit a turret.
      EXPECT_NE(voxels.find(lower(image) + ".vxl"), nullptr);
      EXPECT_NE(voxels.find(lower(image) + ".hva"), nullptr);
      if (rules_.has_turret(row.id)) {
        EXPECT_NE(voxels.find(lower(image) + "tur.vxl"), nullptr);
      }
    } else {
      EXPECT_TRUE(sprite_in(sprites, lower(image) + ".shp"));
      // The sequence name sits in the image's art section, next to the sprite it describes.
      EXPECT_FALSE(art_ini_->get(image, "Sequence").empty());
    }
    // Two rows name RADAR as their factory, which is not in kBuildingList; a name like that passes
    // as a prerequisite group with members.
    const bool group = !rules_.prerequisite_group(std::string(row.factory)).empty();
    EXPECT_TRUE(contains(buildings, row.factory) || group) << row.factory;
    for (const std::string& p : rules_.prerequisite(row.id))
      EXPECT_TRUE(contains(buildings, p) || !rules_.prerequisite_group(p).empty()) << p;
  }
}

TEST_F(EngineIds, LobbyCountriesSitOnTheirSidesAndEachHasABaseWagon) {
  const std::vector<std::string> countries = list_values(*rules_ini_, "Countries");
  const std::string wagons = rules_.general_string("BaseUnit", "");
  // The whole string is compared, so the order of the two wagons and the lack of a space after the
  // comma are part of the check.
  EXPECT_EQ(wagons, "AMCV,SMCV");
  for (size_t i = 0; i < std::size(kLobbyCountries); ++i) {
    const std::string_view c = kLobbyCountries[i];
    SCOPED_TRACE(std::string(c));
    EXPECT_TRUE(contains(countries, c));
    // The split at 5 relies on the order of kLobbyCountries: indices 0 to 4, Americans to British,
    // are the first side, and 5 to 8, Africans to Russians, the second. A country added to the
    // first side has to move this bound and the one for the wagon below.
    const char* side = i < 5 ? "DIZ" : "Vuv";
    EXPECT_EQ(rules_ini_->get(c, "Side"), side);
    // Membership is recorded twice, in the country's own Side key and in the side's list under
    // Sides, and the two must agree.
    EXPECT_NE(rules_ini_->get("Sides", side).find(c), std::string::npos);
    const char* wagon = i < 5 ? "AMCV" : "SMCV";
    EXPECT_NE(rules_ini_->get(wagon, "Owner").find(c), std::string::npos);
  }
  // The neutral house of a set-up plays the civilians, who belong to no side.
  EXPECT_TRUE(contains(countries, "Civilian"));
  EXPECT_EQ(rules_ini_->get("Sides", "DIZ").find("Civilian"), std::string::npos);
  EXPECT_EQ(rules_ini_->get("Sides", "Vuv").find("Civilian"), std::string::npos);
}

TEST_F(EngineIds, TypesCreatedByNameExist) {
  const std::vector<std::string> infantry = list_values(*rules_ini_, "InfantryTypes");
  const std::vector<std::string> aircraft = list_values(*rules_ini_, "AircraftTypes");
  const qv7assets::MixFile sprites = main_->open_nested("tarrock.mix");
  const qv7assets::MixFile voxels = md_->open_nested("localmd.mix");
  // The squads every match starts with lead the infantry list.
  ASSERT_GE(infantry.size(), 2u);
  // Position matters here, not just presence: a type inserted ahead of these two in the infantry
  // list breaks the test.
  EXPECT_EQ(infantry[0], "E1");
  EXPECT_EQ(infantry[1], "E2");
  for (std::string_view id : kSpawnedAircraft) {
    SCOPED_TRACE(std::string(id));
    EXPECT_TRUE(contains(aircraft, id));
    // The voxel is looked up by the id itself, unlike the production units, whose files go by
    // their image.
    EXPECT_NE(voxels.find(lower(id) + ".vxl"), nullptr);
    EXPECT_LT(rules_.tech_level(id), 1);  // never built
  }
  for (std::string_view id : kCivilians) {
    SCOPED_TRACE(std::string(id));
    EXPECT_TRUE(contains(infantry, id));
    EXPECT_TRUE(sprite_in(sprites, lower(id) + ".shp"));
    EXPECT_EQ(rules_ini_->get(id, "AllowedToStartInMultiplayer"), "no");
  }
  EXPECT_EQ(rules_ini_->get("ENGINEER", "Engineer"), "yes");
  EXPECT_EQ(rules_ini_->get("SENGINEER", "Engineer"), "yes");
  // Both engineers carry the flag, but the general setting names a single type, the one trained at
  // GAPILE in the unit table.
  EXPECT_EQ(rules_.general_string("Engineer", ""), "ENGINEER");
  for (const char* key : {"V3RocketType", "DMislType", "CMislType"})
    EXPECT_TRUE(contains(aircraft, rules_.general_string(key, ""))) << key;
}

TEST_F(EngineIds, SuperweaponStructuresNameSectionsOfKnownKinds) {
  struct Row {
    std::string_view building, type;
  };
  const Row rows[] = {{"NAMISL", "MultiMissile"},  {"NAIRON", "IronCurtain"},  {"GAWEAT", "LightningStorm"},
                      {"GACSPH", "ChronoSphere"},  {"NARADR", "ParaDrop"},     {"GAAIRC", "AmerParaDrop"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.building));
    // The chain runs from the building's SuperWeapon key to a section of that name, whose Type
    // must be the expected kind, and then to the SuperWeaponTypes list. An empty name stops the
    // test before it is used as a section name.
    const std::string sw = rules_ini_->get(r.building, "SuperWeapon");
    ASSERT_FALSE(sw.empty());
    EXPECT_EQ(rules_ini_->get(sw, "Type"), r.type);
    EXPECT_TRUE(contains(list_values(*rules_ini_, "SuperWeaponTypes"), sw));
  }
}

}  // namespace engine_ids_test
