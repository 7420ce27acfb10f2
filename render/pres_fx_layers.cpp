// The radiation over the ground: a diamond of lines per lit cell, its alpha rising with the
// cell's radiation level, added to what lies below.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini_number.h"
#include "engine/world/world.h"
#include "render/pres_fx.h"
#include "render/terrain_index.h"

namespace qv7engine {

namespace {

constexpr std::int32_t kRadDefaultLevelMax = 500;
constexpr double kRadAlpha = 110;
constexpr int kRadRows = 15;

// Text with no leading number reads as 0.
int rad_atoi(std::string_view v) { return qv7assets::leading_int(v).value_or(0); }

}  // namespace

void PresFx::draw_radiation(SDL_Renderer* r, const World& world, const qv7assets::MapFile& map,
                            const Camera& cam, int w, int h) {
  // With no live site the renderer's state is left untouched.
  if (world.rad_.live_sites() <= 0) return;
  // The rules are read on the first draw that finds a live site. After that rad_level_max is at
  // least 1, so later frames skip this block and the division below never meets zero.
  if (rad_level_max <= 0) {
    const std::vector<std::string> rgb = split(rget("Radiation", "RadColor"));
    if (rgb.size() >= 3)
      rad_color = {static_cast<std::uint8_t>(rad_atoi(rgb[0])), static_cast<std::uint8_t>(rad_atoi(rgb[1])),
                   static_cast<std::uint8_t>(rad_atoi(rgb[2])), 255};
    const std::string max = rget("Radiation", "RadLevelMax");
    rad_level_max = max.empty() ? kRadDefaultLevelMax : std::max(1, rad_atoi(max));
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
  for_each_visible_cell(map, cam, w, h, 0, [&](const qv7assets::MapCell& cell, int32_t sx, int32_t sy) {
    const double level = world.rad_.level_at(cell.x, cell.y);
    if (!(level > 0)) return;
    // With a maximum of 500, level 250 gives 110 * 0.5 = 55, and levels past 500 stay at 110.
    // Level 4 truncates to 0 and is skipped.
    const int alpha = static_cast<int>(kRadAlpha * std::min(level / rad_level_max, 1.0));
    if (alpha <= 0) return;
    SDL_SetRenderDrawColor(r, rad_color.r, rad_color.g, rad_color.b, static_cast<std::uint8_t>(alpha));
    // The upper half widens by two pixels a side: row 0 spans sx+28 to sx+31, row 14 spans sx to
    // sx+59.
    for (int i = 0; i < kRadRows; ++i)
      SDL_RenderDrawLine(r, sx + 28 - 2 * i, sy + i, sx + 31 + 2 * i, sy + i);
    // The lower half mirrors it, from the full width back to four pixels.
    for (int i = 0; i < kRadRows; ++i)
      SDL_RenderDrawLine(r, sx + 2 * i, sy + kRadRows + i, sx + 59 - 2 * i, sy + kRadRows + i);
  });
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace qv7engine
