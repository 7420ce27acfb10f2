// The radiation field: its cone, decay, reinforcement, and the hurt it does to units.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/world/radiation.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

// The checks are exact, so they also fix the order of arithmetic in each formula. They go from the
// spread, through what one cell receives, to how many decay steps a site has and how much of its
// cone is taken off again.
TEST(RadFormulas, TableOfCases) {
  // A spread of n cells reaches n × 256 + 128 leptons, so spread 1 gives 256 + 128 = 384. The
  // extra half cell keeps spread 0 from having a zero reach.
  EXPECT_EQ(rad_spread_leptons(0), 128);
  EXPECT_EQ(rad_spread_leptons(1), 384);
  EXPECT_EQ(rad_spread_leptons(2), 640);

  struct Amount {
    int distance, spread, level;
    double want;
  };
  // The level falls off linearly: (spread - distance) / spread × level. At 256 of 384 leptons that
  // leaves 128 / 384 of 500. At the rim and beyond the result is 0, never negative, and a spread
  // of 0 or less gives 0 without dividing.
  const std::vector<Amount> amounts = {
      {0, 384, 500, 500.0},
      {256, 384, 500, 128.0 / 384 * 500},
      {362, 384, 500, 22.0 / 384 * 500},
      {384, 384, 500, 0.0},
      {385, 384, 500, 0.0},
      {0, 0, 500, 0.0},
      {0, -128, 500, 0.0},
  };
  for (const Amount& a : amounts)
    EXPECT_EQ(rad_cell_amount(a.distance, a.spread, a.level), a.want)
        << a.distance << " " << a.spread;

  // Steps are the whole delays that fit in the duration: 500 / 90 = 5. A level below one delay
  // gets no steps at all, and a delay of 0 or less also gives 0 instead of a division.
  EXPECT_EQ(rad_level_steps(500, 90), 5);
  EXPECT_EQ(rad_level_steps(89, 90), 0);
  EXPECT_EQ(rad_level_steps(500, 0), 0);
  EXPECT_EQ(rad_level_steps(500, -3), 0);

  // What is left of a level is level × frames left / duration in integers, 500 × 400 / 500 = 400
  // here. A zero duration gives 0.
  EXPECT_EQ(rad_add_current(500, 400, 500), 400);
  EXPECT_EQ(rad_add_current(7, 2, 3), 4);  // 14 / 3 truncated
  EXPECT_EQ(rad_add_current(500, 400, 0), 0);

  // One slice is the cell's original amount over its steps, 500 / 5 = 100. The number of slices is
  // the whole delays in the frames left plus one, so even 89 frames, less than one delay, still
  // take off 100. Without steps or without a delay nothing comes off.
  EXPECT_EQ(rad_deactivate_amount(500.0, 5, 400, 90), 500.0);  // (4 + 1) × 100
  EXPECT_EQ(rad_deactivate_amount(500.0, 5, 89, 90), 100.0);
  EXPECT_EQ(rad_deactivate_amount(500.0, 0, 400, 90), 0.0);
  EXPECT_EQ(rad_deactivate_amount(500.0, 5, 400, 0), 0.0);
}

