/*
 * Gathers three independent pieces of art, each with its own flag and error handling, so a failure
 * in one leaves the others intact. Pips come from the expansion archive first and the main archive
 * second, the palette from cache.mix, the crate from the theater's candidate archives. load_p5_art
 * returns its result by value and does not set g_p5_art.
 */
#include "game/assets/p5_art.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "app/deferred_scene.h"
#include "assets/theater_name.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

const P5Art* g_p5_art = nullptr;

namespace {

// Decodes "pips.shp" of `archive` into the art; true when it did.
bool take_pips(const qv7assets::MixFile& archive, P5Art& art) {
  // The flag is set after the decode, so a sprite that throws does not count as loaded; the caller
  // catches.
  const qv7assets::MixEntry* e = archive.find("pips.shp");
  if (!e) return false;
  art.pips = qv7assets::ShpFile::load(archive.read(*e));
  art.pips_ok = true;
  return true;
}

}  // namespace

P5Art load_p5_art(const std::string& data_dir, const qv7assets::MixFile& main) {
  load_progress("VETERANCY ART");
  P5Art art;
  try {
    const qv7assets::MixFile expansion = qv7assets::MixFile::open_path(data_dir + "qv7md.mix");
    take_pips(expansion.open_nested("tarrmd.mix"), art);
  } catch (const std::exception&) {
    art.pips_ok = false;
  }
  // Three cases lead here: an expansion archive did not open, it holds no pips.shp, or the sprite
  // did not decode.
  if (!art.pips_ok) {
    try {
      take_pips(main.open_nested("tarrock.mix"), art);
    } catch (const std::exception&) {
      art.pips_ok = false;
    }
  }
  try {
    const qv7assets::MixFile cache = main.open_nested("cache.mix");
    if (const qv7assets::MixEntry* e = cache.find("palette.pal")) {
      art.palette = qv7assets::Palette::load(cache.read(*e));
      art.palette_ok = true;
    }
  } catch (const std::exception&) {
    art.palette_ok = false;
  }
  // The crate has no ".shp" fallback, and a candidate archive that fails ends the search.
  const qv7assets::TheaterChain* chain = art_chain();
  const std::string ext = "." + std::string(chain->extension);
  try {
    for (const auto& [archive, file] :
         qv7assets::theater_candidates("crate", chain->letter, chain->iso_mix, chain->theater_mix, ext)) {
      const qv7assets::MixFile mix = main.open_nested(archive);
      if (const qv7assets::MixEntry* e = mix.find(file)) {
        art.crate = qv7assets::ShpFile::load(mix.read(*e));
        art.crate_ok = true;
        // The first candidate that holds the file wins.
        break;
      }
    }
  } catch (const std::exception&) {
    art.crate_ok = false;
  }
  SDL_Log("[p5-art] pips=%d palette.pal=%s crate=%s", art.pips_ok ? art.pips.frame_count() : 0,
          art.palette_ok ? "yes" : "no", art.crate_ok ? "yes" : "no");
  return art;
}

}  // namespace qv7engine
