/*
 * Checks how enable_live_infantry_anims turns rules and art text into the infantry animation
 * tables of a World. The rules list the types and give their behaviour flags, and the art names
 * the sequence section from which the frames are read. A table is stored under more than one key
 * when a type's image and its upper-cased name differ. The same call sets the warhead death
 * numbers, the idle frequency and the friendly house. The tests run it through arm, which returns
 * the World with the log text, and then cover the small parsing helpers directly.
 */
#include "game/rules/live_infantry_anims.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/map.h"
#include "engine/world/inf_anim.h"
#include "tests/fixtures/log_capture.h"

namespace live_infantry_anims_test {

using qv7engine::InfSeq;
using qv7engine::InfTable;
using qv7engine::World;

// The types cover different key cases: E1 has no separate image, SNIPE has one, dog is in lower
// case, and NOSEQ has no section here at all. NukeWarhead is left out on purpose of the fallback
// to the NUKE section, and IonWH exists without InfDeath.
constexpr const char* kRules = R"(
[InfantryTypes]
1=E1
2=SNIPE
3=dog
4=NOSEQ
[E1]
Fraidycat=true
[SNIPE]
Image=SNIPER
Fearless=yes
NotHuman=1
[dog]
Fearless=no
[General]
LightningWarhead=IonWH
[NUKE]
InfDeath=4
[IonWH]
Verses=100%
)";

// E1 and SNIPER share RifleSeq but not the Crawls key, which shows that crawling belongs to the
// art section and not to the sequence.
constexpr const char* kArt = R"(
[E1]
Sequence=RifleSeq
Crawls=no
[SNIPER]
Sequence=RifleSeq
[dog]
Sequence=DogSeq
[NOSEQ]
Cameo=NOSEQICON
[RifleSeq]
Ready=0,1,1
Walk=8,6,6
FireUp=56,0,4
Idle1=150,4,0,s
Idle2=154,4,0,NW
Cheer=304,4,0,up
Die1=5
Prone=3,-2
Down=1,2,3,E,extra
Guard= , ,
[DogSeq]
Ready=7,1,1
)";

struct Armed {
  World world{qv7assets::MapFile{}};
  std::string log;
};

// The capture encloses just the enabling call, so the log compared by the tests holds nothing from
// parsing.
Armed arm(const std::string& rules, const std::string& art, int house = 0) {
  Armed out;
  const qv7assets::Ini rules_ini = qv7assets::Ini::parse(rules);
  const qv7assets::Ini art_ini = qv7assets::Ini::parse(art);
  qv7fixtures::capture_log();
  qv7engine::enable_live_infantry_anims(out.world, rules_ini, art_ini, house);
  out.log = qv7fixtures::captured_log();
  return out;
}

// No range check is made here, so n has to be one of the sequence constants.
const InfSeq& seq(const InfTable& t, int n) { return t.seqs[static_cast<std::size_t>(n)]; }

// The log counts types with a sequence, three of them, whereas the map counts keys: one for E1 and
// two each for SNIPE and dog, which makes five.
TEST(LiveInfantryAnims, StoresATablePerTypeUnderItsImageAndItsUpperCasedName) {
  Armed a = arm(kRules, kArt, 3);
  const auto& tables = a.world.inf_tables_.tables;
  // E1 once; SNIPE under its image and its name; dog under "dog" and "DOG"; NOSEQ has no
  // sequence and gets none.
  EXPECT_EQ(tables.size(), 5u);
  for (const char* key : {"E1", "SNIPER", "SNIPE", "dog", "DOG"}) EXPECT_EQ(tables.count(key), 1u) << key;
  EXPECT_EQ(a.log, "[inf-anim] tables=3\n");
  EXPECT_TRUE(a.world.inf_anims_);
  EXPECT_EQ(a.world.inf_tables_.friendly_house, 3);
  EXPECT_EQ(tables.at("SNIPER"), tables.at("SNIPE"));
  EXPECT_EQ(tables.at("dog"), tables.at("DOG"));
}

