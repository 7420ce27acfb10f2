// Rockets as units: the aim point of a launch, the scripted flight toward it each frame, and
// the end of a rocket, either a blast at its nose or a quiet fall when it was shot down.
#include <algorithm>
#include <cmath>

#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/rocket.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A rocket that has not struck anything by then explodes where it is.
constexpr std::int32_t kRocketLifeFrames = 1800;
constexpr double kLaunchHeight = 40;  // leptons above the launcher

int rocket_nearest_cell(double v) { return static_cast<int>(om::ftol(std::round(v))); }

const RocketBlock& block_of(const AnWorld& an, int kind) {
  const int k = kind < 0 ? 1 : std::min(kind, 2);
  return an.params.rockets.blocks[static_cast<std::size_t>(k)];
}

}  // namespace

bool World::rocket_target_point(int unit, int building, double& x, double& y, double& z) const {
  if (valid_unit(unit)) {
    const Unit& u = units_[static_cast<std::size_t>(unit)];
    if (u.alive_not_dying() && u.transport < 0) {
      x = u.pos_x;
      y = u.pos_y;
      z = u.flies && u.altitude > 0 ? u.altitude : (u.on_deck != 0 ? kDeckHeight : 0);
      return true;
    }
  }
  if (valid_building(building)) {
    const Building& b = buildings_[static_cast<std::size_t>(building)];
    if (b.in_use && b.state != kBuildingDestroyed) {
      x = b.x + (b.width - 1) * 0.5;
      y = b.y + (b.height - 1) * 0.5;
      z = 0;
      return true;
    }
  }
  return false;
}

void World::an_launch_rocket(int rocket, int carrier) {
  if (!valid_unit(rocket) || !valid_unit(carrier)) return;
  const Unit& c = units_[static_cast<std::size_t>(carrier)];
  const bool elite = c.vet.tracked && is_elite(c.vet.value);
  const int target_unit = c.an.spawn_target_unit;
  const int target_building = c.an.spawn_target_building;
  Unit& r = units_[static_cast<std::size_t>(rocket)];
  r.an.elite = elite;
  r.an.mission = 1;
  r.an.target_unit = target_unit;
  r.an.target_building = target_building;
  double ax = r.pos_x * kLeptonsPerCell, ay = r.pos_y * kLeptonsPerCell, az = 0;
  if (valid_unit(target_unit)) {
    const Unit& t = units_[static_cast<std::size_t>(target_unit)];
    ax = rocket_nearest_cell(t.pos_x) * static_cast<double>(kLeptonsPerCell);
    ay = rocket_nearest_cell(t.pos_y) * static_cast<double>(kLeptonsPerCell);
    double px = 0, py = 0;
    if (!rocket_target_point(target_unit, -1, px, py, az)) az = 0;
  } else if (valid_building(target_building)) {
    const Building& b = buildings_[static_cast<std::size_t>(target_building)];
    ax = (b.x + b.width / 2) * static_cast<double>(kLeptonsPerCell);
    ay = (b.y + b.height / 2) * static_cast<double>(kLeptonsPerCell);
  }
  RocketFlight& f = r.an.rocket;
  rocket_launch(block_of(an_, r.an.type.rocket_kind), f, r.pos_x * kLeptonsPerCell,
                r.pos_y * kLeptonsPerCell, kLaunchHeight, ax, ay);
  f.target_x = ax;
  f.target_y = ay;
  f.target_z = az;
  r.altitude = kLaunchHeight;
  r.facing = facing_u16_from_delta(om::cos(f.heading), om::sin(f.heading));
}

void World::an_step_rocket(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || !u.an.type.missile_spawn) return;
  RocketFlight& f = u.an.rocket;
  const int status = rocket_step(block_of(an_, u.an.type.rocket_kind), u.an.type.rocket_speed_scaled, f,
                                 f.target_x, f.target_y, f.target_z);
  u.pos_x = f.x / kLeptonsPerCell;
  u.pos_y = f.y / kLeptonsPerCell;
  u.altitude = std::max(f.z, 0.0);
  u.cell_x = std::clamp(rocket_nearest_cell(u.pos_x), 0, std::max(grid_w_ - 1, 0));
  u.cell_y = std::clamp(rocket_nearest_cell(u.pos_y), 0, std::max(grid_h_ - 1, 0));
  u.facing = facing_u16_from_delta(om::cos(f.heading), om::sin(f.heading));
  u.flight_state = f.phase < kRocketClimb ? kFlightClimbing : kFlightAirborne;
  const double w = static_cast<double>(grid_w_) * kLeptonsPerCell;
  const double h = static_cast<double>(grid_h_) * kLeptonsPerCell;
  const bool off_map = grid_w_ > 0 && grid_h_ > 0 &&
                       (f.x < -kLeptonsPerCell || f.y < -kLeptonsPerCell || f.x > w || f.y > h);
  if (off_map || status == kRocketExplodes || f.frame > kRocketLifeFrames) rocket_explode(unit, 1);
}

void World::rocket_explode(int rocket, int kind) {
  if (!valid_unit(rocket)) return;
  Unit& u = units_[static_cast<std::size_t>(rocket)];
  const RocketBlock& block = block_of(an_, u.an.type.rocket_kind);
  const RocketFlight& f = u.an.rocket;
  if (kind == 2) {
    u.an.rocket_outcome = 2;
    u.altitude = std::max(f.z, 0.0);
    u.pos_x = f.x / kLeptonsPerCell;
    u.pos_y = f.y / kLeptonsPerCell;
    return;
  }
  double nx = 0, ny = 0, nz = 0;
  rocket_nose(block, f, nx, ny, nz);
  const double z = std::max(nz, 0.0);
  u.an.rocket_outcome = 1;
  u.altitude = z;
  u.pos_x = nx / kLeptonsPerCell;
  u.pos_y = ny / kLeptonsPerCell;
  const bool elite = u.an.elite;
  const RocketWarhead& wh = elite ? block.elite_warhead : block.warhead;
  const int damage = elite ? block.elite_damage : block.damage;
  an_area_damage(u.owner, u.pos_x, u.pos_y, damage, wh.cell_spread, wh.percent_at_max, wh.verses,
                 false, false, static_cast<int>(om::ftol(z)), wh.wall_flags, -1);

  const int cx = rocket_nearest_cell(u.pos_x), cy = rocket_nearest_cell(u.pos_y);
  double height = cell_level(cx, cy) * kLeptonsPerLevel + z;
  const int t = u.an.target_unit;
  if (valid_unit(t)) {
    const Unit& tu = units_[static_cast<std::size_t>(t)];
    if (tu.on_deck != 0 && tu.cell_x == cx && tu.cell_y == cy)
      height = std::max(height, deck_z(cx, cy) + z);
  }
  bridge_area_roll(u.pos_x, u.pos_y, damage, wh.wall_flags,
                   static_cast<int>(om::ftol(height)));
  fire_events_.push_back(FireEvent{rocket, -1, -1, -1, 0, {}});
  u.alive = false;
  u.dying_clock = 1;
}

}  // namespace qv7engine
