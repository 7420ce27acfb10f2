// The running strikes: a nuclear missile climbs, falls and detonates; a lightning storm waits,
// then strikes its centre and scatters bolts around it until its time is up.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Bolt cells a storm remembers to keep its scattered bolts apart.
constexpr std::size_t kStormMemoryPairs = 6;
// When all tries fail, that scatter bolt is simply left out, and the next chance comes after a
// full scatter delay.
constexpr int kScatterTries = 8;

std::uint32_t strike_lcg_next(std::uint32_t s) { return s * 1664525u + 1013904223u; }

// Turns seconds into logic frames at 15 a second, so 0.2 s gives 3. The result is at least 1, even
// for a zero step, and a non-finite or huge step also counts as 1 so that the rounding stays
// within int range.
int strike_substeps(double dt) {
  const double f = dt * 15.0;
  if (!std::isfinite(f) || f > 1.0e6) return 1;
  return std::max(1, ability_round(f));
}

SwVerses all_hundred() {
  SwVerses v;
  v.fill(100);
  return v;
}

}  // namespace

// Every strike is advanced frame by frame, so a long dt runs through the same ages as many short
// ones. Finished strikes are only marked inside the loop and swept out after it, which keeps the
// indices steady.
void World::an_step_strikes(double dt) {
  if (an_.strikes.empty()) return;
  const int steps = strike_substeps(dt);
  const SwParams& p = an_.params;
  for (std::size_t i = 0; i < an_.strikes.size(); ++i) {
    for (int k = 0; k < steps; ++k) {
      if (an_.strikes[i].done) break;
      // The reference is taken anew for each frame, since a push to an_.strikes during the
      // previous one could have moved the elements.
      SwStrike& s = an_.strikes[i];
      ++s.age;
      if (s.kind == kStrikeNuke) {
        // Age rises by exactly one per frame, so the equality holds once in a missile's life and
        // the descent is announced once.
        if (s.age == p.nuke_event_frames)
          an_event(SwEventKind::NukeDescent, s.house, SuperweaponType::Nuke, s.target_x,
                   s.target_y, s.launch_x, s.launch_y);
        if (s.age >= p.nuke_event_frames + p.nuke_detonate_frames) {
          // The strike is marked done before the blast, so it cannot go off twice. The copy keeps
          // the blast's data valid even if the strike list changes meanwhile.
          s.done = true;
          const SwStrike copy = s;
          an_nuke_detonate(copy);
        }
        continue;
      }
      if (s.kind != kStrikeStorm || s.age <= p.lightning_deferment) continue;
      // With a deferment of 250 and a duration of 180, the storm is active at ages 251 to 430 and
      // ends at 431.
      if (s.age - p.lightning_deferment > p.lightning_storm_duration) {
        s.done = true;
        continue;
      }
      if (++s.centre_bolt_frames >= p.lightning_hit_delay) {
        s.centre_bolt_frames = 0;
        an_storm_bolt(s, s.target_x, s.target_y);
      }
      if (++s.scatter_bolt_frames < p.lightning_scatter_delay) continue;
      s.scatter_bolt_frames = 0;
      // A spread of 10 gives offsets from -5 to 4; a spread of 3 or less gives -1 or 0. The span
      // is at least 2, so the modulo below never divides by zero.
      int half = 1, span = 2;
      if (p.lightning_cell_spread > 3) {
        half = p.lightning_cell_spread / 2;
        span = 2 * half;
      }
      for (int t = 0; t < kScatterTries; ++t) {
        // Each try takes two draws, one for the column and one for the row. The second is kept as
        // the state, so a rejected try still leads to a new cell next time.
        const std::uint32_t first = strike_lcg_next(s.rng);
        s.rng = strike_lcg_next(first);
        const int cx = s.target_x + static_cast<int>((first >> 8) % static_cast<std::uint32_t>(span)) - half;
        const int cy = s.target_y + static_cast<int>((s.rng >> 8) % static_cast<std::uint32_t>(span)) - half;
        if (!on_map(cx, cy)) continue;
        bool near = false;
        // The memory is a flat list of x, y pairs, compared by column distance plus row distance.
        // With a separation of 3, a bolt at (10, 10) rules out (11, 11) but allows (12, 11).
        // Centre bolts are remembered too, so they also push scattered ones away.
        for (std::size_t b = 0; b + 1 < s.recent_bolts.size(); b += 2)
          near = near || std::abs(s.recent_bolts[b] - cx) + std::abs(s.recent_bolts[b + 1] - cy) <
                             p.lightning_separation;
        if (near) continue;
        an_storm_bolt(s, cx, cy);
        break;
      }
    }
  }
  an_.strikes.erase(std::remove_if(an_.strikes.begin(), an_.strikes.end(),
                                   [](const SwStrike& s) { return s.done; }),
                    an_.strikes.end());
}

// The blast figures come from the house's own record if it has one, else from the nuke values set
// on the layer, else from the defaults below.
void World::an_nuke_detonate(const SwStrike& strike) {
  int damage = 600;
  double spread = 10;
  double percent = 0.02;
  SwVerses verses = all_hundred();
  if (const HouseSuperweapon* r = sw_rec(strike.house, SuperweaponType::Nuke)) {
    damage = r->damage;
    spread = r->cell_spread;
    percent = r->percent_at_max;
    verses = r->verses;
  } else if (an_.nuke_set) {
    damage = an_.nuke_damage;
    spread = an_.nuke_cell_spread;
    percent = an_.nuke_percent_at_max;
    verses = an_.nuke_verses;
  }
  an_area_damage(strike.house, strike.target_x, strike.target_y, damage, spread, percent, verses,
                 true, false, 0, an_.params.nuke_wall_flags, nuke_inf_death_);
  if (an_.params.nuke_rad_level > 0 && grid_w_ > 0 && grid_h_ > 0) {
    rad_init_for_map();
    rad_.detonate(strike.target_x, strike.target_y, ability_trunc(spread),
                  an_.params.nuke_rad_level, ability_frame_, ability_rules_);
  }
  an_event(SwEventKind::Detonated, strike.house, SuperweaponType::Nuke, strike.target_x,
           strike.target_y, strike.launch_x, strike.launch_y);
}

void World::an_storm_bolt(SwStrike& strike, int x, int y) {
  const SwParams& p = an_.params;
  SwVerses verses = p.lightning_wh_verses;
  // A table of nothing but zeros counts as not set and is replaced by 100 throughout.
  if (std::all_of(verses.begin(), verses.end(), [](std::int32_t v) { return v == 0; }))
    verses = all_hundred();
  an_area_damage(strike.house, x, y, p.lightning_damage, p.lightning_wh_cell_spread,
                 p.lightning_wh_percent_at_max, verses, false, false, 0, p.lightning_wh_wall_flags,
                 storm_inf_death_);
  bridge_area_roll(x, y, p.lightning_damage, p.lightning_wh_wall_flags, deck_z(x, y));
  an_event(SwEventKind::Bolt, strike.house, SuperweaponType::LightningStorm, x, y, -1, -1);
  strike.recent_bolts.push_back(x);
  strike.recent_bolts.push_back(y);
  // The seventh bolt makes 14 entries against a limit of 12, so the oldest x and y leave together.
  // Removing a single entry would shift all pairs out of step.
  if (strike.recent_bolts.size() > 2 * kStormMemoryPairs)
    strike.recent_bolts.erase(strike.recent_bolts.begin(), strike.recent_bolts.begin() + 2);
}

}  // namespace qv7engine
