#pragma once
// The matches the game layer's scene benchmarks start from: the two-house opening, the eight
// houses of the eight-start maps, and a match crowded with finished structures and units.
#include <cstddef>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"

namespace qv7bench {

// The player against one computer house, five start units each, at the fastest game speed.
inline qv7engine::SkirmishConfig bench_opening_config() {
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  return cfg;
}

// Eight houses in two teams on the map file `map`, the first one the player's unless `all_ai`.
inline qv7engine::SkirmishConfig bench_eight_config(const char* map, bool all_ai, int game_speed) {
  qv7engine::SkirmishConfig cfg;
  const char* countries[] = {"Americans", "Russians", "British", "Cubans", "French", "Libyans", "Germans", "Iraqis"};
  for (int i = 0; i < 8; ++i)
    cfg.slots.push_back(qv7engine::SkirmishSlot{i % 2, i, countries[i], -1, true, all_ai || i != 0, 1});
  cfg.use_map_file = true;
  cfg.map_file = map;
  cfg.unit_count = 5;
  cfg.game_speed = game_speed;
  return cfg;
}

inline bool bench_crowd_cells_free(const qv7engine::World& w, int x, int y, int fw, int fh, bool past_buildings) {
  for (int dy = 0; dy < fh; ++dy)
    for (int dx = 0; dx < fw; ++dx)
      if (!w.walkable(x + dx, y + dy) || w.unit_at_cell(x + dx, y + dy) >= 0 ||
          (past_buildings && w.building_at_cell(x + dx, y + dy) >= 0))
        return false;
  return true;
}

// Complete structures of every sidebar type but walls up to 3 by 3, in turn and each of the
// eight houses its share, on rows `step_y` apart tried every `step_x` cells, until 1,000 stand;
// `placed` counts the ones already there. `past_buildings` also keeps them off other buildings.
inline void bench_crowd_buildings(qv7engine::World& w, int placed, int step_x, int step_y, bool past_buildings) {
  std::vector<int> kinds;
  const std::vector<qv7engine::BuildingTypeDef>& types = w.building_types();
  for (std::size_t t = 0; t < types.size(); ++t)
    if (types[t].tech_level > 0 && !types[t].wall && types[t].foundation_w <= 3 && types[t].foundation_h <= 3)
      kinds.push_back(static_cast<int>(t));
  for (int y = 0; y < w.grid_h_ && placed < 1000 && !kinds.empty(); y += step_y) {
    for (int x = 0; x < w.grid_w_ && placed < 1000; x += step_x) {
      const int type = kinds[static_cast<std::size_t>(placed) % kinds.size()];
      const qv7engine::BuildingTypeDef& d = types[static_cast<std::size_t>(type)];
      if (!bench_crowd_cells_free(w, x, y, d.foundation_w, d.foundation_h, past_buildings)) continue;
      w.add_building(type, x, y, d.foundation_w, d.foundation_h, placed % 8, d.strength, d.armor, 0.0, true, d.sight,
                     false);
      ++placed;
    }
  }
}

// Plain units of the eight houses in turn on free walkable cells, every `stride`-th cell in
// row order, until 3,000 stand.
inline void bench_crowd_units(qv7engine::World& w, int stride) {
  const qv7engine::UnitCombat profile{};
  for (int i = 0; w.units().size() < 3000 && i < w.grid_w_ * w.grid_h_; ++i) {
    const int x = (i * stride) % w.grid_w_, y = (i * stride) / w.grid_w_ % w.grid_h_;
    if (!w.walkable(x, y) || w.unit_at_cell(x, y) >= 0 || w.building_at_cell(x, y) >= 0) continue;
    w.add_combat_unit(x, y, i % 8, profile);
  }
}

}  // namespace qv7bench
