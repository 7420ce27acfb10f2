/*
 * Feeds small rules texts through wire_abilities and checks what it leaves in a World: the global
 * ability rules, a map of profiles keyed by type name, and the abilities_any_ switch. RulesText
 * supplies one document as both the raw ini and the parsed rules, and wiring takes both. Expected
 * weapons are often built by resolve_weapon_spec from the same document, so those checks follow
 * the resolver and not copied numbers. Loops over cases build a new world for each case, because a
 * wired world keeps its profiles and its switch. The flag and string readers that wiring depends
 * on are tested first.
 */
#include "game/rules/ability_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/weapon_spec_resolve.h"
#include "tests/engine/rules_text.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// The world is built from the map, and members are initialised in declaration order, so map has to
// stay above w.
struct WiredWorld {
  qv7assets::MapFile map = testing::flat_map(8, 8);
  World w{map};
  // The pointer leads into the world's own profile map, so it holds no copy and must not outlive
  // the world. Null means that no profile was registered under that name, which the candidate
  // tests use as their negative check.
  const AbilityProfile* profile(const std::string& name) const {
    const auto it = w.ability_profiles_.find(name);
    return it == w.ability_profiles_.end() ? nullptr : &it->second;
  }
};

// Only the first character counts, in either case: y, t or 1 is true and n, f or 0 is false. So
// "12" is true and "0.5" is false even with a true fallback. Anything else, such as "maybe", "2"
// or "-1", returns the fallback, which is why "maybe" appears with both fallbacks.
TEST(AbilityFlag, FirstCharacterDecides) {
  const struct {
    const char* value;
    bool fallback;
    bool want;
  } cases[] = {
      {"yes", false, true}, {"Yes", false, true},   {"true", false, true}, {"T", false, true},
      {"1", false, true},   {"12", false, true},    {"no", true, false},   {"N", true, false},
      {"false", true, false}, {"0.5", true, false}, {"maybe", true, true}, {"maybe", false, false},
      {"2", true, true},    {"-1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const RulesText t(std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(ability_flag(t.ini, "S", "K", c.fallback), c.want);
  }
  const RulesText t("[S]\nK=\nY=y\n");
  EXPECT_TRUE(ability_flag(t.ini, "S", "K", true));  // an empty value is no value
  // With the fallback argument left out, an absent key reads as false.
  EXPECT_FALSE(ability_flag(t.ini, "S", "Missing"));
  EXPECT_TRUE(ability_flag(t.ini, "S", "Y"));
  EXPECT_EQ(ability_ini_str(t.ini, "S", "Y"), "y");
  // An absent section reads as an empty string, the same as an absent key would look to the
  // caller.
  EXPECT_EQ(ability_ini_str(t.ini, "None", "Y"), "");
}

// The 99 is a marker: it can only vanish if wiring replaces the rules as a whole. Comparing with a
// default AbilityRules then covers every field that its equality looks at, so wired defaults and
// struct defaults have to agree.
TEST(WireAbilities, MissingKeysGiveTheDefaultRules) {
  WiredWorld ww;
  ww.w.ability_rules_.chrono_minimum_delay = 99;  // overwritten by the rules' defaults
  const RulesText t("[General]\nName=x\n");
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_EQ(ww.w.ability_rules_, AbilityRules{});
  EXPECT_TRUE(ww.w.ability_profiles_.empty());
  EXPECT_FALSE(ww.w.abilities_any_);
  // wire_building_deaths raises this same switch, so a wiring pass that finds no candidate must
  // not clear what another pass has set.
  ww.w.abilities_any_ = true;  // no candidate: the switch stays as it was
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_TRUE(ww.w.abilities_any_);
}

TEST(WireAbilities, GlobalRulesTruncated) {
  WiredWorld ww;
  const RulesText t(
      "[Radiation]\nRadDurationMultiple=2.9\nRadApplicationDelay=8\nRadLevelMax=300.5\n"
      "RadLevelDelay=45\nRadLevelFactor=0.35\nRadSiteWarhead=RadEruptionWarhead\n"
      "[RadEruptionWarhead]\nVerses=90%,80%,70%\n"
      "[General]\nChronoDistanceFactor=32.9\nChronoTrigger=no\nChronoMinimumDelay=20.5\n"
      "ChronoRangeMinimum=1024\n"
      "[CombatDamage]\nC4Delay=.05\nIvanDamage=600.7\nIvanTimedDelay=300\n");
  wire_abilities(ww.w, t.rules, t.ini);
  const AbilityRules& a = ww.w.ability_rules_;
  EXPECT_EQ(a.rad_duration_multiple, 2);
  EXPECT_EQ(a.rad_application_delay, 8);
  EXPECT_EQ(a.rad_level_max, 300);
  EXPECT_EQ(a.rad_level_delay, 45);
  EXPECT_EQ(a.rad_level_factor, 0.35);
  // RadSiteWarhead names another section, and its Verses are taken from there as whole
  // percentages. Three entries stay three; the list is not filled up to the length of the built-in
  // one.
  EXPECT_EQ(a.rad_site_verses, (std::vector<std::int32_t>{90, 80, 70}));
  EXPECT_EQ(a.chrono_distance_factor, 32);
  EXPECT_FALSE(a.chrono_trigger);
  EXPECT_EQ(a.chrono_minimum_delay, 20);
  EXPECT_EQ(a.chrono_range_minimum, 1024);
  EXPECT_EQ(a.c4_delay, 0.05);
  EXPECT_EQ(a.ivan_damage, 600);
  EXPECT_EQ(a.ivan_timed_delay, 300);
  WeaponSpec ivan = default_ivan_weapon();  // no IvanWarhead: the built-in blast
  // IvanDamage reaches the blast too, as the only change to the built-in weapon, so ivan_damage
  // and ivan_blast.damage agree.
  ivan.damage = 600;
  EXPECT_EQ(a.ivan_blast, ivan);
}

// A named warhead changes the warhead numbers of the blast, while its damage still comes from
// IvanDamage or, as here, from the default of 450. Percentages for prone damage become a factor,
// so 200% is stored as 2.0.
TEST(WireAbilities, IvanWarheadReplacesTheBlastNumbers) {
  WiredWorld ww;
  const RulesText t(
      "[CombatDamage]\nIvanWarhead=IvanWH\n"
      "[IvanWH]\nVerses=10%,20%\nAffectsAllies=no\nWall=yes\nProneDamage=200%\nInfDeath=4\n");
  wire_abilities(ww.w, t.rules, t.ini);
  const WeaponSpec& w = ww.w.ability_rules_.ivan_blast;
  EXPECT_TRUE(w.present);
  EXPECT_EQ(w.damage, 450);
  EXPECT_EQ(w.verses, (std::vector<std::int32_t>{10, 20}));
  EXPECT_EQ(w.cell_spread, 1.5);  // absent keys keep the blast's own defaults
  EXPECT_EQ(w.percent_at_max, 0.25);
  EXPECT_FALSE(w.affects_allies);
  EXPECT_EQ(w.prone_damage, 2.0);
  EXPECT_EQ(w.wall_flags, 1);
  EXPECT_EQ(w.inf_death, 4);
  const RulesText spread("[CombatDamage]\nIvanWarhead=W\n[W]\nCellSpread=3\nPercentAtMax=.5\n");
  // The same world is wired again with another document: 3 and .5 now replace the defaults of 1.5
  // and 0.25 that the first document left in place.
  wire_abilities(ww.w, spread.rules, spread.ini);
  EXPECT_EQ(ww.w.ability_rules_.ivan_blast.cell_spread, 3.0);
  EXPECT_EQ(ww.w.ability_rules_.ivan_blast.percent_at_max, 0.5);
}

// One type that sets nearly every ability key, so each profile field can be traced to its line in
// the text. DESO is also listed under InfantryTypes, which is what sets the infantry field at the
// end.
TEST(WireAbilities, ProfileOfASpecialUnit) {
  WiredWorld ww;
  const RulesText t(
      "[InfantryTypes]\n1=DESO\n"
      "[DESO]\nPrimary=RadBeam\nSecondary=RadEruption\nDeployer=yes\nDeployFire=yes\n"
      "ImmuneToRadiation=yes\nParasiteable=maybe\nWarpable=0\nCanPassiveAquire=no\n"
      "CanRetaliate=false\nSuppressionThreshold=30.9\nIFVMode=2\nC4=yes\nTeleporter=Y\n"
      "Explodes=yes\nDeathWeaponDamageModifier=0.5\n"
      "[RadBeam]\nDamage=300\nROF=60\nRange=3\nWarhead=W\n"
      "[RadEruption]\nDamage=200\nROF=90\nRange=2.5\nRadLevel=500\nWarhead=W\n"
      "[W]\nVerses=100%\n");
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_TRUE(ww.w.abilities_any_);
  // Exactly one profile: the weapon and warhead sections are read through their names but are not
  // registered as types.
  ASSERT_EQ(ww.w.ability_profiles_.size(), 1u);
  const AbilityProfile* p = ww.profile("DESO");
  ASSERT_NE(p, nullptr);
  const WeaponSpec eruption = resolve_weapon_spec(t.rules, t.ini, "RadEruption");
  EXPECT_EQ(p->primary_special, WeaponSpecial::None);
  EXPECT_TRUE(p->c4);
  // The C4 range is the Range of the secondary weapon, RadEruption's 2.5, and not the 3 of the
  // primary.
  EXPECT_EQ(p->c4_range, 2.5);
  EXPECT_TRUE(p->teleporter);
  EXPECT_TRUE(p->explodes);
  EXPECT_TRUE(p->death_weapon.present);  // no DeathWeapon: the primary, scaled
  // The modifier scales damage alone: 300 times 0.5 gives 150, while the rate of fire stays at the
  // primary's 60.
  EXPECT_EQ(p->death_weapon.damage, 150);
  EXPECT_EQ(p->death_weapon.rof, 60);
  EXPECT_TRUE(p->deploy_fire);
  EXPECT_EQ(p->deploy_fire_weapon, eruption);
  EXPECT_TRUE(p->immune_to_radiation);
  // "maybe" is neither yes nor no, so the fallback shows through, and for this key it is true.
  EXPECT_TRUE(p->parasiteable);
  EXPECT_FALSE(p->warpable);
  // This field and the next hold the negation of their keys: CanPassiveAquire=no and
  // CanRetaliate=false turn them on. The key is matched with the spelling used in the text above.
  EXPECT_TRUE(p->no_passive_acquire);
  EXPECT_TRUE(p->no_retaliate);
  EXPECT_EQ(p->suppression_threshold, 30);
  EXPECT_EQ(p->ifv_mode, 2);
  EXPECT_FALSE(p->gunner);
  EXPECT_TRUE(p->ifv_weapons.empty());
  EXPECT_TRUE(p->infantry);
}

// DOG is in no list and has no ability key, yet it gets a profile: its name alone makes it a
// candidate. The whole profile is compared, so a field whose wired default differs from its struct
// default fails here.
TEST(WireAbilities, DefaultsOfAPlainCandidate) {
  WiredWorld ww;
  const RulesText t("[DOG]\nStrength=100\n");
  wire_abilities(ww.w, t.rules, t.ini);
  const AbilityProfile* p = ww.profile("DOG");
  ASSERT_NE(p, nullptr);
  AbilityProfile want;
  // The one value that differs from a default profile: with no secondary weapon to take a range
  // from, 1.5 is used.
  want.c4_range = 1.5;  // no secondary
  EXPECT_EQ(*p, want);
}

// The primary stands in only when no DeathWeapon is named. A name without a section gives no
// weapon at all, even though Gun is available. Scaled damage is cut to a whole number: 300 times
// 0.333 is 99.9 and becomes 99.
TEST(WireAbilities, DeathWeaponOfItsOwn) {
  const struct {
    const char* keys;
    bool valid;
    int damage;
  } cases[] = {
      {"DeathWeapon=Boom\nDeathWeaponDamageModifier=0.5\n", true, 150},
      {"DeathWeapon=Boom\n", true, 300},
      {"DeathWeapon=Boom\nDeathWeaponDamageModifier=0.333\n", true, 99},
      {"DeathWeapon=Nothing\nDeathWeaponDamageModifier=2\n", false, 0},
      {"DeathWeaponDamageModifier=3\n", true, 120},  // the primary's 40, scaled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WiredWorld ww;
    const RulesText t(std::string("[TERROR]\nPrimary=Gun\n") + c.keys +
                      "[Boom]\nDamage=300\n[Gun]\nDamage=40\n");
    wire_abilities(ww.w, t.rules, t.ini);
    const AbilityProfile* p = ww.profile("TERROR");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->death_weapon.present, c.valid);
    EXPECT_EQ(p->death_weapon.damage, c.damage);
  }
}

