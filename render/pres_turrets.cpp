/*
 * Draws a completed building's voxel turret and barrel at its current aim. The models are turned
 * into 32 facings per drawing key on the first draw that needs them, and those sets stay in the
 * type's entry for later draws. Each draw then picks one facing and hands it to draw_voxel_sprite.
 */
#include "render/pres_turrets.h"

#include "engine/world/house_colors.h"
#include "render/house_draw.h"
#include "render/obj_sprites.h"

namespace qv7engine {

PresTurrets* g_turrets = nullptr;

namespace {

constexpr int kTurretFacings = 32;
// House drawing keys from here on name a colour scheme (key - 10) rather than a house.
constexpr int kTurretColourKeys = 10;

}  // namespace

void PresTurrets::draw(SDL_Renderer* r, TextureCache& cache, const World&, const Building& b,
                       const std::string& type_id, int level, const Camera& cam, int w, int h) {
  auto it = types_.find(type_id);
  if (it == types_.end() || b.state != kBuildingComplete) return;
  Type& t = it->second;
  const int k = house_draw_key(b.house);
  // A reference into the map, so filling it below keeps the sets for the next draw with this key.
  std::shared_ptr<std::array<FacingSet, 2>>& sets = t.sets[k];
  if (!sets) {
    // Key 3 takes the house palette, while key 13 takes colour scheme 3.
    const qv7assets::Palette pal = k < kTurretColourKeys
                                       ? house_draw_palette(t.src->palette, b.house)
                                       : pal_for_color(t.src->palette, k - kTurretColourKeys);
    sets = std::make_shared<std::array<FacingSet, 2>>();
    (*sets)[0] = build_facing_set(t.src->turret_vxl, t.src->turret_hva, kTurretFacings,
                                  t.src->vpl, pal);
    if (t.has_barrel)
      (*sets)[1] = build_facing_set(t.src->barrel_vxl, t.src->barrel_hva, kTurretFacings,
                                    t.src->vpl, pal);
  }
  const int f = facing_to_index(b.turret_facing, kTurretFacings);
  // The picture depends on type, colour key and facing, so all three are in the cache key; the
  // barrel adds ":b" to stay apart from the turret.
  const std::string key = "turret:" + type_id + ":" + std::to_string(k) + ":" + std::to_string(f);
  const Camera shifted{cam.x + t.anim_x, cam.y + t.anim_y};
  const FacingSet& turret = (*sets)[0];
  if (std::size_t(f) < turret.size())
    draw_voxel_sprite(r, cache, key, turret[std::size_t(f)], b.cell_x - 0.5, b.cell_y - 0.5, level,
                      shifted, w, h, 0);
  const FacingSet& barrel = (*sets)[1];
  if (t.has_barrel && std::size_t(f) < barrel.size())
    draw_voxel_sprite(r, cache, key + ":b", barrel[std::size_t(f)], b.cell_x - 0.5, b.cell_y - 0.5,
                      level, shifted, w, h, 0);
}

}  // namespace qv7engine
