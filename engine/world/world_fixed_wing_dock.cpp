// Where a fixed-wing aircraft comes down: a spawned one on its carrier, the others on a
// docking slot of a pad of their house.
#include <cstddef>

#include "engine/world/fixed_wing.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Finds the point where a fixed-wing aircraft should come down, in cell coordinates.
// fixed_wing_dock first serves a spawned aircraft with no drops left, which gets the position of
// its spawner. Otherwise it keeps the home pad while that stands in the unit's house, and failing
// that it searches the buildings for a free slot. A slot found this way is written into the unit,
// so the call also claims it, and slot_taken reads those claims for other aircraft.
bool pad_standing(const World& w, int b, int house) {
  if (!w.valid_building(b)) return false;
  const Building& p = w.buildings_[static_cast<std::size_t>(b)];
  return p.alive && p.state != kBuildingDestroyed && p.house == house;
}

DockPoint slot_point(const World& w, int b, int slot) {
  const Building& p = w.buildings_[static_cast<std::size_t>(b)];
  double dx = 0, dy = 0;
  if (slot >= 0 && static_cast<std::size_t>(slot) < w.an_.pad_docks.size()) {
    dx = w.an_.pad_docks[static_cast<std::size_t>(slot)].first;
    dy = w.an_.pad_docks[static_cast<std::size_t>(slot)].second;
  }
  DockPoint d;
  d.has = true;
  // Leptons from the building's centre, turned into cells; the half cell comes off because whole
  // numbers are cell centres. With cell_x 10, width 3 and dx 0 this is 2944 / 256 - 0.5 = 11, the
  // middle cell.
  d.x = (p.cell_x * 256.0 + p.width * 128.0 + dx) / 256.0 - 0.5;
  d.y = (p.cell_y * 256.0 + p.height * 128.0 + dy) / 256.0 - 0.5;
  return d;
}

bool slot_taken(const World& w, int self, int b, int slot) {
  for (std::size_t k = 0; k < w.units_.size(); ++k) {
    const Unit& o = w.units_[k];
    // The unit's own old claim must not block it, and dying or carried aircraft give up theirs.
    if (static_cast<int>(k) == self || !o.alive_not_dying() || o.carrier >= 0) continue;
    if (!o.air_naval.an_type.uses_ammo) continue;
    if (o.air_naval.home_pad == b && o.air_naval.home_slot == slot) return true;
  }
  return false;
}

bool is_pad_type(const World& w, int type) {
  return type >= 0 && static_cast<std::size_t>(type) < w.an_.pad_types.size() &&
         w.an_.pad_types[static_cast<std::size_t>(type)] != 0;
}

}  // namespace

DockPoint fixed_wing_dock(World& w, int unit) {
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  if (u.air_naval.an_type.spawned && u.air_naval.drops_left == 0) {
    const int c = u.air_naval.spawner;
    if (!w.valid_unit(c)) return {};
    const Unit& carrier = w.units_[static_cast<std::size_t>(c)];
    if (!carrier.alive_not_dying() || carrier.carrier >= 0) return {};
    return {true, carrier.pos_x, carrier.pos_y};
  }
  if (pad_standing(w, u.air_naval.home_pad, u.house))
    return slot_point(w, u.air_naval.home_pad, u.air_naval.home_slot);
  // An aircraft in wing state 0 claims no new pad.
  if (u.air_naval.wing_state == 0) return {};
  const int slots = static_cast<int>(w.an_.pad_docks.size());
  for (std::size_t b = 0; b < w.buildings_.size(); ++b) {
    const int bi = static_cast<int>(b);
    if (!pad_standing(w, bi, u.house) || !is_pad_type(w, w.buildings_[b].type)) continue;
    for (int slot = 0; slot < slots; ++slot) {
      if (slot_taken(w, unit, bi, slot)) continue;
      u.air_naval.home_pad = bi;
      u.air_naval.home_slot = slot;
      return slot_point(w, bi, slot);
    }
  }
  return {};
}

}  // namespace qv7engine
