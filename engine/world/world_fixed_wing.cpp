// The frame of fixed-wing aircraft: targets kept valid, the dock found, the mission run
// (parked service, attack, move, return, landing, leaving the map, after a carrier launch),
// then the flight toward the mission's point at the cruise height.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/world/cell_distance.h"
#include "engine/world/facing.h"
#include "engine/world/fixed_wing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Each frame an aircraft's targets are validated, its dock is looked up and its mission state is
// run. The state may change on the way, and a second look at it picks the goal to fly to. States
// 1, 2, 3, 5 and 6 fly, 4 sinks onto the dock and 0 stays parked for reloading and repair.
// Positions are in cells with fractions, while distances and speeds are worked out in 1/256 of a
// cell. Units are marked dead but not taken out of the table, so indices hold through the loop.
constexpr double kMoveArrival = 0.3;    // cells
constexpr double kDockArrival = 0.25;   // cells
constexpr double kExitArrival = 0.5;    // cells
// Throttle below which an aircraft that has arrived ends its approach.
constexpr double kThrottleStop = 0.05;
constexpr int kEdgeSlack = 4;           // cells an aircraft may fly beyond the map
constexpr int kDropRestart = 5;         // frames between two jumps over the zone
constexpr int kDropApproach = 3;        // frames before the first jump of a pass


bool flies_fixed_wing(const Unit& u) {
  return (u.air_naval.an_type.uses_ammo || u.air_naval.an_type.missile_spawn) &&
         u.alive_not_dying();
}

// The target of the run as it stands this frame; targets that are gone are let go.
void keep_targets_valid(World& w, Unit& u) {
  // A target that is dead or dying, or has gone aboard a carrier, is cleared to -1. The aim point
  // relies on this, as it indexes the tables without a check.
  const int t = u.air_naval.target_unit;
  if (t >= 0) {
    const bool gone = !w.valid_unit(t) ||
                      !w.units_[static_cast<std::size_t>(t)].alive_not_dying() ||
                      w.units_[static_cast<std::size_t>(t)].carrier >= 0;
    if (gone) u.air_naval.target_unit = -1;
  }
  const int b = u.air_naval.target_building;
  if (b >= 0) {
    const bool gone = !w.valid_building(b) || !w.buildings_[static_cast<std::size_t>(b)].alive ||
                      w.buildings_[static_cast<std::size_t>(b)].state == kBuildingDestroyed;
    if (gone) u.air_naval.target_building = -1;
  }
}

// A unit target comes before a structure, and without either the aircraft aims at its own
// position.
void aim_point(const World& w, const Unit& u, double& x, double& y) {
  if (u.air_naval.target_unit >= 0) {
    const Unit& t = w.units_[static_cast<std::size_t>(u.air_naval.target_unit)];
    x = t.pos_x;
    y = t.pos_y;
  } else if (u.air_naval.target_building >= 0) {
    const Building& b = w.buildings_[static_cast<std::size_t>(u.air_naval.target_building)];
    // Whole numbers are cell centres here: a structure at cell 10 and three wide is aimed at 11.
    x = (b.width - 1) * 0.5 + b.cell_x;
    y = (b.height - 1) * 0.5 + b.cell_y;
  } else {
    x = u.pos_x;
    y = u.pos_y;
  }
}

// One repair step on the pad, paid from the house's money when it suffices.
void pay_repair_step(World& w, Unit& u) {
  int step = w.repair_rules_.repair_step;
  // A step below 1 in the repair rules falls back to the general parameter.
  if (step < 1) step = w.an_.params.repair_step;
  // The price is based on the unit's value when it has one, otherwise on its full strength.
  const int cost = u.vet.vet_value >= 1 ? u.vet.vet_value : u.max_strength;
  const int price = repair_step_cost(cost, u.max_strength, step, w.repair_rules_.repair_percent);
  const double money = w.credits(u.house);
  // Too little money skips the step. The counter was already reset, so the next attempt comes a
  // full period later.
  if (money < price) return;
  w.set_wallet(u.house, money - price);
  u.strength = std::min(u.max_strength, u.strength + step);
}

