// Stand-in for the flight model's full flying speed, which is not built yet. Kept in its own
// namespace so that the real function can arrive beside it without a clash; the resolution
// switches to it then.
#pragma once

#include <cstdint>

namespace qv7engine::flight_standin {

// Full flying speed in leptons per frame for a rules Speed.
constexpr std::int32_t fly_full_speed_lpf(std::int32_t speed) {
  if (speed >= 100) return 255;
  if (speed > 0) return speed * 256 / 100;
  return 0;
}

}  // namespace qv7engine::flight_standin
