// LCW decoding of arbitrary bytes into a bounded buffer: only the decoder's own errors may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/lcw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> out(1 << 18);
  // The first byte picks a destination size, so that output limits are explored too.
  if (size == 0) return 0;
  const size_t capacity = size_t(data[0]) << 10;
  try {
    qv7assets::lcw_decompress(data + 1, size - 1, out.data(), capacity);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
