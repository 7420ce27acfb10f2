#include "assets/lz_copy.h"

namespace qv7assets {

void lz_copy_over_long(uint8_t* op, size_t distance, size_t n) {
  const uint8_t* src = op - distance;
  if (distance >= 16) {
    // Each 16-byte step reads bytes that lie before its own output.
    std::memcpy(op, src, 16);
    if (n <= 16) return;
    if (distance >= n && n >= 64) {
      std::memcpy(op + 16, src + 16, n - 16);  // long and not overlapping: the library's wide copy
    } else {
      copy_over(op + 16, src + 16, n - 16);
    }
    return;
  }
  if (distance >= 8) {
    if (n <= distance) {
      // Both ends read before either is written: a wide load of bytes just stored would wait.
      uint64_t head, tail;
      std::memcpy(&head, src, 8);
      std::memcpy(&tail, src + n - 8, 8);
      std::memcpy(op, &head, 8);
      std::memcpy(op + n - 8, &tail, 8);
      return;
    }
    for (size_t i = 0; i < n; i += 8) std::memcpy(op + i, src + i, 8);
    return;
  }
  if (distance == 1) {
    const uint64_t word = uint64_t{*src} * 0x0101010101010101ull;
    for (size_t i = 0; i < n; i += 8) std::memcpy(op + i, &word, 8);
    return;
  }
  // A period of 2 to 7: lay down 8 bytes one at a time, after which the output repeats with a
  // period of the smallest multiple of `distance` that is at least 8, and go 8 bytes a step.
  for (size_t i = 0; i < 8; ++i) op[i] = src[i];
  const size_t period = (8 + distance - 1) / distance * distance;
  for (size_t i = 8; i < n; i += 8) std::memcpy(op + i, op + i - period, 8);
}

}  // namespace qv7assets
