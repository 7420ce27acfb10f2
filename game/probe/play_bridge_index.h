// The cells the bridge points of a play script start from: the intact low-bridge pieces with
// pieces on both sides across the bridge, in row order. A probe asks for them every frame; the
// list is kept from the piece grid it was read from and read again only when the world's grid
// differs from that copy, whoever changed it (a hit, a repair, a loaded game).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/bridges.h"

namespace qv7engine {

class World;

class PlayBridgeIndex {
 public:
  struct Span {
    int x = 0, y = 0;
    LowAxis axis = LowAxis::None;
  };
  const std::vector<Span>& spans(const World& w);

 private:
  std::vector<std::int16_t> grid_;
  int grid_w_ = -1, grid_h_ = -1;
  std::vector<Span> spans_;
};

}  // namespace qv7engine
