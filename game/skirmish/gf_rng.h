// The random stream of a match launch: one 32-bit state handed from house to house, so that
// every peer building from the same set-up draws the same start positions and forces.
#pragma once

#include <cstdint>

namespace qv7engine {

struct GfRng {
  std::uint32_t state = 0;

  static constexpr std::uint32_t next(std::uint32_t s) { return s * 1664525u + 1013904223u; }
  std::uint32_t step() { return state = next(state); }
  // One of n choices; a single choice still takes its step so the stream stays in line.
  std::uint32_t draw(std::uint32_t n) {
    step();
    return n >= 2 ? (state >> 8) % n : 0;
  }
};

}  // namespace qv7engine
