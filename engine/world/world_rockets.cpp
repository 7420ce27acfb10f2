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

// Keeps the index within the three blocks: a negative kind uses block 1 and a kind above 2 uses
// block 2.
const RocketBlock& block_of(const AnWorld& an, int kind) {
  const int k = kind < 0 ? 1 : std::min(kind, 2);
  return an.params.rockets.blocks[static_cast<std::size_t>(k)];
}

}  // namespace

// Gives x and y in cells but z in leptons. The unit is tried first; if it is dying or carried, the
// building gets its turn. On false the outputs are left untouched, so callers must set their own
// defaults.
bool World::rocket_target_point(int unit, int building, double& x, double& y, double& z) const {
  if (valid_unit(unit)) {
    const Unit& u = units_[static_cast<std::size_t>(unit)];
    if (u.alive_not_dying() && u.carrier < 0) {
      x = u.pos_x;
      y = u.pos_y;
      // A flier in the air gives its altitude; a landed flier or ground unit gives the deck height
      // when on a bridge, otherwise 0.
      z = u.flier && u.altitude > 0 ? u.altitude : (u.on_deck != 0 ? kDeckHeight : 0);
      return true;
    }
  }
  if (valid_building(building)) {
    const Building& b = buildings_[static_cast<std::size_t>(building)];
    if (b.alive && b.state != kBuildingDestroyed) {
      // The true centre of the footprint, which may fall between cells: cell 10 with width 3 gives
      // 11, with width 2 it gives 10.5.
      x = b.cell_x + (b.width - 1) * 0.5;
      y = b.cell_y + (b.height - 1) * 0.5;
      z = 0;
      return true;
    }
  }
  return false;
}

// Copies elite rank and target from the carrier, so the flight no longer depends on what becomes
// of it. The aim point is fixed here, and an_step_rocket does not follow a target that moves.
void World::an_launch_rocket(int rocket, int carrier) {
  if (!valid_unit(rocket) || !valid_unit(carrier)) return;
  const Unit& c = units_[static_cast<std::size_t>(carrier)];
  const bool elite = c.vet.vet_armed && is_elite(c.vet.veterancy);
  const int target_unit = c.air_naval.spawn_target.first;
  const int target_building = c.air_naval.spawn_target.second;
  Unit& r = units_[static_cast<std::size_t>(rocket)];
  r.air_naval.rocket_elite = elite;
  r.air_naval.wing_state = 1;
  r.air_naval.target_unit = target_unit;
  r.air_naval.target_building = target_building;
  // With no valid target the rocket aims at its own position.
  double ax = r.pos_x * kLeptonsPerCell, ay = r.pos_y * kLeptonsPerCell, az = 0;
  if (valid_unit(target_unit)) {
    const Unit& t = units_[static_cast<std::size_t>(target_unit)];
    ax = rocket_nearest_cell(t.pos_x) * static_cast<double>(kLeptonsPerCell);
    ay = rocket_nearest_cell(t.pos_y) * static_cast<double>(kLeptonsPerCell);
    double px = 0, py = 0;
    // Only the height is wanted here. A target that is dying or carried still gives its cell as
    // the aim, at height 0.
    if (!rocket_target_point(target_unit, -1, px, py, az)) az = 0;
  } else if (valid_building(target_building)) {
    const Building& b = buildings_[static_cast<std::size_t>(target_building)];
    // Whole-number division picks a cell and not the exact centre: width 2 at cell 10 aims at 11.
    ax = (b.cell_x + b.width / 2) * static_cast<double>(kLeptonsPerCell);
    ay = (b.cell_y + b.height / 2) * static_cast<double>(kLeptonsPerCell);
  }
  RocketFlight& f = r.air_naval.rocket;
  rocket_launch(block_of(an_, r.air_naval.an_type.rocket_kind), f, r.pos_x * kLeptonsPerCell,
                r.pos_y * kLeptonsPerCell, kLaunchHeight, ax, ay);
  f.target_x = ax;
  f.target_y = ay;
  f.target_z = az;
  r.altitude = kLaunchHeight;
  r.body_facing = facing_u16_from_delta(om::cos(f.heading), om::sin(f.heading));
}