// Erupt is a valid weapon in each case, so it is the absent or negative flag alone that keeps both
// the switch and the weapon unset.
TEST(WireAbilities, DeployFireNeedsBothFlags) {
  for (const char* keys : {"Deployer=yes\n", "DeployFire=yes\n", "Deployer=no\nDeployFire=yes\n"}) {
    SCOPED_TRACE(keys);
    WiredWorld ww;
    const RulesText t(std::string("[DESO]\nSecondary=Erupt\n") + keys + "[Erupt]\nDamage=9\n");
    wire_abilities(ww.w, t.rules, t.ini);
    EXPECT_FALSE(ww.profile("DESO")->deploy_fire);
    EXPECT_FALSE(ww.profile("DESO")->deploy_fire_weapon.present);
  }
}

// WeaponCount=3.9 is cut to 3, so Weapon4 is ignored although its section exists. WeaponN goes to
// entry N-1. Gone has no section, so the normal list puts the primary Missile in entry 0.
TEST(WireAbilities, GunnerWeaponsWithPrimaryFallback) {
  WiredWorld ww;
  const RulesText t(
      "[IFV]\nX=1\n"
      "[FV]\nPrimary=Missile\nGunner=yes\nWeaponCount=3.9\nWeapon1=Gone\nWeapon2=Repair\n"
      "Weapon3=Flak\nEliteWeapon1=Gone\nEliteWeapon3=FlakE\nWeapon4=Flak\n"
      "[Missile]\nDamage=30\n[Repair]\nDamage=-25\n[Flak]\nDamage=20\n[FlakE]\nDamage=40\n");
  wire_abilities(ww.w, t.rules, t.ini);
  const AbilityProfile* p = ww.profile("FV");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->gunner);
  ASSERT_EQ(p->ifv_weapons.size(), 3u);
  EXPECT_EQ(p->ifv_weapons[0], resolve_weapon_spec(t.rules, t.ini, "Missile"));
  // Negative damage is a valid value and is kept as written, not clamped to zero.
  EXPECT_EQ(p->ifv_weapons[1].damage, -25);
  EXPECT_EQ(p->ifv_weapons[2].damage, 20);
  ASSERT_EQ(p->ifv_elite_weapons.size(), 3u);
  EXPECT_FALSE(p->ifv_elite_weapons[0].present);  // no fallback for the elite list
  // EliteWeapon2 is not given at all, yet its entry exists: both lists have WeaponCount entries,
  // so an index means the same slot in each.
  EXPECT_FALSE(p->ifv_elite_weapons[1].present);
  EXPECT_EQ(p->ifv_elite_weapons[2].damage, 40);
}

