// The flight model's frame: climbing, cruising toward the flight goal and descending of every
// flying unit that is neither a fixed-wing aircraft nor a rocket.
#include <algorithm>
#include <cmath>

#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Advances every airborne unit that uses neither ammunition nor missile flight by one time step.
// step_flight first moves the altitude toward its goal and updates the flight state, then derives
// a wanted speed and heading from the move order, ramps the actual speed and moves the unit along
// its facing. The cell and the height above ground are corrected last, from the new position.
// jumpjet_floor feeds the altitude goal with the terrain and bridges at the unit's cell and the
// one ahead, using the speed left by the previous step.
constexpr int kFlightDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Offsets to the neighbouring cells, clockwise from north, where y grows southward.
constexpr int kFlightDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// 65536 / (2 * pi): a full turn is 65536 facing units.
constexpr double kRadToFacing = 10430.378350470453;

int flight_cell_round(double v) { return static_cast<int>(om::ftol(std::round(v))); }

}  // namespace

// Extra height to keep above the current ground level. A hovering unit considers only its own
// cell; a moving one also looks one cell ahead. The result can be negative over falling ground.
int World::jumpjet_floor(const Unit& u) const {
  if (map_ == nullptr) return 0;
  auto intact_deck = [this](int x, int y) {
    return high_bridge_cell(x, y) && !high_bridge_destroyed(x, y);
  };
  const int c = cell_level(u.cell_x, u.cell_y);
  int m = intact_deck(u.cell_x, u.cell_y) ? kDeckHeight : 0;
  if (u.air_naval.jumpjet_speed <= 0) return m;
  int dx = 0;
  int dy = -1;
  if (std::isfinite(u.body_facing)) {
    // Rounds the facing to the nearest of eight directions. Facing 16384 gives 4, then 5 >> 1 = 2,
    // which is east; 61440 gives 8, and the mask wraps it to north.
    const int i =
        (((static_cast<int>(om::ftol(std::round(u.body_facing))) >> 12 & 15) + 1) >> 1) & 7;
    dx = kFlightDx[i];
    dy = kFlightDy[i];
  }
  const int ax = static_cast<int>(om::ftol(std::floor(u.pos_x + 0.5))) + dx;
  const int ay = static_cast<int>(om::ftol(std::floor(u.pos_y + 0.5))) + dy;
  // Beyond the map edge the ground is taken as level 0.
  if (!on_map(ax, ay)) {
    const int r = -c * kLeptonsPerLevel;
    return (m + r) >> 1;
  }
  if (intact_deck(ax, ay)) m += kDeckHeight;
  const int r = (cell_level(ax, ay) - c) * kLeptonsPerLevel;
  // A rise ahead higher than the deck allowance counts in full at once, while anything lower is
  // averaged. On flat ground, decks at both cells add up to two deck heights and average to one.
  return m < r ? r : (m + r) >> 1;
}

void World::step_flight(double dt) {
  if (!aircraft_any_) return;
  // Rates below are per frame at 15 frames a second, so a dt of 0.1 covers 1.5 frames.
  const double f = 15.0 * dt;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.flier || !u.alive_not_dying() || u.air_naval.an_type.uses_ammo ||
        u.air_naval.an_type.missile_spawn || u.flight_state == kFlightGrounded)
      continue;
    // Height: descend to the ground, or climb to the cruise height above what lies ahead.
    const bool descending = u.flight_state == kFlightDescending;
    const double floor = descending ? 0 : jumpjet_floor(u);
    const double goal = descending ? 0 : u.flight_level + floor;
    const double rate = descending ? u.descent_rate : u.climb_rate;
    u.altitude = step_altitude(u.altitude, goal, rate * dt);
    // The state follows the height over the floor, so rising terrain does not pass for climbed
    // height.
    u.flight_state = advance_flight_state(u.flight_state, u.altitude - floor, u.flight_level);

    // Cells per second become leptons per frame: 3 cells a second are 51.2.
    const double v = u.cruise_speed * 256.0 / 15.0;
    const double w = u.air_turn_rate / 15.0;
    const int t = std::max(1, flight_cell_round(w / 256.0));
    // Stays 0 without a move order or while descending, so the ramp below brakes the unit.
    double target = 0;
    const bool moving = u.flight_state == kFlightClimbing || u.flight_state == kFlightAirborne;
    if (moving && u.move_ordered) {
      const double gx = u.move_x;
      const double gy = u.move_y;
      const double dx = gx - u.pos_x;
      const double dy = gy - u.pos_y;
      const double dist = om::sqrt(dx * dx + dy * dy);
      // Within 20 leptons an airborne unit snaps to the goal and the order ends; a climbing one
      // keeps its order until it is airborne.
      if (dist * 256.0 < 20.0) {
        if (u.flight_state == kFlightAirborne) {
          u.move_ordered = false;
          u.air_naval.jumpjet_speed = 0;
          u.pos_x = gx;
          u.pos_y = gy;
        }
      } else {
        // Zero is north and angles grow clockwise. Due west gives -16384, which the added turn and
        // fmod bring to 49152.
        const double wanted = std::fmod(om::atan2(dx, -dy) * kRadToFacing + 65536.0, 65536.0);
        if (u.flight_state == kFlightAirborne) {
          // The speed is chosen from the facing before this step's turn.
          target = jumpjet_cruise_speed(dist * 256.0, static_cast<int>(om::ftol(v)), t,
                                        facing_diff_256(u.body_facing, wanted));
          u.body_facing = heading_toward(u.body_facing, dx, dy, w * f, false);
        } else {
          // Rising straight up until clear of the ground, then off toward the goal.
          const double clear = u.flight_level * (u.balloon_hover ? 0.5 : 0.25);
          target = u.altitude <= clear ? 0 : v;
          if (target > 0) u.body_facing = heading_toward(u.body_facing, dx, dy, w * f, false);
        }
      }
    }
    u.air_naval.jumpjet_speed =
        jumpjet_ramp(u.air_naval.jumpjet_speed, target, v, u.air_naval.an_type.jumpjet_accel * f);

    // Speed is cut to whole leptons per frame before scaling, so anything below 1 does not move
    // the unit.
    const double d = static_cast<double>(om::ftol(u.air_naval.jumpjet_speed)) * f;
    if (d > 0) {
      step_along_facing(u.pos_x, u.pos_y, u.body_facing, d);
      if (grid_w_ > 0 && grid_h_ > 0) {
        u.pos_x = std::clamp(u.pos_x, 0.0, static_cast<double>(grid_w_ - 1));
        u.pos_y = std::clamp(u.pos_y, 0.0, static_cast<double>(grid_h_ - 1));
      }
    }
    const int nx = flight_cell_round(u.pos_x);
    const int ny = flight_cell_round(u.pos_y);
    if (nx == u.cell_x && ny == u.cell_y) continue;
    if (map_ != nullptr) {
      // Altitude is kept above the ground, so a step onto lower ground raises it.
      const int old_level = cell_level(u.cell_x, u.cell_y);
      const int new_level = cell_level(nx, ny);
      // Going down one level adds kLeptonsPerLevel and going up takes it off, never below 0, so
      // the absolute height carries over.
      if (old_level != new_level)
        u.altitude = std::max(0.0, u.altitude + (old_level - new_level) * kLeptonsPerLevel);
      u.height = new_level;
    }
    u.cell_x = nx;
    u.cell_y = ny;
  }
}

}  // namespace qv7engine
