/*
 * Builds one rules document as INI text, parses it and checks what Rules answers for it. The
 * RulesTest fixture holds the parsed Ini and a Rules made from it, and tables of member-function
 * pointers run one check over many accessors, with a table for each result type. Tests that need
 * odd values parse a short document of their own. An Ini has to outlive the Rules loaded from it,
 * because the answers are read from the document when asked.
 */
#include "assets/rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/fixtures/ini_writer.h"

namespace qv7assets {
namespace rules_test {

// One small rules document shared by the tables below: a type with every key set, a type with
// none, list sections, a weapon and a warhead.
Ini sample_rules() {
  qv7fixtures::IniWriter w;
  // PrerequisitePower mixes blanks, a tab and an empty item to exercise list splitting. Shared
  // also stands in [AudioVisual] with another value, so the result tells which section was read.
  w.section("General")
      .key("GrowthRate", "2.5")
      .key("BuildSpeed", ".7")
      .key("Name", "Default Game")
      .key("PrerequisitePower", " gapowr , , napowr\t")
      .key("NotNumber", "fast")
      .key("Shared", "1.25");
  w.section("AudioVisual").key("Gravity", "6").key("Shared", "9").key("Detail", "3.5");
  w.section("MultiplayerDialogSettings").key("Money", "2500");
  // The text after the semicolon is an INI comment, so the second entry is just Spy.
  w.section("InfantryTypes").key("1", "E1").key("2", "Spy ; agent").key("3", "dog");
  w.section("VehicleTypes").key("1", "Tank").key("2", "HARV");
  // The flags from Turret to ConstructionYard use five spellings of true: yes, True, 1, Y and t.
  // The flag table therefore tests the spellings along with the keys.
  w.section("Tank")
      .key("Image", "TANKIMG")
      .key("Speed", "6")
      .key("Strength", "400")
      .key("Cost", "900")
      .key("Power", "-20")
      .key("Adjacent", "4")
      .key("TechLevel", "3")
      .key("ROT", "5")
      .key("Storage", "28")
      .key("Sight", "7")
      .key("Armor", "Heavy")
      .key("Explosion", " \tBIGBOOM ,SMALLBOOM")
      .key("Locomotor", "{4A582741-9839-11d1-B709-00A024DDAFD1}")
      .key("Primary", "Cannon")
      .key("FreeUnit", "Harv")
      .key("VoiceSelect", "TankSelect")
      .key("VoiceMove", "TankMove")
      .key("VoiceAttack", "TankAttack")
      .key("DieSound", "TankDie")
      .key("Turret", "yes")
      .key("BalloonHover", "True")
      .key("Harvester", "1")
      .key("SpySat", "Y")
      .key("ConstructionYard", "t")
      .key("BuildCat", "Combat")
      .key("Prerequisite", "gaweap, radar ,,\ttech ");
  // This section exists but has none of the keys asked for, which tells a missing key apart from a
  // missing section such as NoSuchType.
  w.section("Empty").key("Unrelated", "1");
  w.section("Cannon")
      .key("Damage", "90")
      .key("ROF", "65")
      .key("Speed", "40")
      .key("Range", "5.75")
      .key("Warhead", "AP")
      .key("Projectile", "Invisible")
      .key("Report", "Gun1,Gun2")
      .key("OmniFire", "yes");
  w.section("AP").key("Verses", "100%, 90 %,,25,abc,12.5%,-5%");
  // The trailing x is deliberate: reading a number stops at the first character that does not fit
  // and keeps 0.1.
  w.section("Ore").key("Value", "25").key("GrowthPercentage", ".05").key("SpreadPercentage", "0.1x");
  return Ini::parse(w.text());
}

// The order of the two members matters: rules_ is built from ini_, and members are initialised in
// the order of declaration. GoogleTest creates a new fixture object for each test, so a test
// cannot disturb the document of another.
class RulesTest : public testing::Test {
 protected:
  Ini ini_ = sample_rules();
  Rules rules_ = Rules::load(ini_);
};

using IntAccessor = int (Rules::*)(std::string_view) const;

// One table row. The name becomes the end of the test's name, so it must be unique within its
// table and hold only letters, digits and underscores.
struct IntCase {
  const char* name;
  IntAccessor accessor;
  const char* section;
  int expected;  // for the section that has the key
};

// Takes WithParamInterface rather than TestWithParam, because RulesTest already derives from
// testing::Test and a second such base would be ambiguous.
class RulesInt : public RulesTest, public testing::WithParamInterface<IntCase> {};

TEST_P(RulesInt, ReadsKeyAndDefaultsToZero) {
  const IntCase& c = GetParam();
  // The brackets around rules_.*c.accessor are needed, since a call binds tighter than the .*
  // operator.
  EXPECT_EQ((rules_.*c.accessor)(c.section), c.expected);
  EXPECT_EQ((rules_.*c.accessor)("Empty"), 0);
  EXPECT_EQ((rules_.*c.accessor)("NoSuchType"), 0);
}

// The first rows spell the section tank, TANK and Tank, so they pass only if section names match
// without regard to case. A new integer accessor needs just a row here and its key in
// sample_rules.
INSTANTIATE_TEST_SUITE_P(
    Keys, RulesInt,
    testing::Values(IntCase{"speed", &Rules::speed, "tank", 6}, IntCase{"strength", &Rules::strength, "TANK", 400},
                    IntCase{"cost", &Rules::cost, "Tank", 900}, IntCase{"power", &Rules::power, "Tank", -20},
                    IntCase{"adjacent", &Rules::adjacent, "Tank", 4},
                    IntCase{"tech_level", &Rules::tech_level, "Tank", 3}, IntCase{"rot", &Rules::rot, "Tank", 5},
                    IntCase{"storage", &Rules::storage, "Tank", 28}, IntCase{"sight", &Rules::sight, "Tank", 7},
                    IntCase{"weapon_damage", &Rules::weapon_damage, "Cannon", 90},
                    IntCase{"weapon_rof", &Rules::weapon_rof, "Cannon", 65},
                    IntCase{"weapon_speed", &Rules::weapon_speed, "Cannon", 40},
                    IntCase{"value", &Rules::value, "Ore", 25}),
    [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

using StringAccessor = std::string (Rules::*)(std::string_view) const;

// Unlike the integers, strings have no common default, so each row carries its own: image answers
// with the section name, armor with none, and the others with an empty string.
struct StringCase {
  const char* name;
  StringAccessor accessor;
  const char* section;
  const char* expected;
  const char* absent;  // the answer for a section without the key
};

class RulesString : public RulesTest, public testing::WithParamInterface<StringCase> {};

TEST_P(RulesString, ReadsKeyAndDefault) {
  const StringCase& c = GetParam();
  EXPECT_EQ((rules_.*c.accessor)(c.section), c.expected);
  EXPECT_EQ((rules_.*c.accessor)("Empty"), c.absent);
}

// Two keys hold comma lists but are read differently: explosion_first gives the trimmed first
// item, BIGBOOM, while weapon_report gives the whole text, Gun1,Gun2.
INSTANTIATE_TEST_SUITE_P(
    Keys, RulesString,
    testing::Values(StringCase{"image", &Rules::image, "tank", "TANKIMG", "Empty"},
                    StringCase{"armor", &Rules::armor, "Tank", "Heavy", "none"},
                    StringCase{"explosion_first", &Rules::explosion_first, "Tank", "BIGBOOM", ""},
                    StringCase{"locomotor", &Rules::locomotor, "Tank", "{4A582741-9839-11d1-B709-00A024DDAFD1}", ""},
                    StringCase{"primary", &Rules::primary, "Tank", "Cannon", ""},
                    StringCase{"free_unit", &Rules::free_unit, "Tank", "Harv", ""},
                    StringCase{"voice_select", &Rules::voice_select, "Tank", "TankSelect", ""},
                    StringCase{"voice_move", &Rules::voice_move, "Tank", "TankMove", ""},
                    StringCase{"voice_attack", &Rules::voice_attack, "Tank", "TankAttack", ""},
                    StringCase{"die_sound", &Rules::die_sound, "Tank", "TankDie", ""},
                    StringCase{"weapon_warhead", &Rules::weapon_warhead, "Cannon", "AP", ""},
                    StringCase{"weapon_projectile", &Rules::weapon_projectile, "Cannon", "Invisible", ""},
                    StringCase{"weapon_report", &Rules::weapon_report, "Cannon", "Gun1,Gun2", ""}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

using FlagAccessor = bool (Rules::*)(std::string_view) const;

// No expected value is needed: each row must read true for its section and false for Empty.
struct FlagCase {
  const char* name;
  FlagAccessor accessor;
  const char* section;
};

class RulesFlag : public RulesTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(RulesFlag, TrueWhenSetFalseWhenAbsent) {
  const FlagCase& c = GetParam();
  EXPECT_TRUE((rules_.*c.accessor)(c.section));
  EXPECT_FALSE((rules_.*c.accessor)("Empty"));
}

// Not every row reads a yes or no key. is_buildcat_combat compares the text of BuildCat, and
// is_infantry and is_vehicle look the name up in the type lists, where Empty does not occur.
INSTANTIATE_TEST_SUITE_P(
    Keys, RulesFlag,
    testing::Values(FlagCase{"has_turret", &Rules::has_turret, "Tank"},
                    FlagCase{"balloon_hover", &Rules::balloon_hover, "Tank"},
                    FlagCase{"harvester", &Rules::harvester, "Tank"}, FlagCase{"spy_sat", &Rules::spy_sat, "Tank"},
                    FlagCase{"is_construction_yard", &Rules::is_construction_yard, "Tank"},
                    FlagCase{"is_buildcat_combat", &Rules::is_buildcat_combat, "tank"},
                    FlagCase{"weapon_omnifire", &Rules::weapon_omnifire, "Cannon"},
                    FlagCase{"is_infantry", &Rules::is_infantry, "SPY"},
                    FlagCase{"is_vehicle", &Rules::is_vehicle, "harv"}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

struct FlagValueCase {
  const char* value;
  int expected;  // -1: the fallback
};

// Plain TestWithParam is enough here, because each case parses a document of its own instead of
// using the shared one.
class RulesSectionFlag : public testing::TestWithParam<FlagValueCase> {};

// Each value is tried with both fallbacks. A row marked -1 must return whichever fallback was
// passed, while 0 and 1 must override it. With one fallback alone, a flag that was really ignored
// could still pass by chance.
TEST_P(RulesSectionFlag, FirstCharacterDecides) {
  const Ini ini = Ini::parse(std::string("[S]\nk=") + GetParam().value + "\n");
  const Rules rules = Rules::load(ini);
  for (const bool fallback : {false, true}) {
    const bool expected = GetParam().expected < 0 ? fallback : GetParam().expected == 1;
    EXPECT_EQ(rules.section_flag("s", "K", fallback), expected) << GetParam().value;
  }
}

// The value 10 is true because of its leading 1, but on and 2 begin with no known character and
// give the fallback. So does the last row, whose value is blank once the comment is cut.
INSTANTIATE_TEST_SUITE_P(
    Values, RulesSectionFlag,
    testing::Values(FlagValueCase{"1", 1}, FlagValueCase{"true", 1}, FlagValueCase{"T", 1},
                    FlagValueCase{"yes", 1}, FlagValueCase{"Y", 1}, FlagValueCase{"10", 1},
                    FlagValueCase{"0", 0}, FlagValueCase{"false", 0}, FlagValueCase{"F", 0},
                    FlagValueCase{"no", 0}, FlagValueCase{"N", 0}, FlagValueCase{"2", -1},
                    FlagValueCase{"on", -1}, FlagValueCase{"-1", -1}, FlagValueCase{"  ; empty", -1}));

TEST_F(RulesTest, SectionFlagAbsentGivesFallback) {
  EXPECT_TRUE(rules_.section_flag("Tank", "Missing", true));
  EXPECT_FALSE(rules_.section_flag("NoSuch", "Turret", false));
}

// The name comes back exactly as asked, case included, whether the section lacks an Image key or
// does not exist at all.
TEST_F(RulesTest, ImageFallsBackToTheNameAsGiven) {
  EXPECT_EQ(rules_.image("Empty"), "Empty");
  EXPECT_EQ(rules_.image("noSuchType"), "noSuchType");
}

// Only the upper end is limited: 14 becomes 10, while -2 passes unchanged. Callers must therefore
// be ready for a negative sight.
TEST_F(RulesTest, SightIsCappedAtTen) {
  const Ini ini = Ini::parse("[Far]\nSight=14\n[Near]\nSight=-2\n");
  const Rules rules = Rules::load(ini);
  EXPECT_EQ(rules.sight("Far"), 10);
  EXPECT_EQ(rules.sight("Near"), -2);
}

// The key is present, but its value is blank after the comment is cut. That has to read the same
// as having no Armor key.
TEST_F(RulesTest, ArmorEmptyReadsNone) {
  const Ini ini = Ini::parse("[A]\nArmor=  ; nothing\n");
  EXPECT_EQ(Rules::load(ini).armor("A"), "none");
}

TEST_F(RulesTest, SectionString) {
  EXPECT_EQ(rules_.section_string("tank", "primary", "x"), "Cannon");
  EXPECT_EQ(rules_.section_string("Tank", "Missing", "x"), "x");
  EXPECT_EQ(rules_.section_string("NoSuch", "Primary", "x"), "x");
  EXPECT_EQ(rules_.section_string("", "Primary", "x"), "x");
}

struct DoubleCase {
  const char* name;
  const char* section;
  const char* key;
  double expected;
};

class RulesSectionDouble : public RulesTest, public testing::WithParamInterface<DoubleCase> {};

TEST_P(RulesSectionDouble, LeadingNumberOrFallback) {
  const DoubleCase& c = GetParam();
  // No key in the table holds -1, so that result proves the fallback was used, while 0 means the
  // key was found but its text is not a number.
  EXPECT_EQ(rules_.section_double(c.section, c.key, -1.0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RulesSectionDouble,
    testing::Values(DoubleCase{"number", "Cannon", "Range", 5.75}, DoubleCase{"leading_point", "Ore", "GrowthPercentage", 0.05},
                    DoubleCase{"trailing_text", "Ore", "SpreadPercentage", 0.1},
                    DoubleCase{"not_a_number_reads_zero", "General", "NotNumber", 0.0},
                    DoubleCase{"absent_key", "Cannon", "Missing", -1.0}, DoubleCase{"absent_section", "NoSuch", "Range", -1.0}),
    [](const testing::TestParamInfo<DoubleCase>& info) { return std::string(info.param.name); });

// A word is handled differently here than in section_double: NotNumber gives the caller's default
// of 1.5, where section_double gives 0. Code moved from one call to the other changes its result
// for such values.
TEST_F(RulesTest, GeneralDoubleFallsBackToAudioVisualThenDefault) {
  EXPECT_EQ(rules_.general_double("BuildSpeed", 1.0), 0.7);
  EXPECT_EQ(rules_.general_double("Shared", 1.0), 1.25);    // [General] first
  EXPECT_EQ(rules_.general_double("Detail", 1.0), 3.5);     // only in [AudioVisual]
  EXPECT_EQ(rules_.general_double("Missing", 1.5), 1.5);
  EXPECT_EQ(rules_.general_double("NotNumber", 1.5), 1.5);  // a word is no number
}

TEST_F(RulesTest, GeneralString) {
  EXPECT_EQ(rules_.general_string("name", "x"), "Default Game");
  EXPECT_EQ(rules_.general_string("Missing", "x"), "x");
}

TEST_F(RulesTest, GameSettingsAndDefaults) {
  EXPECT_EQ(rules_.growth_rate_minutes(), 2.5);
  EXPECT_EQ(rules_.mp_money(), 2500);
  // A Rules made without a document answers with built-in values, 5 minutes and 10000. They differ
  // from the sample's 2.5 and 2500, so the checks above cannot pass on defaults alone.
  const Rules empty;
  EXPECT_EQ(empty.growth_rate_minutes(), 5.0);
  EXPECT_EQ(empty.mp_money(), 10000);
  EXPECT_EQ(rules_.growth_percentage("Ore"), 0.05);
  EXPECT_EQ(rules_.spread_percentage("Ore"), 0.1);
  EXPECT_EQ(rules_.growth_percentage("Empty"), 0.0);
  EXPECT_EQ(rules_.weapon_range("Empty"), 0.0);
  EXPECT_EQ(rules_.weapon_range("cannon"), 5.75);
}

TEST_F(RulesTest, PrerequisiteListsAreTrimmedUpperCasedWithoutEmptyItems) {
  EXPECT_EQ(rules_.prerequisite("Tank"), (std::vector<std::string>{"GAWEAP", "RADAR", "TECH"}));
  EXPECT_TRUE(rules_.prerequisite("Empty").empty());
  // The group name completes the key: Power reads PrerequisitePower from [General]. The sample has
  // no PrerequisiteTech, so the Tech group is empty.
  EXPECT_EQ(rules_.prerequisite_group("Power"), (std::vector<std::string>{"GAPOWR", "NAPOWR"}));
  EXPECT_TRUE(rules_.prerequisite_group("Tech").empty());
}

TEST_F(RulesTest, VersesArePercentagesInOrder) {
  // Unlike the prerequisite lists, empty and unreadable items keep their place as 0, because the
  // position in the list carries meaning and dropping one would shift those after it. The fraction
  // in 12.5% is cut, giving 12.
  EXPECT_EQ(rules_.verses("ap"), (std::vector<int>{100, 90, 0, 25, 0, 12, -5}));
  EXPECT_TRUE(rules_.verses("Empty").empty());
}

TEST_F(RulesTest, TypeListsCompareWithoutCase) {
  EXPECT_TRUE(rules_.is_infantry("e1"));
  EXPECT_TRUE(rules_.is_infantry("DOG"));
  EXPECT_FALSE(rules_.is_infantry("Tank"));
  EXPECT_FALSE(rules_.is_infantry("Spy ; agent"));
  EXPECT_TRUE(rules_.is_vehicle("TANK"));
  EXPECT_FALSE(rules_.is_vehicle("E1"));
}

// [T] and [t] count as the same section although another stands between them, and the later Cost
// wins, so 250 replaces 100.
TEST_F(RulesTest, LastDuplicateAnswers) {
  const Ini ini = Ini::parse("[T]\nCost=100\n[Other]\nCost=1\n[t]\ncost=250\n");
  EXPECT_EQ(Rules::load(ini).cost("T"), 250);
}

// A word gives 0, but a number too large for an int is held at the nearest limit instead of
// wrapping round or falling back to 0.
TEST_F(RulesTest, NonNumbersGiveTheDefaultAndLargeNumbersSaturate) {
  const Ini ini = Ini::parse("[T]\nCost=lots\nStrength=99999999999\nPower=-99999999999\n");
  const Rules rules = Rules::load(ini);
  EXPECT_EQ(rules.cost("T"), 0);
  EXPECT_EQ(rules.strength("T"), INT_MAX);
  EXPECT_EQ(rules.power("T"), INT_MIN);
}

TEST_F(RulesTest, ViewFollowsTheDocumentWhenItIsReplaced) {
  Ini ini = Ini::parse("[T]\nCost=1\n[InfantryTypes]\n1=E1\n[VehicleTypes]\n1=Tank\n");
  const Rules rules = Rules::load(ini);
  EXPECT_TRUE(rules.is_infantry("e1"));
  // Assigns to the same Ini object that rules was loaded from, without loading again. The new cost
  // and both type lists must show through, so nothing taken from the old document may be kept as
  // an answer.
  ini = Ini::parse("[T]\nCost=2\n[InfantryTypes]\n1=E2\n[VehicleTypes]\n1=Jeep\n");
  EXPECT_EQ(rules.cost("T"), 2);
  EXPECT_FALSE(rules.is_infantry("E1"));
  EXPECT_TRUE(rules.is_infantry("e2"));
  EXPECT_FALSE(rules.is_vehicle("Tank"));
  EXPECT_TRUE(rules.is_vehicle("JEEP"));
}

// The type lists are asked as well as a plain key, so a copy has to carry over whatever both kinds
// of lookup need.
TEST_F(RulesTest, CopiesAnswerAlike) {
  const Rules copy = rules_;
  EXPECT_TRUE(copy.is_infantry("spy"));
  EXPECT_EQ(copy.cost("Tank"), 900);
}

}  // namespace rules_test
}  // namespace qv7assets
