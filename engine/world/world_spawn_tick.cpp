// A carrier's decision step, every 10 frames: each slot launches, attacks, comes home or
// reloads as its state and the carrier's target say, and the carrier moves through idle,
// launching and all-launched. Also the launch of one slot.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/rocket.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Decides, slot by slot and then for the carrier as a whole, what its craft do next. An aircraft
// slot goes from docked (0) to launched and holding (2), attacking (3), returning (4), reloading
// (6) and back to 0; a rocket slot goes from 2 to its launch time (1), then regeneration (7) and
// 0. spawn_mode is 0 when idle, 1 while launching and 2 once the group is sent. Slots run first,
// so they act on a target committed by the mode step only at the next decision step. Launching
// adds to units_, so references into it must be taken again afterwards.
constexpr int kRocketLaunchDelay = 9;
// With a decision step every 10 frames, an aircraft can launch at every second step: 20 counts
// down to 10, then to 0. The rocket's 9 has run out by the very next step.
constexpr int kAircraftLaunchDelay = 20;
constexpr double kLaunchSpacing = 0.2;  // cells between the craft of neighbouring slots
constexpr double kRocketLaunchHeight = 40;
constexpr double kUnlimitedRange = -512;  // a range of -2 cells, in leptons

const UnitCombat* spawn_profile(const World& w, const Unit& carrier) {
  const auto it = w.an_.types.find(carrier.air_naval.an_type.spawns);
  return it == w.an_.types.end() ? nullptr : &it->second;
}

bool has_target(const AnUnit& a) { return a.spawn_target.first >= 0 || a.spawn_target.second >= 0; }

// Both members are replaced together, so a change from unit to building clears the old unit:
// target (5, -1) with next (-1, 2) becomes (-1, 2). With nothing waiting, the target stays.
void commit_next(AnUnit& a) {
  if (a.spawn_next.first < 0 && a.spawn_next.second < 0) return;
  a.spawn_target.first = a.spawn_next.first;
  a.spawn_target.second = a.spawn_next.second;
  a.spawn_next.first = a.spawn_next.second = -1;
}

void send_home(Unit& craft) {
  craft.air_naval.wing_state = 3;
  craft.air_naval.target_unit = craft.air_naval.target_building = -1;
  craft.air_naval.target_cell.x = craft.air_naval.target_cell.y = -1;
}

void send_at(Unit& craft, const AnUnit& carrier) {
  craft.air_naval.target_unit = carrier.spawn_target.first;
  craft.air_naval.target_building = carrier.spawn_target.second;
  craft.air_naval.wing_state = 1;
}

void to_state(AnUnit& a, std::size_t k, int state, int timer) {
  a.spawn_slot_state[k] = state;
  a.spawn_slot_timer[k] = std::max(0, timer);
  a.spawn_slot_unit[k] = -1;
}

// A negative kind uses block 1, and one past the table uses the last block.
const RocketBlock& rocket_block(const World& w, int kind) {
  const int b = kind < 0 ? 1 : std::min(kind, kRocketFamilies - 1);
  return w.an_.params.rockets.blocks[static_cast<std::size_t>(b)];
}

int launch_frames(const RocketBlock& b) { return std::max(0, b.pause_frames + b.tilt_frames); }

// Distance in cells from the carrier to its target: the unit, or the nearest foundation cell.
double target_distance(const World& w, const Unit& c) {
  const AnUnit& a = c.air_naval;
  if (a.spawn_target.first >= 0) {
    const Unit& t = w.units_[static_cast<std::size_t>(a.spawn_target.first)];
    return om::sqrt((t.pos_x - c.pos_x) * (t.pos_x - c.pos_x) +
                    (t.pos_y - c.pos_y) * (t.pos_y - c.pos_y));
  }
  const Building& b = w.buildings_[static_cast<std::size_t>(a.spawn_target.second)];
  // With no foundation cells the distance stays infinite, which is outside any limited range.
  double best = std::numeric_limits<double>::infinity();
  for (const Cellxy& f : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const double dx = f.x - c.pos_x, dy = f.y - c.pos_y;
    best = std::min(best, om::sqrt(dx * dx + dy * dy));
  }
  return best;
}


}  // namespace

