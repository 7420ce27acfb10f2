/*
 * Builds a voxel vehicle on screen from separate sprites laid over each other: shadow, hull, then
 * turret and barrel in the order the turret's facing asks for. draw_vehicle_unit first lets
 * draw_dying take over a dead unit, then works out one lift and one animation frame that the later
 * parts share. Standard poses come from the facing cache, while tilted hulls, empty spawner hulls
 * and extra turrets are rendered on first need by pose and kept in maps here. The painter must set
 * g_draw_unit_idx and g_sink_drop_px beforehand, since the frame, the sway and the sinking depend
 * on them.
 */
#include "game/paint/vehicle_draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/world/om.h"
#include "engine/world/unit.h"
#include "game/paint/vehicle_draw_rules.h"
#include "game/paint/vehicle_facing_cache.h"
#include "render/house_draw.h"
#include "render/obj_marks.h"
#include "render/obj_sprites.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/pres_walk_rates.h"

namespace qv7engine {

std::int32_t g_draw_unit_idx = -1;
std::int32_t g_sink_drop_px = 0;

namespace {

using SpriteMap = std::map<std::string, VoxelSprite, std::less<>>;

constexpr double kPi = 3.14159265358979;
constexpr double kPitchStepDeg = 5;
constexpr int kFlashSize = 6;
constexpr SDL_Color kFlashColour{255, 230, 120, 255};

// Main thread only, so no lock.
SpriteMap& pitched() {
  static SpriteMap m;
  return m;
}
// Guarded by g_vxl_mu like the facing cache, which the pre-render worker may hold.
SpriteMap& wo_cache() {
  static SpriteMap m;
  return m;
}
SpriteMap& alt_turrets() {
  static SpriteMap m;
  return m;
}

// Stands in for a sprite that does not exist, so at_facing and vxl_alt_turret can return a
// reference in every case.
const VoxelSprite kNoSprite;

const VoxelSprite& at_facing(const FacingSet* set, int i) {
  if (!set || i < 0 || size_t(i) >= set->size()) return kNoSprite;
  return (*set)[size_t(i)];
}

std::string frame_suffix(int n) { return n != 0 ? ":f" + std::to_string(n) : std::string(); }

// The death explosion drawn in the unit's place; true when the unit is done with.
bool draw_dying(SDL_Renderer* r, TextureCache& cache, const Unit& u, const VehicleMarks& m,
                const VehicleAssets& va, const Camera& cam, int view_w, int view_h) {
  // A sinking unit is finished here only when effects run and no drop has been published.
  // Otherwise the hull is still drawn, lowered by lift_of.
  if (m.sinking) return g_fx && g_sink_drop_px == 0;  // the presentation sinks it
  // A crashing hull stays visible on its way down.
  if (m.crashing) return false;
  if (g_fx || !va.explosion_shp || va.explosion_shp->frame_count() <= 0) return true;
  Unit boom = u;
  const int64_t last = va.explosion_shp->frame_count() - 1;
  // The explosion runs 15 frames per unit of the death clock and holds its last frame: with 12
  // frames, a clock of 1.0 asks for 15 and gets 11.
  boom.anim_frame =
      static_cast<int32_t>(std::clamp<int64_t>(om::ftol(u.death_clock * 15), 0, last));
  boom.type_name = va.explosion;
  boom.house = 1;
  draw_unit(r, cache, boom, *va.explosion_shp, va.anim_palette, cam, view_w, view_h);
  return true;
}

// Pixels upwards; a negative value lowers the hull. A published drop wins over everything else,
// then flight, then the sinking by the death clock, where 0.5 gives -12.
int lift_of(const Unit& u, const VehicleMarks& m) {
  if (g_sink_drop_px >= 1) return -g_sink_drop_px;
  if (u.flier && u.altitude > 0) {
    int lift = altitude_to_screen_dy(u.altitude);
    if (g_walk_rules && !u.naval && !m.crashing) lift += pres_jumpjet_wobble_px(g_draw_unit_idx, u);
    return lift;
  }
  if (m.sinking && u.death_clock >= 0) return -static_cast<int>(om::ftol(u.death_clock * 24));
  return 0;
}

// The voxel animation frame: the presentation's walk stage runs the model's HVA frames.
int anim_frame(const VehicleAssets& va) {
  if (va.hva_frames < 2 || g_draw_unit_idx < 0 || size_t(g_draw_unit_idx) >= g_walk_stage.size())
    return 0;
  const int32_t stage = g_walk_stage[size_t(g_draw_unit_idx)];
  // The second remainder keeps the frame in range for a negative stage too: -1 with 4 frames gives
  // 3.
  return ((stage % va.hva_frames) + va.hva_frames) % va.hva_frames;
}

// A pose of `model` rendered once into `m` under `key`.
const VoxelSprite& pose(SpriteMap& m, const std::string& key, const qv7assets::VxlModel& model,
                        const qv7assets::HvaModel& hva, int facing, const VehicleAssets& va,
                        int owner, int frame, double pitch) {
  auto it = m.find(key);
  if (it != m.end()) return it->second;
  const VehicleAssets::VoxelSrc& s = *va.src;
  VoxelSprite sprite = rasterize_model(model, hva, index_to_yaw(facing, kVehicleFacings), s.vpl,
                                       house_draw_palette(s.palette, owner), frame, pitch);
  return m.emplace(key, std::move(sprite)).first->second;
}

void draw_shadow(SDL_Renderer* r, TextureCache& cache, const Unit& u, const VehicleAssets& va,
                 int w, int lift, const Camera& cam, int view_w, int view_h) {
  const std::string key = "vxlsh:" + va.combat.image + ":" + std::to_string(w);
  // The model's own shadow is drawn with lift 0, so it stays on the ground below a flying unit. If
  // there is none, a grounded unit goes without, and one in the air gets the plain shadow, as wide
  // as its hull sprite.
  if (lift < 1 || g_map_dressing) {
    if (const VoxelSprite* sh = vxl_shadow(va, w)) {
      draw_voxel_sprite(r, cache, key, *sh, u.pos_x, u.pos_y, u.height, cam, view_w, view_h, 0);
      return;
    }
    if (lift < 1) return;
  }
  const int width = at_facing(vxl_set(va, 0, u.house), w).w;
  draw_ground_shadow(r, u.pos_x, u.pos_y, u.height, width, cam, view_w, view_h);
}

void draw_flash(SDL_Renderer* r, const Unit& u, const VehicleAssets& va, int tw, int lift,
                const Camera& cam, int view_w, int view_h) {
  const double yaw = index_to_yaw(tw, kVehicleFacings);
  const double s = std::sin(yaw), c = std::cos(yaw);
  // The muzzle offset is forward, sideways and up, with 256 to a cell.
  const double f = va.fire_flh[0] / 256.0, l = va.fire_flh[1] / 256.0, h = va.fire_flh[2] / 256.0;
  // ry runs against pos_y, which is why the signs below are the reverse of those for the unit's
  // position. An offset of one cell forward at yaw 0 gives rx = 1 and ry = 0, so the flash moves
  // 30 pixels right and 15 down.
  const double rx = c * f - s * l, ry = s * f + c * l;
  const long dx = std::lround((rx + ry) * 30);
  const long dy = std::lround((rx - ry) * 15 - h * kAltitudePixelsPerCell);
  const long ux = std::lround((u.pos_x - u.pos_y) * 30) + cam.x;
  const long uy = std::lround((u.pos_x + u.pos_y) * 15 - u.height * 15.0) + cam.y;
  // With half the flash size added, 27 and 12 put the middle of the square 30 pixels right of and
  // 15 below the projected point.
  const long x = ux + dx + 27, y = uy + dy - lift + 12;
  if (x + kFlashSize <= 0 || y + kFlashSize <= 0 || x >= view_w || y >= view_h) return;
  const SDL_Rect rect{static_cast<int>(x), static_cast<int>(y), kFlashSize, kFlashSize};
  SDL_SetRenderDrawColor(r, kFlashColour.r, kFlashColour.g, kFlashColour.b, kFlashColour.a);
  SDL_RenderFillRect(r, &rect);
}

}  // namespace

const VoxelSprite& vxl_alt_turret(const VehicleAssets& va, int k, int owner, int facing,
                                  int frame) {
  // k counts from 1, so k = 1 reads extra_turrets[0]; 0 means the standard turret and has no entry
  // here.
  if (!va.src || k < 1 || size_t(k) > va.src->extra_turrets.size()) return kNoSprite;
  const auto& [model, hva] = va.src->extra_turrets[size_t(k) - 1];
  // The frame comes from the hull's animation, and this turret may have fewer: frame 5 of a
  // 4-frame turret becomes 1.
  const int f = hva.frame_count > 0 ? frame % hva.frame_count : 0;
  const std::string key = va.combat.image + ":t" + std::to_string(k) + ":" +
                          std::to_string(house_draw_key(owner)) + ":" + std::to_string(facing) +
                          ":" + std::to_string(f);
  // The mutex is not recursive, so this function must not be called with g_vxl_mu held.
  std::lock_guard<std::mutex> lock(g_vxl_mu);
  return pose(alt_turrets(), key, model, hva, facing, va, owner, f, 0.0);
}

void draw_vehicle_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u,
                       const VehicleAssets& va, const Camera& cam, int view_w, int view_h) {
  draw_vehicle_unit(r, cache, u, vehicle_marks(u), va, cam, view_w, view_h);
}

