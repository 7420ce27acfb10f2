// The terrain a unit's path searches receive: its movement domain's levels, ramps and bridge
// decks, and the gates that open for its house.
#include <algorithm>
#include <vector>

#include "engine/world/pathfind.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::open_gates_for(int house, std::vector<int>& cells) const {
  cells.clear();
  const auto& types = building_types();
  // Without a gate type no building record need be read; every move order asks.
  if (std::none_of(types.begin(), types.end(), [](const BuildingTypeDef& t) { return t.gate; }))
    return;
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.type < 0) continue;
    if (static_cast<std::size_t>(b.type) >= types.size() || !types[static_cast<std::size_t>(b.type)].gate) continue;
    if (!are_allied(b.house, house)) continue;
    for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height))
      if (on_map(c.x, c.y)) cells.push_back(c.y * grid_w_ + c.x);
  }
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

PathTerrain* World::terrain_for(const Unit& unit, PathTerrain& terrain, std::vector<int>& gates) {
  terrain = PathTerrain{};
  gates.clear();
  // Gates never open for boats: their cells are land.
  if (unit.move_class != 1) {
    open_gates_for(unit.house, gates);
    if (!gates.empty()) terrain.open_gates = &gates;
  }
  const bool layered = !level_grid_.empty() && level_grid_.size() == passable_.size();
  if (!layered) return terrain.open_gates != nullptr ? &terrain : nullptr;
  terrain.levels = &level_grid_;
  if (ramp_.size() == passable_.size()) terrain.ramps = &ramp_;
  terrain.decks = deck_grid(unit.move_class);
  terrain.bridge_version = bridge_version_;
  terrain.on_deck = terrain.decks != nullptr ? unit.on_deck : 0;
  return &terrain;
}

}  // namespace qv7engine