void World::an_spawn_launch(int carrier, int slot) {
  if (!valid_unit(carrier)) return;
  const UnitCombat* p = spawn_profile(*this, units_[static_cast<std::size_t>(carrier)]);
  if (p == nullptr) return;
  const bool rocket = p->an_type.missile_spawn;
  const std::size_t k = static_cast<std::size_t>(slot);
  {
    // Delay and state are written before the new unit is added, in a scope of their own, since
    // adding can move units_ and leave this reference dangling.
    AnUnit& a = units_[static_cast<std::size_t>(carrier)].air_naval;
    a.launch_delay = rocket ? kRocketLaunchDelay : kAircraftLaunchDelay;
    a.spawn_slot_state[k] = 2;
  }
  const Unit& c0 = units_[static_cast<std::size_t>(carrier)];
  const int n = an_spawn(c0.air_naval.an_type.spawns, c0.house, c0.cell_x, c0.cell_y);
  Unit& c = units_[static_cast<std::size_t>(carrier)];
  if (n < 0) {
    to_state(c.air_naval, k, 7, c.air_naval.an_type.spawn_regen_rate);
    return;
  }
  c.air_naval.spawn_slot_unit[k] = n;
  Unit& s = units_[static_cast<std::size_t>(n)];
  s.pos_x = c.pos_x + slot * kLaunchSpacing;
  s.pos_y = c.pos_y;
  s.cell_x = c.cell_x;
  s.cell_y = c.cell_y;
  s.air_naval.spawner = carrier;
  s.altitude = 1.0;
  s.flight_state = kFlightClimbing;
  s.body_facing = c.body_facing;
  // At least one shot, because the decision step treats a craft with ammo 0 as unarmed and sends
  // it home.
  s.air_naval.ammo = std::max(1, s.air_naval.an_type.ammo);
  if (!rocket) {
    s.air_naval.target_unit = s.air_naval.target_building = -1;
    s.air_naval.rocket_elite = false;
    s.air_naval.target_cell.x = std::clamp(c.cell_x, 0, std::max(0, grid_w_ - 1));
    s.air_naval.target_cell.y = std::clamp(c.cell_y - 1, 0, std::max(0, grid_h_ - 1));
    s.air_naval.wing_state = 6;
    return;
  }
  an_launch_rocket(n, carrier);
}

