// The configuration a computer player is enabled with.
#pragma once

#include <cstdint>

namespace qv7engine {

// A computer player's difficulty level, held as a plain integer wherever it is stored.
using AiDifficulty = std::int32_t;

struct AiHouseConfig {
  AiDifficulty difficulty = 1;
  friend bool operator==(const AiHouseConfig&, const AiHouseConfig&) = default;
};

}  // namespace qv7engine
