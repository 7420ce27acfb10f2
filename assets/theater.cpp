/*
 * Builds a flat table of map tiles from the numbered tileset sections of a theater INI, then
 * serves names, land types, animations and decoded templates by position in that table. The
 * constructor does all the INI work, and the table keeps its size afterwards. Template files are
 * read from the archives lazily, with the decoded result and a tried flag held in two vectors
 * parallel to the table. A failed lookup adds to a miss counter.
 */
#include "assets/theater.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "assets/ini.h"
#include "assets/ini_number.h"

namespace qv7engine {
namespace {

using qv7assets::LandType;

// No theater of the game comes near this; a larger table is a damaged INI.
constexpr size_t kMaxTiles = 1 << 16;

// Keys of [General] that name the tileset of a class of ground; tilesets no key names are clear.
constexpr std::array<std::pair<std::string_view, LandType>, 21> kTilesetClasses = {{
    {"WaterSet", LandType::Water},         {"CliffSet", LandType::Rock},
    {"WaterCliffs", LandType::Rock},       {"DestroyableCliffs", LandType::Rock},
    {"ShorePieces", LandType::Beach},      {"RoughTile", LandType::Rough},
    {"PaveTile", LandType::Road},          {"PavedRoads", LandType::Road},
    {"MiscPavedTiles", LandType::Road},    {"Medians", LandType::Road},
    {"DirtRoadJunction", LandType::Road},  {"DirtRoadCurve", LandType::Road},
    {"DirtRoadStraight", LandType::Road},  {"Ice1Set", LandType::Ice},
    {"Ice2Set", LandType::Ice},            {"Ice3Set", LandType::Ice},
    {"IceShoreSet", LandType::Ice},        {"Tunnels", LandType::Tunnel},
    {"TrackTunnels", LandType::Tunnel},    {"DirtTunnels", LandType::Tunnel},
    {"DirtTrackTunnels", LandType::Tunnel},
}};

// The number is padded to four digits, so set 7 is looked up as "TileSet0007".
std::string tileset_section(int n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "TileSet%04d", n);
  return buf;
}

// For index 3 and "Anim" this gives "Tile03Anim".
std::string tile_key(int index, const char* what) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Tile%02d%s", index, what);
  return buf;
}

// The table is scanned from the top, so when several keys name the same tileset the earliest row
// decides its land type.
LandType class_of(const qv7assets::Ini& ini, int tileset) {
  for (const auto& [key, land] : kTilesetClasses) {
    const auto n = qv7assets::leading_int(ini.find("General", key));
    if (n && *n == tileset) return land;
  }
  return LandType::Clear;
}

}  // namespace

Theater::Theater(qv7assets::MixFile iso, std::string_view ini_text, std::string extension)
    : iso_(std::move(iso)), extension_(std::move(extension)) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(ini_text);
  // Sets must be numbered from 0 without a gap: the first missing section ends the table, and
  // later ones are not read.
  for (int set = 0; ini.has(tileset_section(set)); ++set) {
    const std::string section = tileset_section(set);
    // A negative count is taken as 0. Such a set adds no tiles but still uses up its set number.
    const int count = std::max(0, ini.get_int(section, "TilesInSet", 0));
    // Comparing with the room left keeps the table within the limit before anything is added, and
    // so the subtraction cannot wrap. With 65000 tiles present, a set of up to 536 still fits.
    if (static_cast<size_t>(count) > kMaxTiles - templates_.size())
      throw std::runtime_error("theater: more than " + std::to_string(kMaxTiles) + " tiles");
    const std::string file_name(ini.find(section, "FileName"));
    const LandType land = class_of(ini, set);
    for (int i = 1; i <= count; ++i) {
      TileTemplate t;
      t.file_name = file_name;
      t.index = i;
      t.tileset = set;
      t.land = land;
      const std::string_view anim = ini.find(section, tile_key(i, "Anim"));
      if (!anim.empty())
        t.anim = TileAnim{std::string(anim), ini.get_int(section, tile_key(i, "AttachesTo"), 0),
                          ini.get_int(section, tile_key(i, "XOffset"), 0),
                          ini.get_int(section, tile_key(i, "YOffset"), 0)};
      // A tile number is the position reached here, counted across sets. If set 0 has 10 tiles,
      // tile 10 is the first of set 1, with index 1.
      templates_.push_back(std::move(t));
    }
  }
  // Both vectors are indexed by tile number, so they need the final size of the table.
  tmp_cache_.resize(templates_.size());
  tmp_tried_.resize(templates_.size(), false);
}

// A stem "clear", index 1 and extension "tem" give "clear01.tem".
std::string Theater::filename_for_tile(unsigned tile) const {
  if (tile >= templates_.size()) return {};
  const TileTemplate& t = templates_[tile];
  char index[16];
  std::snprintf(index, sizeof index, "%02d", t.index);
  return t.file_name + index + "." + extension_;
}

const qv7assets::TmpFile* Theater::tmp_for_tile(unsigned tile) {
  if (tile >= templates_.size()) {
    ++tile_misses_;
    return nullptr;
  }
  if (!tmp_tried_[tile]) {
    // Set before the search so that every failure below is remembered too. Extra archives
    // therefore have to be in place before a tile is first asked for; one added later is not
    // searched for a tile already tried.
    tmp_tried_[tile] = true;
    const std::string name = filename_for_tile(tile);
    const qv7assets::MixFile* archive = nullptr;
    const qv7assets::MixEntry* entry = iso_.find(name);
    if (entry != nullptr) archive = &iso_;
    // The loop stops at the first hit, and `archive` records which archive the entry belongs to,
    // since the entry must be read from that same one.
    for (size_t i = 0; entry == nullptr && i < extra_archives_.size(); ++i) {
      entry = extra_archives_[i].find(name);
      if (entry != nullptr) archive = &extra_archives_[i];
    }
    if (entry != nullptr) {
      try {
        const std::vector<uint8_t> bytes = archive->read(*entry);
        // The loaded template holds its own decoded pixels, so the raw bytes can go at the end of
        // this block.
        tmp_cache_[tile] = std::make_unique<qv7assets::TmpFile>(qv7assets::TmpFile::load(bytes.data(), bytes.size()));
      } catch (const std::runtime_error&) {
        // A damaged template draws and counts like a missing one.
      }
    }
  }
  const qv7assets::TmpFile* tmp = tmp_cache_[tile].get();
  if (tmp == nullptr) ++tile_misses_;
  return tmp;
}

LandType Theater::land_type_of_cell(unsigned tile) const {
  return tile < templates_.size() ? templates_[tile].land : LandType::Clear;
}

const TileAnim* Theater::tile_anim(unsigned tile) const {
  if (tile >= templates_.size() || !templates_[tile].anim) return nullptr;
  // Points into the table, which does not change after construction, so the caller must not keep
  // it beyond the theater's life.
  return &*templates_[tile].anim;
}

}  // namespace qv7engine