// The expected fields are the start frame, the count, the third number, the facing and whether the
// key was present. Facings run clockwise in eighths, with E as 2, S as 4 and NW as 7, and -1
// stands for none. A count that is left out becomes 1, as in Die1=5, but one that is there and
// empty becomes 0, as in Guard.
TEST(LiveInfantryAnims, ReadsEverySequenceValueForm) {
  Armed a = arm(kRules, kArt);
  const InfTable& t = a.world.inf_tables_.tables.at("E1");
  struct Case {
    int seq;
    InfSeq want;
  };
  const Case cases[] = {
      {qv7engine::kInfReady, {0, 1, 1, -1, true}},
      {qv7engine::kInfWalk, {8, 6, 6, -1, true}},
      {qv7engine::kInfFireUp, {56, 0, 4, -1, true}},  // a count of 0 stays 0 here
      {qv7engine::kInfIdle1, {150, 4, 0, 4, true}},   // facings in either case
      {qv7engine::kInfIdle2, {154, 4, 0, 7, true}},
      {qv7engine::kInfCheer, {304, 4, 0, -1, true}},  // not a compass point
      {qv7engine::kInfDie1, {5, 1, 0, -1, true}},
      {qv7engine::kInfProne, {3, 0, 0, -1, true}},    // a negative count becomes 0
      {qv7engine::kInfDown, {1, 2, 3, 2, true}},      // fields past the facing are ignored
      {qv7engine::kInfGuard, {0, 0, 0, -1, true}},    // present though every field is empty
      {qv7engine::kInfCrawl, {0, 1, 0, -1, false}},   // absent
      {qv7engine::kInfSecondaryProne, {0, 1, 0, -1, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(seq(t, c.seq), c.want) << qv7engine::inf_seq_name(c.seq);
}

// Without a Crawls key a type crawls, while the other three flags start as false. SNIPE takes its
// flags from its own rules section even though its art is found under SNIPER.
TEST(LiveInfantryAnims, FlagsComeFromTheArtAndTheRules) {
  Armed a = arm(kRules, kArt);
  const auto& tables = a.world.inf_tables_.tables;
  struct Case {
    const char* key;
    bool crawls, fearless, fraidycat, not_human;
  };
  const Case cases[] = {
      {"E1", false, false, true, false},
      {"SNIPE", true, true, false, true},
      {"dog", true, false, false, false},
  };
  for (const Case& c : cases) {
    const InfTable& t = tables.at(c.key);
    EXPECT_EQ(t.crawls, c.crawls) << c.key;
    EXPECT_EQ(t.fearless, c.fearless) << c.key;
    EXPECT_EQ(t.fraidycat, c.fraidycat) << c.key;
    EXPECT_EQ(t.not_human, c.not_human) << c.key;
  }
}

TEST(LiveInfantryAnims, EarlierEntriesAreOverwrittenAndOthersKept) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(kRules);
  const qv7assets::Ini art = qv7assets::Ini::parse(kArt);
  World w{qv7assets::MapFile{}};
  // E1 has no Fearless key, so the planted true must go back to false. OTHER is not a listed type
  // and keeps its table.
  w.inf_tables_.tables["E1"].fearless = true;
  w.inf_tables_.tables["OTHER"].fearless = true;
  qv7fixtures::capture_log();
  qv7engine::enable_live_infantry_anims(w, rules, art, 0);
  qv7fixtures::captured_log();
  EXPECT_FALSE(w.inf_tables_.tables.at("E1").fearless);
  EXPECT_TRUE(w.inf_tables_.tables.at("OTHER").fearless);
}

TEST(LiveInfantryAnims, WarheadDeathsAndIdleFrequency) {
  // No NukeWarhead: "NUKE"; IonWH without InfDeath: 0; no radiation warhead: -1.
  Armed a = arm(kRules, kArt);
  EXPECT_EQ(a.world.nuke_inf_death_, 4);
  EXPECT_EQ(a.world.storm_inf_death_, 0);
  EXPECT_EQ(a.world.rad_inf_death_, -1);
  EXPECT_EQ(a.world.inf_tables_.idle_scale, 0.15);

  Armed b = arm("[General]\nNukeWarhead=Big\n[Radiation]\nRadSiteWarhead=Rad\n[Big]\nInfDeath=5\n"
                "[Rad]\nInfDeath=-2\n[AudioVisual]\nIdleActionFrequency=.5x\n",
                "");
  EXPECT_EQ(b.world.nuke_inf_death_, 5);
  EXPECT_EQ(b.world.rad_inf_death_, -2);
  EXPECT_EQ(b.world.storm_inf_death_, -1);
  EXPECT_EQ(b.world.inf_tables_.idle_scale, 0.5);
  EXPECT_EQ(b.log, "[inf-anim] tables=0\n");
  EXPECT_TRUE(b.world.inf_anims_);

  struct Case {
    const char* value;
    double want;
  };
  // A value that is no number gives 0, not the 0.15 used when the key is absent. The C library's
  // strtod would accept nan, inf and hexadecimal, so those three cases guard against handing it
  // the text unchecked. A negative number is kept.
  const Case cases[] = {{"0.3", 0.3}, {"2e-1", 0.2}, {"abc", 0},  {"nan", 0},
                        {"inf", 0},   {"0x10", 0},   {"-1", -1}};
  for (const Case& c : cases) {
    Armed x = arm(std::string("[AudioVisual]\nIdleActionFrequency=") + c.value + "\n", "");
    EXPECT_EQ(x.world.inf_tables_.idle_scale, c.want) << c.value;
  }
}

// The cut has to come before the trim: "a b ;c" leaves a trailing space once the comment is gone.
// White space inside the value stays.
TEST(CleanIniValue, CutsAtTheFirstSemicolonAndTrims) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"  a b ;c", "a b"}, {"\t\v\f\r\n x\n", "x"}, {";x", ""}, {"", ""},
                        {"a;b;c", "a"},      {"   ", ""},            {"x y", "x y"}};
  for (const Case& c : cases) EXPECT_EQ(qv7engine::clean_ini_value(c.in), c.out) << c.in;
}