// The flight record in leptons is the master; position, cell, altitude and facing of the unit are
// derived from it each frame.
void World::an_step_rocket(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || !u.air_naval.an_type.missile_spawn) return;
  RocketFlight& f = u.air_naval.rocket;
  const int status =
      rocket_step(block_of(an_, u.air_naval.an_type.rocket_kind),
                  u.air_naval.an_type.rocket_speed_scaled, f, f.target_x, f.target_y, f.target_z);
  u.pos_x = f.x / kLeptonsPerCell;
  u.pos_y = f.y / kLeptonsPerCell;
  u.altitude = std::max(f.z, 0.0);
  // The position may leave the map, but the cell is held on the grid. The inner max keeps the
  // clamp bounds in order when the grid is empty.
  u.cell_x = std::clamp(rocket_nearest_cell(u.pos_x), 0, std::max(grid_w_ - 1, 0));
  u.cell_y = std::clamp(rocket_nearest_cell(u.pos_y), 0, std::max(grid_h_ - 1, 0));
  u.body_facing = facing_u16_from_delta(om::cos(f.heading), om::sin(f.heading));
  u.flight_state = f.phase < kRocketClimb ? kFlightClimbing : kFlightAirborne;
  const double w = static_cast<double>(grid_w_) * kLeptonsPerCell;
  const double h = static_cast<double>(grid_h_) * kLeptonsPerCell;
  // Leaves one cell of margin on each side: the last cell centre is at grid_w_ - 1 and the limit
  // at grid_w_. Without a grid the test is off.
  const bool off_map = grid_w_ > 0 && grid_h_ > 0 &&
                       (f.x < -kLeptonsPerCell || f.y < -kLeptonsPerCell || f.x > w || f.y > h);
  if (off_map || status == kRocketExplodes || f.frame > kRocketLifeFrames) rocket_explode(unit, 1);
}

// Kind 2 is the quiet end: it only sets the state and copies the position, with no damage, and
// leaves alive as it was. Any other kind explodes and kills the rocket.
void World::rocket_explode(int rocket, int kind) {
  if (!valid_unit(rocket)) return;
  Unit& u = units_[static_cast<std::size_t>(rocket)];
  const RocketBlock& block = block_of(an_, u.air_naval.an_type.rocket_kind);
  const RocketFlight& f = u.air_naval.rocket;
  if (kind == 2) {
    u.air_naval.rocket_state = 2;
    u.altitude = std::max(f.z, 0.0);
    u.pos_x = f.x / kLeptonsPerCell;
    u.pos_y = f.y / kLeptonsPerCell;
    return;
  }
  double nx = 0, ny = 0, nz = 0;
  // The blast is centred on the nose rather than on the flight position, so the unit is moved
  // there first.
  rocket_nose(block, f, nx, ny, nz);
  const double z = std::max(nz, 0.0);
  u.air_naval.rocket_state = 1;
  u.altitude = z;
  u.pos_x = nx / kLeptonsPerCell;
  u.pos_y = ny / kLeptonsPerCell;
  const bool elite = u.air_naval.rocket_elite;
  const RocketWarhead& wh = elite ? block.elite_warhead : block.warhead;
  const int damage = elite ? block.elite_damage : block.damage;
  an_area_damage(u.house, u.pos_x, u.pos_y, damage, wh.cell_spread, wh.percent_at_max, wh.verses,
                 false, false, static_cast<int>(om::ftol(z)), wh.wall_flags, -1);

  const int cx = rocket_nearest_cell(u.pos_x), cy = rocket_nearest_cell(u.pos_y);
  // Bridges are tested against absolute height, so the ground level of the cell is added to the
  // height above ground.
  double height = cell_level(cx, cy) * kLeptonsPerLevel + z;
  const int t = u.air_naval.target_unit;
  if (valid_unit(t)) {
    const Unit& tu = units_[static_cast<std::size_t>(t)];
    // If the target stands on the deck in the very cell of the blast, the height is raised to at
    // least deck level, so that the bridge roll takes the hit as one on the deck.
    if (tu.on_deck != 0 && tu.cell_x == cx && tu.cell_y == cy)
      height = std::max(height, deck_z(cx, cy) + z);
  }
  bridge_area_roll(u.pos_x, u.pos_y, damage, wh.wall_flags,
                   static_cast<int>(om::ftol(height)));
  fire_events_.push_back(FireEvent{rocket, -1, -1, -1, 0, {}});
  u.alive = false;
  u.death_clock = 1;
}

}  // namespace qv7engine
