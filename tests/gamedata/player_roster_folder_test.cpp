// The player rules of a match played with the folder's real rules: each side's country roster,
// the factories of each production category and the superweapons of the roster buildings.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/stolen_tech.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/player_roster.h"
#include "game/assets/unit_assets.h"
#include "game/rules/player_rules.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"

namespace player_roster_folder_test {

using qv7engine::UnitRoster;
using qv7engine::UnitTypeDef;
using qv7fixtures::ScratchDir;
using Strings = std::vector<std::string>;

// Keeps the roster's order and any repeats, so comparing the result with a list checks order and
// duplicates as well as membership.
Strings names_of(const UnitRoster& r) {
  Strings out;
  for (const UnitTypeDef& t : r.types) out.push_back(t.name);
  return out;
}

// Loads the folder's rules and art afresh for each test and runs the roster loader on them. The
// members are built before SetUp runs, so they pass folder() themselves instead of waiting for the
// install directory set there. Each run leaves its log in log_, which logged() then searches.
class PlayerRosterFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::set_install_dir(folder());
    // The chain is a global; old_chain_ took its value when the fixture was constructed, so
    // clearing it here loses nothing.
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_asset_fs();
    qv7engine::reset_unit_shp_expansion();
    units_.pal = qv7gamedata::game_palette();
  }
  // Puts back the chain that was current before the fixture was built, so that a later test in the
  // same process does not inherit the null one.
  void TearDown() override {
    qv7engine::g_art_chain = old_chain_;
    qv7engine::reset_asset_fs();
  }

  UnitRoster run(const std::string& country, int tech_cap, const Strings* allowed = nullptr) {
    return run(country, tech_cap, allowed, rules_ini_, art_);
  }
  // The rules are parsed before the capture starts, so messages from that step stay out of log_. A
  // second run replaces log_, so a run's lines must be checked before the next run starts.
  UnitRoster run(const std::string& country, int tech_cap, const Strings* allowed,
                 const qv7assets::Ini& rules_ini, const qv7assets::Art& art) {
    const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
    qv7fixtures::capture_log();
    UnitRoster r = qv7engine::load_player_unit_roster(folder(), main_, units_, rules, art, rules_ini,
                                                      country, tech_cap, allowed);
    log_ = qv7fixtures::captured_log();
    return r;
  }
  // The added newline pins the end of the line: without it, "producible=2" would also be found
  // inside "producible=29". The start is not pinned.
  bool logged(const std::string& line) const { return log_.find(line + "\n") != std::string::npos; }

  // Members are initialised from top to bottom, so rules_ and art_ must stay below the Ini objects
  // they are loaded from. The old chain has to be read here because SetUp overwrites the global.
  const qv7assets::TheaterChain* old_chain_ = qv7engine::g_art_chain;
  const qv7assets::MixFile main_ = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
  const qv7assets::Ini rules_ini_ = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Ini art_ini_ = qv7engine::load_ini_from_qv7md(folder(), "artmd.ini");
  const qv7assets::Rules rules_ = qv7assets::Rules::load(rules_ini_);
  const qv7assets::Art art_ = qv7assets::Art::load(art_ini_);
  qv7engine::UnitAssets units_;
  std::string log_;
};

// Compares ids exactly, case included. An unknown id throws, which gtest reports as a failure of
// the running test, so callers need not check the result.
const qv7gamedata::TypeDef& type_def(const std::string& id) {
  for (const qv7gamedata::TypeDef& t : qv7gamedata::types())
    if (t.id == id) return t;
  throw std::runtime_error("no type " + id);
}

