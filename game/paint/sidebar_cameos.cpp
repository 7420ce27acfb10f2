// The cameo strip of the active tab and the superweapon cameos over the radar panel: the item in
// production shows its build clock, items that cannot start are dimmed, and a superweapon shows
// its charge clock until it is ready.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "game/paint/sidebar_draw.h"
#include "game/paint/sidebar_parts.h"
#include "render/hud_text.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"
#include "render/sidebar_inputs.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

namespace {

constexpr std::uint8_t kHalf = 128;
// In presentation ticks. cameo_flashing is on for remainders 9 to 15, so a flash shows for 7 ticks
// in every 16.
constexpr int kFlashPeriod = 16;
constexpr SDL_Color kDimFill{0, 0, 0, 128};
constexpr SDL_Color kNoCameoFill{0, 0, 0, 140};
constexpr int kCameoW = 60, kCameoH = 48;


// darken.shp's frame 0 as a multiplier: its drawn pixels halve what lies under them and its
// clear pixels leave it alone.
void draw_darken(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& darken, int x,
                 int y) {
  // A sprite without frames, or whose first frame has no area, darkens nothing.
  if (darken.frame_count() < 1) return;
  const qv7assets::ShpFrame& f = darken.frames()[0];
  if (f.width <= 0 || f.height <= 0) return;
  const std::string key = side_tex_key("sb:darken");
  SDL_Texture* t = cache.peek(key);
  if (!t) {
    const std::vector<std::uint8_t> indices = darken.decode_indexed(0);
    // Every byte starts at 255, which multiplies by one and so leaves the picture unchanged.
    // Pixels with a nonzero index then get 128 in each colour channel, about one half.
    std::vector<std::uint8_t> rgba(indices.size() * 4, 255);
    for (std::size_t i = 0; i < indices.size(); ++i)
      if (indices[i]) rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 128;
    t = cache.get_rgba(key, rgba.data(), f.width, f.height);
  }
  if (!t) return;
  // MOD multiplies the colours already on the target by the texture's: 200 under a drawn pixel
  // becomes 200 * 128 / 255, about 100. A normal blend would paint the white parts over the cameo.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_MOD);
  const SDL_Rect dst{x + f.x, y + f.y, f.width, f.height};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

// The map holds the tick at which a name's flash ends. An entry whose tick has been reached no
// longer counts, so old entries may stay in the map.
bool cameo_flashing(const std::string& name) {
  const auto it = g_cameo_flash.find(name);
  return it != g_cameo_flash.end() && it->second > g_pres_tick &&
         g_pres_tick % kFlashPeriod > kFlashPeriod / 2;
}

}  // namespace

// Scales the charge to steps 0 to 54, then limits it to the frames there are. 150 of 300 seconds
// gives 27; a full charge gives 54, or 9 when the clock has just 10 frames.
int sw_clock_frame(double elapsed, double total, int frames) {
  if (frames < 1) return -1;
  double p = 0;
  // A total of zero or less, or a negative ratio, leaves p at 0, so the clock stands at its first
  // frame instead of dividing by zero.
  if (total > 0 && elapsed / total >= 0) p = elapsed / total;
  const long n = std::lround(54 * std::min(1.0, p));
  return static_cast<int>(std::clamp<long>(n, 0, frames - 1));
}

void draw_sidebar_cameos(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                         const SidebarLayout& layout, const ProductionState& queue,
                         const World& world, int tab, const UnitRoster* roster,
                         bool factory_available) {
  // Without a roster, tabs 2 and 3 are treated as building tabs, and slot items then index
  // assets.types.
  const bool units = tab >= 2 && roster;
  const int owner = g_local_house;
  // Worked out once before the loop, since it walks the world's buildings. Unit tabs skip the
  // walk, because can_start_unit takes factory_available instead.
  const bool yard = !units && conyard_alive(world, assets, owner);
  const qv7assets::Palette& cameo_pal = assets.cameo_palette;
  for (const CameoSlot& slot : layout.slots) {
    const int item = slot.item;
    // A negative item marks a slot with nothing in it.
    if (item < 0) continue;
    const std::size_t i = static_cast<std::size_t>(item);
    const int x = slot.rect.x, y = slot.rect.y;
    bool ok = false;
    if (units) {
      // Items past the end of the roster are skipped before anything indexes types. The cameo
      // lists are checked separately below, so a unit without a picture still gets its clock or
      // dimming.
      if (i >= roster->types.size()) continue;
      if (i < roster->has_cameo.size() && roster->has_cameo[i] && i < roster->cameos.size())
        blit_shp(r, cache, "ucam:" + roster->types[i].name, roster->cameos[i], cameo_pal, x, y);
      ok = can_start_unit(queue, item, roster->types, world.buildings(), assets.types, owner,
                          assets.prereq_groups, factory_available);
    } else {
      if (i >= assets.art.size() || i >= assets.types.size()) continue;
      if (assets.art[i].has_cameo)
        blit_shp(r, cache, "cam:" + assets.types[i].name, assets.art[i].cameo_shp, cameo_pal, x, y);
      ok = can_start(queue, item, assets.types, world.buildings(), owner, assets.prereq_groups,
                     yard);
    }
    // The item in the queue is never dimmed, even when can_start would refuse it. The match is by
    // index alone, so `queue` must belong to the same list as the tab. A finished item shows its
    // plain cameo.
    if (queue.item == item) {
      if (!queue.ready) {
        const int frames = assets.sb_clock.frame_count();
        // One frame ahead of the step, held at the last frame: with 55 frames, step 0 shows frame
        // 1 and step 54 stays at 54.
        const int n = std::min(queue.step + 1, frames - 1);
        blit_shp_alpha(r, cache, "sb:gclk" + std::to_string(n), assets.sb_clock, n,
                       assets.sidebar_palette, x, y, kHalf);
      }
    } else if (!ok) {
      if (assets.has_darken)
        draw_darken(r, cache, assets.darken, x, y);
      else
        fill_sb_rect(r, slot.rect, kDimFill);
    }
    // Drawn last so that it lies over any clock or dimming. It has its own key because
    // draw_darken's texture holds multiplier values and the MOD blend mode, while this one is an
    // ordinary sprite at half strength.
    if (!units && assets.has_darken && cameo_flashing(assets.types[i].name))
      blit_shp_alpha(r, cache, "sb:darkf", assets.darken, 0, cameo_pal, x, y, kHalf);
  }
}

void draw_sidebar_superweapons(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                               const SidebarLayout& layout, const World& world) {
  const int house = g_local_house;
  const std::vector<SuperweaponType> types = world.sw_types(house);
  for (std::size_t l = 0; l < types.size(); ++l) {
    const HouseSuperweapon* state = world.sw_state(house, types[l]);
    // The place comes from the index l, so a type without state leaves a gap and the others do not
    // move up.
    if (!state) continue;
    const int kind = static_cast<int>(types[l]);
    // Two cameos to a row: l = 3 lands in the second column of the second row, at panel.x + 82 and
    // radar.y + 50.
    const int x = layout.panel.x + 22 + kCameoW * static_cast<int>(l % 2);
    const int y = layout.radar.y + 2 + kCameoH * static_cast<int>(l / 2);
    // The kind's own cameo comes first, then the shared nuke cameo, then a dark box, so a
    // superweapon keeps a visible place whatever art is loaded.
    const auto cameo = assets.sw_cameos.find(kind);
    if (cameo != assets.sw_cameos.end())
      blit_shp(r, cache, "swcam:" + std::to_string(kind), cameo->second, assets.cameo_palette, x,
               y);
    else if (assets.has_nuke_cameo)
      blit_shp(r, cache, "swcam:nukeicon", assets.nuke_cameo, assets.cameo_palette, x, y);
    else
      fill_sb_rect(r, {x, y, kCameoW, kCameoH}, kNoCameoFill);
    // A ready superweapon skips the clock even when there is no ready text to write.
    if (state->ready) {
      if (!g_txt_ready.empty())
        hud_text(r, cache, g_txt_ready, x + 30, y + 1, hud_ui_color(), kHudAlignCentre, true, 1.0);
      continue;
    }
    const int n = sw_clock_frame(state->charge, state->recharge,
                                 assets.sb_clock.frame_count());
    if (n >= 0)
      blit_shp_alpha(r, cache, "sw:gclk" + std::to_string(n), assets.sb_clock, n,
                     assets.sidebar_palette, x, y, kHalf);
  }
}

}  // namespace qv7engine
