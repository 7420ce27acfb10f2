#pragma once
// A small theater for the ground drawing tests: one-colour tiles, a cliff whose face rises a
// cell above it, a two-cell template with a small extra image, a tall extra, and a tileset
// entry whose file is missing. Every colour of its palette is distinct.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/map.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/theater.h"
#include "render/iso_renderer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace qv7test {

enum KitTile : uint32_t {
  kKitClear = 0,
  kKitRough = 1,
  kKitCliff = 2,
  kKitWater = 3,
  kKitPair = 4,  // two cells; the second has a 20 by 15 extra 5 right and 20 down
  kKitTall = 5,  // its extra rises 45 pixels above the box
  kKitHole = 6,  // listed, but no file
  kKitTiles = 7,
};

// Palette indices the tiles are painted with.
inline constexpr uint8_t kIxClear = 10, kIxRough = 20, kIxCliff = 30, kIxCliffFace = 31, kIxWater = 40,
                         kIxPair0 = 50, kIxPair1 = 51, kIxPairExtra = 52, kIxTall = 60, kIxTallExtra = 61;

inline qv7assets::Palette kit_palette() {
  qv7assets::Palette p;
  for (int i = 0; i < 256; ++i)
    p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 255),
            255};
  return p;
}

inline qv7fixtures::TmpCellSource solid_cell(uint8_t index, int x = 0, int y = 0) {
  qv7fixtures::TmpCellSource c;
  c.header.x = x;
  c.header.y = y;
  c.image.assign(60 * 30, index);
  return c;
}

inline void add_extra(qv7fixtures::TmpCellSource& c, uint8_t index, int dx, int dy, int w, int h) {
  c.header.extra_x = c.header.x + dx;
  c.header.extra_y = c.header.y + dy;
  c.header.extra_width = w;
  c.header.extra_height = h;
  c.extra.assign(static_cast<size_t>(w * h), index);
}

inline std::vector<uint8_t> one_cell_tmp(qv7fixtures::TmpCellSource c) {
  qv7fixtures::TmpSource s;
  s.cells.push_back(std::move(c));
  return qv7fixtures::make_tmp(s);
}

// The kit's tileset; `with_clear` false leaves out the clear tile's file.
inline qv7engine::Theater kit_theater(bool with_clear = true) {
  using qv7fixtures::MixMember;
  std::vector<MixMember> files;
  if (with_clear) files.push_back({"clear01.tem", one_cell_tmp(solid_cell(kIxClear))});
  files.push_back({"rough01.tem", one_cell_tmp(solid_cell(kIxRough))});
  qv7fixtures::TmpCellSource cliff = solid_cell(kIxCliff);
  add_extra(cliff, kIxCliffFace, 0, -30, 60, 30);
  files.push_back({"cliff01.tem", one_cell_tmp(cliff)});
  files.push_back({"water01.tem", one_cell_tmp(solid_cell(kIxWater))});
  qv7fixtures::TmpSource pair;
  pair.cols = 2;
  pair.cells.push_back(solid_cell(kIxPair0, 0, 0));
  qv7fixtures::TmpCellSource second = solid_cell(kIxPair1, 30, 15);
  add_extra(second, kIxPairExtra, 5, 20, 20, 15);
  pair.cells.push_back(second);
  files.push_back({"pair01.tem", qv7fixtures::make_tmp(pair)});
  qv7fixtures::TmpCellSource tall = solid_cell(kIxTall);
  add_extra(tall, kIxTallExtra, 0, -45, 60, 45);
  files.push_back({"tall01.tem", one_cell_tmp(tall)});
  const std::string ini = qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}},
                                                         {"Rough", "rough", 1, {}},
                                                         {"Cliffs", "cliff", 1, {}},
                                                         {"Water", "water", 1, {}},
                                                         {"Pair", "pair", 1, {}},
                                                         {"Tall", "tall", 1, {}},
                                                         {"Hole", "hole", 1, {}}});
  return qv7engine::Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)), ini, "tem");
}

inline qv7assets::MapFile map_of(std::vector<qv7assets::MapCell> cells) {
  qv7assets::MapFile m;
  m.width = 32;
  m.height = 32;
  m.cells = std::move(cells);
  return m;
}

// Every cell of a w by h block from (x0, y0), tile chosen by `tile_of`, level by `level_of`.
template <typename TileOf, typename LevelOf>
qv7assets::MapFile block_map(int x0, int y0, int w, int h, TileOf tile_of, LevelOf level_of) {
  std::vector<qv7assets::MapCell> cells;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      cells.push_back({x, y, static_cast<uint32_t>(tile_of(x, y)), 0, static_cast<uint8_t>(level_of(x, y))});
  return map_of(std::move(cells));
}

}  // namespace qv7test
