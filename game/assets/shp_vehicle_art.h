// The frame layout of a vehicle drawn from a sprite instead of voxels.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/ini.h"

namespace qv7engine {

struct ShpVehicleArt {
  std::int32_t facings = 0;
  std::int32_t walk_frames = 0;
  std::int32_t firing_frames = 0;
  std::int32_t standing_frames = 0;
  std::int32_t start_walk_frame = 0;
  std::int32_t start_stand_frame = 0;
  std::int32_t start_firing_frame = 0;

  friend bool operator==(const ShpVehicleArt&, const ShpVehicleArt&) = default;
};

// The art section [image]'s frame counts and start frames; what is missing is laid out after
// the walk frames: standing frames, then firing frames, for every facing.
ShpVehicleArt shp_vehicle_art(const qv7assets::Ini& art_ini, std::string_view image);

}  // namespace qv7engine
