/*
 * Scales each colour channel by 4, so 63 becomes 252 rather than 255; only a byte's low six bits
 * affect the result.
 */
#include "assets/pal.h"

#include <stdexcept>

namespace qv7assets {

Palette Palette::load(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kFileSize) throw std::runtime_error("pal: need 768 bytes");
  Palette pal;
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t* rgb = data + i * 3;
    pal.colors[i] = {uint8_t(rgb[0] * 4), uint8_t(rgb[1] * 4), uint8_t(rgb[2] * 4), 255};
  }
  return pal;
}

}  // namespace qv7assets
