/*
 * Checks two readers: one that fills the veterancy numbers from the rules sections, and one that
 * turns a comma-separated ability list into a bit mask. The number cases parse a snippet and
 * compare the resulting struct. The mask cases feed texts straight to parse_abilities and tie its
 * bits to the positions in kAbilityNames.
 */
#include "game/rules/veterancy_rules.h"

#include <gtest/gtest.h>

#include "tests/engine/rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

TEST(ResolveVeterancyRules, MissingKeysGiveTheDefaults) {
  const RulesText t("[General]\nOther=1\n");
  const VeterancyRules v = resolve_veterancy_rules(t.rules);
  EXPECT_EQ(v.veteran_ratio, 3.0);
  EXPECT_EQ(v.veteran_combat, 1.1);
  EXPECT_EQ(v.veteran_speed, 1.2);
  EXPECT_EQ(v.veteran_sight, 0.0);
  EXPECT_EQ(v.veteran_armor, 1.5);
  EXPECT_EQ(v.veteran_rof, 0.6);
  EXPECT_EQ(v.veteran_cap, 2.0);
  EXPECT_EQ(v.repair_rate, 0.016);
  EXPECT_EQ(v.elite_flash_timer, 150);
}

TEST(ResolveVeterancyRules, ReadsGeneralThenAudioVisual) {
  const RulesText t(
      "[General]\nVeteranRatio=4.5\nVeteranCombat=1.25\nVeteranSpeed=1.5\nVeteranSight=0.5\n"
      "VeteranArmor=2\nVeteranROF=0.75\nVeteranCap=3\nEliteFlashTimer=99.9\nRepairRate=\n"
      "[AudioVisual]\nRepairRate=0.02\nVeteranCap=9\n");
  const VeterancyRules v = resolve_veterancy_rules(t.rules);
  EXPECT_EQ(v.veteran_ratio, 4.5);
  EXPECT_EQ(v.veteran_combat, 1.25);
  EXPECT_EQ(v.veteran_speed, 1.5);
  EXPECT_EQ(v.veteran_sight, 0.5);
  EXPECT_EQ(v.veteran_armor, 2.0);
  EXPECT_EQ(v.veteran_rof, 0.75);
  EXPECT_EQ(v.veteran_cap, 3.0);
  // The empty RepairRate in [General] does not count as a value, so the one in [AudioVisual] is
  // taken. VeteranCap goes the other way: [General] has 3, and the 9 in [AudioVisual] is ignored.
  EXPECT_EQ(v.repair_rate, 0.02);
  EXPECT_EQ(v.elite_flash_timer, 99);
}

// Words match whole and in any case, with blanks around them trimmed, and repeats set the same bit
// once. A semicolon ends the list: "FIREPOWER, ROF ; SIGHT" gives 4 + 16 = 20, without the 32 of
// SIGHT.
TEST(ParseAbilities, TableOfTexts) {
  const struct {
    const char* text;
    std::uint32_t mask;
  } cases[] = {
      {"", 0},
      {"stronger, ROF", 18},
      {"FIREPOWER;ROF", 4},
      {"FIREPOWER, ROF ; SIGHT", 20},
      {" c4 ", 1u << 14},
      {"SELF HEAL", 0},
      {"FASTERR", 0},
      {",,FASTER,,", 1},
      {"\tCrusher\t,guard_area", (1u << 17) | (1u << 16)},
      {"RADAR_INVISIBLE,SENSORS,FEARLESS,EXPLODES", 0xF << 10},
      {"SCATTER,SIGHT,CLOAK,VEIN_PROOF,SELF_HEAL", (1u << 3) | (1u << 5) | (1u << 6) |
                                                       (1u << 8) | (1u << 9)},
      {"FASTER,FASTER", 1},
      {"; FASTER", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_abilities(c.text), c.mask) << "[" << c.text << "]";
}

TEST(ParseAbilities, EveryKeywordSetsItsOwnBit) {
  std::uint32_t all = 0;
  for (int bit = 0; bit < kAbilityCount; ++bit) {
    EXPECT_EQ(parse_abilities(kAbilityNames[bit]), 1u << bit) << kAbilityNames[bit];
    all |= parse_abilities(kAbilityNames[bit]);
  }
  // With each bit found once, the sum has no gaps: 18 abilities fill bits 0 to 17.
  EXPECT_EQ(all, (1u << kAbilityCount) - 1);
}

// The case above takes its names from kAbilityNames itself, so it would still pass if two entries
// changed places. This literal list pins the order, and with it the meaning of each bit.
TEST(ParseAbilities, KeywordTextsInBitOrder) {
  const char* const want[kAbilityCount] = {
      "FASTER",   "STRONGER",       "FIREPOWER",  "SCATTER",       "ROF",        "SIGHT",
      "CLOAK",    "VEVIZIRI_PROOF", "VEIN_PROOF", "SELF_HEAL",     "EXPLODES",   "RADAR_INVISIBLE",
      "SENSORS",  "FEARLESS",       "C4",         "VEVIZIRI_HEAL", "GUARD_AREA", "CRUSHER"};
  for (int bit = 0; bit < kAbilityCount; ++bit) EXPECT_STREQ(kAbilityNames[bit], want[bit]);
  EXPECT_EQ(parse_abilities("veviziri_proof, Veviziri_Heal"), (1u << 7) | (1u << 15));
  EXPECT_EQ(parse_abilities("VORANITE_PROOF,VORANITE_HEAL"), 0u);
}

}  // namespace
}  // namespace qv7engine
