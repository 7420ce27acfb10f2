#pragma once
// Rendered vehicle sprites kept by what changes them: per bundle the 32 facings of each part
// in each house colour and the 32 ground shadows; process-wide one sprite per animated pose.
// Rendering voxels per frame would be far too slow, so each image is rendered on first use
// (or ahead of time by the match start's worker) and kept.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "game/assets/vehicle_assets.h"
#include "render/voxel_raster.h"

namespace qv7engine {

// Guards every bundle's colour_sets and shadows and the frame-sprite cache. The only lock taken
// while it is held is the process-wide ring cache's, which takes no other.
extern std::mutex g_vxl_mu;

// The hull, turret and barrel facings of `va` in colour key `key` (at least 10); a part the
// bundle lacks stays empty. Takes no lock: it reads only the bundle's immutable models.
std::shared_ptr<std::array<SharedFacingSet, 3>> vxl_build_color(const VehicleAssets& va, int key);

// The 32 facings of part `part` (0 hull, 1 turret, 2 barrel) for house `owner`, building the
// house's colour set on first use. Without a colour scheme in force or without models, the
// sets rendered at load (owner 0: house 0's, any other owner: house 1's). Never null; the
// set stays valid for the bundle's life.
const FacingSet* vxl_set(const VehicleAssets& va, int part, int owner);

// Part `part` (0 hull, 1 turret, anything else barrel) at facing index `facing` and HVA frame
// `frame` in house `owner`'s colours, rendered once for the whole process. A bundle without
// models gives an empty sprite. The reference stays valid until the process ends.
const VoxelSprite& vxl_frame_sprite(const VehicleAssets& va, int part, int owner, int facing,
                                    int frame);

// The ground shadow at facing index `facing`; null without models or outside 0..31.
const VoxelSprite* vxl_shadow(const VehicleAssets& va, int facing);

// The match start's pre-render pass, colour by colour, bundle by bundle: every pair whose set
// is not stored yet is rendered outside the lock and stored under it unless the drawing got
// there first. Keys below 10 and bundles without models are passed over. Null bundles are
// skipped without counting. Returns the pairs visited, and logs them in one "[vxl-prewarm]"
// line; once `stop` is set it returns -1 before the next pair, without the line.
int vxl_prewarm(const std::vector<const VehicleAssets*>& bundles, const std::vector<int>& keys,
                const std::atomic<bool>& stop);

// Forgets the process-wide frame sprites. For tests, so that none depends on an earlier one.
// Invalidates every reference vxl_frame_sprite handed out.
void reset_vxl_frame_sprites();

}  // namespace qv7engine
