#pragma once
// The effects layer's building-sprite lookup as a match's presentation installs it, over a
// test's own file system: building animation slots and bibs then find the theater variants of
// their names, as they do in a match.

#include <memory>
#include <string>

#include "assets/asset_fs.h"
#include "assets/shp.h"
#include "game/assets/game_data_access.h"
#include "render/pres_fx.h"

namespace qv7gamedata {

// `fs` must outlive `fx`; its first archive stands for the match's main archive, whose
// presence lets the lookup run.
inline void use_building_lookup(qv7engine::PresFx& fx, const qv7assets::AssetFS& fs, char letter) {
  fx.archive = fs.size() > 0 ? &fs.archive(0) : nullptr;
  fx.building_shp = [&fs, letter](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    auto sprite = std::make_shared<qv7assets::ShpFile>();
    return qv7engine::read_building_shp(fs, letter, image, *sprite, false) ? std::move(sprite) : nullptr;
  };
}

}  // namespace qv7gamedata
