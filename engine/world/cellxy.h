// A cell coordinate pair.
#pragma once

#include <cstdint>

namespace qv7engine {

struct Cellxy {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Cellxy&, const Cellxy&) = default;
};

}  // namespace qv7engine
