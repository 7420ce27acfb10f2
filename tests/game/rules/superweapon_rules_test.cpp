/*
 * Pins the numbers that the superweapon resolvers read from rules text: the defaults for absent
 * keys, the conversion of minutes and percentages, and the lower limits. One resolver gathers
 * general parameters and follows warhead names into their own sections. The other returns the
 * nuclear strike's values and logs them. The tests parse INI strings in memory and compare the
 * returned fields, mostly with exact equality even for fractions.
 */
#include "game/rules/superweapon_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/rules_text.h"
#include "tests/fixtures/log_capture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Full damage against all eleven armour classes, which is what a warhead has when its Verses are
// absent.
SwVerses hundreds() {
  SwVerses v;
  v.fill(100);
  return v;
}

TEST(ResolveSwParams, AnEmptyRulesFileGivesTheDefaults) {
  // The section exists but has an unrelated key, so the lookups meet a known section without the
  // wanted entries.
  const RulesText t("[General]\nOther=1\n");
  const SwParams p = resolve_sw_params(t.rules);
  EXPECT_EQ(p.nuke_event_frames, 200);
  EXPECT_EQ(p.nuke_detonate_frames, 200);
  EXPECT_EQ(p.nuke_rad_level, 500);
  EXPECT_EQ(p.iron_curtain_duration, 750);
  EXPECT_EQ(p.chrono_delay, 60);
  // The storm starts after 250 frames and strikes for 180, the centre every 10, scattered
  // bolts every 5.
  EXPECT_EQ(p.lightning_deferment, 250);
  EXPECT_EQ(p.lightning_storm_duration, 180);
  EXPECT_EQ(p.lightning_hit_delay, 10);
  EXPECT_EQ(p.lightning_scatter_delay, 5);
  EXPECT_EQ(p.lightning_damage, 250);
  EXPECT_EQ(p.lightning_cell_spread, 10);
  EXPECT_EQ(p.lightning_separation, 3);
  EXPECT_EQ(p.lightning_wh_cell_spread, 2.0);
  EXPECT_EQ(p.lightning_wh_percent_at_max, 0.5);
  EXPECT_EQ(p.lightning_wh_verses, hundreds());
  EXPECT_EQ(p.lightning_wh_wall_flags, 0);
  EXPECT_EQ(p.nuke_wall_flags, 0);
  EXPECT_EQ(p.amer_para_drop_inf, "E1");
  EXPECT_EQ(p.amer_para_drop_num, 8);
  EXPECT_EQ(p.ally_para_drop_inf, "E1");
  EXPECT_EQ(p.ally_para_drop_num, 6);
  EXPECT_EQ(p.sov_para_drop_inf, "E2");
  EXPECT_EQ(p.sov_para_drop_num, 9);
  EXPECT_EQ(p.paradrop_radius, 1024);
  EXPECT_EQ(p.parachute_fall_rate, 5);
  // Delays whose keys are in minutes are stored in frames, at 900 a minute: 18 frames are 0.02
  // minutes, and the 270 of reload_frames are 0.3.
  EXPECT_EQ(p.cloak_delay_frames, 18);
  EXPECT_EQ(p.ship_sinking_weight, 3.0);
  EXPECT_EQ(p.reload_frames, 270);
  EXPECT_EQ(p.flight_level, 1500);
  EXPECT_EQ(p.repair_step, 7);
  EXPECT_EQ(p.repair_rate_frames, 14);
  EXPECT_EQ(p.repair_percent, 0.15);
  EXPECT_EQ(p.c4_verses, std::vector<std::int32_t>(11, 100));
  EXPECT_EQ(p.c4_cell_spread, 0);
  EXPECT_EQ(p.c4_percent_at_max, 1.0);
}