// Every entry against the folder's own numbers: cost, tech level with the stolen-technology
// gate, prerequisites, the list it came from and the harvester fields.
void expect_entries_match_the_folder(const UnitRoster& r, const qv7assets::Rules& rules) {
  using qv7gamedata::Kind;
  // The vectors are parallel, one slot per type. A failed ASSERT returns from this helper only;
  // the calling test goes on with its next check.
  ASSERT_EQ(r.cameos.size(), r.types.size());
  for (size_t i = 0; i < r.types.size(); ++i) {
    const UnitTypeDef& u = r.types[i];
    SCOPED_TRACE(u.name);
    const qv7gamedata::TypeDef& t = type_def(u.name);
    EXPECT_EQ(u.cost, t.cost);
    EXPECT_EQ(u.base_tech_level, t.tech_level);
    // QRAM is the one gated type expected here. Its level from the rules stays in base_tech_level,
    // while tech_level must read 0.
    EXPECT_EQ(u.stolen_tech_bits, u.name == "QRAM" ? qv7engine::kStolenSovietTech : 0);
    EXPECT_EQ(u.tech_level, u.name == "QRAM" ? 0 : t.tech_level);
    // Aircraft and ships are both vehicles by kind; the two flags below tell them apart.
    EXPECT_EQ(u.kind, t.kind == Kind::Infantry ? qv7engine::kUnitKindInfantry : qv7engine::kUnitKindVehicle);
    EXPECT_EQ(u.aircraft, t.kind == Kind::Aircraft);
    EXPECT_EQ(u.naval, t.kind == Kind::Ship);
    EXPECT_EQ(u.harvester, u.name == "HARV" || u.name == "CMIN");
    EXPECT_EQ(u.storage, u.name == "HARV" ? 40 : u.name == "CMIN" ? 20 : 0);
    EXPECT_EQ(u.teleport_harvester, u.name == "CMIN");
    EXPECT_EQ(u.prerequisites, rules.prerequisite(u.name));
    EXPECT_EQ(u.cameo, u.name + "ICON");
    EXPECT_EQ(r.has_cameo[i], 1);
  }
}

// These 29 names stand in the order the loader must return them. The tech cap test inserts CCOMAND
// by position, so adding or removing a name before PTROOP moves that point.
const Strings kConcordRoster = {
    "E1",   "GGI",  "ADOG", "SNIPE", "TANY", "CLEG",  "GHOST", "JUMPJET", "ENGINEER", "SPY",
    "PTROOP", "MTNK", "FV", "SREF",  "MGTK", "TNKD",  "SHAD",  "CMIN",    "AMCV",     "ROBO",
    "BFRT", "QRAM", "DEST", "AEGIS", "CARRIER", "DLPH", "LCRF", "ORCA",  "BEAG"};
// Shares no name with the Concord list, so a type that crosses over to the other side shows up as
// a mismatch.
const Strings kPactRoster = {
    "E2",   "DOG",  "FLAKT", "SHK", "TERROR", "DESO", "IVAN", "SENGINEER", "CIVAN", "HTNK",
    "HTK",  "APOC", "V3",    "DRON", "TTNK",  "DTRUCK", "ZEP", "HARV",     "SMCV",  "SCHP",
    "SUB",  "DRED", "HYD",   "SQD", "SAPC"};

TEST_F(PlayerRosterFolder, EachSidesCountriesGetTheirSidesTypesInListOrder) {
  struct Case {
    const char* country;
    const Strings* names;
  };
  // Both countries of a pair must get the same list, so a type granted to just one of them breaks
  // a case.
  const std::vector<Case> cases = {{"Americans", &kConcordRoster}, {"British", &kConcordRoster},
                                   {"Russians", &kPactRoster},     {"Confederation", &kPactRoster}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    const UnitRoster r = run(c.country, 10);
    EXPECT_EQ(names_of(r), *c.names);
    expect_entries_match_the_folder(r, rules_);
    const std::string n = std::to_string(c.names->size());
    // Both log lines must report the size of the expected list, 29 or 25.
    EXPECT_TRUE(logged("[unit-roster] producible=" + n)) << log_;
    EXPECT_TRUE(logged("[realplay-roster] country=" + std::string(c.country) + " tech<=10 producible=" + n))
        << log_;
    // The roster table's line comes first.
    EXPECT_LT(log_.find("[unit-roster]"), log_.find("[realplay-roster]"));
  }
  // A country of neither side owns nothing of the lists' own types.
  const UnitRoster civil = run("Civilian", 10);
  // The message prints the names, since a failed empty() alone would not say which types slipped
  // through.
  EXPECT_TRUE(civil.types.empty()) << ::testing::PrintToString(names_of(civil));
  EXPECT_TRUE(logged("[realplay-roster] country=Civilian tech<=10 producible=0")) << log_;
}

