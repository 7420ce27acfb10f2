// The World's ore field: per-cell ore kind and amount. Growth, spreading and harvesting
// belong to the economy layer.
#pragma once

#include <cstdint>
#include <vector>

namespace qv7engine {

struct OreField {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> kind;    // per cell, 0 none
  std::vector<std::uint8_t> amount;  // per cell

  bool has_ore(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x);
    return i < kind.size() && kind[i] != 0;
  }

  friend bool operator==(const OreField&, const OreField&) = default;
};

}  // namespace qv7engine