void World::an_spawn_tick(int carrier) {
  if (!valid_unit(carrier)) return;
  const UnitCombat* p = spawn_profile(*this, units_[static_cast<std::size_t>(carrier)]);
  const bool rockets = p != nullptr && p->an_type.missile_spawn;
  const std::size_t slots =
      units_[static_cast<std::size_t>(carrier)].air_naval.spawn_slot_state.size();
  for (std::size_t k = 0; k < slots; ++k) {
    Unit& cu = units_[static_cast<std::size_t>(carrier)];
    AnUnit& a = cu.air_naval;
    // Read once, so a slot passes through one branch per decision step: one whose timer has run
    // out becomes 0 now and can launch at the next step at the earliest.
    const int state = a.spawn_slot_state[k];
    const int c = a.spawn_slot_unit[k];
    if (state == 0) {
      const bool route_done = cu.path_step >= static_cast<std::int64_t>(cu.path.size());
      // A launch sets launch_delay, so at most one slot launches per step. Rockets also wait until
      // the carrier has finished its route.
      if (has_target(a) && a.launch_delay < 1 && a.spawn_mode != 2 && (!rockets || route_done))
        an_spawn_launch(carrier, static_cast<int>(k));
    } else if (state == 1) {
      if (a.spawn_slot_timer[k] < 1) to_state(a, k, 7, a.an_type.spawn_regen_rate);
    } else if (state == 2) {
      if (rockets || !valid_unit(c)) continue;
      commit_next(a);
      Unit& craft = units_[static_cast<std::size_t>(c)];
      if (!has_target(a)) {
        send_home(craft);
        a.spawn_slot_state[k] = 4;
      } else {
        craft.air_naval.wing_state = 6;
        craft.air_naval.target_cell.x = std::clamp(cu.cell_x, 0, std::max(0, grid_w_ - 1));
        craft.air_naval.target_cell.y = std::clamp(cu.cell_y + 1, 0, std::max(0, grid_h_ - 1));
      }
    } else if (state == 3 || state == 4) {
      commit_next(a);
      if (!valid_unit(c)) continue;
      Unit& craft = units_[static_cast<std::size_t>(c)];
      // Tested before the ammo, since the record of a docked craft may still hold some and the
      // slot would otherwise go on attacking.
      const bool docked = !craft.alive && craft.quiet_removed;
      const bool armed = craft.air_naval.ammo > 0 && has_target(a);
      if (docked) {
        to_state(a, k, 6, a.an_type.spawn_reload_rate);
      } else if (state == 3) {
        if (!armed) {
          send_home(craft);
          a.spawn_slot_state[k] = 4;
        } else {
          send_at(craft, a);
        }
      } else if (armed) {
        a.spawn_slot_state[k] = 3;
        send_at(craft, a);
      } else if (craft.alive_not_dying() && craft.air_naval.wing_state != 3) {
        send_home(craft);
      }
    } else if (state == 6 || state == 7) {
      if (a.spawn_slot_timer[k] < 1) a.spawn_slot_state[k] = 0;
    }
  }

  Unit& cu = units_[static_cast<std::size_t>(carrier)];
  AnUnit& a = cu.air_naval;
  if (a.spawn_mode == 0) {
    commit_next(a);
    if (!has_target(a)) return;
    const double range = a.an_type.spawner_range;
    // A range of -2 gives -512 and switches the limit off. Otherwise the limit is at least one
    // cell: a range of 0.5 is treated as 1.
    const bool limited = static_cast<double>(om::ftol(range * 256.0)) != kUnlimitedRange;
    if (limited && target_distance(*this, cu) > std::max(1.0, range) + 1e-9)
      an_spawn_reset_target(carrier);
    else
      a.spawn_mode = 1;
  } else if (a.spawn_mode == 1) {
    if (!has_target(a)) {
      an_spawn_reset_target(carrier);
      return;
    }
    // The group waits until every slot is launched or regenerating. Four docked aircraft launching
    // at frames 0, 20, 40 and 60 are all sent to attack in the step at 60; a slot still reloading
    // holds the others back.
    for (const int s : a.spawn_slot_state)
      if (s != 2 && s != 7) return;
    bool to_launcher = false;
    for (std::size_t k = 0; k < a.spawn_slot_state.size(); ++k) {
      if (a.spawn_slot_state[k] != 2) continue;
      const int c = a.spawn_slot_unit[k];
      if (!valid_unit(c)) {
        a.spawn_slot_state[k] = 1;
        a.spawn_slot_timer[k] = launch_frames(rocket_block(*this, 1));
        to_launcher = true;
        continue;
      }
      Unit& craft = units_[static_cast<std::size_t>(c)];
      if (!craft.air_naval.an_type.missile_spawn) {
        a.spawn_slot_state[k] = 3;
        send_at(craft, a);
      } else {
        const int kind = craft.air_naval.an_type.rocket_kind == 0 ? 0 : 1;
        a.spawn_slot_state[k] = 1;
        a.spawn_slot_timer[k] = launch_frames(rocket_block(*this, kind));
        to_launcher = true;
      }
    }
    // The slots went from 2 to 1 first, since the reset puts rockets in state 2 into regeneration.
    // It also sets spawn_mode to 0, so the 2 below must be written after it.
    if (to_launcher) an_spawn_reset_target(carrier);
    units_[static_cast<std::size_t>(carrier)].air_naval.spawn_mode = 2;
  } else if (a.spawn_mode == 2) {
    // Keeps the mode, and with it the block on new launches, while a craft is attacking or
    // returning.
    for (const int s : a.spawn_slot_state)
      if (s == 3 || s == 4) return;
    a.spawn_mode = 0;
  }
}

}  // namespace qv7engine
