#pragma once
// The decoded voxel models of one art image (hull, turret and barrel with their motion data),
// the voxel lighting table and the palette every house colouring starts from. Shared with the
// facing renderer's background work, so that it can keep rendering while the owner moves.
#include <utility>
#include <vector>

#include "assets/hva.h"
#include "assets/pal.h"
#include "assets/vpl.h"
#include "assets/vxl.h"

namespace qv7engine {

struct VoxelModels {
  qv7assets::VxlModel hull_vxl, turret_vxl, barrel_vxl;  // empty when the part is absent
  qv7assets::HvaModel hull_hva, turret_hva, barrel_hva;
  qv7assets::Vpl vpl;
  qv7assets::Palette palette;  // the unit palette every house colouring starts from
  std::vector<std::pair<qv7assets::VxlModel, qv7assets::HvaModel>> extra_turrets;
  bool has_wo = false;
  qv7assets::VxlModel wo_vxl;  // the alternate hull of a type with NoSpawnAlt=
  qv7assets::HvaModel wo_hva;
};

}  // namespace qv7engine
