/*
 * Checks how weapon and projectile settings are read from rules text. Values are first stripped of
 * comments and blanks, then read as flags or numbers. A weapon section names its projectile
 * section, and the two are merged into one spec whose kind is derived from the flags and the turn
 * rate. The global ballistic and missile settings are read separately, with their own defaults.
 */
#include "engine/world/projectile_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "rules_text.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// The cut comes before the trim, so blanks in front of a semicolon go as well: " x ; y ; z" gives
// "x". Blanks inside the text are kept.
TEST(StripCommentTrim, CutsAtTheFirstSemicolonAndTrimsBlanksAndTabs) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},         {"abc", "abc"},         {"  abc \t", "abc"},      {"\tab c\t", "ab c"},
      {";only", ""},    {" x ; y ; z", "x"},    {" \t ", ""},             {"a;", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_comment_trim(c.in), c.out) << "[" << c.in << "]";
}

// After stripping, the first character decides without regard to the case of the rest: y, t and 1
// mean true, n, f and 0 mean false. Anything else, such as "maybe" or a lone comment, returns the
// fallback, which is why those rows appear with both defaults.
TEST(IniBoolValue, ReadsTheFirstCharacterElseTheDefault) {
  const struct {
    const char* in;
    bool fallback;
    bool out;
  } cases[] = {
      {"yes", false, true},  {"Yes", false, true},   {"1", false, true},      {"true", false, true},
      {"T", false, true},    {" y ; c", false, true}, {"no", true, false},    {"false", true, false},
      {"0", true, false},    {"N", true, false},      {"", true, true},       {"", false, false},
      {"maybe", true, true}, {"maybe", false, false}, {"; yes", true, true},  {"2", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini_bool_value(c.in, c.fallback), c.out) << "[" << c.in << "] " << c.fallback;
}

// A missing section, a missing Projectile key and a key holding just a comment end alike in a
// default spec. Damage and Speed of the weapon are then not carried over. The last check shows
// that a proper name is followed to its section.
TEST(ResolveProjectileSpec, UnnamedWeaponsAndProjectilesAreInstant) {
  const RulesText r(R"([NoProj]
Damage=10
Speed=50
[CommentProj]
Damage=10
Projectile=; a comment only
[Named]
Damage=10
Projectile=Shell
[Shell]
Arcing=yes
)");
  EXPECT_EQ(resolve_projectile_spec(r.rules, ""), ProjectileSpec{});
  EXPECT_EQ(resolve_projectile_spec(r.rules, "NoProj"), ProjectileSpec{});
  EXPECT_EQ(resolve_projectile_spec(r.rules, "CommentProj"), ProjectileSpec{});
  EXPECT_EQ(resolve_projectile_spec(r.rules, "Missing"), ProjectileSpec{});
  EXPECT_TRUE(resolve_projectile_spec(r.rules, "Named").arcing);
}

// The same first character rule seen through the whole lookup. An unclear value leaves the flag
// false, its default.
TEST(ResolveProjectileSpec, FlagsReadTheFirstCharacter) {
  const struct {
    const char* value;
    bool arcing;
  } cases[] = {{"yes", true}, {"Yes", true}, {"1", true},  {"no", false},
               {"false", false}, {"0", false}, {"x", false}, {"maybe", false}};
  for (const auto& c : cases) {
    const RulesText r(std::string("[W]\nProjectile=P\n[P]\nArcing=") + c.value + "\n");
    EXPECT_EQ(resolve_projectile_spec(r.rules, "W").arcing, c.arcing) << c.value;
  }
}

// Speed and range come from the weapon, the rest from the projectile. Inviso and the muzzle
// offsets are not given, so they keep false and 0.
TEST(ResolveProjectileSpec, EveryKeyOfTheProjectileAndTheWeapon) {
  const RulesText r(R"([W]
Projectile=P
Speed=40
Range=5.5
[P]
Arcing=no
Inaccurate=yes
FlakScatter=true
Floater=1
ROT=7.9
Acceleration=5
DetonationAltitude=-2.5
Level=y
Airburst=yes
VeryHigh=yes
CourseLockDuration=12
SubjectToCliffs=yes
SubjectToElevation=yes
SubjectToWalls=yes
)");
  const ProjectileSpec p = resolve_projectile_spec(r.rules, "W");
  EXPECT_FALSE(p.arcing);
  EXPECT_TRUE(p.inaccurate);
  EXPECT_TRUE(p.flak_scatter);
  EXPECT_FALSE(p.inviso);
  EXPECT_TRUE(p.floater);
  EXPECT_EQ(p.rot, 7);  // decimals truncated toward zero
  // 40 * 256 / 100 = 102.4, truncated.
  EXPECT_EQ(p.speed, 102);
  EXPECT_EQ(p.acceleration, 5);
  // Truncation goes toward zero for negative values too, so -2.5 gives -2 and not -3.
  EXPECT_EQ(p.detonation_altitude, -2);
  // Cells become leptons at 256 each: 5.5 * 256 = 1408.
  EXPECT_EQ(p.range, 1408);
  EXPECT_EQ(p.muzzle_forward, 0);
  EXPECT_EQ(p.muzzle_lateral, 0);
  EXPECT_EQ(p.muzzle_height, 0);
  EXPECT_TRUE(p.level);
  EXPECT_TRUE(p.airburst);
  EXPECT_TRUE(p.very_high);
  EXPECT_EQ(p.course_lock_duration, 12);
  EXPECT_TRUE(p.subject_to_cliffs);
  EXPECT_TRUE(p.subject_to_elevation);
  EXPECT_TRUE(p.subject_to_walls);
  // Neither Inviso nor Vertical is set and the turn rate is above 0, which makes kind 3.
  EXPECT_EQ(p.kind, 3);
}

// The projectile section must exist to be followed, so it holds a key that none of the checked
// fields use.
TEST(ResolveProjectileSpec, DefaultsOfANamedProjectile) {
  const RulesText r("[W]\nProjectile=P\n[P]\nImage=none\n");
  const ProjectileSpec p = resolve_projectile_spec(r.rules, "W");
  EXPECT_EQ(p.acceleration, 3);
  EXPECT_EQ(p.rot, 0);
  EXPECT_EQ(p.speed, 0);
  EXPECT_EQ(p.kind, 1);
}

// The speed is truncated to a whole number before it is scaled, so "50.9" gives 50 * 2.56 = 128
// and not 130. A speed of 100 would be 256 and is capped at 255; negative speeds become 0.
TEST(ResolveProjectileSpec, SpeedInLeptonsPerStep) {
  const struct {
    const char* speed;
    int leptons;
  } cases[] = {{"150", 255}, {"100", 255}, {"50", 128}, {"1", 2}, {"0", 0}, {"-5", 0}, {"50.9", 128}};
  for (const auto& c : cases) {
    const RulesText r(std::string("[W]\nProjectile=P\nSpeed=") + c.speed + "\n[P]\nLevel=no\n");
    EXPECT_EQ(resolve_projectile_spec(r.rules, "W").speed, c.leptons) << c.speed;
  }
}

// The order of precedence is Inviso, then Vertical, then the turn rate. The rate is truncated
// first, so 0.9 counts as 0 and gives kind 1, and a negative rate does the same.
TEST(ResolveProjectileSpec, KindFromInvisoVerticalAndTurnRate) {
  const struct {
    const char* keys;
    int kind;
  } cases[] = {
      {"Inviso=yes\nROT=10\n", 0},   {"Vertical=yes\nROT=10\n", 2}, {"Inviso=yes\nVertical=yes\n", 0},
      {"ROT=0\n", 1},                {"ROT=0.9\n", 1},               {"ROT=1\n", 3},
      {"ROT=-4\n", 1},               {"Vertical=no\nROT=2\n", 3},
  };
  for (const auto& c : cases) {
    const RulesText r(std::string("[W]\nProjectile=P\n[P]\n") + c.keys);
    EXPECT_EQ(resolve_projectile_spec(r.rules, "W").kind, c.kind) << c.keys;
  }
}

// With no text the result equals a default-constructed object, so the struct's own defaults and
// the reader's must agree. The scatter is given in cells, 1.5 * 256 = 384 leptons, while the
// altitude is already in leptons and is just truncated.
TEST(ResolveProjectileRules, DefaultsAndValues) {
  const RulesText none("");
  const ProjectileRules d = resolve_projectile_rules(none.rules);
  EXPECT_EQ(d, ProjectileRules{});
  EXPECT_EQ(d.gravity, 6.0);
  EXPECT_EQ(d.ballistic_scatter, 256);
  EXPECT_EQ(d.missile_rot_var, 0.25);
  EXPECT_EQ(d.missile_safety_altitude, 750);

  const RulesText r(R"([AudioVisual]
Gravity=9.5
MissileROTVar=0.5
[CombatDamage]
BallisticScatter=1.5
[General]
MissileSafetyAltitude=600.7
)");
  const ProjectileRules p = resolve_projectile_rules(r.rules);
  EXPECT_EQ(p.gravity, 9.5);
  EXPECT_EQ(p.ballistic_scatter, 384);
  EXPECT_EQ(p.missile_rot_var, 0.5);  // [General] first, then [AudioVisual]
  EXPECT_EQ(p.missile_safety_altitude, 600);
}

}  // namespace
}  // namespace qv7engine
