// Little-endian field reads for the media readers. Callers check bounds first; these only
// assemble bytes, so they are safe on any alignment and any host byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace qv7assets::media {

inline uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline uint32_t rd32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline float rdf32(const uint8_t* p) {
  const uint32_t bits = rd32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// True when [offset, offset + length) lies inside a buffer of `size` bytes, without overflow.
inline bool in_bounds(uint64_t offset, uint64_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace qv7assets::media
