/*
 * Places a countdown icon over units and buildings whose bomb_frame is 0 or more. draw_bomb_icons
 * turns the cell position of each into screen pixels with the camera, and draw_icon picks the art
 * frame from the time left and centres it there. The world's ability_frame_ is read once, so the
 * icons of one pass share one clock.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/combat_target.h"
#include "engine/world/world.h"
#include "render/pip_art.h"
#include "render/shp_blit.h"
#include "render/unit_pips.h"

namespace qv7engine {

namespace {

constexpr std::int64_t kBombStageFrames = 451;
constexpr int kBombStages = 6;
constexpr int kBombFramesWithoutWrap = 12;

// 5 with 75 frames or fewer to go, down to 0 with 450 or more. The time left is capped before
// the product, which keeps a far-off frame from overflowing and leaves every stage as it was.
int bomb_stage(std::int64_t bomb_frame, std::int64_t now) {
  const std::int64_t left = std::clamp<std::int64_t>(bomb_frame - now, 0, kBombStageFrames);
  // 76 frames left give 456 / 451 = 1 and so stage 4; the cap of 451 gives 6, and max lifts the
  // resulting -1 to 0.
  return std::max<int>(0, kBombStages - 1 - static_cast<int>(left * kBombStages / kBombStageFrames));
}

// House 0 sees the unit: neither docked nor hidden nor out of its sight.
bool bomb_visible(const Unit& u) {
  if (!u.alive || u.death_clock >= 0 || u.carrier >= 0 || unlaunched_missile(u)) return false;
  // A submerged unit of another house needs bit 0 of detected_by; house 0's own units skip that
  // test.
  const bool cloaked = u.air_naval.submerged && u.house != 0 && (u.air_naval.detected_by & 1u) == 0;
  return !cloaked && (u.visible_mask & 1u) != 0;
}

void draw_icon(SDL_Renderer* r, TextureCache& cache, std::int64_t bomb_frame, std::int64_t now,
               int x, int y) {
  const PipArt& art = *g_pips;
  const int frames = art.bomb.frame_count();
  // Each stage has two frames that swap every 8 ticks: at stage 3, now = 20 gives 6 and now = 24
  // gives 7.
  int frame = static_cast<int>((now >> 3) & 1) + 2 * bomb_stage(bomb_frame, now);
  if (frames < kBombFramesWithoutWrap) frame %= frames;
  blit_shp(r, cache, "w6bomb:" + std::to_string(frame), art.bomb, frame, art.pal,
           x - art.bomb.width() / 2, y - art.bomb.height() / 2);
}

}  // namespace

void draw_bomb_icons(SDL_Renderer* r, TextureCache& cache, const World& world,
                     const std::vector<Unit>& units, const Camera& cam) {
  // draw_icon dereferences g_pips unchecked, so this test has to come first.
  if (!g_pips || !g_pips->bomb_ok) return;
  const auto now = static_cast<std::int64_t>(world.ability_frame_);
  for (const Unit& u : units) {
    if (u.bomb_frame < 0 || !bomb_visible(u)) continue;
    const double X = u.cell_x + u.offset_x / 256;
    const double Y = u.cell_y + u.offset_y / 256;
    const int lift = u.flier && u.altitude > 0 ? altitude_to_screen_dy(u.altitude) : 0;
    const int x = cam.x + 30 + static_cast<int>(std::lround((X - Y) * 30));
    const int y = cam.y - 19 + static_cast<int>(std::lround((X + Y) * 15 - u.height * 15)) - lift;
    draw_icon(r, cache, u.bomb_frame, now, x, y);
  }
  for (const Building& b : world.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed || b.bomb_frame < 0) continue;
    // The centre of the footprint: 3 cells wide from cell 10 gives 11.0.
    const double cx = b.cell_x + (b.width - 1) * 0.5;
    const double cy = b.cell_y + (b.height - 1) * 0.5;
    const int x = cam.x + 30 + static_cast<int>(std::lround((cx - cy) * 30));
    const int y =
        cam.y - 25 +
        static_cast<int>(std::lround((cx + cy) * 15 - world.cell_level(b.cell_x, b.cell_y) * 15));
    draw_icon(r, cache, b.bomb_frame, now, x, y);
  }
}

}  // namespace qv7engine
