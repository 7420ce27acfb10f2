// LZO1X decoding of arbitrary bytes into a bounded buffer: only the decoder's own errors may come
// out, and both ways through the decoder give the same bytes and the same error.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "assets/lzo1x.h"
#include "fuzz/support/two_ways.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::check_two_ways(data, size, [](const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size,
                                         qv7assets::LzWay way) {
    return qv7assets::lzo1x_decompress(src, src_size, dst, dst_size, way);
  });
  // The look at the first instructions that picks the way, over an output size it takes.
  qv7assets::lzo1x_way(data, size, std::max<size_t>(size * 2, 16 << 10));
  return 0;
}
