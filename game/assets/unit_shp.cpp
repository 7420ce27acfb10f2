#include <SDL.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/game_file_error.h"
#include "app/paths.h"
#include "assets/asset_fs.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"

namespace qv7engine {

namespace {

// The expansion's sprite archive, kept open once found. It remembers the game folder it came
// from: the player may point the engine at another folder, whose archive must be used then.
struct ExpansionSprites {
  std::string dir;
  qv7assets::MixFile archive;
};

std::optional<ExpansionSprites>& expansion_sprites() {
  static std::optional<ExpansionSprites> held;
  return held;
}

// Null when the expansion archive cannot be opened; the next call tries again.
const qv7assets::MixFile* open_expansion_sprites() {
  std::optional<ExpansionSprites>& held = expansion_sprites();
  const std::string dir = env_install_dir();
  if (held && held->dir == dir) return &held->archive;
  held.reset();
  const qv7assets::MixFile expansion = qv7assets::MixFile::open_path(
      game_file_path(dir, qv7assets::kExpansionMainArchive));
  held = ExpansionSprites{dir, expansion.open_nested(kUnitSpriteExpansionArchive)};
  return &held->archive;
}

void log_sprite(std::string_view image, const std::string& file, const qv7assets::ShpFile& shp) {
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[shp] image=%.*s file=%s frames=%d canvas=%dx%d", int(image.size()),
               image.data(), file.c_str(), shp.frame_count(), shp.width(), shp.height());
}

}  // namespace

void reset_unit_shp_expansion() { expansion_sprites().reset(); }

qv7assets::ShpFile load_unit_shp(const qv7assets::MixFile& fallback, std::string_view image) {
  const std::string spelled = std::string(image) + ".shp";
  const std::string name = to_lower(spelled);

  const qv7assets::MixFile* archive = nullptr;
  std::string archive_name;
  if (const qv7assets::MixEntry* e = asset_fs().find(name, &archive, &archive_name)) {
    qv7assets::ShpFile shp = qv7assets::ShpFile::load(archive->read(*e));
    log_sprite(image, archive_name + "/" + name, shp);
    return shp;
  }

  if (const qv7assets::MixEntry* e = fallback.find(spelled)) {
    qv7assets::ShpFile shp = qv7assets::ShpFile::load(fallback.read(*e));
    log_sprite(image, spelled, shp);
    return shp;
  }

  try {
    if (const qv7assets::MixFile* expansion = open_expansion_sprites()) {
      if (const qv7assets::MixEntry* e = expansion->find(name)) {
        qv7assets::ShpFile shp = qv7assets::ShpFile::load(expansion->read(*e));
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[shp] image=%.*s file=%s/%s frames=%d", int(image.size()),
                     image.data(), kUnitSpriteExpansionArchive, name.c_str(), shp.frame_count());
        return shp;
      }
    }
  } catch (const std::exception&) {
    // An expansion without the archive, or a damaged sprite in it: as if it held none.
  }

  throw GameFileError(kBaseMainArchive, std::string("unit SHP not found in ") + kBaseMainArchive + "/" +
                                            kUnitSpriteArchive + ": " + spelled);
}

}  // namespace qv7engine
