/*
 * Paints sinking hulls, hanging infantry with their chutes, and projectiles, altering only copies
 * of units. A hull is rebuilt from its sinker record, pushed down through the global
 * g_sink_drop_px and cut off at the waterline. Chutes live in g_chutes, keyed by unit index:
 * draw_parachutes refreshes an entry while the unit hangs, then plays the landing frames from it
 * and erases it. Projectiles become plain rectangles when both sprite painters decline them.
 */
#include "game/paint/hull_chute_layers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/world/projectile.h"
#include "engine/world/world.h"
#include "game/paint/unit_painter.h"
#include "game/paint/vehicle_draw.h"
#include "render/obj_sprites.h"
#include "render/pres_chute.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "render/pres_projectile.h"
#include "render/pres_state.h"
#include "render/pres_view.h"

namespace qv7engine {

namespace {

constexpr double kSinkLeptonsPerTick = 5;
constexpr int kCullMargin = 8;

bool seen(const World& world, int owner, int x, int y) {
  return owner == g_local_house || world.object_visible_at(g_local_house, x, y);
}

void fill(SDL_Renderer* r, int x, int y, int w, int h, Uint8 red, Uint8 green, Uint8 blue) {
  const SDL_Rect rect{x, y, w, h};
  SDL_SetRenderDrawColor(r, red, green, blue, 255);
  SDL_RenderFillRect(r, &rect);
}

// The index is checked first because an entry of g_chutes may name a unit that is no longer valid.
bool hanging(const World& world, int index) {
  if (!world.valid_unit(index)) return false;
  const Unit& u = world.units()[std::size_t(index)];
  return u.carrier == World::kParachuteCarrier && u.air_naval.chute_height > 0;
}

// The chute's frame while the unit falls: the opening frames once, then the loop.
int falling_frame(const FxAnimType& type, std::int64_t elapsed) {
  // With start 0, loop_start 10, loop_end 20 and rate 2, an elapsed time of 50 gives k = 25 and
  // frame 10 + 15 % 10 = 15. The landing later begins on loop_end.
  const std::int64_t k = elapsed / std::max(1, type.rate);
  const std::int64_t intro = type.loop_start - type.start;
  if (k < intro) return static_cast<int>(type.start + k);
  return static_cast<int>(type.loop_start +
                          (k - intro) % std::max(1, type.loop_end - type.loop_start));
}

}  // namespace

int sink_drop_px(std::int64_t start_tick) {
  // The floor of 1 keeps a hull on its first tick apart from 0, the value g_sink_drop_px is put
  // back to after each hull.
  const double px = double(g_pres_tick - start_tick) * kSinkLeptonsPerTick *
                    kAltitudePixelsPerCell * (1.0 / 256);
  return static_cast<int>(std::max(1L, std::lround(px)));
}

void draw_sinking_hulls(SDL_Renderer* r, TextureCache& cache, const Assets&, const UnitAssets&,
                        const World& world, const Camera& cam, int w, int h,
                        const std::vector<VehicleAssets>* vehicles) {
  for (const PresSinker& s : g_pres_sinkers) {
    if (!world.valid_unit(s.unit)) continue;
    const VehicleAssets* va = va_for_image(vehicles, s.image);
    if (!va) continue;
    if (!seen(world, s.owner, int(std::lround(s.x)), int(std::lround(s.y)))) continue;
    // Position, level, facings and owner come from the sinker record, and the copy is passed on as
    // a live surface unit whatever state the table entry is in.
    Unit hull = world.units()[std::size_t(s.unit)];
    hull.height = s.level;
    hull.pos_x = s.x;
    hull.pos_y = s.y;
    hull.body_facing = s.facing;
    hull.turret_facing = s.turret_facing;
    hull.house = s.owner;
    hull.offset_x = hull.offset_y = 0;
    hull.alive = true;
    hull.death_clock = -1.0;
    hull.flier = false;
    hull.air_naval.sinking = false;
    hull.air_naval.crashing = false;
    g_sink_drop_px = sink_drop_px(s.start_tick);
    // The waterline: nothing of the hull shows below its cell.
    const long water = std::lround((s.x + s.y) * 15 - s.level * 15.0) + cam.y + 25;
    const SDL_Rect clip{0, 0, w, static_cast<int>(std::clamp<long>(water, 0, h))};
    SDL_RenderSetClipRect(r, &clip);
    g_draw_unit_idx = -1;
    draw_vehicle_unit(r, cache, hull, *va, cam, w, h);
    // The clip and the drop both outlast the draw call; left set, they would also apply to
    // whatever is drawn next.
    SDL_RenderSetClipRect(r, nullptr);
    g_sink_drop_px = 0;
  }
}

void draw_parachutes(SDL_Renderer* r, TextureCache& cache, const Assets&, const UnitAssets& units,
                     const World& world, const Camera& cam, int w, int h,
                     const std::vector<VehicleAssets>*) {
  const FxAnimType* type = g_fx ? g_fx->type("PARACH") : nullptr;
  const auto& all = world.units();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Unit& u = all[i];
    if (!u.alive || !hanging(world, int(i))) continue;
    Unit copy = u;
    // Screen y grows by 15 per cell of x + y, so taking lift from both coordinates raises the unit
    // by 30 * lift pixels without moving it sideways: 60 pixels need 2 cells.
    const double lift = altitude_to_screen_dy(u.air_naval.chute_height) / 30.0;
    copy.pos_x -= lift;
    copy.pos_y -= lift;
    if (auto it = units.shps.find(u.type_name); it != units.shps.end())
      draw_unit(r, cache, copy, it->second, units.pal, cam, w, h);
    if (!type) continue;
    PresChute& c = g_chutes[std::int32_t(i)];
    std::int64_t elapsed = 0;
    // A new entry, or one still landing from an earlier fall of the same index, starts again from
    // the opening frames.
    if (c.start_tick < 0 || c.landing_tick >= 0) {
      c.start_tick = static_cast<std::int32_t>(g_pres_tick);
      c.landing_tick = -1;
    } else {
      elapsed = g_pres_tick - c.start_tick;
    }
    c.x = copy.pos_x;
    c.y = copy.pos_y;
    c.level = copy.height;
    c.owner = copy.house;
    pres_chute_blit(r, cache, *type, falling_frame(*type, elapsed), c.x, c.y, c.level, c.owner,
                    cam, w, h);
  }