TEST_F(PlayerRosterFolder, TheTechCapKeepsItsOwnLevel) {
  struct Case {
    int cap;
    size_t count;
  };
  // The counts are written out as well as derived below, so a changed tech level in the folder
  // shows up even where loader and filter still agree. Going from 9 to 10 adds one type, from 10
  // to 11 only CCOMAND, and 99 adds nothing more.
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 4}, {5, 14}, {9, 28}, {10, 29}, {11, 30}, {99, 30}}) {
    SCOPED_TRACE(c.cap);
    const UnitRoster r = run("Americans", c.cap);
    Strings expected;
    // The stolen-technology type is collected by its own tech level, before its gate; the
    // commander (tech level 11) joins above the folder's usual cap.
    Strings all = kConcordRoster;
    // Index 10 puts it between SPY and PTROOP, its place in roster order.
    all.insert(all.begin() + 10, "CCOMAND");
    for (const std::string& name : all)
      if (type_def(name).tech_level <= c.cap) expected.push_back(name);
    // At cap 0 this list is empty, although QRAM's entry would carry tech_level 0: the cap is held
    // against the level written in the rules.
    EXPECT_EQ(names_of(r), expected);
    EXPECT_EQ(r.types.size(), c.count);
    EXPECT_TRUE(logged("[realplay-roster] country=Americans tech<=" + std::to_string(c.cap) +
                       " producible=" + std::to_string(c.count)))
        << log_;
  }
}

TEST_F(PlayerRosterFolder, ACampaignListNarrowsTheRoster) {
  const Strings allowed = {"ORCA", "E1", "MTNK", "HTNK", "NOSUCH", "ggi"};
  UnitRoster r = run("Americans", 10, &allowed);
  // Roster order, not the list's; a Pact type, an unknown name and a lower-case name add nothing.
  EXPECT_EQ(names_of(r), (Strings{"E1", "MTNK", "ORCA"}));
  // An empty list does not forbid everything: it leaves the roster whole, just as a null pointer
  // does.
  const Strings none;
  r = run("Americans", 10, &none);
  EXPECT_EQ(names_of(r), kConcordRoster);
}

