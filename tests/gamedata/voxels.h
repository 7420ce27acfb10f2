#pragma once
// Voxel models of the synthetic game, built from boxes, with their animation files and the
// lighting table.

#include <vector>

#include "tests/gamedata/roster.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "<id>.vxl" and "<id>.hva", and for turreted types also "<id>tur" and "<id>barl" models.
std::vector<NamedFile> vehicle_voxels(const TypeDef& t);

// "voxels.vpl": light levels that move every ramp entry along its own ramp.
std::vector<uint8_t> voxel_lighting();

}  // namespace qv7gamedata
