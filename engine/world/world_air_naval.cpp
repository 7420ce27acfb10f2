// The air and naval layer's frame: it wakes at the first unit that needs it and runs the naval,
// wave, fire, spawner, fixed-wing, parachute and death steps; awake or not, it then lets
// jumpjets take off for their targets and land on free ground.
#include <algorithm>
#include <cstdlib>

#include "assets/fetch_line.h"
#include "engine/world/flight.h"
#include "engine/world/live_units.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

bool needs_layer(const Unit& u) {
  const AnType& t = u.air_naval.an_type;
  return t.underwater || t.sensors || t.spawner_kind >= 0 || t.uses_ammo || t.crashable ||
         (u.naval && t.weight > 1.0) || u.air_naval.curtain_frames > 0 || t.distributed_fire ||
         t.ambient_damage > 0 || u.move_class == 2;
}

bool free_to_act(const Unit& u) { return u.alive_not_dying() && u.carrier < 0; }

// No unit in the cell or its sub-cell spots on either layer, and no building on it.
bool landing_cell_free(const World& w, int x, int y) {
  return w.occ_.at(x, y) < 0 && w.building_at_cell(x, y) < 0;
}

// Whether nobody holds the cell, whole or a spot, on one layer (0 ground, 1 deck).
bool layer_free(const Occupancy& o, int x, int y, int layer) {
  if (!o.inside(x, y)) return false;
  const std::size_t c = o.cell_index(x, y);
  const std::vector<std::int32_t>& whole = layer == 1 ? o.deck_holder : o.holder;
  const std::vector<std::int32_t>& spots = layer == 1 ? o.deck_spots : o.spots;
  if (!whole.empty() && whole[c] != Occupancy::kEmpty) return false;
  if (!spots.empty())
    for (std::size_t k = 0; k < 3; ++k)
      if (spots[3 * c + k] != Occupancy::kEmpty) return false;
  return true;
}

}  // namespace

void World::step_air_naval(double dt) {
  if (!an_.active) {
    // The layer's fields lie deep in each record: their fetch is started a few records ahead.
    const Unit* const table = units_.data();
    for (std::size_t k = 0; k < units_.size(); ++k) {
      if (k + kFetchAhead < units_.size()) {
        // The scan reads the layer and class flags and the block's first line, nothing else.
        const Unit& ahead = table[k + kFetchAhead];
        qv7assets::fetch_line(&ahead.move_class);
        qv7assets::fetch_line(&ahead.naval);
        qv7assets::fetch_line(&ahead.air_naval.curtain_frames);
        qv7assets::fetch_line(&ahead.air_naval.an_type.weight);
      }
      if (needs_layer(table[k])) {
        an_.active = true;
        break;
      }
    }
  }
  if (an_.active) {
    ++an_.frame;
    an_step_naval(dt);
    an_step_waves();
    an_step_distributed_fire();
    an_step_spawners(dt);
    an_step_fixed_wing(dt);
    an_step_parachutes(dt);
    an_step_deaths(dt);
  }

  // Jumpjets take off and land whether or not anything woke the layer: a landable jumpjet
  // must not keep hovering only because no ship or aircraft of another kind is in the match.

  // Every change below is to a unit free to act: the pass visits the live ones.
  live_units_.for_each(units_, [&](std::size_t i) {
    Unit& u = units_[i];
    if (!u.flier || u.air_naval.an_type.uses_ammo) return;
    const int self = static_cast<int>(i);
    if (u.air_naval.an_type.hover_attack && free_to_act(u) && u.flight_state == kFlightGrounded &&
        unit_has_target(u)) {
      occ_.release_all_of(self, -1, -1);
      u.flight_state = kFlightClimbing;
      u.move_ordered = true;
      u.move_x = u.cell_x;
      u.move_y = u.cell_y;
      u.air_naval.ground_landed = false;
      aircraft_any_ = true;
    }
    if (u.balloon_hover || !u.air_naval.an_type.landable || !free_to_act(u)) return;

    if (u.flight_state == kFlightAirborne && !u.move_ordered && !unit_has_target(u)) {
      const int x = u.cell_x;
      const int y = u.cell_y;
      if (an_victim_naval_cell(x, y)) {
        u.air_naval.ground_landed = false;  // a jumpjet over water keeps hovering
      } else if (walkable(x, y) && landing_cell_free(*this, x, y)) {
        u.flight_state = kFlightDescending;
        u.air_naval.ground_landed = true;
        aircraft_any_ = true;
      } else {
        // The nearest free ground or water in rings of growing radius, row by row.
        bool found = false;
        for (int r = 1; r <= 8 && !found; ++r) {
          for (int dy = -r; dy <= r && !found; ++dy) {
            for (int dx = -r; dx <= r && !found; ++dx) {
              if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
              const int cx = x + dx;
              const int cy = y + dy;
              if (!on_map(cx, cy)) continue;
              if (!walkable(cx, cy) && !an_victim_naval_cell(cx, cy)) continue;
              if (!landing_cell_free(*this, cx, cy)) continue;
              u.move_ordered = true;
              u.move_x = cx;
              u.move_y = cy;
              u.air_naval.ground_landed = true;
              aircraft_any_ = true;
              found = true;
            }
          }
        }
      }
    }

    if (u.air_naval.ground_landed && u.flight_state == kFlightGrounded) {
      u.air_naval.ground_landed = false;
      u.pos_x = u.cell_x;
      u.pos_y = u.cell_y;
      const bool deck = high_bridge_cell(u.cell_x, u.cell_y) &&
                        !high_bridge_destroyed(u.cell_x, u.cell_y);
      u.on_deck = deck ? 1 : 0;
      const int layer = deck ? 1 : 0;
      if (layer_free(occ_, u.cell_x, u.cell_y, layer)) occ_.set(u.cell_x, u.cell_y, self, layer);
    }
  });
}

}  // namespace qv7engine
