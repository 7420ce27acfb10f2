/*
 * Feeds short rules texts to resolve_rocket_params and checks the RocketParams that come back. The
 * result holds three blocks and three type names: block 0 takes the V3 keys, block 1 the DMisl
 * keys and block 2 the CMisl keys. Each value falls through an order of sources, ending in a
 * built-in default of its own family, and the tests walk that order with present, empty, malformed
 * and missing keys. The last two tests start from a RocketParams instead, checking how a unit name
 * becomes a block number and that a change at different depths of the record alters its sync hash.
 */
#include "engine/world/rocket_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/save/record_fields.h"
#include "rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Eleven values are written out by hand. If kRocketArmorClasses grew, the added entries would
// silently be 0 here, not 100, so extend this list together with the constant.
constexpr std::array<std::int32_t, kRocketArmorClasses> kAll100{100, 100, 100, 100, 100, 100,
                                                                100, 100, 100, 100, 100};

TEST(ResolveRocketParams, EmptyRulesGiveTheBuiltInFamilies) {
  const RulesText t("");
  const RocketParams p = resolve_rocket_params(t.rules);
  // Rows are filled by position, so the member order here must match the rows below, and row i is
  // compared with block i.
  const struct {
    std::int32_t pause, tilt;
    double pitch_initial, pitch_final, turn_rate;
    std::int32_t raise_rate;
    double acceleration;
    std::int32_t altitude, damage, elite_damage, body_length;
    bool lazy_curve;
    const char* warhead;
    const char* elite_warhead;
  } expected[3] = {
      {0, 60, 0.21, 0.5, 0.05, 1, 0.4, 768, 200, 400, 256, true, "V3WH", "V3EWH"},
      {20, 60, 0.0, 0.5, 0.08, 1, 0.8, 768, 300, 600, 128, false, "DMISLWH", "DMISLEWH"},
      {20, 100, 1.0, 1.0, 0.1, 1, 1.0, 768, 200, 250, 128, false, "CMISLWH", "CMISLEWH"},
  };
  for (int i = 0; i < 3; ++i) {
    const RocketBlock& b = p.blocks[static_cast<std::size_t>(i)];
    const auto& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.pause_frames, e.pause);
    EXPECT_EQ(b.tilt_frames, e.tilt);
    // The doubles are compared exactly. A default that passed through float on its way, such as
    // 0.21f, would no longer equal 0.21 and would fail.
    EXPECT_EQ(b.pitch_initial, e.pitch_initial);
    EXPECT_EQ(b.pitch_final, e.pitch_final);
    EXPECT_EQ(b.turn_rate, e.turn_rate);
    EXPECT_EQ(b.raise_rate, e.raise_rate);
    EXPECT_EQ(b.acceleration, e.acceleration);
    EXPECT_EQ(b.altitude, e.altitude);
    EXPECT_EQ(b.damage, e.damage);
    EXPECT_EQ(b.elite_damage, e.elite_damage);
    EXPECT_EQ(b.body_length, e.body_length);
    EXPECT_EQ(b.lazy_curve, e.lazy_curve);
    EXPECT_EQ(b.warhead.name, e.warhead);
    EXPECT_EQ(b.elite_warhead.name, e.elite_warhead);
    // With no section for a named warhead, its fields are neutral: no spread, full damage to each
    // armour class and no wall flags.
    for (const RocketWarhead* w : {&b.warhead, &b.elite_warhead}) {
      EXPECT_EQ(w->cell_spread, 0.0);
      EXPECT_EQ(w->percent_at_max, 1.0);
      EXPECT_EQ(w->verses, kAll100);
      EXPECT_EQ(w->wall_flags, 0);
    }
  }
  EXPECT_EQ(p.v3_type, "V3ROCKET");
  EXPECT_EQ(p.dmisl_type, "DMISL");
  EXPECT_EQ(p.cmisl_type, "CMISL");
}

