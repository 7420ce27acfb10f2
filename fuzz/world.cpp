// Map text going into the simulation: the World built from the parsed map (its grids, cell
// levels and start cell), then the land-type pass over the World's grid with a fixed tileset.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "assets/map.h"
#include "assets/theater.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "fuzz/support/fixed_theater.h"
#include "game/assets/map_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qv7engine::Theater theater(qv7fuzz::fixed_theater_archive(), qv7fuzz::fixed_theater_ini(),
                                    qv7fuzz::kFixedTheaterExtension);
  qv7assets::MapFile map;
  try {
    map = qv7assets::MapFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  qv7engine::World world(map);
  const int w = world.grid_w_;
  const int h = world.grid_h_;
  if (w < 0 || h < 0 || w > qv7assets::MapFile::kGridSize || h > qv7assets::MapFile::kGridSize) __builtin_trap();
  if (world.passable_.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) __builtin_trap();
  if (world.ore_.kind_.size() != world.passable_.size()) __builtin_trap();
  if (world.ore_.density_.size() != world.ore_.kind_.size()) __builtin_trap();
  for (const qv7assets::MapCell& c : map.cells) {
    (void)world.cell_level(c.x, c.y);
    if (world.on_map(c.x, c.y)) {
      (void)world.unit_at_cell(c.x, c.y);
      (void)world.building_at_cell(c.x, c.y);
    }
  }
  if (const qv7assets::MapCell* start = qv7engine::pick_start_cell(map); start && world.on_map(start->x, start->y)) {
    world.add_unit(start->x, start->y, "E1", 0);
    if (world.unit_at_cell(start->x, start->y) != 0) __builtin_trap();
  }

  const auto land = qv7engine::resolve_land_types(map, theater, w, h);
  if (land.size() != (w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0)) __builtin_trap();
  for (const qv7assets::LandType t : land)
    if (static_cast<int>(t) >= qv7assets::kLandTypeCount) __builtin_trap();
  // The map's own size, as the pass is also asked with it.
  (void)qv7engine::resolve_land_types(map, theater, map.width, map.height);
  return 0;
}
