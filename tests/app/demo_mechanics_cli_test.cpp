// The unit-mechanics demo modes run end to end on the synthetic game folder: each passes its
// checks in both runs and prints the same verdict in a second process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace demo_mechanics_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

// Returns the text from "deterministic=" to the end of its line, or an empty string when there is
// none. Two empty verdicts would compare equal, so a test must find the verdict in the first
// report before it compares two processes.
std::string demo_mechanics_verdict(const std::string& out) {
  const std::size_t at = out.find("deterministic=");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

class DemoMechanicsCli : public qv7test::FolderCliSuite {
 protected:
  RunResult demo(const std::string& args) { return run(args); }

  // Runs the mode, expects it to pass with both images and no failed check, and returns its
  // report.
  RunResult passes(const std::string& mode, const std::string& summary) {
    // The mode name goes unchanged into the flag and into the image names, so this helper suits
    // names without hyphens.
    const RunResult r = demo("--demo-" + mode);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("identical=yes ok(r1/r2)=Y/Y"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
    // Besides checking the result, this makes sure that the verdict later given to
    // agrees_in_a_second_process is not empty.
    EXPECT_NE(r.out.find("deterministic=yes lines="), std::string::npos) << r.out;
    EXPECT_TRUE(image("demo_" + mode + "_start.png")) << mode;
    EXPECT_TRUE(image("demo_" + mode + "_end.png")) << mode;
    EXPECT_TRUE(images_differ("demo_" + mode + "_start.png", "demo_" + mode + "_end.png")) << mode;
    return r;
  }

  // A second process must print the same verdict. The plain build shows it; the sanitizer build,
  // ten times slower, checks one process per mode.
  void agrees_in_a_second_process(const std::string& args, const RunResult& first) {
    if (!qv7test::sanitized()) {
      // Compares the verdict lines alone, so other text in the two reports may differ. The first
      // result is reused, which costs one extra process and not two.
      EXPECT_EQ(demo_mechanics_verdict(demo(args).out), demo_mechanics_verdict(first.out));
    }
  }
};

TEST_F(DemoMechanicsCli, TankHitsTankForNinetyAndInfantryForTwentyTwo) {
  // Started directly and not through passes(), because this verdict counts "logs=" where passes()
  // looks for "lines=".
  const RunResult r = demo("--demo-tank");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("identical=yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hit90_tank=Y hit22_infantry=Y"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hit90_tank=yes hit22_infantry=yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("deterministic=yes logs="), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_tank_start.png"));
  EXPECT_TRUE(image("demo_tank_end.png"));
}

TEST_F(DemoMechanicsCli, TransportRefusesTheExtraPassengerAndUnloadsLastInFirstOut) {
  // Six infantry of size 1 meet five places with a size limit of 1, so size never bars one of them
  // and the sixth is refused for want of room.
  const RunResult r = passes("transport", "[transport] variant=HTK passengers=5 size_limit=1 size=1 gis=6");
  EXPECT_NE(r.out.find("[cargo] refuse unit=2 (full) count=5/5"), std::string::npos) << r.out;
  // The totals must add up: 5 boarded and 1 refused make the 6 that tried, and the 5 aboard all
  // come out again.
  EXPECT_NE(r.out.find("[transport] final boards=5 refusals=1 ejects=5"), std::string::npos) << r.out;
  agrees_in_a_second_process("--demo-transport", r);
}

TEST_F(DemoMechanicsCli, AircraftCruisesOffTheGridAndOneBombKillsBothTargets) {
  const RunResult r = passes("aircraft", "[aircraft] variant=ZEP");
  EXPECT_NE(r.out.find("splash_kills=2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[aircraft] final took_off=yes cruised=yes"), std::string::npos) << r.out;
  agrees_in_a_second_process("--demo-aircraft", r);
}

TEST_F(DemoMechanicsCli, NavalCrossesWaterStaysOffLandAndSinksTheEnemy) {
  // Kept so that the run with two flags below can be compared with it, which also serves as the
  // second process for this mode.
  const std::string verdict = demo_mechanics_verdict(passes("naval", "[naval] variant=HYD").out);
  EXPECT_NE(verdict.find("naval_hash="), std::string::npos) << verdict;
  // An at-once mode ends the scan where it stands: the tank demo before it is never run.
  const RunResult r = demo("--demo-tank --demo-naval");
  EXPECT_NE(r.out.find("[naval] final moved_on_water=yes land_blocked=yes"), std::string::npos) << r.out;
  // The verdict comparison alone would not show that the tank demo stayed out; the absence of its
  // report tag does.
  EXPECT_EQ(r.out.find("[demo-tank]"), std::string::npos) << r.out;
  EXPECT_EQ(demo_mechanics_verdict(r.out), verdict);
}

TEST_F(DemoMechanicsCli, ProjectilesArcMissScatterAndFallAsTheRulesSay) {
  // Not run through passes(): this mode has a third image from the middle of the run, and its
  // verdict goes straight from "yes" to the hash without a line count.
  const RunResult r = demo("--demo-projectile");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Fragments are searched for one by one, so their order and the text between them are free. The
  // health figures follow from the damage: a hit for 22 leaves 125 - 22 = 103, and a miss leaves
  // 125 of 125.
  for (const char* line :
       {"[demo-projectile] gravity=6 ballistic_scatter=256 run1 lines=6 run2 lines=6",
        "[proj] firewall: enabled=no fire_frame=16 hit_frame=16 same=yes events=0",
        "victim=1 damage=90 early_damage=no", "[proj] miss: old_cell=", "victim=-1 damage=0 target_hp=125/125",
        "victim=1 damage=22 target_hp=103/125", "[proj] ZEP: speed=1 launch_z=580 altitude=500",
        "damage=374 hit_A=yes hit_B=yes", "[proj] flak: shots=", "[demo-projectile] deterministic=yes projectile_hash="})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("WITNESS FAILED"), std::string::npos) << r.out;
  for (const char* name : {"demo_projectile_start.png", "demo_projectile_mid.png", "demo_projectile_end.png"})
    EXPECT_TRUE(image(name)) << name;
  // An at-once mode: the tank flag before it is never consulted, and a second process agrees.
  const RunResult again = demo("--demo-tank --demo-projectile");
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_EQ(demo_mechanics_verdict(again.out), demo_mechanics_verdict(r.out));
}

TEST_F(DemoMechanicsCli, CaptureInfiltrationAndDisguiseFollowTheRules) {
  const RunResult r = passes("capture", "[cap] engineer captured enemy: house=0 owned0 2->3 delta=yes");
  // The figures tie each effect to its size: a captured building takes the owned count from 2 to
  // 3, and the spy in the refinery takes 1000 down to 500, half of the money.
  for (const char* line : {"[cap] enemy SW charged ready=yes", "[cap] captured CAOILD: house=0 startup +1000 income +20",
                           "[cap] spy refinery: house1 1000->500", "[cap] spy power plant: blackout_frames(1)=1000",
                           "[cap] spy SW building: ready yes->no (reset)", "produced_veteran(0)=yes",
                           "[cap] disguise: set=yes past_nondetector=yes dog_revealed=dog-sees-through"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  agrees_in_a_second_process("--demo-capture", r);
}

TEST_F(DemoMechanicsCli, AbilitiesKeepTheirFramesAndDamage) {
  // Not run through passes(), which wants a start image; the pictures checked for this mode are
  // from the middle and the end.
  const RunResult r = demo("--demo-abilities");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[demo-abilities] run1 lines=9 run2 lines=9 identical=yes ok(r1/r2)=Y/Y"), std::string::npos)
      << r.out;
  // Where the report prints a measured frame beside the expected one, as in "g1_first=52
  // expect=52", both are pinned, so a change that moves the two together still fails. The sale is
  // checked on both sides: possible before the charge is set, refused after.
  for (const char* line :
       {"first_tick=72 ticks=8 gap60=yes dmg50=yes host_dead=yes",
        "[ab] stage2 drone_vs_e1: infect=72 ticks=1 kill_dmg=125 exit=72",
        "eruptions=4 center0=500.000", "g1_first=52 expect=52", "phase16=yes deso_hp=150",
        "teleport_immediate=yes frozen=53", "frames=157 erased_not_killed=yes",
        "delay=27 sellable_before=yes sell_refused=yes dead=yes", "delay=451 target_dead=yes neighbor_hp=175",
        "[ab] stage7 TERROR: suicides=1 death_weapons=1",
        "[ab] stage8 ifv: gi_mode=2 gi_rof=15 empty_mode=0 deso_mode=9 deso_dmg=175",
        "mid_png=", "end_png=", "deterministic=yes lines=9 abilities_hash="})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_TRUE(image("demo_abilities_mid.png"));
  EXPECT_TRUE(image("demo_abilities_end.png"));
  agrees_in_a_second_process("--demo-abilities", r);
}

TEST_F(DemoMechanicsCli, VeterancyPromotesArmoursHealsAndCratesApplyTheirKinds) {
  // The armor ratio pinned here explains the hits below: 15 damage against the elite's 1.50 armor
  // gives 15 / 1.5 = 10, while the rookie control takes the full 15.
  const RunResult r = passes("veterancy", "[vet] rules ratio=3.00 combat=1.10 armor=1.50 rof=0.80");
  // The kind picked and the kind applied are separate: crate 2 picks Armor but applies Money, so a
  // test of the pick alone would miss the substitution.
  for (const char* line : {"[vet] hero E1 cost=200 dmg=15 rof=20 elite=yes(20/15)", "veteran-victim x2=yes",
                           "[vet] armor: elite hero first hit=10  rookie control first hit=15  (E2 dmg 15)",
                           "(+4 over 56 frames, max 125)", "[crate] enabled=yes radius=640 regen=2.0 initial=1",
                           "[crate] 1: picked=Armor applied=Armor", "[crate] 2: picked=Armor applied=Money",
                           "[crate] 6: picked=HealBase applied=HealBase", "base hp=800/800", "[crate] expiry: slot 0"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("NOT collected"), std::string::npos) << r.out;
  agrees_in_a_second_process("--demo-veterancy", r);
}

TEST_F(DemoMechanicsCli, TheMissileChargesFiresKillsInItsRadiusAndRecharges) {
  // The recharge time printed here sets the frame count below: 360 x 15 = 5400, plus one frame,
  // gives 5401.
  const RunResult r = passes("superweapon", "[sw] granted recharge_secs=360.0 damage=500 cell_spread=4.0");
  // The blast is checked from both sides: 6 in the radius and 6 killed with 0 merely damaged, and
  // a target far away left untouched.
  for (const char* line : {"[sw] charging recharge_secs=360.0 frames_to_ready=5401 ready=yes",
                           "returned=yes reset_timer=yes", "[sw] flight frames=400",
                           "[sw] detonate killed=6 damaged=0 in_radius=6", "far_untouched=yes"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  agrees_in_a_second_process("--demo-superweapon", r);
}

}  // namespace demo_mechanics_cli_test