TEST(RadFormulas, DamageOfALevel) {
  const AbilityRules rules;
  struct Case {
    double level;
    int want;
  };
  // The level is capped first, then scaled and truncated. 500 and 1000 both give 100 because of
  // the cap, 499.9 gives 99.98 and so 99, and 4.9 gives 0.98 and so no damage.
  const std::vector<Case> cases = {
      {500.0, 100}, {1000.0, 100}, {499.9, 99}, {5.0, 1}, {4.9, 0}, {0.0, 0}, {-3.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(rad_damage(c.level, rules), c.want) << c.level;

  AbilityRules low = rules;
  // With the cap at 200 and a factor of 0.5, a level of 500 counts as 200 and gives 100.
  low.rad_level_max = 200;
  low.rad_level_factor = 0.5;
  EXPECT_EQ(rad_damage(500.0, low), 100);
}

TEST(RadFormulas, ApplicationFrames) {
  AbilityRules rules;
  // Radiation is applied on multiples of the delay, 16 by default, and frame 0 counts as one.
  for (const std::uint64_t f : {0ull, 16ull, 32ull, 1600ull})
    EXPECT_TRUE(rad_apply_due(f, rules)) << f;
  for (const std::uint64_t f : {1ull, 15ull, 17ull, 1601ull})
    EXPECT_FALSE(rad_apply_due(f, rules)) << f;
  // A delay of 0 or less means never, even on frame 0, which is a multiple of anything. The check
  // must come before the modulo, as a modulo by zero is undefined.
  rules.rad_application_delay = 0;
  EXPECT_FALSE(rad_apply_due(0, rules));
  rules.rad_application_delay = -16;
  EXPECT_FALSE(rad_apply_due(32, rules));
}

TEST(RadField, InitAndLevelAt) {
  RadField f;
  // A negative width is taken as 0 while the height is kept, so the grid has no cells and the
  // detonation below finds nowhere to put a site.
  f.init(-4, 7);
  EXPECT_EQ(f.width, 0);
  EXPECT_EQ(f.height, 7);
  EXPECT_TRUE(f.grid.empty());
  f.detonate(0, 0, 1, 500, 0, AbilityRules{});
  EXPECT_TRUE(f.sites.empty());
  EXPECT_EQ(f.level_at(0, 0), 0.0);

  f.init(6, 4);
  // An assertion rather than an expectation, because the direct index into the grid below relies
  // on the size.
  ASSERT_EQ(f.grid.size(), 24u);
  f.detonate(2, 1, 1, 500, 0, AbilityRules{});
  EXPECT_EQ(f.level_at(2, 1), 500.0);
  EXPECT_EQ(f.grid[1 * 6 + 2], 500.0);  // row-major
  // Both coordinates need their own bounds check. In a row-major grid 6 wide, (6, 0) would
  // otherwise read the cell of (0, 1), and (0, 4) would read index 24, one past the end.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {6, 0}, {0, -1}, {0, 4}})
    EXPECT_EQ(f.level_at(x, y), 0.0) << x << "," << y;

  f.init(6, 4);  // zeroes the grid again and forgets the sites
  EXPECT_EQ(f.total(), 0.0);
  EXPECT_TRUE(f.sites.empty());
}

TEST(RadField, ConeOfSpreadOneAndTwo) {
  RadField f;
  f.init(11, 11);
  f.detonate(5, 5, 1, 500, 0, AbilityRules{});
  EXPECT_EQ(f.level_at(5, 5), 500.0);
  // Distances run between cell centres at 256 leptons a cell, so a direct neighbour keeps 128 /
  // 384 of the level.
  EXPECT_EQ(f.level_at(6, 5), 128.0 / 384 * 500);
  EXPECT_EQ(f.level_at(5, 4), 128.0 / 384 * 500);
  EXPECT_EQ(f.level_at(6, 6), 22.0 / 384 * 500);  // corner: 362 leptons of 384
  EXPECT_EQ(f.level_at(7, 5), 0.0);               // outside the square
  EXPECT_EQ(f.sites[0].radius_leptons, 384);

  // Sizing the field again clears the first cone, so the values below come from spread 2 alone.
  f.init(11, 11);
  f.detonate(5, 5, 2, 500, 0, AbilityRules{});
  EXPECT_EQ(f.level_at(7, 5), 128.0 / 640 * 500);  // 512 leptons
  EXPECT_EQ(f.level_at(7, 6), 68.0 / 640 * 500);   // 572.4 truncated to 572
  EXPECT_EQ(f.level_at(7, 7), 0.0);                // 724 beyond 640
  EXPECT_EQ(f.level_at(6, 6), 278.0 / 640 * 500);  // 362
}

TEST(RadField, ConeIsClippedAtTheGridEdge) {
  RadField f;
  f.init(3, 3);
  // Spread 2 reaches 640 leptons, so a level of 640 loses exactly one per lepton: two cells away,
  // 640 - 512 = 128.
  f.detonate(0, 0, 2, 640, 0, AbilityRules{});
  EXPECT_EQ(f.level_at(0, 0), 640.0);
  EXPECT_EQ(f.level_at(2, 0), 128.0);
  EXPECT_EQ(f.level_at(2, 2), 0.0);
  // The centre decides: the cone of this one would reach cell (2, 0), but a site whose centre is
  // off the grid is dropped whole.
  f.detonate(3, 0, 1, 500, 0, AbilityRules{});  // off the grid: nothing
  f.detonate(1, 1, 1, 0, 0, AbilityRules{});    // no level: nothing
  f.detonate(1, 1, 1, -5, 0, AbilityRules{});
  // The refused detonations leave no record either, so just the first site is listed.
  EXPECT_EQ(f.sites.size(), 1u);

  // A spread far beyond the map neither wraps its bounds nor leaves the grid.
  f.init(3, 3);
  f.detonate(1, 1, std::numeric_limits<int>::max(), 100, 0, AbilityRules{});
  EXPECT_EQ(f.level_at(1, 1), 100.0);
  // A corner 362 leptons away loses only a tiny share of so wide a cone.
  EXPECT_GT(f.level_at(0, 0), 99.0);
}

TEST(RadField, SiteOf500DecaysInFiveSlicesAndEnds) {
  const AbilityRules rules;
  RadField f;
  f.init(9, 9);
  const std::uint64_t t0 = 1000;
  f.detonate(4, 4, 1, 500, t0, rules);
  // No site is added after this, so the reference stays good through the whole test.
  const RadSite& s = f.sites[0];
  // A site lasts one frame per point of level. 500 frames at a delay of 90 give 5 decay steps,
  // each taking a fifth of the original cone.
  EXPECT_EQ(s.duration_frames, 500);
  EXPECT_EQ(s.frames_left, 500);
  EXPECT_EQ(s.decay_steps, 5);
  EXPECT_EQ(s.decay_interval, 90);
  EXPECT_EQ(s.last_decay_frame, t0);
  EXPECT_TRUE(s.active);

  std::vector<double> centre_after;  // centre level after each frame's step
  std::vector<int> live_after;
  // Entry i of both lists holds the state after the step of frame t0 + i. One frame more than the
  // duration is run, to see that nothing changes after the end.
  for (std::uint64_t t = t0; t < t0 + 501; ++t) {
    f.step(t, rules);
    centre_after.push_back(f.level_at(4, 4));
    live_after.push_back(f.live_sites());
  }
  struct Check {
    int offset;
    double centre;
  };
  // Decay falls on the 90th frame after the last one, counted from the detonation and not from
  // frame 0. The fifth slice goes at offset 450, while the site itself lives on until its 500
  // frames are used up.
  const std::vector<Check> checks = {{0, 500}, {89, 500}, {90, 400}, {179, 400}, {180, 300},
                                     {270, 200}, {360, 100}, {449, 100}, {450, 0}, {499, 0}};
  for (const Check& c : checks)
    EXPECT_DOUBLE_EQ(centre_after[static_cast<std::size_t>(c.offset)], c.centre) << c.offset;
  EXPECT_EQ(f.level_at(4, 4), 0.0);
  // Each step uses up one frame, so entry 498, the 499th step, still has one left.
  EXPECT_EQ(live_after[498], 1);  // lasts 500 frames
  EXPECT_EQ(live_after[499], 0);
  EXPECT_EQ(f.sites.size(), 1u);  // an ended site stays in the list
  EXPECT_FALSE(f.sites[0].active);
  // The slices of the outer cells are not exact in binary, so a tiny rest may stay in the sum.
  EXPECT_NEAR(f.total(), 0.0, 1e-9);
}

TEST(RadField, DetonatingAgainReinforcesTheSite) {
  const AbilityRules rules;
  RadField f;
  f.init(11, 11);
  f.detonate(5, 5, 1, 500, 0, rules);
  // Frames 0 to 99 hold one decay, at frame 90, so the centre has gone from 500 to 400.
  for (std::uint64_t t = 0; t < 100; ++t) f.step(t, rules);
  ASSERT_EQ(f.sites[0].frames_left, 400);
  ASSERT_DOUBLE_EQ(f.level_at(5, 5), 400.0);

  f.detonate(5, 5, 3, 500, 100, rules);  // the spread is ignored for an existing site
  ASSERT_EQ(f.sites.size(), 1u);
  const RadSite& s = f.sites[0];
  // The new level is what is left of the old one plus the new: 500 × 400 / 500 + 500 = 900.
  // Duration, steps and the decay clock all start again from it.
  EXPECT_EQ(s.level, 900);
  EXPECT_EQ(s.radius, 1);
  EXPECT_EQ(s.duration_frames, 900);
  EXPECT_EQ(s.frames_left, 900);
  EXPECT_EQ(s.decay_steps, 10);
  EXPECT_EQ(s.last_decay_frame, 100u);
  // The whole old cone came off (clamping at 0), then the cone of 900 went on.
  EXPECT_EQ(f.level_at(5, 5), 900.0);
  // This neighbour had decayed to about 133.3 and the removal takes five slices of 33.3. Clamping
  // at 0 is what makes the result exactly the new cone, 300, instead of less.
  EXPECT_EQ(f.level_at(6, 5), 128.0 / 384 * 900);
  EXPECT_EQ(f.level_at(7, 5), 0.0);
}

TEST(RadField, EndedSiteIsNotReinforced) {
  AbilityRules rules;
  RadField f;
  f.init(5, 5);
  f.detonate(2, 2, 0, 50, 0, rules);  // 50 frames, shorter than the 90-frame delay
  EXPECT_EQ(f.sites[0].decay_steps, 0);
  // The site ends after 50 of these steps, before its first decay could fall due.
  for (std::uint64_t t = 0; t < 200; ++t) f.step(t, rules);
  EXPECT_EQ(f.live_sites(), 0);
  EXPECT_EQ(f.level_at(2, 2), 50.0);  // never decayed; stays after the end

  // The first site is no longer active, so the same cell gets a second entry, and its 30 is added
  // to the 50 still lying there.
  f.detonate(2, 2, 0, 30, 200, rules);
  ASSERT_EQ(f.sites.size(), 2u);
  EXPECT_EQ(f.sites[1].level, 30);
  EXPECT_EQ(f.level_at(2, 2), 80.0);
  // Spread 0 reaches 128 leptons, short of the next cell, so the whole field is this one cell.
  EXPECT_EQ(f.total(), 80.0);
}

TEST(RadField, ReinforcingANeverDecayingSiteKeepsItsOldCone) {
  AbilityRules rules;
  RadField f;
  f.init(5, 5);
  f.detonate(2, 2, 0, 50, 0, rules);
  for (std::uint64_t t = 0; t < 10; ++t) f.step(t, rules);
  // With 0 decay steps there is no slice size, so the removal amounts to 0 and the new cone of 90
  // lands on top of the old 50.
  f.detonate(2, 2, 0, 50, 10, rules);  // no steps: nothing is removed first
  EXPECT_EQ(f.sites[0].level, 90);  // 50 + 50 × 40 / 50
  EXPECT_EQ(f.level_at(2, 2), 140.0);
}

// A World on a 12 by 12 map (the World keeps a pointer to it) with its radiation grid sized.
World rad_world() {
  // Static, because the returned World goes on pointing to it; a local map would be gone after the
  // return.
  static const qv7assets::MapFile map = testing::flat_map(12, 12);
  World w{map};
  w.rad_init_for_map();
  return w;
}

// Gives back an index, as a reference may not survive the next unit being added.
int add_unit_at(World& w, int x, int y, int armor, int health) {
  Unit& u = w.add_unit(x, y, "U", 0);
  u.armor = armor;
  u.strength = health;
  u.max_strength = health;
  return static_cast<int>(w.units_.size()) - 1;
}

TEST(WorldRadiation, InitialisesOnceToTheMapSize) {
  const auto map = testing::flat_map(12, 7);
  World w{map};
  EXPECT_EQ(w.rad_.width, 0);
  w.rad_init_for_map();
  EXPECT_EQ(w.rad_.width, 12);
  EXPECT_EQ(w.rad_.height, 7);
  // Serves as a mark: a second sizing that cleared the grid would lose it.
  w.rad_.detonate(3, 3, 1, 100, 0, w.ability_rules_);
  w.rad_init_for_map();  // already sized: kept
  EXPECT_EQ(w.rad_.level_at(3, 3), 100.0);

  const auto none = testing::flat_map(0, 0);
  World empty{none};
  empty.rad_init_for_map();
  EXPECT_EQ(empty.rad_.width, 0);
}

TEST(WorldRadiation, HurtsUnitsInPlayOnApplicationFrames) {
  World w = rad_world();
  w.rad_.detonate(5, 5, 1, 500, 0, w.ability_rules_);
  // All but the last unit share the centre cell at level 500, which means 100 raw damage. Each
  // differs from the plain one in a single property, so a wrong result points to that property.
  const int plain = add_unit_at(w, 5, 5, 0, 400);
  const int armoured = add_unit_at(w, 5, 5, 3, 400);    // verses 50
  const int untouched = add_unit_at(w, 5, 5, 6, 400);   // verses 0
  const int flier = add_unit_at(w, 5, 5, 0, 400);
  w.units_[static_cast<std::size_t>(flier)].flier = true;
  const int immune = add_unit_at(w, 5, 5, 0, 400);
  w.units_[static_cast<std::size_t>(immune)].ability.immune_to_radiation = true;
  const int passenger = add_unit_at(w, 5, 5, 0, 400);
  // Any carrier index, here unit 0, takes the unit out of play.
  w.units_[static_cast<std::size_t>(passenger)].carrier = 0;
  // A host is in play: only the parasite inside it (carried like a passenger) is out of reach.
  const int host = add_unit_at(w, 5, 5, 0, 400);
  w.units_[static_cast<std::size_t>(host)].parasite = passenger;
  const int dying = add_unit_at(w, 5, 5, 0, 400);
  // A death clock of 0 already marks a dying unit; a living one has a negative value.
  w.units_[static_cast<std::size_t>(dying)].death_clock = 0;
  const int outside = add_unit_at(w, 9, 9, 0, 400);

  w.ability_frame_ = 15;  // not an application frame
  w.step_radiation();
  EXPECT_TRUE(w.ability_events_.empty());
  EXPECT_EQ(w.units_[static_cast<std::size_t>(plain)].strength, 400);

  w.ability_frame_ = 16;
  w.step_radiation();
  // The event carries both the damage after armour and the raw damage. The -1 stands where another
  // unit's index would be, as radiation has no attacker.
  const auto ev = [](int unit, int scaled, int raw) {
    return AbilityEvent{static_cast<std::int32_t>(AbilityEventKind::RadiationHit), unit, -1,
                        scaled, raw, false};
  };
  // Events come in unit order. A unit whose armour lets nothing through still gets one, with 0
  // scaled damage, while units that are out of reach get none.
  EXPECT_EQ(w.ability_events_, (std::vector<AbilityEvent>{ev(plain, 100, 100),
                                                          ev(armoured, 50, 100),
                                                          ev(untouched, 0, 100),
                                                          ev(host, 100, 100)}));
  EXPECT_EQ(w.units_[static_cast<std::size_t>(plain)].strength, 300);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(armoured)].strength, 350);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(host)].strength, 300);
  for (const int u : {untouched, flier, immune, passenger, dying, outside})
    EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].strength, 400) << u;
}

