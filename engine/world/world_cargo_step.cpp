// The cargo frame step: passengers escape from transports that died, units walking to a
// transport board it once beside it, and transports asked to unload let one passenger out per
// frame, alternating the side.
#include <algorithm>
#include <cstdlib>

#include "engine/world/cargo.h"
#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/group_move.h"
#include "engine/world/pathfind.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Counts a diagonal step as one, so the eight neighbouring cells are at distance 1 and a shared
// cell is at 0.
int unit_chebyshev(const Unit& a, const Unit& b) {
  return std::max(std::abs(a.cell_x - b.cell_x), std::abs(a.cell_y - b.cell_y));
}


// A passenger lost with its transport leaves the match without a death of its own.
void remove_passenger(Unit& p, const Unit& t) {
  // The carrier link is cut and the position set to the transport's cell, so the dead unit no
  // longer refers to the hold it was in.
  p.alive = false;
  p.strength = 0;
  p.carrier = -1;
  p.death_clock = -1;
  p.cell_x = t.cell_x;
  p.cell_y = t.cell_y;
  p.pos_x = t.cell_x;
  p.pos_y = t.cell_y;
}

// Entry orders that cannot be carried out are dropped and the unit guards where it stands.
// The computer players' team lists, which also forget the unit, do not exist yet.
void give_up_boarding(World& w, int unit) {
  // The entry targets are cleared before the guard order, so step_cargo does not take up the
  // boarding again next frame.
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  u.capture_target = -1;
  u.enter_target = -1;
  u.boarding = -1;
  w.order_guard(unit);
}

}  // namespace