// A value that is present but not recognised, such as x, gives false even when the default is
// true. The default comes in when there is no key.
TEST(IniFlag, FirstLetterDecidesAndEmptyGivesTheDefault) {
  struct Case {
    const char* value;  // null: no key
    bool fallback, want;
  };
  const Case cases[] = {
      {"yes", false, true}, {"True", false, true}, {"1", false, true},  {"no", true, false},
      {"0", true, false},   {"x", true, false},    {"Y", false, true},  {nullptr, true, true},
      {nullptr, false, false},
  };
  for (const Case& c : cases) {
    // Adding a null pointer to a std::string is undefined, so a missing key gets a section with
    // some other key instead.
    const std::string text = c.value ? std::string("[S]\nK=") + c.value + "\n" : "[S]\nOther=1\n";
    const qv7assets::Ini ini = qv7assets::Ini::parse(text);
    EXPECT_EQ(qv7engine::ini_flag(ini, "S", "K", c.fallback), c.want) << text;
  }
}

// The name is cleaned before the lookup, so " ; W" ends up empty and gives -1, while " W " finds
// its section. A section that does not exist gives 0, the same as one without the key.
TEST(WarheadInfDeath, NoNameIsMinusOneAndNoKeyIsZero) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[W]\nInfDeath=-3\n[Text]\nInfDeath=abc\n[Tail]\nInfDeath=5x\n[Bare]\nVerses=1\n");
  struct Case {
    const char* name;
    int want;
  };
  const Case cases[] = {{"", -1}, {" ; W", -1}, {"Bare", 0}, {"Missing", 0}, {"W", -3},
                        {" W ", -3}, {"Text", 0}, {"Tail", 5}};
  for (const Case& c : cases) EXPECT_EQ(qv7engine::warhead_inf_death(rules, c.name), c.want) << c.name;
}

}  // namespace live_infantry_anims_test