// Rules written in the test, with sprite art, so that every row survives the roster table.
TEST_F(PlayerRosterFolder, FiltersFlagsAndTheStolenTechnologyGate) {
  // The three lists hold fourteen distinct ids, and ten survive a cap of 6. NOTECH has no
  // TechLevel, ZERO has level 0, HIGH is at 7, and FORBID is turned away by ForbiddenHouses
  // although Owner names the same country. GUARD passes with its owner in lower case and a space
  // before the comma, and its second listing adds no row. TWIN has no Owner and still passes.
  // CAPPED sits exactly on the cap.
  const qv7assets::Ini rules_ini = qv7assets::Ini::parse(
      "[InfantryTypes]\n1=GUARD\n2=TWIN\n3=NOTECH\n4=ZERO\n5=HIGH\n6=FORBID\n7=FROG\n8=GUARD\n"
      "[VehicleTypes]\n1=TWIN\n2=BOAT\n3=cmin\n4=THIEF\n5=TRUCK\n6=HARV2\n7=CAPPED\n"
      "[AircraftTypes]\n1=JET\n2=BOAT\n"
      "[GUARD]\nCost=100\nTechLevel=1\nOwner=americans , French\n"
      "[TWIN]\nCost=200\nTechLevel=2\nPrerequisite=gapile, ,radar\n"
      "[NOTECH]\nCost=100\n[ZERO]\nCost=100\nTechLevel=0\n[HIGH]\nCost=100\nTechLevel=7\n"
      "[CAPPED]\nCost=100\nTechLevel=6\n"
      "[FORBID]\nCost=100\nTechLevel=1\nOwner=Americans\nForbiddenHouses=AMERICANS\n"
      "[FROG]\nCost=100\nTechLevel=1\nNaval=yes\n"
      "[BOAT]\nCost=500\nTechLevel=3\nNaval=yes\n"
      "[CMIN]\nCost=1400\nTechLevel=1\nHarvester=true\nStorage=20\n"
      "[THIEF]\nCost=900\nTechLevel=5\nRequiresStolenSovietTech=yes\nRequiresStolenThirdTech=yes\n"
      "[TRUCK]\nCost=900\nTechLevel=5\nStorage=30\nHarvester=no\n"
      "[HARV2]\nCost=900\nTechLevel=2\nHarvester=y\nRequiresStolenAlliedTech=1\n"
      "[JET]\nCost=1200\nTechLevel=4\nNaval=yes\n");
  std::string art_text;
  // The four ids that the rules reject get art too, so their absence from the roster comes from
  // the rules and not from missing art.
  for (const char* id :
       {"GUARD", "TWIN", "NOTECH", "ZERO", "HIGH", "CAPPED", "FORBID", "FROG", "BOAT", "CMIN", "THIEF",
        "TRUCK", "HARV2", "JET"})
    art_text += std::string("[") + id + "]\nVoxel=no\nCameo=" + id + "ICON\n";
  const qv7assets::Ini art_ini = qv7assets::Ini::parse(art_text);
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  const UnitRoster r = run("Americans", 6, nullptr, rules_ini, art);
  // Asserted because the checks below index the roster without bounds checks. The positions are 0
  // GUARD, 1 TWIN, 2 FROG, 3 BOAT, 4 cmin, 5 THIEF, 6 TRUCK, 7 HARV2, 8 CAPPED and 9 JET. The name
  // cmin keeps the list's spelling, while its values come from the section [CMIN].
  ASSERT_EQ(names_of(r), (Strings{"GUARD", "TWIN", "FROG", "BOAT", "cmin", "THIEF", "TRUCK", "HARV2",
                                  "CAPPED", "JET"}));
  EXPECT_TRUE(logged("[realplay-roster] country=Americans tech<=6 producible=10")) << log_;
  EXPECT_TRUE(r.vehicles.empty());
  const auto at = [&](size_t i) -> const UnitTypeDef& { return r.types[i]; };
  // Listed with the infantry first: infantry, however the vehicle list names it.
  EXPECT_EQ(at(1).kind, qv7engine::kUnitKindInfantry);
  // The text "gapile, ,radar" is split at the commas, trimmed and upper-cased, and the blank
  // middle item is dropped.
  EXPECT_EQ(at(1).prerequisites, (Strings{"GAPILE", "RADAR"}));
  // Without Prerequisite= the single empty name.
  EXPECT_EQ(at(0).prerequisites, Strings{""});
  // Naval only for vehicles of the vehicle list; a ship the aircraft list also names stays a
  // ship, since the first list wins.
  EXPECT_FALSE(at(2).naval);
  EXPECT_TRUE(at(3).naval);
  EXPECT_FALSE(at(3).aircraft);
  EXPECT_TRUE(at(9).aircraft);
  // JET sets Naval=yes as well, but it comes from the aircraft list.
  EXPECT_FALSE(at(9).naval);
  // The harvester fields: the chrono miner by its upper-cased id; storage only for harvesters.
  EXPECT_TRUE(at(4).harvester);
  EXPECT_EQ(at(4).storage, 20);
  EXPECT_TRUE(at(4).teleport_harvester);
  // TRUCK writes Harvester=no with Storage=30, and the 30 must not come through.
  EXPECT_FALSE(at(6).harvester);
  EXPECT_EQ(at(6).storage, 0);
  // HARV2 writes Harvester=y, which counts as true, and has no Storage, which gives 0.
  EXPECT_TRUE(at(7).harvester);
  EXPECT_EQ(at(7).storage, 0);
  EXPECT_FALSE(at(7).teleport_harvester);
  // The stolen-technology gate.
  EXPECT_EQ(at(5).stolen_tech_bits, qv7engine::kStolenSovietTech | qv7engine::kStolenThirdTech);
  EXPECT_EQ(at(5).base_tech_level, 5);
  EXPECT_EQ(at(5).tech_level, 0);
  EXPECT_EQ(at(7).stolen_tech_bits, qv7engine::kStolenAlliedTech);
  EXPECT_EQ(at(7).base_tech_level, 2);
  EXPECT_EQ(at(7).tech_level, 0);
  // TRUCK has level 5 like THIEF but no gate, so both of its levels stay at 5.
  EXPECT_EQ(at(6).stolen_tech_bits, 0);
  EXPECT_EQ(at(6).tech_level, 5);
  EXPECT_EQ(at(6).base_tech_level, 5);
  // A country the owner list does not name.
  EXPECT_EQ(names_of(run("Germans", 6, nullptr, rules_ini, art))[0], "TWIN");
}

// Rules without any type list give an empty roster instead of an error, and both summary lines are
// still written, with a count of 0.
TEST_F(PlayerRosterFolder, NoListsGiveAnEmptyRoster) {
  const qv7assets::Ini rules_ini = qv7assets::Ini::parse("[General]\nMoney=1\n");
  const UnitRoster r = run("Americans", 10, nullptr, rules_ini, art_);
  EXPECT_TRUE(r.types.empty() && r.vehicles.empty() && r.cameos.empty());
  EXPECT_TRUE(logged("[unit-roster] producible=0")) << log_;
  EXPECT_TRUE(logged("[realplay-roster] country=Americans tech<=10 producible=0")) << log_;
}