TEST(ResolveRocketParams, DefaultWarheadSectionsAreRead) {
  // No key names these warheads. Their sections are found through the default names, so a section
  // can tune a built-in warhead by itself.
  const RulesText t(
      "[V3WH]\nCellSpread=1.5\nPercentAtMax=0.25\nVerses=10%,20%,30%\nWall=yes\nWood=yes\n"
      "[CMISLEWH]\nVerses=1,2,3,4,5,6,7,8,9,10,11,12,13\nWallAbsoluteDestroyer=yes\n");
  const RocketParams p = resolve_rocket_params(t.rules);
  const RocketWarhead& v3 = p.blocks[0].warhead;
  EXPECT_EQ(v3.name, "V3WH");
  EXPECT_EQ(v3.cell_spread, 1.5);
  EXPECT_EQ(v3.percent_at_max, 0.25);
  // Fewer than eleven verses: the missing armour classes take full damage.
  const std::array<std::int32_t, kRocketArmorClasses> v3_verses{10,  20,  30,  100, 100, 100,
                                                                100, 100, 100, 100, 100};
  EXPECT_EQ(v3.verses, v3_verses);
  // Wall and Wood together give 3 and WallAbsoluteDestroyer alone gives 4 below, so the three
  // settings combine as separate bits.
  EXPECT_EQ(v3.wall_flags, 3);
  const RocketWarhead& cm = p.blocks[2].elite_warhead;
  // Thirteen verses go in and the first eleven are kept. Numbers without a percent sign read the
  // same as those with one.
  const std::array<std::int32_t, kRocketArmorClasses> cm_verses{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(cm.verses, cm_verses);
  EXPECT_EQ(cm.wall_flags, 4);
  // The normal warhead of the same block stays at its defaults, since only the elite one's section
  // was given.
  EXPECT_EQ(p.blocks[2].warhead.verses, kAll100);
}

TEST(ResolveRocketParams, KeysOverrideTheDefaultsOfTheirFamilyOnly) {
  const RulesText t(
      "[General]\nV3RocketPauseFrames=12.9\nV3RocketTiltFrames=-7.8\nV3RocketLazyCurve=no\n"
      "DMislPitchInitial=0.3\nDMislLazyCurve=Yes ;a comment\nDMislDamage=abc\n"
      "CMislLazyCurve=maybe\nCMislAltitude=1e30\nCMislEliteDamage=\n"
      "[AudioVisual]\nDMislTurnRate=0.5\nCMislBodyLength=64\n");
  const RocketParams p = resolve_rocket_params(t.rules);
  // Fractions are cut toward zero, so 12.9 gives 12 and -7.8 gives -7. The negative count is
  // passed on without clamping.
  EXPECT_EQ(p.blocks[0].pause_frames, 12);
  EXPECT_EQ(p.blocks[0].tilt_frames, -7);
  EXPECT_FALSE(p.blocks[0].lazy_curve);
  EXPECT_EQ(p.blocks[1].pitch_initial, 0.3);
  EXPECT_TRUE(p.blocks[1].lazy_curve);
  // A value that is not a number keeps the default.
  EXPECT_EQ(p.blocks[1].damage, 300);
  // Keys absent from [General] are looked up in [AudioVisual].
  EXPECT_EQ(p.blocks[1].turn_rate, 0.5);
  EXPECT_EQ(p.blocks[2].body_length, 64);
  // A letter other than the yes/no ones keeps the family default.
  EXPECT_FALSE(p.blocks[2].lazy_curve);
  // Beyond the 64-bit range: 0.
  EXPECT_EQ(p.blocks[2].altitude, 0);
  // A key that is present but empty acts like a missing one and keeps the default of 250.
  EXPECT_EQ(p.blocks[2].elite_damage, 250);
  EXPECT_EQ(p.blocks[2].pause_frames, 20);
  EXPECT_EQ(p.blocks[0].damage, 200);
}

TEST(ResolveRocketParams, LazyCurveReadsTheFirstCharacter) {
  // The two families default to opposite values, so a row of true and false means the text was not
  // recognised and each kept its own default. "; yes" is such a row because the comment leaves the
  // value empty, while " yes , no" counts as yes once the leading blank is skipped.
  const struct {
    const char* value;
    bool v3, dmisl;  // results for a family defaulting to yes and one defaulting to no
  } cases[] = {
      {"1", true, true},   {"t", true, true},    {"Y", true, true},    {"0", false, false},
      {"F", false, false}, {"n", false, false},  {"x", true, false},   {" yes , no", true, true},
      {"2", true, false},  {"; yes", true, false},
  };
  for (const auto& c : cases) {
    const RulesText t(std::string("[General]\nV3RocketLazyCurve=") + c.value +
                      "\nDMislLazyCurve=" + c.value + "\n");
    const RocketParams p = resolve_rocket_params(t.rules);
    EXPECT_EQ(p.blocks[0].lazy_curve, c.v3) << c.value;
    EXPECT_EQ(p.blocks[1].lazy_curve, c.dmisl) << c.value;
  }
}

TEST(ResolveRocketParams, CombatDamageWarheadWinsOverGeneral) {
  // Covers three outcomes: a filled [CombatDamage] key wins, an empty one falls through to
  // [General], and a key empty there too ends at the built-in name. Blanks, the comment and
  // whatever follows a comma are dropped from the name.
  const RulesText t(
      "[CombatDamage]\nV3Warhead=  FromCombat ; note\nDMislEliteWarhead=\n"
      "[General]\nV3Warhead=FromGeneral\nDMislEliteWarhead=Elite,Other\nCMislWarhead=\n"
      "[FromCombat]\nCellSpread=2\n");
  const RocketParams p = resolve_rocket_params(t.rules);
  EXPECT_EQ(p.blocks[0].warhead.name, "FromCombat");
  // The spread comes from the section of the name finally chosen, so the name has to be settled
  // before the warhead's own values are read.
  EXPECT_EQ(p.blocks[0].warhead.cell_spread, 2.0);
  EXPECT_EQ(p.blocks[1].elite_warhead.name, "Elite");
  EXPECT_EQ(p.blocks[2].warhead.name, "CMISLWH");
}

TEST(ResolveRocketParams, TypeNamesAreTrimmedAndDefaultWhenEmpty) {
  const RulesText t("[General]\nV3RocketType= V3X ,junk\nDMislType=;\nCMislType=\tCruise\t\n");
  const RocketParams p = resolve_rocket_params(t.rules);
  EXPECT_EQ(p.v3_type, "V3X");
  EXPECT_EQ(p.dmisl_type, "DMISL");
  EXPECT_EQ(p.cmisl_type, "Cruise");
}

TEST(RocketKindFor, MatchesWithoutCaseAndFallsBackToTheShipMissile) {
  RocketParams p;
  // Kind 1 is also the answer when nothing matches, so DMISL still gives 1 after the rename.
  // V3ROCKETX gives 1 as well, because the whole name must match and not just its beginning.
  p.dmisl_type = "OTHER";
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"V3ROCKET", 0}, {"v3rocket", 0}, {"CMisl", 2}, {"CMISL", 2},
      {"DMISL", 1},    {"OTHER", 1},    {"", 1},      {"V3ROCKETX", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(rocket_kind_for(p, c.name), c.kind) << c.name;
}

TEST(RocketParamsSyncHash, EveryLevelOfTheRecordIsHashed) {
  const RulesText t("");
  const RocketParams base = resolve_rocket_params(t.rules);
  const std::uint64_t h0 = save::sync_hash_of(base);
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; one with a
    // capture would not convert.
    void (*change)(RocketParams&);
  } cases[] = {
      {"block number", [](RocketParams& p) { p.blocks[1].raise_rate = 2; }},
      {"lazy curve", [](RocketParams& p) { p.blocks[2].lazy_curve = true; }},
      {"warhead name", [](RocketParams& p) { p.blocks[0].warhead.name = "X"; }},
      {"elite warhead verse", [](RocketParams& p) { p.blocks[0].elite_warhead.verses[10] = 99; }},
      {"warhead walls", [](RocketParams& p) { p.blocks[1].warhead.wall_flags = 1; }},
      {"type name", [](RocketParams& p) { p.cmisl_type = "CMISL2"; }},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so a differing hash can be put down to that one change.
    RocketParams p = base;
    c.change(p);
    EXPECT_NE(p, base) << c.what;
    EXPECT_NE(save::sync_hash_of(p), h0) << c.what;
  }
}

}  // namespace
}  // namespace qv7engine
