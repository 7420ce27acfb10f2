#pragma once
// Voxel models of the synthetic game, built from boxes, with their animation files and the
// lighting table.

#include <vector>

#include "tests/gamedata/roster.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "<id>.vxl" and "<id>.hva", and for turreted types also "<id>tur" and "<id>barl" models.
std::vector<NamedFile> vehicle_voxels(const TypeDef& t);

// "skydart.vxl" and "skydart.hva": the sky dart missile, drawn as a model in flight.
std::vector<NamedFile> projectile_voxels();

// The defences' voxel turrets of the base archive: "towergun" with its barrel "towergunbarl",
// and the model of "samhead", whose motion file is only in the expansion's archive.
std::vector<NamedFile> turret_voxels();
std::vector<NamedFile> expansion_turret_voxels();

// "voxels.vpl": light levels that move every ramp entry along its own ramp.
std::vector<uint8_t> voxel_lighting();

}  // namespace qv7gamedata