  for (auto it = g_chutes.begin(); it != g_chutes.end();) {
    const int index = it->first;
    PresChute& c = it->second;
    if (hanging(world, index)) {
      ++it;
      continue;
    }
    if (!type) {
      it = g_chutes.erase(it);
      continue;
    }
    // On the first frame after the fall a live unit gives the chute its ground position; for a
    // dead or invalid one the last position stored in the air stays.
    if (c.landing_tick < 0) {
      c.landing_tick = static_cast<std::int32_t>(g_pres_tick);
      if (world.valid_unit(index) && all[std::size_t(index)].alive) {
        const Unit& u = all[std::size_t(index)];
        c.x = u.pos_x;
        c.y = u.pos_y;
        c.level = u.height;
      }
    }
    // Landing shows loop_end up to end - 1: with loop_end 20, end 25 and rate 2 the entry is
    // erased after 10 ticks.
    const std::int64_t frame = (g_pres_tick - c.landing_tick) / std::max(1, type->rate) +
                               type->loop_end;
    if (frame < type->end) {
      pres_chute_blit(r, cache, *type, static_cast<int>(frame), c.x, c.y, c.level, c.owner, cam,
                      w, h);
      ++it;
    } else {
      it = g_chutes.erase(it);
    }
  }
}

void draw_world_projectiles(SDL_Renderer* r, TextureCache& cache, const Assets& assets,
                            const UnitAssets&, const World& world, const Camera& cam, int w,
                            int h, const std::vector<VehicleAssets>*) {
  for (const Projectile& p : world.projectiles_) {
    const int cx = lepton_to_cell(p.x), cy = lepton_to_cell(p.y);
    if (!world.object_visible_at(g_local_house, cx, cy)) continue;
    const qv7assets::MapCell* cell = assets.map.at(cx, cy);
    const int level = cell ? cell->level : 0;
    const double x = p.x / 256.0, y = p.y / 256.0;
    // Positions count 1/256 cell: p.x 2560 and p.y 1280 are cell (10, 5), giving ax 180 and gy 240
    // on level 0 with the camera at 0. gy is on the ground, ay is raised by p.z.
    const long ax = std::lround((x - y) * 30) + cam.x + 30;
    const long gy = std::lround((x + y) * 15 - level * 15.0) + cam.y + 15;
    const long ay = gy - std::lround(p.z / 256.0 * kAltitudePixelsPerCell);
    // The shot and its ground mark differ in height, so both count: ay is tested against the
    // bottom edge, gy against the top.
    if (ax < -kCullMargin || ax > w + kCullMargin || ay > h + kCullMargin || gy < -kCullMargin)
      continue;
    const int sx = int(ax), sg = int(gy), sa = int(ay);
    if (g_fx3 && g_fx3->draw_projectile(r, cache, world, p, sx, sg, sa, w, h)) continue;
    if (pres_draw_projectile(r, cache, world, p, sx, sa, w, h)) continue;
    fill(r, sx - 2, sg - 1, 4, 2, 20, 20, 20);
    if (p.kind == 2) {
      fill(r, sx - 4, sa - 4, 8, 8, 30, 20, 10);
      fill(r, sx - 3, sa - 3, 6, 6, 110, 110, 125);
    } else {
      fill(r, sx - 3, sa - 3, 6, 6, 30, 20, 10);
      fill(r, sx - 2, sa - 2, 4, 4, 255, 240, 170);
    }
  }
}

}  // namespace qv7engine
