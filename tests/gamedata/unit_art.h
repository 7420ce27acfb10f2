// The infantry art of a match on the synthetic game folder, as the match build loads it.
#pragma once

#include <string>

#include "app/paths.h"
#include "assets/mix.h"
#include "game/assets/unit_assets.h"

namespace qv7gamedata {

// The folder becomes the game folder of the process first: the art is searched in its archives.
inline qv7engine::UnitAssets folder_unit_assets(const std::string& dir, const qv7assets::MixFile& main) {
  qv7engine::set_install_dir(dir);
  qv7engine::reset_unit_shp_expansion();
  return qv7engine::load_unit_assets(dir, main);
}

}  // namespace qv7gamedata
