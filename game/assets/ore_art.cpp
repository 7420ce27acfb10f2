/*
 * Collects the ore and gem sprites and the theater palette into one OreArt. load_ore_art walks the
 * numbered names and calls load_ore_sprite for each, which tries the theater's candidate files
 * through nested_archive. One OreArchives is shared by the whole run, so sprites found in the same
 * archive open it once. The theater comes from art_chain(), which both functions dereference, so a
 * chain must be in place before either is called.
 */
#include "game/assets/ore_art.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <utility>

#include "app/deferred_scene.h"
#include "assets/theater_name.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

namespace {

// The archive `name` nested in the main archive, opened on its first use; null when it cannot be.
const qv7assets::MixFile* nested_archive(OreArchives& archives, const std::string& name) {
  auto it = archives.opened.find(name);
  if (it == archives.opened.end()) {
    std::optional<qv7assets::MixFile> mix;
    try {
      mix = archives.main.open_nested(name);
    } catch (const std::exception&) {
      mix.reset();
    }
    it = archives.opened.emplace(name, std::move(mix)).first;
  }
  // Map nodes do not move when later archives are added, so the returned pointer stays good for as
  // long as the OreArchives lives.
  return it->second ? &*it->second : nullptr;
}

std::string frames_or_absent(const qv7assets::ShpFile& sprite, bool ok) {
  return ok ? std::to_string(sprite.frame_count()) : std::string("absent");
}

}  // namespace

bool load_ore_sprite(OreArchives& archives, std::string_view base, qv7assets::ShpFile& sprite) {
  const qv7assets::TheaterChain* chain = art_chain();
  const std::string extensions[] = {"." + std::string(chain->extension), ".shp"};
  // The extension is the outer loop: the candidates for the theater's own extension are all tried
  // before the first .shp one.
  for (const std::string& ext : extensions) {
    for (const auto& [archive, file] :
         qv7assets::theater_candidates(base, chain->letter, chain->iso_mix, chain->theater_mix, ext)) {
      const qv7assets::MixFile* mix = nested_archive(archives, archive);
      if (!mix) continue;
      const qv7assets::MixEntry* entry = mix->find(file);
      if (!entry) continue;
      try {
        // A failed decode throws before the assignment, which is what leaves the sprite unchanged.
        sprite = qv7assets::ShpFile::load(mix->read(*entry));
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }
  }
  return false;
}

OreArt load_ore_art(const qv7assets::MixFile& main) {
  load_progress("ORE ART");
  OreArt art;
  OreArchives archives{main, {}};
  int loaded = 0;
  char name[16];
  for (int i = 1; i <= kOreSprites; ++i) {
    // Names count from 1 and slots from 0: i = 7 gives tib07 in slot 6.
    std::snprintf(name, sizeof name, "tib%02d", i);
    if (load_ore_sprite(archives, name, art.tib[static_cast<size_t>(i - 1)])) {
      art.tib_ok[static_cast<size_t>(i - 1)] = true;
      ++loaded;
    }
  }
  for (int k = 1; k <= kGemSprites; ++k) {
    std::snprintf(name, sizeof name, "gem%02d", k);
    if (load_ore_sprite(archives, name, art.gem[static_cast<size_t>(k - 1)])) {
      art.gem_ok[static_cast<size_t>(k - 1)] = true;
      ++loaded;
    }
  }
  const std::string_view pal_name = art_chain()->theater_pal;
  try {
    const qv7assets::MixFile cache = main.open_nested("cache.mix");
    if (const qv7assets::MixEntry* e = cache.find(pal_name)) {
      art.pal = qv7assets::Palette::load(cache.read(*e));
      art.pal_ok = true;
    }
  } catch (const std::exception&) {
    art.pal_ok = false;
  }
  // The palette does not count here: with sprites but no palette the flag is still true.
  art.any_ok = loaded > 0;
  SDL_Log("[ore] art files loaded=%d pal=%s tib01=%sf tib02=%sf gem01=%sf", loaded,
          art.pal_ok ? std::string(pal_name).c_str() : "FALLBACK",
          frames_or_absent(art.tib[0], art.tib_ok[0]).c_str(),
          frames_or_absent(art.tib[1], art.tib_ok[1]).c_str(),
          frames_or_absent(art.gem[0], art.gem_ok[0]).c_str());
  return art;
}

}  // namespace qv7engine
