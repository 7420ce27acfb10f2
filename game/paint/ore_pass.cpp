/*
 * Paints the ore or gem sprite of one map cell per call. The cell's variant picks a sprite, its
 * density picks a body frame, and the frame is placed around the cell's draw centre and fetched
 * through the texture cache. Cells without ore, unexplored cells and sprites outside the view are
 * dropped before a texture is asked for.
 */
#include "game/paint/ore_pass.h"

#include <algorithm>
#include <cstdio>

#include "game/assets/game_data_access.h"
#include "render/local_house.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"

namespace qv7engine {

Assets* g_pres_assets = nullptr;

namespace {

constexpr int kHashedVariants = 12;
constexpr int kGemKind = 2;

// The simple slope (1..4) under the cell in the frame's theater, 0 for any other ground or when
// the tile cannot be had.
int cell_ramp(int x, int y) {
  if (!g_pres_assets) return 0;
  const qv7assets::MapCell* c = g_pres_assets->map.at(x, y);
  if (!c) return 0;
  const qv7assets::TmpFile* tmp = g_pres_assets->theater.tmp_for_tile(c->tile);
  if (!tmp || c->sub_tile >= tmp->cell_count()) return 0;
  const qv7assets::TmpImageHeader* hdr = tmp->image_header(c->sub_tile);
  if (!hdr || hdr->ramp_type < 1 || hdr->ramp_type > 4) return 0;
  return hdr->ramp_type;
}

// `variant` is also an output: a slot that is out of range or not loaded becomes 0, and the caller
// builds the texture key from the changed value. Null means slot 0 is not loaded either.
const qv7assets::ShpFile* ore_sprite(const OreArt& art, bool gem, int& variant) {
  const auto& ok = gem ? art.gem_ok : art.tib_ok;
  const auto& shp = gem ? art.gem : art.tib;
  if (variant < 0 || variant >= kOreSlots || !ok[static_cast<size_t>(variant)]) variant = 0;
  return ok[static_cast<size_t>(variant)] ? &shp[static_cast<size_t>(variant)] : nullptr;
}

}  // namespace

// A sprite of 24 frames has a body of 12, so density 15 shows frame 11.
int ore_body_frame(int frame_count, int density) {
  if (frame_count < 1) return -1;
  const int body = frame_count <= 3 ? 1 : frame_count / 2;
  return std::clamp(density, 0, body - 1);
}

int ore_variant(const OreField& ore, int x, int y) {
  if (!g_map_dressing) {
    const int v = ore.variant_at(x, y);
    return v >= 0 && v < kOreSlots ? v : 0;
  }
  // The product is taken in 32 bits, as the cell hash always was; unsigned keeps the wrap defined.
  const auto product =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
  // The mask drops the sign bit, so the remainder stays in 0..11: cell (50, 61) has product 3050
  // and hash 2.
  const int hash = (product & 0x7FFFFFFF) % kHashedVariants;
  if (ore.kind_at(x, y) == kGemKind) return hash;
  const int ramp = cell_ramp(x, y);
  // Slopes use variants 12..19, two for each ramp, chosen by the parity of the product: ramp 3
  // gives 16 for an even product and 17 for an odd one.
  return ramp ? 2 * (ramp + 5) + (product & 1) : hash;
}

std::string ore_tex_key(bool gem, int variant, int frame) {
  char buf[64];
  // The theater extension is part of the key so that sprites of two theaters do not share a cached
  // texture.
  std::snprintf(buf, sizeof buf, "ore:%s:%d:%d:%d", std::string(art_chain()->extension).c_str(),
                gem ? 1 : 0, variant, frame);
  return buf;
}

void OrePass::operator()(const qv7assets::MapCell& cell, int32_t, int32_t) const {
  const int x = cell.x, y = cell.y;
  if (!ore || !art || !cache || !palette || !ore->has_ore(x, y)) return;
  if (world && !world->explored_at(g_local_house, x, y)) return;
  const bool gem = ore->kind_at(x, y) == kGemKind;
  int variant = ore_variant(*ore, x, y);
  const qv7assets::ShpFile* shp = ore_sprite(*art, gem, variant);
  if (!shp) return;
  const int frame = ore_body_frame(shp->frame_count(), ore->density_at(x, y));
  if (frame < 0) return;
  const qv7assets::ShpFrame& f = shp->frames()[static_cast<size_t>(frame)];
  const ScreenPos c = overlay_draw_center(x, y, cell.level, overlay_y_offset(true, false, -1, false, 0));
  const SDL_Rect dst{camera.x + c.first + f.x - shp->width() / 2,
                     camera.y + c.second + f.y - shp->height() / 2, f.width, f.height};
  if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= w || dst.y >= h) return;
  SDL_Texture* t = shp_frame_tex(*cache, ore_tex_key(gem, variant, frame), *shp, frame, *palette);
  if (t) SDL_RenderCopy(renderer, t, nullptr, &dst);
}

}  // namespace qv7engine