void draw_vehicle_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u, const VehicleMarks& m,
                       const VehicleAssets& va, const Camera& cam, int view_w, int view_h) {
  if (u.death_clock >= 0 && draw_dying(r, cache, u, m, va, cam, view_w, view_h)) return;
  const std::string& image = va.combat.image;
  const std::string hk = std::to_string(house_draw_key(u.house));
  const int w = facing_to_index(u.body_facing, kVehicleFacings);
  const int lift = lift_of(u, m);
  // A hull going down by a published drop casts no shadow.
  if (!m.shadowless && g_sink_drop_px < 1)
    draw_shadow(r, cache, u, va, w, lift, cam, view_w, view_h);
  const int n = anim_frame(va);
  const std::string suffix = frame_suffix(n);
  const std::string ws = std::to_string(w);

  // The key names the texture in the cache, so two different pictures must never share one. All
  // parts go through here and so get the same height and lift.
  auto put = [&](const std::string& key, const VoxelSprite& s, double x, double y) {
    draw_voxel_sprite(r, cache, key, s, x, y, u.height, cam, view_w, view_h, lift);
  };

  if (m.pitched && va.src && std::fabs(m.pitch) > 0.001) {
    // The tilt is rounded to steps of 5 degrees, which limits the poses to keep: 0.2 radians is
    // about 11.5 degrees, so step 2, drawn at 10 degrees.
    const long step = std::lround(m.pitch * 180 / kPi / kPitchStepDeg);
    const std::string key = "vxlp:" + image + ":" + hk + ":" + ws + ":" + std::to_string(step);
    const VoxelSprite& s = pose(pitched(), key, va.src->hull_vxl, va.src->hull_hva, w, va, u.house,
                                0, static_cast<double>(step) * kPitchStepDeg * kPi / 180);
    put(key, s, u.pos_x, u.pos_y);
    return;  // a tilted hull carries no turret
  }
  // A spawner with none of its units aboard shows its other hull, at frame 0 whatever the walk
  // stage says. Its turret still follows below.
  if (va.src && va.src->has_wo && m.spawn_capacity >= 1 && m.spawns_aboard == 0) {
    const std::string key = "vxl:" + image + ":wo:" + hk + ":" + ws;
    const VoxelSprite* s = nullptr;
    {
      // The lock covers only the lookup and rendering. The sprite's address stays valid after it,
      // as the map does not move its entries.
      std::lock_guard<std::mutex> lock(g_vxl_mu);
      s = &pose(wo_cache(), key, va.src->wo_vxl, va.src->wo_hva, w, va, u.house, 0, 0.0);
    }
    put(key, *s, u.pos_x, u.pos_y);
  } else {
    // Frame 0 comes from the ready set of facings, other frames from vxl_frame_sprite. The second
    // argument picks the part: 0 hull, 1 turret, 2 barrel.
    const VoxelSprite& s =
        n != 0 ? vxl_frame_sprite(va, 0, u.house, w, n) : at_facing(vxl_set(va, 0, u.house), w);
    put("vxl:" + image + ":h:" + hk + ":" + ws + suffix, s, u.pos_x, u.pos_y);
  }

  const int tw = facing_to_index(u.turret_facing, kVehicleFacings);
  if (va.has_turret) {
    const std::string tws = std::to_string(tw);
    double tx = u.pos_x, ty = u.pos_y;
    // The turret's seat turns with the hull, so this uses the body index w and not tw. With 256 to
    // a cell, an offset of 128 at yaw 0 moves the turret half a cell along x.
    if (va.turret_offset != 0) {
      const double yaw = index_to_yaw(w, kVehicleFacings);
      const double off = va.turret_offset / 256.0;
      tx += std::cos(yaw) * off;
      ty -= std::sin(yaw) * off;
    }
    auto turret = [&]() {
      const int k = pres_turret_index(u, m, va);
      if (k >= 1) {
        put("vxl:" + image + ":t" + std::to_string(k) + ":" + hk + ":" + tws + suffix,
            vxl_alt_turret(va, k, u.house, tw, n), tx, ty);
        return;
      }
      const VoxelSprite& s =
          n != 0 ? vxl_frame_sprite(va, 1, u.house, tw, n) : at_facing(vxl_set(va, 1, u.house), tw);
      put("vxl:" + image + ":t:" + hk + ":" + tws + suffix, s, tx, ty);
    };
    auto barrel = [&]() {
      if (!va.has_barrel) return;
      const VoxelSprite& s =
          n != 0 ? vxl_frame_sprite(va, 2, u.house, tw, n) : at_facing(vxl_set(va, 2, u.house), tw);
      put("vxl:" + image + ":b:" + hk + ":" + tws + suffix, s, tx, ty);
    };
    // The later sprite covers the earlier one, so the part that lies behind has to be drawn first.
    if (barrel_before_turret(u.turret_facing)) {
      barrel();
      turret();
    } else {
      turret();
      barrel();
    }
  }
  if (u.fire_timer > 0 && !g_fx) draw_flash(r, u, va, tw, lift, cam, view_w, view_h);
}

void reset_vehicle_draw_caches() {
  // Cleared without the lock, as only the main thread uses it; the two maps below share g_vxl_mu
  // with the facing cache. Sprite references handed out earlier are dead after this.
  pitched().clear();
  {
    std::lock_guard<std::mutex> lock(g_vxl_mu);
    wo_cache().clear();
    alt_turrets().clear();
  }
  reset_vehicle_rule_caches();
}

}  // namespace qv7engine
