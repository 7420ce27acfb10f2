#pragma once
// What a test asks of an image a program wrote: how many colours it shows (a black or blank
// frame shows one or a handful) and whether two images differ.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "tests/app/png_read.h"

namespace qv7test {

// The distinct RGB colours of a PNG, counted up to `cap`; 0 when it cannot be read.
inline int png_colours(const std::string& path, int cap = 4096) {
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!px) return 0;
  std::set<std::uint32_t> seen;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (std::size_t i = 0; i < n && static_cast<int>(seen.size()) < cap; ++i)
    seen.insert(std::uint32_t(px[3 * i]) << 16 | std::uint32_t(px[3 * i + 1]) << 8 | px[3 * i + 2]);
  stbi_image_free(px);
  return static_cast<int>(seen.size());
}

// How many pixels of two PNGs of one size differ; -1 when either cannot be read or the sizes differ.
inline long png_differing_pixels(const std::string& a, const std::string& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0, c = 0;
  unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &c, 3);
  unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &c, 3);
  long differing = -1;
  if (pa && pb && wa == wb && ha == hb) {
    differing = 0;
    const std::size_t n = static_cast<std::size_t>(wa) * static_cast<std::size_t>(ha);
    for (std::size_t i = 0; i < n; ++i)
      if (pa[3 * i] != pb[3 * i] || pa[3 * i + 1] != pb[3 * i + 1] || pa[3 * i + 2] != pb[3 * i + 2]) ++differing;
  }
  if (pa) stbi_image_free(pa);
  if (pb) stbi_image_free(pb);
  return differing;
}

}  // namespace qv7test