TEST(ResolveSwParams, ReadsTheGeneralKeysAndTheWarheads) {
  const RulesText t(
      "[General]\nIronCurtainDuration=300.9\nChronoDelay=45\nLightningDeferment=20\n"
      "LightningDamage=180\nLightningStormDuration=90\nLightningHitDelay=7\n"
      "LightningScatterDelay=3\nLightningCellSpread=6\nLightningSeparation=2\n"
      "LightningWarhead=Zap,Other\nAllyParaDropInf=GI,GI,ENGI\nAllyParaDropNum=4\n"
      "SovParaDropInf=CONS\nAmerParaDropInf=GI2\nAmerParaDropNum=5\nParadropRadius=800\n"
      "ParachuteMaxFallRate=-7\nCloakDelay=.1\nShipSinkingWeight=2\nReloadRate=.5\n"
      "FlightLevel=1200\nRepairStep=9\nRepairRate=0.001\nRepairPercent=20%\n"
      "[Zap]\nCellSpread=1.5\nPercentAtMax=.25\nVerses=100%,90%,80%,70%,60%\nWall=yes\n"
      "[NukePayload]\nRadLevel=300\nWarhead=Boom\n"
      "[Boom]\nWall=yes\nWood=yes\n"
      "[CombatDamage]\nC4Warhead=Charge\n"
      "[Charge]\nVerses=50%,50%,50%\nCellSpread=.5\nPercentAtMax=.3\n");
  // Whole-number fields drop the fraction (300.9 gives 300), and where one name is wanted from a
  // list the first is taken, as with "Zap,Other" and "GI,GI,ENGI".
  const SwParams p = resolve_sw_params(t.rules);
  EXPECT_EQ(p.nuke_rad_level, 300);
  EXPECT_EQ(p.iron_curtain_duration, 300);
  EXPECT_EQ(p.chrono_delay, 45);
  EXPECT_EQ(p.lightning_deferment, 20);
  EXPECT_EQ(p.lightning_damage, 180);
  EXPECT_EQ(p.lightning_storm_duration, 90);
  EXPECT_EQ(p.lightning_hit_delay, 7);
  EXPECT_EQ(p.lightning_scatter_delay, 3);
  EXPECT_EQ(p.lightning_cell_spread, 6);
  EXPECT_EQ(p.lightning_separation, 2);
  // These values come from [Zap], which is found through LightningWarhead.
  EXPECT_EQ(p.lightning_wh_cell_spread, 1.5);
  EXPECT_EQ(p.lightning_wh_percent_at_max, 0.25);
  // Five verses given: the other six armour classes stay at 100.
  EXPECT_EQ(p.lightning_wh_verses, (SwVerses{100, 90, 80, 70, 60, 100, 100, 100, 100, 100, 100}));
  EXPECT_EQ(p.lightning_wh_wall_flags, 1);
  // Wall counts 1 and Wood counts 2. [Boom], reached through the payload's Warhead key, has both,
  // which makes 3.
  EXPECT_EQ(p.nuke_wall_flags, 3);
  EXPECT_EQ(p.ally_para_drop_inf, "GI");
  EXPECT_EQ(p.ally_para_drop_num, 4);
  EXPECT_EQ(p.sov_para_drop_inf, "CONS");
  EXPECT_EQ(p.amer_para_drop_inf, "GI2");
  EXPECT_EQ(p.amer_para_drop_num, 5);
  EXPECT_EQ(p.paradrop_radius, 800);
  EXPECT_EQ(p.parachute_fall_rate, 7);
  // 0.1 minutes × 900 frames = 90. By the same conversion ReloadRate=.5 gives 450.
  EXPECT_EQ(p.cloak_delay_frames, 90);
  EXPECT_EQ(p.ship_sinking_weight, 2.0);
  EXPECT_EQ(p.reload_frames, 450);
  EXPECT_EQ(p.flight_level, 1200);
  EXPECT_EQ(p.repair_step, 9);
  EXPECT_EQ(p.repair_rate_frames, 1);  // 0.9 frames truncated is 0, raised to 1
  EXPECT_DOUBLE_EQ(p.repair_percent, 0.2);
  // The C4 list keeps the length it was given, three entries here, and is not filled up to eleven
  // as the storm's verses are.
  EXPECT_EQ(p.c4_verses, (std::vector<std::int32_t>{50, 50, 50}));
  EXPECT_EQ(p.c4_cell_spread, 0.5);
  EXPECT_EQ(p.c4_percent_at_max, 0.3);
}