// The folder's building tables as a match loads them.
class PlayerBuildingsFolder : public PlayerRosterFolder {
 protected:
  // The captured text is dropped and log_ stays as it was, so logged() says nothing about this
  // load.
  qv7engine::BuildingAssets load_buildings() {
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(folder() + "language.mix");
    qv7fixtures::capture_log();
    qv7engine::BuildingAssets b = qv7engine::load_building_assets(main_, language, rules_, art_);
    qv7fixtures::captured_log();
    return b;
  }
};

TEST_F(PlayerBuildingsFolder, FactoriesOfEachCategory) {
  const qv7engine::BuildingAssets b = load_buildings();
  // The loaded types must match kRoster in number before indices from roster_index are compared
  // below.
  ASSERT_EQ(b.types.size(), qv7engine::kRoster.size());
  struct Case {
    const char* type_name;
    bool naval;
    Strings ids;
  };
  // The naval flag changes the answer for UnitType, but BuildingType gives the same two ids either
  // way. AircraftType has a single factory, GAAIRC.
  const std::vector<Case> cases = {
      {"InfantryType", false, {"GAPILE", "NAHAND"}}, {"UnitType", false, {"GAWEAP", "NAWEAP"}},
      {"UnitType", true, {"GAYARD", "NAYARD"}},      {"AircraftType", false, {"GAAIRC"}},
      {"BuildingType", false, {"GACNST", "NACNST"}}, {"BuildingType", true, {"GACNST", "NACNST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type_name) + (c.naval ? " naval" : ""));
    // Factories are reported as roster indices, not ids. Vector equality also fixes their order,
    // so the ids in each case must be listed in the order the function returns them.
    std::vector<std::int32_t> expected;
    for (const std::string& id : c.ids) expected.push_back(qv7engine::roster_index(b, id));
    EXPECT_EQ(qv7engine::rp_factory_types(b, rules_, c.type_name, c.naval), expected);
  }
}

TEST_F(PlayerBuildingsFolder, SuperweaponsOfTheRosterBuildings) {
  const qv7engine::BuildingAssets b = load_buildings();
  const std::vector<qv7engine::RpSuperweapon> table = qv7engine::rp_superweapon_table(b, rules_);
  ASSERT_EQ(table.size(), 41u);
  struct Case {
    const char* id;
    qv7engine::RpSuperweapon entry;
  };
  // The chronosphere's second superweapon, the warp, is not its entry.
  const std::vector<Case> cases = {
      {"NARADR", {6, false, 180, false}}, {"GAAIRC", {7, false, 180, false}},
      {"NAIRON", {2, true, 240, true}},   {"NAMISL", {1, true, 360, true}},
      {"GACSPH", {4, true, 240, true}},   {"GAWEAT", {3, true, 360, true}},
  };
  // Six entries are filled in below and the other 35 keep their default value, so the comparison
  // also fails if another building gains a superweapon.
  std::vector<qv7engine::RpSuperweapon> expected(41);
  // The index is cast to unsigned and used without a bounds check, so each id must be in the
  // roster at a position below 41.
  for (const Case& c : cases) expected[size_t(qv7engine::roster_index(b, c.id))] = c.entry;
  EXPECT_EQ(table, expected);
  EXPECT_EQ(qv7engine::rp_building_classic_sw(rules_, "GACSPH"), "ChronoSphereSpecial");
}

TEST_F(PlayerRosterFolder, CountriesOfTheFolderAndTheirSides) {
  for (const qv7gamedata::CountryDef& c : qv7gamedata::countries()) {
    SCOPED_TRACE(c.id);
    // A country whose side is neither 0 nor 1 is expected to count as side 0 here.
    EXPECT_EQ(qv7engine::gf_side_of_country(rules_, c.id), c.side == 1 ? 1 : 0);
    for (int side : {0, 1}) {
      qv7engine::SkirmishSlot slot;
      slot.side = side;
      slot.country = c.id;
      const char* fallback = side == 1 ? "Russians" : "Americans";
      // The slot keeps its country only when the country's own side number equals the slot's side.
      // A side 1 country in a side 0 slot becomes "Americans". A country of neither side gets the
      // fallback in both slots, even though the check above counts it as side 0.
      EXPECT_EQ(qv7engine::rp_player_country(rules_, slot), c.side == side ? std::string(c.id) : fallback);
    }
  }
}

}  // namespace player_roster_folder_test
