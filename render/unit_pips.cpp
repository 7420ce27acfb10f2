/*
 * Draws a unit's health bar from pips, with a bracket when it is selected, and supplies the
 * single-pip drawing and the bar-size and type-name rules that the other overlays share. The
 * drawing functions need the art behind g_pips and return early without it.
 */
#include "render/unit_pips.h"

#include <algorithm>
#include <string>

#include "engine/world/om.h"
#include "render/pip_art.h"
#include "render/pres_pip_type.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

constexpr int kSmallBarPips = 8;
constexpr int kLargeBarPips = 17;
constexpr int kGreenBarPip = 15;
constexpr int kYellowBarPip = 16;
constexpr int kRedBarPip = 17;
constexpr int kBarPipStep = 2;

// Frame `frame` of `shp` with its canvas centred on (x, y).
void blit_centred(SDL_Renderer* r, TextureCache& cache, const std::string& key,
                  const qv7assets::ShpFile& shp, int frame, int x, int y) {
  blit_shp(r, cache, key, shp, frame, g_pips->pal, x - shp.width() / 2, y - shp.height() / 2);
}

}  // namespace

bool pip_small_bar(const Unit& u) {
  // An ammo user or a flier gets the large bar whatever else is set; of the rest, infantry and
  // units with an empty tgt_type name get the small one.
  return !u.air_naval.an_type.uses_ammo && !u.flier && (u.infantry || u.tgt.tgt_type.name.empty());
}

const std::string& pip_type_name(const Unit& u) {
  return u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
}

void draw_unit_pips(SDL_Renderer* r, TextureCache& cache, const Unit& u, int x, int y,
                    double yellow, double red, bool selected) {
  if (!g_pips || u.max_strength <= 0) return;
  const PipArt& art = *g_pips;
  const bool small = pip_small_bar(u);
  // Shifts bracket and bar together, so it must come before both.
  y += pres_pip_type(pip_type_name(u)).bracket_delta;
  if (selected) {
    const int w = art.pipbrd.width();
    const int h = art.pipbrd.height();
    if (small)
      blit_shp(r, cache, "pip:brd1", art.pipbrd, 1, art.pal, x - w / 2 + 11, y - h / 2 - 25);
    else
      blit_shp(r, cache, "pip:brd0", art.pipbrd, 0, art.pal, x - w / 2 + 1, y - h / 2 - 26);
  }
  const int n = small ? kSmallBarPips : kLargeBarPips;
  const double ratio = std::max(0, u.strength) / static_cast<double>(u.max_strength);
  // At least one pip is lit, even at strength 0; strength 50 of 100 on the large bar is 8.5 and
  // lights 8.
  const int count = static_cast<int>(std::clamp<std::int64_t>(om::ftol(n * ratio), 1, n));
  // Both limits are inclusive and red is tested first, so a ratio equal to both shows red.
  const int frame = ratio <= red ? kRedBarPip : (ratio <= yellow ? kYellowBarPip : kGreenBarPip);
  const std::string key = "pip:" + std::to_string(frame);
  const int px = x - (small ? 5 : 15);
  const int py = y - 25 + (small ? 1 : 0);
  for (int i = 0; i < count; ++i) blit_centred(r, cache, key, art.pips, frame, px + i * kBarPipStep, py);
}

void pip2(SDL_Renderer* r, TextureCache& cache, int kind, int x, int y) {
  if (!g_pips || !g_pips->pips2_ok) return;
  // Callers compute some kinds, such as the ammo levels, so a number past the end of the art draws
  // nothing.
  if (kind < 0 || kind >= g_pips->pips2.frame_count()) return;
  blit_centred(r, cache, "pip2:" + std::to_string(kind), g_pips->pips2, kind, x, y);
}

}  // namespace qv7engine