TEST(ResolveSwParams, FallRateAndPeriodsNeverBelowOne) {
  struct Case {
    const char* value;
    int fall_rate;
  };
  // The rules give the fall rate as a negative number. Its sign is flipped, the result is rounded
  // and then raised to at least 1: -2.5 gives 3, -2.4 gives 2, -0.4 rounds to 0 and becomes 1, and
  // a positive 4 turns into -4 and also ends at 1.
  for (const Case c : {Case{"0", 1}, Case{"-2.5", 3}, Case{"-2.4", 2}, Case{"-0.4", 1}, Case{"4", 1}}) {
    const RulesText t(std::string("[General]\nParachuteMaxFallRate=") + c.value +
                      "\nCloakDelay=0\nReloadRate=-1\n");
    const SwParams p = resolve_sw_params(t.rules);
    EXPECT_EQ(p.parachute_fall_rate, c.fall_rate) << c.value;
    // A period of zero or of minus one minute ends at one frame.
    EXPECT_EQ(p.cloak_delay_frames, 1);
    EXPECT_EQ(p.reload_frames, 1);
  }
  const RulesText plain("[General]\nRepairPercent=.3\n");
  // Without a percent sign the value is already a fraction; "20%" in the test above gives 0.2.
  EXPECT_EQ(resolve_sw_params(plain.rules).repair_percent, 0.3);
}

TEST(ResolveSuperweapon, DefaultsAndTheNuclearSections) {
  const RulesText empty("");
  const NukeRules d = resolve_superweapon(empty.rules);
  EXPECT_EQ(d.recharge_secs, 600);
  EXPECT_EQ(d.damage, 600);
  EXPECT_EQ(d.cell_spread, 10);
  EXPECT_EQ(d.percent_at_max, 0.02);
  EXPECT_EQ(d.verses, hundreds());
  EXPECT_TRUE(d.valid);

  const RulesText t(
      "[NukeSpecial]\nRechargeTime=2.5\n[NukePayload]\nDamage=450.8\n"
      "[NUKE]\nCellSpread=7\nPercentAtMax=.1\n"
      "Verses=10%,20%,30%,40%,50%,60%,70%,80%,90%,100%,110%,120%\n");
  const NukeRules n = resolve_superweapon(t.rules);
  // RechargeTime is in minutes and the result in seconds: 2.5 × 60 = 150. The damage of 450.8 is
  // truncated to 450.
  EXPECT_EQ(n.recharge_secs, 150);
  EXPECT_EQ(n.damage, 450);
  // [NukePayload] names no Warhead here, so [NUKE] is used by default.
  EXPECT_EQ(n.cell_spread, 7);
  EXPECT_EQ(n.percent_at_max, 0.1);
  // Twelve verses are given for eleven armour classes, and the last one, 120, is dropped.
  EXPECT_EQ(n.verses, (SwVerses{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}));
}

TEST(ResolveSuperweapon, LogsWhatItRead) {
  const RulesText t("[NukePayload]\nDamage=500\n[NukeSpecial]\nRechargeTime=6\n");
  // The capture has to start before the call, because the returned values are ignored and just the
  // log line is checked. Spread and percentage are absent from the text, so the line shows their
  // defaults.
  qv7fixtures::capture_log();
  resolve_superweapon(t.rules);
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[sw] resolve nuke recharge_secs=360 damage=500 cell_spread=10 percent_at_max=0.02\n");
}

}  // namespace
}  // namespace qv7engine
