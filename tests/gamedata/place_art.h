#pragma once
// The placement cursor's sprite: one diamond per frame, a free cell first, then blocked cells
// on flat ground and on each of the simple slopes.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// Frames of "place.shp": 0 free, 1 unused, 2 blocked on flat ground, 3 to 6 blocked on the
// slopes of ramp values 1 to 4.
inline constexpr int kPlaceFrames = 7;

// "place.shp", for the unit sprite archive.
std::vector<NamedFile> place_sprites();

}  // namespace qv7gamedata
