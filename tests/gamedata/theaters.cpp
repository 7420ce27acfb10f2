/*
 * Builds the snow and lunar theaters by altering the temperate one, so a change to the temperate
 * tiles, tilesets or palette carries over to snow. The snow functions copy the temperate data and
 * change the grass ramp, the INI's first line and the file extensions. Both maps start as the same
 * flat diamond from plain_map; the snow map then reshapes its cells before write_map turns them
 * into text. No state is kept between calls.
 */
#include "tests/gamedata/theaters.h"

#include <cstdlib>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

// Both extensions have the same length, and snow_theater_tiles swaps one for the other at the end
// of each name.
constexpr std::string_view kTemperateExtension = ".tem";
constexpr std::string_view kSnowExtension = ".sno";

// Flat clear ground over the whole diamond of a `size` by `size` map, two starts, a title.
qv7fixtures::MapContent plain_map(const std::string& theater, int size, const std::string& title) {
  qv7fixtures::MapContent m = temperate_map(size);
  m.theater = theater;
  qv7assets::for_each_diamond_cell(size, size, [&](int32_t x, int32_t y) {
    m.cells.push_back({x, y, kTileClear, 0, 0});
  });
  // For size 16 the starts are (12, 20) and (20, 12), mirrored across the line x = y.
  const int starts[2][2] = {{size - 4, size + 4}, {size + 4, size - 4}};
  m.extra = "\n[Header]\nNumberStartingPoints=2\n";
  for (int s = 0; s < 2; ++s) {
    const int x = starts[s][0], y = starts[s][1];
    // Each start is written twice: as a waypoint numbered from 0 with y * 1000 + x, and in
    // [Header] numbered from 1 with "x,y". Start (12, 20) becomes waypoint 0 = 20012 and
    // Waypoint1=12,20.
    m.waypoints.emplace_back(std::to_string(s), std::to_string(y * 1000 + x));
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(x) + "," + std::to_string(y) + "\n";
  }
  m.extra += "\n[Description]\nTitle=" + title + "\n";
  return m;
}

}  // namespace

qv7assets::Palette snow_terrain_palette() {
  qv7assets::Palette pal = terrain_palette();
  for (int s = 0; s < 16; ++s) {
    // v runs from 132 to 252, so the ramp goes from (124, 128, 132) to (244, 248, 252) without
    // overflowing a byte.
    const uint8_t v = uint8_t(132 + s * 8);  // multiples of 4, as the files store them
    pal[shade(kGrass, s)] = {uint8_t(v - 8), uint8_t(v - 4), v, 255};
  }
  return pal;
}

std::string snow_theater_ini() {
  const std::string temperate = theater_ini();
  // The newline itself stays in `rest`, so the new comment keeps a line of its own. Without a
  // newline in the temperate text, substr would throw.
  const std::string rest = temperate.substr(temperate.find('\n'));  // past the comment line
  return "; Tilesets of the snow theater of the synthetic test game." + rest;
}

std::vector<NamedFile> snow_theater_tiles() {
  std::vector<NamedFile> tiles = theater_tiles();
  for (NamedFile& t : tiles)
    t.name.replace(t.name.size() - kTemperateExtension.size(), kTemperateExtension.size(), kSnowExtension);
  return tiles;
}

std::string snow_map() {
  qv7fixtures::MapContent m = plain_map("SNOW", kSnowMapSize, "Frostvale");
  for (qv7assets::MapCell& c : m.cells) {
    // Steps are counted along x and y without diagonals: (17, 17) is 2 steps away and is water,
    // (18, 17) is 3 and is shore.
    const int from_pond = std::abs(c.x - kSnowPondX) + std::abs(c.y - kSnowPondY);
    // The second start, (20, 12), has x - y = 8 and so stands on the plateau. Cliff cells, at x -
    // y = 7, keep level 0.
    if (c.x - c.y >= kSnowPlateau) {
      c.level = kSnowPlateauLevel;
    } else if (c.x - c.y == kSnowPlateau - 1) {
      c.tile = kTileCliff;
    } else if (from_pond <= 2) {
      c.tile = kTileWater;
    } else if (from_pond == 3) {
      c.tile = kTileShore;
    }
  }
  return qv7fixtures::write_map(m);
}

std::string lunar_map() { return qv7fixtures::write_map(plain_map("LUNAR", 8, "Gray Moon")); }

}  // namespace qv7gamedata
