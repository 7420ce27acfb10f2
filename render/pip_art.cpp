/*
 * Reads the pip sprites from nested archives into one static record and publishes it through
 * g_pips. Only the base set decides whether it is published; the bomb and the expansion sprites
 * have flags of their own, which a painter must test. The frame counts are checked at loading.
 */
#include "render/pip_art.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/paths.h"

namespace qv7engine {

const PipArt* g_pips = nullptr;
double g_pip_yellow = 0.5;
double g_pip_red = 0.25;

namespace {

constexpr int kBracketFrames = 1;   // more than this
// These are the highest frame indices needed, hence the strict comparisons: 17 asks for at least
// 18 frames.
constexpr int kHealthPipFrames = 17;
constexpr int kSmallPipFrames = 5;
constexpr int kSelfHealFrames = 20;

// The record never moves, so g_pips can point into it across reloads.
PipArt& pip_art() {
  static PipArt art;
  return art;
}

// The sprite `name` of `mix` decoded into `out`; false, with `out` untouched, when it is absent.
bool take_shp(const qv7assets::MixFile& mix, const char* name, qv7assets::ShpFile& out) {
  const qv7assets::MixEntry* e = mix.find(name);
  if (!e) return false;
  out = qv7assets::ShpFile::load(mix.read(*e));
  return true;
}

// The base game's bracket, health pips, palette and bomb.
void load_base(const qv7assets::MixFile& tarrock, const qv7assets::MixFile& cache, PipArt& art) {
  const qv7assets::MixEntry* brd = tarrock.find("pipbrd.shp");
  const qv7assets::MixEntry* pips = tarrock.find("pips.shp");
  const qv7assets::MixEntry* pal = cache.find("palette.pal");
  // All three or none: with one absent, nothing is loaded and ok stays false.
  if (brd && pips && pal) {
    art.pipbrd = qv7assets::ShpFile::load(tarrock.read(*brd));
    art.pips = qv7assets::ShpFile::load(tarrock.read(*pips));
    art.pal = qv7assets::Palette::load(cache.read(*pal));
    art.ok = art.pipbrd.frame_count() > kBracketFrames && art.pips.frame_count() > kHealthPipFrames;
  }
  if (take_shp(tarrock, "bomb.shp", art.bomb)) art.bomb_ok = art.bomb.frame_count() >= 1;
}

// The expansion's small pips and self-heal marks; its absence is no fault.
void load_expansion(PipArt& art) {
  // Caught here, since an exception passed on to pips_load would skip its fallback for the small
  // pips.
  try {
    const qv7assets::MixFile md = qv7assets::MixFile::open_path(env_install_dir() + "qv7md.mix");
    const qv7assets::MixFile tarrmd = md.open_nested("tarrmd.mix");
    if (take_shp(tarrmd, "pips2.shp", art.pips2))
      art.pips2_ok = art.pips2.frame_count() > kSmallPipFrames;
    if (take_shp(tarrmd, "pips.shp", art.pips_df))
      art.pips_df_ok = art.pips_df.frame_count() > kSelfHealFrames;
  } catch (const std::exception&) {
  }
}

}  // namespace

void pips_load(const qv7assets::MixFile& main) {
  PipArt& art = pip_art();
  if (!art.ok) {
    try {
      const qv7assets::MixFile tarrock = main.open_nested("tarrock.mix");
      const qv7assets::MixFile cache = main.open_nested("cache.mix");
      load_base(tarrock, cache, art);
      load_expansion(art);
      // The expansion's small pips come first; the base archive's stand in when those are absent
      // or too short.
      if (!art.pips2_ok && take_shp(tarrock, "pips2.shp", art.pips2))
        art.pips2_ok = art.pips2.frame_count() > kSmallPipFrames;
    } catch (const std::exception& e) {
      SDL_Log("[pips] unavailable: %s", e.what());
    }
  }
  // Set after a failure too: if ok was already true when something later threw, the base art is
  // still published.
  g_pips = art.ok ? &art : nullptr;
}

void pips_reset() {
  pip_art() = PipArt{};
  g_pips = nullptr;
}

}  // namespace qv7engine
