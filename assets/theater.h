// The tileset of a theater: which template file each map tile number names, the land type of
// its tileset, its animation, and the templates themselves, read from the theater's archives
// on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/land_type.h"
#include "assets/mix.h"
#include "assets/tmp.h"

namespace qv7engine {

// An animation drawn on cells of a tile (waterfalls, fountains).
struct TileAnim {
  std::string name;
  int attaches_to = 0;  // the sub-tile it stands on
  int x_offset = 0;     // pixels
  int y_offset = 0;
};

// One tile number of the theater.
struct TileTemplate {
  std::string file_name;  // the tileset's file stem
  int index = 1;          // of the template within its tileset, from 1
  int tileset = 0;        // the tileset's number
  qv7assets::LandType land = qv7assets::LandType::Clear;  // of the tileset's class
  std::optional<TileAnim> anim;
};

class Theater {
 public:
  // Reads the tileset from the theater INI. Templates are looked up in `iso` first, then in the
  // extra archives in order. Throws "theater: ..." for a tileset too large to be real.
  Theater(qv7assets::MixFile iso, std::string_view ini_text, std::string extension);

  // "%s%02d.%s" of the tileset's file stem, the template index and the extension; empty for a
  // tile number outside the table.
  std::string filename_for_tile(unsigned tile) const;

  // The tile's template, read on first use and kept; null for a tile number outside the table
  // or a template that is missing or damaged (either is remembered, not tried again).
  const qv7assets::TmpFile* tmp_for_tile(unsigned tile);
  // How many lookups of tmp_for_tile found no template (each null result counts).
  std::uint64_t tile_misses() const { return tile_misses_; }

  // The land type of the tile's tileset; Clear for a tile number outside the table.
  qv7assets::LandType land_type_of_cell(unsigned tile) const;

  // The tile's animation, or null.
  const TileAnim* tile_anim(unsigned tile) const;

  const std::vector<TileTemplate>& templates() const { return templates_; }
  const std::string& extension() const { return extension_; }
  // Archives searched after the iso archive (the theater archive, the generic one).
  std::vector<qv7assets::MixFile>& extra_archives() { return extra_archives_; }

 private:
  // Declared so that destruction releases the caches first and the iso archive last.
  qv7assets::MixFile iso_;
  std::vector<qv7assets::MixFile> extra_archives_;
  std::string extension_;
  std::vector<TileTemplate> templates_;
  std::vector<std::unique_ptr<qv7assets::TmpFile>> tmp_cache_;  // by tile number
  std::vector<bool> tmp_tried_;
  std::uint64_t tile_misses_ = 0;
};

}  // namespace qv7engine
