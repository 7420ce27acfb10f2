#pragma once
// Pixel-exact picking of sprite frames: whether a screen point falls on a visible pixel of one
// frame drawn centred at a screen point. The mouse tests several frames per building on every
// move, so each frame is decoded once and kept for the match.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "assets/shp.h"

namespace qv7engine {

// Decoded frames by (sprite address, frame index): palette indices, row-major, frame width by
// height. Entries are only ever added; the owner drops them all with the match.
using ShpOpaqueCache = std::map<std::pair<const qv7assets::ShpFile*, int>, std::vector<std::uint8_t>>;

// Whether (px, py) lies on a non-zero pixel of frame `frame` of `shp`, its canvas centred on
// (cx, cy). A bad frame index or an empty frame never hits and decodes nothing.
bool shp_frame_opaque(const qv7assets::ShpFile& shp, int frame, int cx, int cy, int px, int py,
                      ShpOpaqueCache& cache);

}  // namespace qv7engine
