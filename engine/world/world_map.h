// The World's readings of its map.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/ore_field.h"

namespace qv7assets {
struct MapFile;
struct MapCell;
enum class LandType : std::uint8_t;
}  // namespace qv7assets

namespace qv7engine {

// The land grid of a cell list: size from the largest coordinates, 1 for every listed cell.
std::vector<std::uint8_t> build_passability(const std::vector<qv7assets::MapCell>& cells,
                                            int& width, int& height);
// The water grid: w by h cells, 1 where the land type is Water and the land grid marks the
// cell (cells missing from the map stay closed).
std::vector<std::uint8_t> build_water_passability(
    const std::vector<qv7assets::LandType>& land_types, const std::vector<std::uint8_t>& land,
    int w, int h);
// The tile-0 cell nearest the centroid of all tile-0 cells, else the middle record; null
// for a map without cells.
const qv7assets::MapCell* pick_start_cell(const qv7assets::MapFile& map);

}  // namespace qv7engine