// Zero, negative and empty counts give empty lists. 1e12 does not fit an int and also gives none,
// while 100000000 does fit and is held at 256, which bounds the memory that a rules file can ask
// for.
TEST(WireAbilities, GunnerWeaponCountOutOfBounds) {
  const struct {
    const char* count;
    std::size_t size;
  } cases[] = {{"0", 0}, {"-3", 0}, {"", 0}, {"1e12", 0}, {"100000000", 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    WiredWorld ww;
    const RulesText t(std::string("[FV]\nPrimary=M\nGunner=yes\nWeaponCount=") + c.count +
                      "\n[M]\nDamage=30\n");
    wire_abilities(ww.w, t.rules, t.ini);
    EXPECT_EQ(ww.profile("FV")->ifv_weapons.size(), c.size);
    EXPECT_EQ(ww.profile("FV")->ifv_elite_weapons.size(), c.size);
  }
  WiredWorld ww;  // without Gunner the count is not read
  const RulesText t("[FV]\nWeaponCount=2\nWeapon1=M\n[M]\nDamage=30\n");
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_TRUE(ww.profile("FV")->ifv_weapons.empty());
}

// Listed infantry becomes a candidate when its IFVMode is not 0, and the test is made on the value
// before truncation. IVAN is registered without being listed.
TEST(WireAbilities, CandidatesAndPassengerInfantry) {
  WiredWorld ww;
  const RulesText t(
      "[InfantryTypes]\n1=E1\n2=ENGINEER\n3=GHOST\n4=E1\n5=SNIPE\n6=MEDIC\n"
      "[E1]\nIFVMode=0.5\n[ENGINEER]\nIFVMode=0\nTeleporter=yes\n[SNIPE]\nIFVMode=3\n"
      "[GHOST]\nIFVMode=4\nImage=SEAL\n[MEDIC]\nIFVMode=1\n"
      "[TANK]\nTeleporter=yes\nC4=yes\nExplodes=yes\n[IVAN]\nImage=IVAN\n");
  wire_abilities(ww.w, t.rules, t.ini);
  std::vector<std::string> names;
  for (const auto& [name, profile] : ww.w.ability_profiles_) names.push_back(name);
  // E1 counts (0.5 is not 0), and is registered once although listed twice.
  EXPECT_EQ(names, (std::vector<std::string>{"E1", "IVAN", "MEDIC", "SEAL", "SNIPE"}));
  EXPECT_EQ(ww.profile("SEAL")->ifv_mode, 4);  // registered under the image name
  EXPECT_EQ(ww.profile("E1")->ifv_mode, 0);    // 0.5 truncates, but made it a candidate
  EXPECT_TRUE(ww.profile("SNIPE")->infantry);
  // The infantry field follows the InfantryTypes list, which does not name IVAN, and not the way
  // in which the type became a candidate.
  EXPECT_FALSE(ww.profile("IVAN")->infantry);
  // Ability keys do not make a candidate: TANK has three of them but is in no list. ENGINEER is
  // listed and has Teleporter=yes, but its IFVMode of 0 keeps it out.
  EXPECT_EQ(ww.profile("TANK"), nullptr);
  EXPECT_EQ(ww.profile("GHOST"), nullptr);
  EXPECT_EQ(ww.profile("ENGINEER"), nullptr);
}

// Only the stored settings are checked, and no teleport is run: turning the trigger off leaves the
// minimum delay at the 16 that was read.
TEST(WireAbilities, ChronoTriggerOffMakesEveryTeleportTheMinimum) {
  WiredWorld ww;
  const RulesText t("[General]\nChronoTrigger=false\nChronoMinimumDelay=16\n");
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_FALSE(ww.w.ability_rules_.chrono_trigger);
  EXPECT_EQ(ww.w.ability_rules_.chrono_minimum_delay, 16);
}

// An empty name counts as no warhead, so the eleven built-in percentages stay and are not replaced
// by an empty list.
TEST(WireAbilities, AnEmptyRadiationWarheadKeepsTheBuiltInVerses) {
  WiredWorld ww;
  const RulesText t("[Radiation]\nRadSiteWarhead=\n");
  wire_abilities(ww.w, t.rules, t.ini);
  EXPECT_EQ(ww.w.ability_rules_.rad_site_verses,
            (std::vector<std::int32_t>{100, 100, 100, 50, 10, 10, 0, 0, 0, 100, 100}));
}

}  // namespace
}  // namespace qv7engine