// Parked on a dock: one shot reloaded, or at full ammunition one repair step, per reload time.
void service_parked(World& w, Unit& u, const DockPoint& dock) {
  if (!dock.has) return;
  // At least one frame, so a zero reload time can't act without counting.
  const int period = std::max(1, static_cast<int>(w.an_.params.reload_frames));
  if (u.air_naval.ammo < u.air_naval.an_type.ammo) {
    if (++u.air_naval.reload_count >= period) {
      u.air_naval.reload_count = 0;
      ++u.air_naval.ammo;
    }
    // Reloading and repair share one counter, so repair waits until the ammunition is full.
    return;
  }
  if (u.air_naval.an_type.spawned || u.strength >= u.max_strength) return;
  if (++u.air_naval.reload_count >= period) {
    u.air_naval.reload_count = 0;
    pay_repair_step(w, u);
  }
}

void quiet_removal(Unit& u) {
  u.alive = false;
  u.death_clock = 1;
  u.quiet_removed = true;
}

// The drop zone passes of a plane that still carries jumpers; true while it keeps at them.
bool drop_passes(World& w, int plane) {
  Unit& u = w.units_[static_cast<std::size_t>(plane)];
  if (u.air_naval.drop_approach < 0) return false;
  // The countdown runs out and acts in the same frame, so a value of 5 puts the next jump five
  // frames later.
  if (u.air_naval.jump_countdown > 0) --u.air_naval.jump_countdown;
  if (u.air_naval.jump_countdown > 0) return true;
  const double dx = (u.pos_x - u.air_naval.route[0]) * 256.0,
               dy = (u.pos_y - u.air_naval.route[1]) * 256.0;
  // The radius is in 1/256 of a cell, hence the scaling of the offsets above.
  const bool inside = om::sqrt(dx * dx + dy * dy) <= w.an_.params.paradrop_radius;
  if (inside) {
    if (u.air_naval.dropping) {
      u.air_naval.jump_countdown = kDropRestart;
      // The frame step reserved room for one jumper per plane, so `u` stays valid.
      if (w.cell_in_playfield(u.cell_x, u.cell_y)) w.an_para_jump(plane);
    } else {
      u.air_naval.jump_countdown = kDropApproach;
      --u.air_naval.drop_approach;
      u.air_naval.dropping = true;
    }
  } else if (u.air_naval.dropping) {
    u.air_naval.dropping = false;
    // The last pass ends on leaving the zone, not on entering it. With 1 left, entry makes it 0,
    // which still counts as flying the pass, and leaving makes it -1.
    if (u.air_naval.drop_approach <= 0) u.air_naval.drop_approach = -1;
  }
  return u.air_naval.drop_approach >= 0;
}

struct FlightGoal {
  double x = 0, y = 0;
};