TEST(WorldRadiation, StepsTheFieldEveryFrame) {
  World w = rad_world();
  w.rad_.detonate(5, 5, 1, 500, 0, w.ability_rules_);
  // Frames 0 to 90 are 91 steps: 500 - 91 = 409 frames left, and the first slice went on the last
  // of them.
  for (std::uint64_t t = 0; t < 91; ++t) {
    w.ability_frame_ = t;
    w.step_radiation();
  }
  EXPECT_EQ(w.rad_.sites[0].frames_left, 409);
  EXPECT_DOUBLE_EQ(w.rad_.level_at(5, 5), 400.0);
}

TEST(WorldRadiation, KillsWithTheRadiationDeathKind) {
  struct Case {
    int rad_death, own_death, want;
  };
  // A radiation death kind of -1 leaves the unit's own one in place; any other value here replaces
  // it.
  for (const Case& c : std::vector<Case>{{7, 2, 7}, {-1, 2, 2}}) {
    World w = rad_world();
    w.rad_inf_death_ = c.rad_death;
    w.rad_.detonate(5, 5, 0, 500, 0, w.ability_rules_);
    // 100 strength against 100 damage, so the hit kills exactly.
    const int u = add_unit_at(w, 5, 5, 0, 100);
    w.units_[static_cast<std::size_t>(u)].inf_death = c.own_death;
    // Set only to see that death clears the target.
    w.units_[static_cast<std::size_t>(u)].target_unit = 3;
    w.ability_frame_ = 32;
    w.step_radiation();
    const Unit& x = w.units_[static_cast<std::size_t>(u)];
    EXPECT_EQ(x.strength, 0);
    EXPECT_EQ(x.death_clock, 0.0);
    EXPECT_EQ(x.inf_death, c.want) << c.rad_death;
    EXPECT_EQ(x.target_unit, -1);
    EXPECT_EQ(w.occ_.holder[w.occ_.cell_index(5, 5)], -1);  // its cell is let go
    // A dying unit is not hurt again.
    w.ability_frame_ = 48;
    w.step_radiation();
    // The list is not emptied between steps, so a size of 1 means the second application added
    // nothing.
    EXPECT_EQ(w.ability_events_.size(), 1u);
  }
}

TEST(WorldRadiation, IronCurtainIgnoresTheHitButTheEventIsQueued) {
  World w = rad_world();
  w.rad_.detonate(5, 5, 0, 500, 0, w.ability_rules_);
  const int u = add_unit_at(w, 5, 5, 0, 400);
  w.units_[static_cast<std::size_t>(u)].air_naval.curtain_frames = 30;
  w.step_radiation();  // frame 0 is an application frame
  // The curtain is checked when the damage lands, after the event was queued, so listeners see a
  // hit that cost no strength.
  EXPECT_EQ(w.ability_events_.size(), 1u);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].strength, 400);
}

}  // namespace
}  // namespace qv7engine
