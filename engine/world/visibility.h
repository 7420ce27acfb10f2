// The disc rule of sight.
#pragma once

#include <cstdint>
#include <vector>

namespace qv7engine {

// Marks the cells within radius of (x, y) in both grids (each w * h bytes); returns the
// number marked, 0 when a grid has another size.
int reveal_disc(std::vector<std::uint8_t>& explored, std::vector<std::uint8_t>& visible, int w,
                int h, int x, int y, int radius);

}  // namespace qv7engine