void fly(World& w, Unit& u, const FlightGoal& g, const DockPoint& dock, double dt) {
  // Scales per-frame amounts to the time step: 1/15 of a second gives 1.
  const double f = 15.0 * dt;
  const double cruise = w.an_.params.flight_level;
  u.altitude = fly_altitude_step(u.altitude, cruise, f);
  if (u.altitude >= cruise)
    u.flight_state = kFlightAirborne;
  else if (u.flight_state < kFlightAirborne)
    u.flight_state = kFlightClimbing;
  const double gx = g.x - u.pos_x, gy = g.y - u.pos_y;
  const double d = om::sqrt(gx * gx + gy * gy) * 256.0;
  bool arrived = false;
  // Only the move and the return are flown as approaches to a stopping point.
  const bool approach = u.air_naval.wing_state == 2 || u.air_naval.wing_state == 3;
  double target = fly_throttle_target(d, u.air_naval.an_type.slowdown_distance, approach, &arrived);
  if (arrived) u.air_naval.throttle *= 0.5;
  // Below half the cruise height the throttle target is zero, so the aircraft climbs before it
  // gathers speed.
  if (u.altitude < cruise * 0.5) target = 0;
  u.air_naval.throttle = fly_throttle_ramp(u.air_naval.throttle, target, f);
  // On the goal itself there is no direction to turn to.
  if (d > 0) u.body_facing = heading_toward(u.body_facing, gx, gy, u.turn_rate * dt, false);
  // The step is cut to whole units: speed 3 at half throttle gives 25.6, so 25 per frame.
  const double per_frame =
      om::ftol(u.air_naval.an_type.flight_speed * 256.0 / 15.0 * u.air_naval.throttle);
  step_along_facing(u.pos_x, u.pos_y, u.body_facing, per_frame * f);
  // A grid 100 cells wide lets the position run from -4 to 103.
  u.pos_x = std::clamp(u.pos_x, -static_cast<double>(kEdgeSlack),
                       static_cast<double>(w.grid_w_ + kEdgeSlack - 1));
  u.pos_y = std::clamp(u.pos_y, -static_cast<double>(kEdgeSlack),
                       static_cast<double>(w.grid_h_ + kEdgeSlack - 1));
  // Passing over the goal isn't enough; the end of an approach also needs the throttle to have
  // dropped.
  if (!arrived || u.air_naval.throttle >= kThrottleStop) return;
  if (u.air_naval.wing_state == 3 && dock.has) {
    // Put exactly on the dock, the aircraft passes the arrival test in the next frame and starts
    // to land.
    u.pos_x = dock.x;
    u.pos_y = dock.y;
  } else if (u.air_naval.wing_state == 2) {
    u.air_naval.target_cell.x = u.air_naval.target_cell.y = -1;
    // A finished move leads straight into the return to the dock.
    u.air_naval.wing_state = 3;
  }
}

// Holds the aircraft over its dock while it sinks. On the ground it becomes parked, with the
// counter at zero so that service starts with a full period.
void land(Unit& u, const DockPoint& dock, double dt) {
  if (dock.has) {
    u.pos_x = dock.x;
    u.pos_y = dock.y;
  }
  u.altitude = fly_altitude_step(u.altitude, 0, 15.0 * dt);
  u.air_naval.throttle = 0;
  if (u.altitude > 0) {
    u.flight_state = kFlightDescending;
    return;
  }
  u.flight_state = kFlightGrounded;
  u.air_naval.wing_state = 0;
  u.air_naval.reload_count = 0;
}

void settle_cell(const World& w, Unit& u, bool flew) {
  const int maxx = std::max(0, w.grid_w_ - 1), maxy = std::max(0, w.grid_h_ - 1);
  // The position may lie beyond the map, but the cell is kept on the grid.
  u.cell_x = std::clamp(static_cast<int>(std::round(u.pos_x)), 0, maxx);
  u.cell_y = std::clamp(static_cast<int>(std::round(u.pos_y)), 0, maxy);
  if (!flew) return;
  const double a = u.body_facing * kFacingToRadians;
  // Angle 0 points up the map, toward smaller y, hence the minus before the cosine. A negative
  // result keeps the old facing.
  const int sf = facing_from_delta(om::sin(a), -om::cos(a));
  if (sf >= 0) u.facing = sf;
}

}  // namespace

