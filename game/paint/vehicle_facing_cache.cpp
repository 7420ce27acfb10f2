/*
 * Renders voxel vehicle parts into sprites on demand and hands out pointers and references to the
 * stored results. A house's colour key decides the source of a facing set: keys from 10 up use the
 * bundle's colour_sets, lower ones the sets made at load, while animated poses and shadows have
 * stores of their own. The drawing and the prewarm pass both fill colour_sets under g_vxl_mu, and
 * whichever stores a set first wins. A filled slot is not overwritten, which is what keeps
 * pointers already handed out usable.
 */
#include "game/paint/vehicle_facing_cache.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "engine/world/house_colors.h"
#include "render/facing_set_cache.h"
#include "render/house_draw.h"

namespace qv7engine {

std::mutex g_vxl_mu;

namespace {

using PartSets = std::array<SharedFacingSet, 3>;

// Below this a colour key is one of the two fixed schemes, which the load already rendered.
constexpr int kFirstColourKey = 10;
constexpr int kVoxelShadowAlpha = 128;

// A std::map keeps its nodes in place, so references to sprites survive later inserts. `empty`
// gives callers something lasting to refer to when a bundle has no models.
struct FrameCache {
  std::map<std::string, VoxelSprite, std::less<>> sprites;
  VoxelSprite empty;
};

FrameCache& frame_cache() {
  static FrameCache c;
  return c;
}

// Dereferences the chosen slot, so the load must have filled it even for a part the vehicle does
// not have.
const FacingSet& load_set(const VehicleAssets& va, int part, int owner) {
  const size_t i = owner != 0 ? 1 : 0;
  if (part == 0) return *va.body[i];
  if (part == 1) return *va.turret[i];
  return *va.barrel[i];
}

// The model of the shadow: with a valid ShadowIndex= only that hull section casts it.
void shadow_source(const VehicleAssets::VoxelSrc& src, int c, qv7assets::VxlModel& model,
                   qv7assets::HvaModel& hva) {
  const qv7assets::VxlModel& hull = src.hull_vxl;
  const qv7assets::HvaModel& anim = src.hull_hva;
  // Index 0 counts as no choice. With three sections, 1 and 2 select a single section, while 0, 3
  // or a negative value let the whole hull cast the shadow, as does a section without a transform
  // in frame 0.
  const bool one = c >= 1 && size_t(c) < hull.sections.size() && !anim.frames.empty() &&
                   size_t(c) < anim.frames[0].size();
  if (!one) {
    model = hull;
    hva = anim;
    return;
  }
  model.remap_start = hull.remap_start;
  model.remap_end = hull.remap_end;
  model.palette = hull.palette;
  model.sections = {hull.sections[size_t(c)]};
  // The reduced model has one section, so the animation is cut to match: one frame holding that
  // section's transform.
  hva.frame_count = 1;
  if (size_t(c) < anim.section_names.size()) hva.section_names = {anim.section_names[size_t(c)]};
  hva.frames = {{anim.frames[0][size_t(c)]}};
}

}  // namespace

std::shared_ptr<PartSets> vxl_build_color(const VehicleAssets& va, int key) {
  // The slots start as empty sets, not null pointers, so a part that is never rendered can still
  // be returned by vxl_set.
  auto sets = std::make_shared<PartSets>(
      PartSets{empty_facing_set(), empty_facing_set(), empty_facing_set()});
  if (!va.src) return sets;
  const VehicleAssets::VoxelSrc& s = *va.src;
  // Colour keys are shifted by 10 from scheme numbers: key 13 asks for scheme 3.
  const qv7assets::Palette pal = pal_for_color(s.palette, key - kFirstColourKey);
  (*sets)[0] = cached_facing_set(s.hull_vxl, s.hull_hva, kVehicleFacings, s.vpl, pal);
  if (va.has_turret)
    (*sets)[1] = cached_facing_set(s.turret_vxl, s.turret_hva, kVehicleFacings, s.vpl, pal);
  if (va.has_barrel)
    (*sets)[2] = cached_facing_set(s.barrel_vxl, s.barrel_hva, kVehicleFacings, s.vpl, pal);
  return sets;
}

const FacingSet* vxl_set(const VehicleAssets& va, int part, int owner) {
  const int key = house_draw_key(owner);
  if (key >= kFirstColourKey && va.src) {
    // The lock is held through the whole build, so a miss here also makes the prewarm worker wait
    // at its next lock.
    std::lock_guard<std::mutex> lock(g_vxl_mu);
    std::shared_ptr<PartSets>& entry = va.colour_sets[key];
    // A build that throws leaves the entry empty, to be tried again on the next request.
    if (!entry) entry = vxl_build_color(va, key);
    // The raw pointer stays good because the map entry goes on owning the set. Part numbers
    // outside 0 to 2 read the barrel.
    return (*entry)[size_t(part < 0 || part > 2 ? 2 : part)].get();
  }
  return &load_set(va, part, owner);
}

const VoxelSprite& vxl_frame_sprite(const VehicleAssets& va, int part, int owner, int facing,
                                    int frame) {
  FrameCache& fc = frame_cache();
  if (!va.src) return fc.empty;
  const int p = part == 0 || part == 1 ? part : 2;
  // Built from the reduced part number, so parts 2 and 7 share an entry: image "abc", turret,
  // colour key 12, facing 5, frame 0 gives "abc:1:12:5:0". Bundles with the same image name share
  // sprites too.
  const std::string key = va.combat.image + ":" + std::to_string(p) + ":" +
                          std::to_string(house_draw_key(owner)) + ":" + std::to_string(facing) +
                          ":" + std::to_string(frame);
  std::lock_guard<std::mutex> lock(g_vxl_mu);
  auto it = fc.sprites.find(key);
  if (it != fc.sprites.end()) return it->second;
  const VehicleAssets::VoxelSrc& s = *va.src;
  const qv7assets::Palette pal = house_draw_palette(s.palette, owner);
  const qv7assets::VxlModel& model = p == 0 ? s.hull_vxl : p == 1 ? s.turret_vxl : s.barrel_vxl;
  const qv7assets::HvaModel& hva = p == 0 ? s.hull_hva : p == 1 ? s.turret_hva : s.barrel_hva;
  VoxelSprite sprite =
      rasterize_model(model, hva, index_to_yaw(facing, kVehicleFacings), s.vpl, pal, frame, 0.0);
  return fc.sprites.emplace(key, std::move(sprite)).first->second;
}

const VoxelSprite* vxl_shadow(const VehicleAssets& va, int facing) {
  if (!va.src) return nullptr;
  std::lock_guard<std::mutex> lock(g_vxl_mu);
  // The first request renders all facings at once. The set is attached only when complete, so a
  // throw midway leaves it null and the next call starts over.
  if (!va.shadows) {
    qv7assets::VxlModel model;
    qv7assets::HvaModel hva;
    shadow_source(*va.src, va.shadow_index, model, hva);
    auto set = std::make_shared<FacingSet>();
    set->reserve(kVehicleFacings);
    for (int i = 0; i < kVehicleFacings; ++i)
      set->push_back(rasterize_shadow(model, hva, index_to_yaw(i, kVehicleFacings), kVoxelShadowAlpha));
    va.shadows = std::move(set);
  }
  if (facing < 0 || size_t(facing) >= va.shadows->size()) return nullptr;
  return &(*va.shadows)[size_t(facing)];
}

int vxl_prewarm(const std::vector<const VehicleAssets*>& bundles, const std::vector<int>& keys,
                const std::atomic<bool>& stop) {
  const auto start = std::chrono::steady_clock::now();
  int visited = 0;
  for (int key : keys) {
    for (const VehicleAssets* va : bundles) {
      // Stopped (the match is torn down during loading): no line, the pass did not finish.
      if (stop.load()) return -1;
      if (!va) continue;
      // Counted before the checks below, so pairs that need no work are included: two bundles and
      // three keys report 6 even if one key is below 10.
      ++visited;
      if (key < kFirstColourKey || !va->src) continue;
      {
        std::lock_guard<std::mutex> lock(g_vxl_mu);
        auto it = va->colour_sets.find(key);
        // An entry can exist and still be null, because vxl_set inserts it before its build runs
        // and that build may throw.
        if (it != va->colour_sets.end() && it->second) continue;
      }
      // Rendering takes long: outside the lock, so that drawing frames are not held up.
      std::shared_ptr<PartSets> sets = vxl_build_color(*va, key);
      std::lock_guard<std::mutex> lock(g_vxl_mu);
      std::shared_ptr<PartSets>& entry = va->colour_sets[key];
      if (entry) continue;  // the drawing built it meanwhile; its set stays, pointers into it too
      entry = std::move(sets);
    }
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SDL_Log("[vxl-prewarm] %d sets in %g ms (worker thread)", visited, ms);
  return visited;
}

void reset_vxl_frame_sprites() {
  std::lock_guard<std::mutex> lock(g_vxl_mu);
  frame_cache().sprites.clear();
}

}  // namespace qv7engine
