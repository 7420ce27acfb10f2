// The movement part of a logic frame: the per-frame context, the layered terrain, the crush
// grids, the movement step itself and the scatter requests it returns.
#include <algorithm>

#include "engine/world/order_cells.h"
#include "engine/world/world.h"
#include "engine/world/world_loco.h"

namespace qv7engine {

void World::step_movement(double dt) {
  bool amphibious = false;
  for (const Unit& u : units_) amphibious = amphibious || (u.alive && u.move_class == 2);
  step_movement(dt, amphibious);
}

// `amphibious`: whether an amphibious unit was alive at the start of the frame; only then is
// the amphibious grid built.
void World::step_movement(double dt, bool amphibious) {
  std::vector<std::int32_t> requests;
  MoveSpeedCtx ctx = move_speed_ctx(*this, &requests);

  StepTerrain terrain;
  const auto& types = building_types();
  bool gates = false;
  for (const Building& b : buildings_) {
    if (!b.alive || b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    if (types[static_cast<std::size_t>(b.type)].gate) {
      gates = true;
      break;
    }
  }
  if (gates) {
    terrain.open_gates.resize(static_cast<std::size_t>(house_count()));
    for (std::size_t h = 0; h < terrain.open_gates.size(); ++h)
      open_gates_for(static_cast<int>(h), terrain.open_gates[h]);
  }
  const bool layered = !level_grid_.empty() && level_grid_.size() == passable_.size();
  if (layered) {
    for (Unit& u : units_)
      if (u.alive) sync_deck_layer(u);
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const bool deck = units_[i].on_deck != 0;
      if (deck && occ_.unit_layer.size() <= i) occ_.unit_layer.resize(i + 1, 0);
      if (i < occ_.unit_layer.size()) occ_.unit_layer[i] = deck ? 1 : 0;
    }
    PathTerrain view;
    view.levels = &level_grid_;
    view.ramps = ramp_.size() == level_grid_.size() ? &ramp_ : nullptr;
    view.bridge_version = bridge_version_;
    terrain.land = terrain.amphib = terrain.water = view;
    terrain.land.decks = deck_grid(0);
    terrain.amphib.decks = deck_grid(2);
  }
  const bool leak_fits = !wall_leak_.empty() && wall_leak_.size() == passable_.size();
  const bool crush = !crush_wall_.empty();
  if (crush) {
    if (leak_fits) {
      crush_leak_ = wall_leak_;
      for (std::size_t i = 0; i < crush_wall_.size() && i < crush_leak_.size(); ++i)
        if (crush_wall_[i] == 1) crush_leak_[i] = 0;
    }
    crush_grid_ = passable_;
    for (std::size_t i = 0; i < crush_wall_.size() && i < crush_grid_.size(); ++i)
      if (crush_wall_[i] == 1) crush_grid_[i] = 1;
  }
  const std::vector<std::uint8_t>* amphib = amphibious ? &amphib_grid() : nullptr;
  thread_local UnitCellIndex cells;
  step_units(units_, passable_, water_passable_, grid_w_, grid_h_, occ_, dt, move_cps_, anims_,
             amphib, &ctx, leak_fits ? &wall_leak_ : nullptr, crush ? &crush_grid_ : nullptr,
             crush && leak_fits ? &crush_leak_ : nullptr,
             layered || gates ? &terrain : nullptr, &live_units_, &cells);
  std::sort(requests.begin(), requests.end());
  requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
  // A scatter moves no other unit: its neighbour checks and route searches share one
  // listing of the units by cell, and each scattered unit is relisted after its order. Nothing
  // has moved a unit since the movement step, whose listing is current: the batch reads it.
  const OrderCellsBatch batch(*this, cells);
  for (std::int32_t i : requests) {
    order_scatter(i, true);
    batch.relist(*this, i);
  }
}

}  // namespace qv7engine
