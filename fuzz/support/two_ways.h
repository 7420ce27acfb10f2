// Differential check of a decoder's two ways: both must give the same bytes and the same error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/form_guess.h"

namespace qv7fuzz {

// Decodes data[1, size) with `decode` (src, src_size, dst, dst_size, way) both ways into a
// destination of data[0] KB, and aborts when they differ. Returns nothing: only the decoders'
// own errors may come out, and those are caught.
template <typename Decode>
void check_two_ways(const uint8_t* data, size_t size, Decode decode) {
  if (size == 0) return;
  // The first byte picks a destination size, so that output limits are explored too. Each
  // destination is exactly that size, so that AddressSanitizer sees a write past it.
  const size_t capacity = size_t(data[0]) << 10;
  std::vector<uint8_t> outs[2] = {std::vector<uint8_t>(capacity), std::vector<uint8_t>(capacity)};
  std::string errors[2];
  size_t written[2] = {0, 0};
  const qv7assets::LzWay ways[2] = {qv7assets::LzWay::kBranches, qv7assets::LzWay::kTables};
  for (int i = 0; i < 2; ++i) {
    try {
      written[i] = decode(data + 1, size - 1, outs[i].data(), capacity, ways[i]);
    } catch (const std::runtime_error& e) {
      errors[i] = e.what();
    }
  }
  if (errors[0] != errors[1]) std::abort();
  if (errors[0].empty() &&
      (written[0] != written[1] ||
       (written[0] != 0 && std::memcmp(outs[0].data(), outs[1].data(), written[0]) != 0))) {
    std::abort();
  }
}

}  // namespace qv7fuzz
