// The run of a drop plane, kept to what a drop needs until fixed-wing flight exists: it flies
// at its drop point at its flying speed and rate of turn, drops one jumper every few frames
// within the paradrop radius, passes over again while it has passes left, then flies to its
// exit cell and leaves the map without dying.
#include <algorithm>

#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr std::int32_t kLeaveMission = 5;
constexpr std::int32_t kDropEvery = 5;    // frames between two jumps
constexpr std::int32_t kDropSettle = 3;   // frames before the first jump of a pass
constexpr double kExitReach = 0.5;        // cells

std::int32_t round_away(double v) {
  return static_cast<std::int32_t>(om::ftol(v < 0 ? v - 0.5 : v + 0.5));
}

}  // namespace

void World::an_fly_drop_planes(double dt) {
  const double f = 15 * dt;
  const std::size_t n = units_.size();  // jumpers added this frame do not fly
  for (std::size_t i = 0; i < n; ++i) {
    {
      const Unit& u = units_[i];
      if (!u.an.type.fixed_wing || !u.alive_not_dying() || u.an.mission != kLeaveMission) continue;
    }
    const int self = static_cast<int>(i);
    Unit& u = units_[i];
    const bool loaded = !u.cargo.empty() || u.an.para_count > 0;
    const bool to_drop = loaded && u.an.drop_passes >= 0;
    if (to_drop && --u.an.drop_timer <= 0) {
      const double dx = u.an.drop_x - u.pos_x, dy = u.an.drop_y - u.pos_y;
      const bool inside =
          om::sqrt(dx * dx + dy * dy) * kLeptonsPerCell <= an_.params.paradrop_radius;
      if (inside && u.an.dropping) {
        u.an.drop_timer = kDropEvery;
        if (cell_in_playfield(u.cell_x, u.cell_y)) an_para_jump(self);
      } else if (inside) {
        u.an.drop_timer = kDropSettle;
        --u.an.drop_passes;
        u.an.dropping = true;
      } else if (u.an.dropping) {
        u.an.dropping = false;
        if (u.an.drop_passes <= 0) u.an.drop_passes = -1;
      }
    }
    Unit& p = units_[i];
    const bool home = !(!p.cargo.empty() || p.an.para_count > 0) || p.an.drop_passes < 0;
    const double ax = home ? p.an.exit_x : p.an.drop_x;
    const double ay = home ? p.an.exit_y : p.an.drop_y;
    const double dx = ax - p.pos_x, dy = ay - p.pos_y;
    const double d = om::sqrt(dx * dx + dy * dy);
    if (home && d <= kExitReach) {
      occ_.release_all_of(self, -1, -1);
      p.alive = false;
      p.dying_clock = 1;
      continue;
    }
    // It turns toward its aim at its rate of turn and never stops in the air.
    if (d > 0) {
      const double wanted = facing_u16_from_delta(dx, dy);
      p.facing = p.air_turn_rate > 0 ? turn_toward(p.facing, wanted, p.air_turn_rate * dt)
                                     : wanted;
      const int sprite = facing_from_delta(dx, dy);
      if (sprite >= 0) p.sprite_facing = sprite;
    }
    step_along_facing(p.pos_x, p.pos_y, p.facing, p.an.type.fly_speed * f / 15 * kLeptonsPerCell);
    p.pos_x = std::clamp(p.pos_x, -4.0, grid_w_ + 3.0);
    p.pos_y = std::clamp(p.pos_y, -4.0, grid_h_ + 3.0);
    p.cell_x = std::clamp(round_away(p.pos_x), 0, std::max(grid_w_ - 1, 0));
    p.cell_y = std::clamp(round_away(p.pos_y), 0, std::max(grid_h_ - 1, 0));
  }
}

}  // namespace qv7engine