// Runs three passes in a fixed order: dead transports, boarding, unloading. Dead transports come
// first, so their holds are empty before the other passes look at them. A unit that boards in the
// second pass can already be let out in the third if its transport is unloading.
void World::step_cargo(double) {
  if (!cargo_any_) return;

  // Transports that died or are dying.
  for (std::size_t ti = 0; ti < units_.size(); ++ti) {
    if (units_[ti].cargo.empty() || units_[ti].alive_not_dying()) continue;
    const int transport = static_cast<int>(ti);
    const Unit& t = units_[ti];
    // In these cases nobody gets out: every valid passenger is removed with the transport.
    const bool takes_all = t.flier || t.ability.explodes ||
                           t.ability.primary_special == WeaponSpecial::Suicide ||
                           t.air_naval.sinking;
    // A copy, walked from the back, so the last to board is the first to look for an exit. The
    // transport's own list stays whole until the loop is done.
    const std::vector<std::int32_t> aboard = t.cargo;
    const int tx = t.cell_x, ty = t.cell_y;
    const int deck = t.on_deck != 0 ? 1 : 0;
    for (auto it = aboard.rbegin(); it != aboard.rend(); ++it) {
      const int p = *it;
      if (!valid_unit(p)) continue;
      if (!takes_all && unit_can_enter_cell(p, tx, ty)) {
        int layer = 0;
        const Cellxy exit =
            nearest_exit_from_host(units_[static_cast<std::size_t>(p)], tx, ty, deck, &layer);
        // A negative x means no exit was found. Control then falls through to remove_passenger,
        // just as when the passenger cannot enter the transport's cell.
        if (exit.x >= 0) {
          Unit& u = units_[static_cast<std::size_t>(p)];
          u.carrier = -1;
          u.path.clear();
          u.path_step = 0;
          u.target_unit = -1;
          u.target_building = -1;
          u.attack_ordered = false;
          u.anchor_x = exit.x;
          u.anchor_y = exit.y;
          ability_set_down(p, exit.x, exit.y, layer);
          // Kind 2 reports a passenger that got out, both here and in the unloading pass, with the
          // cell it was set down on.
          cargo_events_.push_back(CargoEvent{2, p, transport, exit.x, exit.y});
          continue;
        }
      }
      remove_passenger(units_[static_cast<std::size_t>(p)], units_[ti]);
    }
    // The emptied list also keeps this dead transport from being handled again next frame.
    units_[ti].cargo.clear();
    units_[ti].unloading = false;
  }

  // Boarding.
  const CargoAllied allied = [this](int a, int b) { return are_allied(a, b); };
  for (std::size_t ui = 0; ui < units_.size(); ++ui) {
    const int t = units_[ui].boarding;
    if (t < 0) continue;
    const int unit = static_cast<int>(ui);
    // The order lapses when the unit is dying or already aboard something, or when the transport
    // is gone.
    if (!units_[ui].alive_not_dying() || units_[ui].carrier >= 0 || !unit_alive_not_dying(t)) {
      units_[ui].boarding = -1;
      continue;
    }
    Unit& u = units_[ui];
    Unit& tr = units_[static_cast<std::size_t>(t)];
    if (unit_chebyshev(u, tr) < 2) {
      // Nobody boards a transport in the air. The unit keeps its order and waits beside it, while
      // a landable transport that is not hovering and not yet down has its move order withdrawn.
      if (tr.flier && tr.flight_state != kFlightGrounded) {
        if (tr.air_naval.an_type.landable && !tr.balloon_hover && !tr.air_naval.ground_landed)
          tr.move_ordered = false;
        continue;
      }
      // Reads the hold at the moment of the call. Called after the push below, it counts the new
      // passenger: with two aboard and five places the event carries 3 and 5.
      const auto room = [&] {
        return CargoEvent{0, unit, t, static_cast<std::int32_t>(tr.cargo.size()), tr.passengers};
      };
      // A refusal at the door ends the order and is reported as kind 1, with the hold's count and
      // capacity.
      if (!can_load(units_, t, unit, allied)) {
        u.boarding = -1;
        CargoEvent e = room();
        e.kind = 1;
        cargo_events_.push_back(e);
        continue;
      }
      // A passenger occupies no cell, so its hold on the grid goes before it is listed as cargo.
      // The path and blocking counters are reset so that no stale walk resumes when it is let out.
      occ_.release_all_of(unit, -1, -1);
      u.path.clear();
      u.path_step = 0;
      u.target_unit = -1;
      u.target_building = -1;
      u.attack_ordered = false;
      u.blocked_time = 0;
      u.loco.block_wait = 0;
      u.loco.block_patience = -1;
      u.loco.ally_blocks = 0;
      tr.cargo.push_back(unit);
      u.carrier = t;
      u.boarding = -1;
      cargo_events_.push_back(room());
      continue;
    }
    // Still walking. Only a unit that has stopped short of the transport gets a new path, aimed at
    // where the transport is now.
    if (!unit_path_done(u)) continue;
    const Cellxy at{tr.cell_x, tr.cell_y};
    const std::vector<Cellxy> near = nearest_free_cells(at, 1, passable_, grid_w_, grid_h_, occ_);
    if (near.empty()) {
      give_up_boarding(*this, unit);
      continue;
    }
    const Cellxy c = near.front();
    order_unit_move(unit, c.x, c.y);
    // Checks that the new order can really reach the chosen cell. Fliers, teleporters and frozen
    // units pass without a path; for the others the path must end exactly on that cell, or the
    // order is given up.
    const Unit& after = units_[ui];
    const bool stands =
        after.flier || after.ability.teleporter || after.frozen ||
        (!after.path.empty() && after.path.back().x == c.x && after.path.back().y == c.y);
    if (!stands) give_up_boarding(*this, unit);
  }

  // Unloading, one passenger per transport per frame.
  for (std::size_t ti = 0; ti < units_.size(); ++ti) {
    if (!units_[ti].unloading) continue;
    const int transport = static_cast<int>(ti);
    Unit& t = units_[ti];
    // Clears the deploy deadline along with the flag, so the next unload order waits its full time
    // again.
    const auto finish = [&t] {
      t.unloading = false;
      t.w5.unload_frame = -1;
    };
    if (!t.alive_not_dying() || t.cargo.empty()) {
      finish();
      continue;
    }
    // A transport still on its way unloads after it arrives; the flag stays set meanwhile.
    if (!unit_path_done(t)) continue;
    if (t.flier && t.flight_state != kFlightGrounded) {
      // A landable transport that is not hovering keeps the order and waits to be on the ground.
      // Any other airborne one drops it.
      if (t.air_naval.an_type.landable && !t.balloon_hover) {
        if (!t.air_naval.ground_landed) t.move_ordered = false;
      } else {
        finish();
      }
      continue;
    }
    // This move class unloads only from a beach cell or a walkable one. Anywhere else, or off the
    // map, the order is dropped.
    if (t.move_class == 2) {
      const bool inside = on_map(t.cell_x, t.cell_y);
      const std::size_t c = inside ? static_cast<std::size_t>(t.cell_y) * grid_w_ + t.cell_x : 0;
      const bool beach = inside && c < beach_.size() && beach_[c] != 0;
      if (!inside || (!beach && !walkable(t.cell_x, t.cell_y))) {
        finish();
        continue;
      }
    }
    if (t.w5.profile.deploy_time_frames > 0 && w5_.enabled) {
      // The first frame only sets the deadline. With 15 deploy frames at frame 100 it is 115, so
      // nothing leaves before then. The deadline stays set until the hold is empty, so later
      // passengers follow without another wait.
      if (t.w5.unload_frame < 0) {
        t.w5.unload_frame =
            static_cast<std::int64_t>(w5_.w5_frame) + t.w5.profile.deploy_time_frames;
        continue;
      }
      if (static_cast<std::int64_t>(w5_.w5_frame) < t.w5.unload_frame) continue;
    }
    const int p = next_eject(t);
    // A stale index is discarded without using up a cell or raising an event. The pop takes the
    // last entry, so next_eject has to name that one.
    if (!valid_unit(p)) {
      t.cargo.pop_back();
      if (t.cargo.empty()) finish();
      continue;
    }
    PathTerrain terrain_store;
    std::vector<int> gates;
    const PathTerrain* terrain =
        terrain_for(units_[static_cast<std::size_t>(p)], terrain_store, gates);
    const int from_layer = t.on_deck != 0 ? 1 : 0;
    const int tx = t.cell_x, ty = t.cell_y;
    int layer = 0;
    // Besides answering, this records the layer of the cell just tested. The value used below is
    // right only if eject_cell stops at the cell it accepts.
    const CargoFree free = [&](int x, int y) {
      if (!on_map(x, y) || !walkable(x, y) || occ_.at(x, y) >= 0) return false;
      if (terrain == nullptr) return true;
      layer = path_step_layer(*terrain, grid_w_, tx, ty, from_layer, x, y);
      return layer >= 0;
    };
    const Cellxy exit = eject_cell(tx, ty, t.body_facing, t.unload_count, free);
    // All exits are blocked: the passenger stays aboard and the order stands, so the next frame
    // tries again.
    if (exit.x < 0) continue;
    Unit& u = units_[static_cast<std::size_t>(p)];
    u.carrier = -1;
    u.anchor_x = exit.x;
    u.anchor_y = exit.y;
    ability_set_down(p, exit.x, exit.y, terrain != nullptr ? layer : 0);
    const int dx = exit.x - tx, dy = exit.y - ty;
    const int sprite = facing_from_delta(dx, dy);
    // A negative result gives no direction, so the old facing is kept.
    if (sprite >= 0) u.facing = sprite;
    if (u.vehicle) u.body_facing = facing_u16_from_delta(dx, dy);
    Unit& tt = units_[ti];
    tt.cargo.pop_back();
    // The count is passed to eject_cell next time, which is how the exit side changes from one
    // passenger to the next.
    ++tt.unload_count;
    cargo_events_.push_back(CargoEvent{2, p, transport, exit.x, exit.y});
    if (tt.cargo.empty()) {
      tt.unloading = false;
      tt.w5.unload_frame = -1;
    }
  }
}

}  // namespace qv7engine
