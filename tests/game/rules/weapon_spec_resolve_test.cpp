/*
 * Checks how a weapon name becomes one flat WeaponSpec. The resolver starts at the weapon's
 * section and follows its Warhead and Projectile keys to two more sections, so the cases plant the
 * same key in several places to show which section counts. They also cover missing sections, a
 * weapon without numbers, and the choice of a single special kind.
 */
#include "game/rules/weapon_spec_resolve.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world/weapon_resolve.h"
#include "tests/engine/rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// The named fields have defaults other than zero or false, apart from present. The final
// comparison covers the rest of the struct, but on its own it would not notice a changed default.
void expect_default(const WeaponSpec& s) {
  EXPECT_FALSE(s.present);
  EXPECT_EQ(s.percent_at_max, 1.0);
  EXPECT_EQ(s.delay_kill_at_max, 1.0);
  EXPECT_EQ(s.prone_damage, 1.0);
  EXPECT_TRUE(s.anti_ground);
  EXPECT_TRUE(s.affects_allies);
  EXPECT_EQ(s.burst, 1);
  EXPECT_EQ(s, WeaponSpec{});
}

TEST(ResolveWeaponSpec, EmptyNameOrNoSectionIsTheDefault) {
  const RulesText t("[Gun]\nDamage=40\n");
  expect_default(resolve_weapon_spec(t.rules, t.ini, ""));
  expect_default(resolve_weapon_spec(t.rules, t.ini, "Missing"));
}

TEST(ResolveWeaponSpec, NumbersOfWeaponWarheadAndProjectile) {
  const RulesText t(
      "[Rad]\nDamage=75\nROF=40\nRange=4.75\nWarhead=RadWH\nProjectile=Arc\nRadLevel=200.9\n"
      "Burst=3\nOmniFire=yes\nCellSpread=9\n"
      "[RadWH]\nVerses=100%,80%,5\nCellSpread=2.5\nPercentAtMax=.4\nAffectsAllies=no\n"
      "InfDeath=6.7\nWall=yes\nWood=yes\nProneDamage=50%\nCausesDelayKill=yes\n"
      "DelayKillFrames=90.8\nDelayKillAtMax=2\nRadLevel=999\n"
      "[Arc]\nAA=yes\nAG=no\n");
  const WeaponSpec s = resolve_weapon_spec(t.rules, t.ini, "Rad");
  EXPECT_TRUE(s.present);
  EXPECT_EQ(s.damage, 75);
  EXPECT_EQ(s.rof, 40);
  EXPECT_EQ(s.range, 4.75);
  // An entry may be written with or without the percent sign, and the list keeps the length it was
  // given.
  EXPECT_EQ(s.verses, (std::vector<std::int32_t>{100, 80, 5}));
  EXPECT_EQ(s.cell_spread, 2.5);  // the warhead's, not the weapon's
  EXPECT_EQ(s.percent_at_max, 0.4);
  EXPECT_FALSE(s.affects_allies);
  EXPECT_EQ(s.inf_death, 6);
  // Wall and Wood each add their own bit to one mask.
  EXPECT_EQ(s.wall_flags, kWallBit | kWoodBit);
  // A percentage becomes a fraction, 50% to 0.5, while verses stay whole percent numbers.
  EXPECT_EQ(s.prone_damage, 0.5);
  EXPECT_EQ(s.rad_level, 200);  // the weapon's, not the warhead's
  EXPECT_TRUE(s.causes_delay_kill);
  EXPECT_EQ(s.delay_kill_frames, 90);
  EXPECT_EQ(s.delay_kill_at_max, 2.0);
  EXPECT_EQ(s.special_kind, WeaponSpecial::None);
  EXPECT_TRUE(s.slot_present);
  EXPECT_TRUE(s.anti_air);
  EXPECT_FALSE(s.anti_ground);
  // Compared with the slot resolver's own answer, so the two cannot drift apart.
  EXPECT_EQ(s.projectile, resolve_weapon_slot(t.rules, "Rad").projectile);
  EXPECT_EQ(s.burst, 3);
  EXPECT_TRUE(s.omni_fire);
}

// The weapon section holds no damage, rate or range, so no slot comes of it. Burst=4 and
// OmniFire=yes are then not taken and keep their defaults, while the warhead is still followed for
// its cell spread.
TEST(ResolveWeaponSpec, SectionWithoutNumbersIsValidButHasNoSlot) {
  const RulesText t("[Odd]\nWarhead=W\nOmniFire=yes\nBurst=4\n[W]\nCellSpread=1\n");
  const WeaponSpec s = resolve_weapon_spec(t.rules, t.ini, "Odd");
  EXPECT_TRUE(s.present);
  EXPECT_FALSE(s.slot_present);
  EXPECT_EQ(s.burst, 1);
  EXPECT_FALSE(s.omni_fire);
  EXPECT_FALSE(s.anti_air);
  EXPECT_TRUE(s.anti_ground);
  EXPECT_EQ(s.cell_spread, 1.0);
}

// The order of precedence is Suicide, Parasite, Temporal, IvanBomb. A key that does not read as
// true is passed over: with Temporal=maybe and IvanBomb=y the result is IvanBomb.
TEST(ResolveWeaponSpec, SpecialKindFirstMatchWins) {
  const struct {
    const char* weapon_keys;
    const char* warhead_keys;
    WeaponSpecial want;
  } cases[] = {
      {"", "", WeaponSpecial::None},
      {"Suicide=yes\n", "IvanBomb=yes\n", WeaponSpecial::Suicide},
      {"", "Parasite=true\nTemporal=yes\nIvanBomb=yes\n", WeaponSpecial::Parasite},
      {"", "Temporal=1\nIvanBomb=yes\n", WeaponSpecial::Temporal},
      {"", "IvanBomb=Yes\n", WeaponSpecial::IvanBomb},
      {"Suicide=no\n", "Temporal=maybe\nIvanBomb=y\n", WeaponSpecial::IvanBomb},
      {"", "Suicide=yes\n", WeaponSpecial::None},  // Suicide counts on the weapon only
      {"Parasite=yes\n", "", WeaponSpecial::None},  // the kinds count on the warhead only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.weapon_keys) + "|" + c.warhead_keys);
    // The weapon's keys must come before the [Wh] heading, since a key belongs to the section
    // above it.
    const RulesText t(std::string("[Wp]\nDamage=1\nWarhead=Wh\n") + c.weapon_keys + "[Wh]\nX=1\n" +
                      c.warhead_keys);
    EXPECT_EQ(resolve_weapon_spec(t.rules, t.ini, "Wp").special_kind, c.want);
  }
}

TEST(ResolveWeaponSpec, HealingWeaponKeepsItsNegativeDamage) {
  const RulesText t("[Heal]\nDamage=-50\nROF=80\nRange=1.83\n");
  const WeaponSpec s = resolve_weapon_spec(t.rules, t.ini, "Heal");
  // A negative amount must pass through without being clamped to zero or losing its sign.
  EXPECT_EQ(s.damage, -50);
  // Without a warhead the list stays empty; it is not filled up with 100 percent entries.
  EXPECT_TRUE(s.verses.empty());
  EXPECT_EQ(s.cell_spread, 0.0);
}

}  // namespace
}  // namespace qv7engine