void World::an_step_fixed_wing(double dt) {
  std::size_t droppers = 0;
  for (const Unit& u : units_)
    if (u.air_naval.wing_state == 5 && u.air_naval.drops_left > 0) ++droppers;
  // A jump adds a unit to the table. Without this room the table could move and leave references
  // to the plane dangling.
  units_.reserve(units_.size() + droppers);

  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int self = static_cast<int>(i);
    if (!flies_fixed_wing(units_[i])) continue;
    {
      Unit& u = units_[i];
      // A target set by an ordinary order is turned into a fixed-wing mission. Spawned aircraft
      // are left out of this.
      if (!u.air_naval.an_type.spawned && (u.target_unit >= 0 || u.target_building >= 0))
        order_fixed_wing(self, u.target_unit, u.target_building, -1, -1);
    }
    Unit& u = units_[i];
    if (u.rearm > 0) --u.rearm;
    u.fire_timer = std::max(0.0, u.fire_timer - dt);
    // Has to come before the aim point, which trusts the indices.
    keep_targets_valid(*this, u);
    double ax = 0, ay = 0;
    aim_point(*this, u, ax, ay);
    // Rockets fly their own scripted path.
    if (u.air_naval.an_type.missile_spawn) {
      if (u.air_naval.rocket_state == 0) an_step_rocket(self);
      continue;
    }

    const DockPoint dock = fixed_wing_dock(*this, self);
    FlightGoal goal{ax, ay};
    // This switch runs the mission and may change its state; the one further down reads the new
    // state to choose the goal.
    switch (u.air_naval.wing_state) {
      case 0:
        service_parked(*this, u, dock);
        settle_cell(*this, u, false);
        continue;
      case 1:
        fixed_wing_attack(*this, self, ax, ay);
        break;
      case 2:
        // A negative cell means there is no destination, and the aircraft turns back at once.
        if (u.air_naval.target_cell.x < 0 ||
            cell_distance(u.pos_x, u.pos_y, u.air_naval.target_cell.x, u.air_naval.target_cell.y) <=
                kMoveArrival) {
          u.air_naval.target_cell.x = u.air_naval.target_cell.y = -1;
          u.air_naval.wing_state = 3;
        }
        break;
      case 3:
        // With no dock to return to, the aircraft goes down.
        if (!dock.has) {
          an_crash_alive(self);
          continue;
        }
        if (cell_distance(u.pos_x, u.pos_y, dock.x, dock.y) <= kDockArrival) {
          // A spawned aircraft vanishes on reaching its dock and doesn't land.
          if (u.air_naval.an_type.spawned) {
            quiet_removal(u);
            continue;
          }
          // Landing begins in this same frame, as the state is read again below.
          u.air_naval.wing_state = 4;
        }
        break;
      case 5: {
        const bool cargo = !u.cargo.empty() || u.air_naval.drops_left > 0;
        if (cargo && drop_passes(*this, static_cast<int>(i))) {
          goal = {static_cast<double>(u.air_naval.route[0]),
                  static_cast<double>(u.air_naval.route[1])};
          break;
        }
        // With the jumpers gone or the passes used up, the plane heads for the second point of its
        // route and is removed there.
        goal = {static_cast<double>(u.air_naval.route[2]),
                static_cast<double>(u.air_naval.route[3])};
        if (cell_distance(u.pos_x, u.pos_y, goal.x, goal.y) <= kExitArrival) {
          quiet_removal(u);
          continue;
        }
        break;
      }
      case 6:
        // If the unit that launched it is gone, the aircraft turns to the return state.
        if (!unit_alive_not_dying(u.air_naval.spawner)) u.air_naval.wing_state = 3;
        break;
      default:
        break;
    }

    // Fetched again because the mission code has access to the whole unit table.
    Unit& v = units_[i];
    // The mission itself may have ended the aircraft, and a dead one must not fly on.
    if (!v.alive_not_dying()) continue;
    switch (v.air_naval.wing_state) {
      case 2:
        goal = {static_cast<double>(v.air_naval.target_cell.x),
                static_cast<double>(v.air_naval.target_cell.y)};
        break;
      case 3:
        if (dock.has) goal = {dock.x, dock.y};
        break;
      case 6:
        // After a launch the given cell comes first, then the dock; with neither, the goal stays
        // the aim point.
        if (v.air_naval.target_cell.x >= 0)
          goal = {static_cast<double>(v.air_naval.target_cell.x),
                  static_cast<double>(v.air_naval.target_cell.y)};
        else if (dock.has)
          goal = {dock.x, dock.y};
        break;
      default:
        break;
    }
    const int m = v.air_naval.wing_state;
    if (m == 4) {
      land(v, dock, dt);
      settle_cell(*this, v, false);
    } else if (m == 1 || m == 2 || m == 3 || m == 5 || m == 6) {
      fly(*this, v, goal, dock, dt);
      settle_cell(*this, v, true);
    } else {
      settle_cell(*this, v, false);
    }
  }
}

}  // namespace qv7engine
