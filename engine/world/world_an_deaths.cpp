// The deaths of the air and naval layer: shot-down rockets, aircraft falling out of the sky
// and exploding where they hit the ground, and heavy ships sinking.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr double kDefaultFallRate = 1500;  // leptons per second
// Floor under the unit's own descent rate; kDefaultFallRate stands in only when that rate is zero
// or negative.
constexpr double kSlowestFall = 180;
constexpr double kMaxSpin = 11520;  // 16-bit facing units per frame
constexpr int kCrashInfDeath = 2;

bool on_intact_deck(const World& w, int x, int y) {
  return w.high_bridge_cell(x, y) && !w.high_bridge_destroyed(x, y);
}

// The spec carries no damage figure, so the caller has to pass the amount to ability_area_damage
// itself.
WeaponSpec crash_blast(const SwParams& p) {
  WeaponSpec s;
  s.present = true;
  s.verses = p.c4_verses;
  s.cell_spread = p.c4_cell_spread;
  s.percent_at_max = p.c4_percent_at_max;
  s.inf_death = kCrashInfDeath;
  return s;
}

}  // namespace

void World::an_step_deaths(double dt) {
  // The step measured in fifteenths of a second: a dt of 0.1 gives 1.5.
  const double f = 15.0 * dt;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int self = static_cast<int>(i);
    Unit& u = units_[i];
    if (!u.alive || u.death_clock < 0) continue;
    const AnType& t = u.air_naval.an_type;
    if (t.missile_spawn && u.air_naval.rocket_state == 0) {
      rocket_explode(self, 2);
      continue;
    }
    // After a landing on a deck the altitude stays above zero, so without this test the unit would
    // start falling again on the next frame.
    if (u.flier && !u.air_naval.crashing && u.flight_state == kFlightGrounded &&
        u.altitude == kDeckHeight && high_bridge_cell(u.cell_x, u.cell_y))
      continue;  // it stands on the deck
    if (u.flier && u.altitude > 0 && (t.crashable || t.uses_ammo)) {
      // The height before this frame's fall decides below whether a deck can still catch the
      // wreck.
      const double start = u.altitude;
      u.air_naval.crashing = true;
      u.death_clock = 0;
      u.flight_state = kFlightDescending;
      u.move_ordered = false;
      double rate = u.descent_rate > 0 ? u.descent_rate : kDefaultFallRate;
      // A descent rate of 100 is raised to 180, so a dt of 0.1 takes 18 leptons off the altitude.
      rate = std::max(rate, kSlowestFall);
      u.altitude = std::max(0.0, u.altitude - rate * dt);
      const double a = u.body_facing * kFacingToRadians;
      if (!t.uses_ammo) {
        // A turn_rate of 30000 makes 2000 units per frame, or 3000 over 1.5 frames; fmod keeps the
        // facing below a full turn of 65536.
        u.body_facing =
            std::fmod(u.body_facing + std::min(u.turn_rate / 15.0, kMaxSpin) * f, 65536.0);
        step_along_facing(u.pos_x, u.pos_y, u.body_facing, om::ftol(u.air_naval.jumpjet_speed) * f);
      } else {
        u.pos_x += om::sin(a) * t.flight_speed * 0.5 * dt;
        u.pos_y -= om::cos(a) * t.flight_speed * 0.5 * dt;
      }
      // The cell is held on the grid even when the position drifts past its edge. The inner max
      // keeps the clamp bounds in order for an empty grid.
      u.cell_x = std::clamp(static_cast<int>(std::round(u.pos_x)), 0, std::max(0, grid_w_ - 1));
      u.cell_y = std::clamp(static_cast<int>(std::round(u.pos_y)), 0, std::max(0, grid_h_ - 1));
      bool down = false;
      // A deck stops only a wreck that began the frame at or above it; one already lower passes
      // beneath and falls to the ground. Types that use ammo ignore decks.
      if (!t.uses_ammo && on_intact_deck(*this, u.cell_x, u.cell_y) && start >= kDeckHeight) {
        if (u.altitude < kDeckHeight) {
          u.altitude = kDeckHeight;
          down = true;
        }
      } else {
        down = u.altitude <= 0;
      }
      if (!down) continue;
      u.air_naval.crashing = false;
      u.flight_state = kFlightGrounded;
      const int z = cell_level(u.cell_x, u.cell_y) * kLeptonsPerLevel + om::ftol32(u.altitude);
      // Here fall_frames is itself the damage of the blast. It is zeroed before use, and a blast
      // of this kind replaces the death weapon.
      if (u.air_naval.fall_frames >= 1) {
        const int hp = u.air_naval.fall_frames;
        u.air_naval.fall_frames = 0;
        ability_area_damage(self, u.pos_x, u.pos_y, crash_blast(an_.params), hp, z);
      } else if (t.uses_ammo || (u.balloon_hover && !u.infantry)) {
        // A copy, so the spec handed on does not point into units_ while the damage is dealt.
        const WeaponSpec dw = t.death_weapon;
        if (dw.present && dw.damage >= 1)
          ability_area_damage(self, units_[i].pos_x, units_[i].pos_y, dw, dw.damage, z);
      }
      continue;
    }
    if (u.naval && !t.underwater && t.weight >= an_.params.ship_sinking_weight)
      u.air_naval.sinking = true;
  }
}

}  // namespace qv7engine
