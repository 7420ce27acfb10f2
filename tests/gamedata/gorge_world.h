#pragma once
// The gorge map of the synthetic game folder in a World, set up as a match does: the match
// set-up's land, low bridges and high decks, then levels and ramps. Header-only: the game
// folder library knows no World.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/land_type.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "assets/tmp.h"
#include "engine/world/bridges.h"
#include "engine/world/world.h"
#include "game/assets/map_bundle.h"
#include "game/rules/depth_setup.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

struct GorgeAssets {
  std::unique_ptr<qv7assets::MapFile> map;
  std::unique_ptr<qv7engine::Theater> theater;
};

inline std::string gorge_member_text(const qv7assets::MixFile& mix, std::string_view name) {
  const qv7assets::MixEntry* e = mix.find(name);
  if (!e) throw std::runtime_error("missing " + std::string(name));
  const std::vector<uint8_t> b = mix.read(*e);
  return {b.begin(), b.end()};
}

// A temperate map of the game folder with the temperate theater, read from the folder's files:
// the map `map` of the archive `archive`.
inline GorgeAssets load_temperate_map(std::string_view archive, std::string_view map) {
  GorgeAssets out;
  const qv7assets::MixFile maps = qv7assets::MixFile::open_bytes(game_folder_file(std::string(archive)));
  out.map = std::make_unique<qv7assets::MapFile>(qv7assets::MapFile::parse(gorge_member_text(maps, map)));
  const qv7assets::MixFile main = qv7assets::MixFile::open_bytes(game_folder_file("qv7.mix"));
  out.theater = std::make_unique<qv7engine::Theater>(
      main.open_nested("isotemp.mix"), gorge_member_text(main.open_nested("local.mix"), "temperat.ini"), "tem");
  return out;
}

// The gorge map.
inline GorgeAssets load_gorge_assets() { return load_temperate_map("mapsmd03.mix", kGorgeMapName); }

// The four-player map "Fordlands".
inline GorgeAssets load_fordlands() { return load_temperate_map("multimd.mix", kFordlandsMapName); }

// The match set-up's land, bridges and decks, then the levels and ramps the movement layers
// read. The theater lends itself to the set-up's bundle for the call and is handed back.
inline void set_up_gorge_world(qv7engine::World& w, const qv7assets::MapFile& map,
                               qv7engine::Theater& theater) {
  qv7engine::Assets bundle{.map = map,
                           .iso_palette = {},
                           .theater = std::move(theater),
                           .chain = nullptr,
                           .overlay_land = {},
                           .buildable = qv7engine::kDefaultBuildable};
  qv7engine::depth_set_terrain(w, bundle);
  theater = std::move(bundle.theater);
  const size_t n = size_t(w.grid_w_) * size_t(w.grid_h_);
  w.level_grid_.assign(n, 0);
  w.ramp_.assign(n, 0);
  for (const qv7assets::MapCell& c : map.cells) {
    const size_t i = size_t(c.y * w.grid_w_ + c.x);
    w.level_grid_[i] = c.level;
    const qv7assets::TmpFile* tmp = theater.tmp_for_tile(c.tile);
    w.ramp_[i] = tmp && tmp->image_header(c.sub_tile) ? tmp->image_header(c.sub_tile)->ramp_type : 0;
  }
  w.depth_rules_.armed = true;
}

}  // namespace qv7gamedata
