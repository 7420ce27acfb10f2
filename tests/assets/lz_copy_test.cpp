#include "assets/lz_copy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/lcw.h"
#include "assets/lzo1x.h"
#include "tests/fixtures/lcw_encoder.h"
#include "tests/fixtures/lzo_encoder.h"
#include "tests/fixtures/sample_data.h"

namespace qv7assets {
namespace {

// Every distance and length up to past the widest step, and distances around the length where
// a long match stops overlapping: the over-copying form gives exactly the bytes of the exact
// one, and writes nothing beyond kOverCopy - 1 bytes past the copy.
TEST(LzCopy, OverCopyMatchesTheExactCopyAndStaysInItsSlack) {
  const std::vector<uint8_t> history = qv7fixtures::random_bytes(256, 9);
  constexpr uint8_t kGuard = 0xA5;
  std::vector<size_t> distances;
  for (size_t distance = 1; distance <= 40; ++distance) distances.push_back(distance);
  distances.insert(distances.end(), {63, 64, 65, 100, 139, 140, 141, 256});
  for (size_t distance : distances) {
    for (size_t n = 1; n <= 140; ++n) {
      std::vector<uint8_t> exact(history.size() + n + 64, kGuard);
      std::copy(history.begin(), history.end(), exact.begin());
      std::vector<uint8_t> over = exact;
      lz_copy_forward(exact.data() + history.size(), distance, n);
      lz_copy_over(over.data() + history.size(), distance, n);
      const size_t end = history.size() + n;
      ASSERT_TRUE(std::equal(exact.begin(), exact.begin() + long(end), over.begin())) << distance << " " << n;
      for (size_t i = end + kOverCopy - 1; i < over.size(); ++i) ASSERT_EQ(over[i], kGuard) << distance << " " << n;
    }
  }
}

TEST(LzCopy, CopyOverStaysInItsSlack) {
  const std::vector<uint8_t> src = qv7fixtures::random_bytes(200, 4);
  for (size_t n = 1; n <= 100; ++n) {
    std::vector<uint8_t> out(n + 64, 0xA5);
    copy_over(out.data(), src.data(), n);
    ASSERT_TRUE(std::equal(src.begin(), src.begin() + long(n), out.begin())) << n;
    for (size_t i = n + kOverCopy - 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5) << n;
  }
}

// Decoding into an output of the exact size and of every smaller size on a grid writes nothing
// past the size given (the fast copies run ahead only while there is room), for data of many
// shapes: the exact size gives the data, a smaller one the decoder's output error.
TEST(LzCopy, DecodersNeverWritePastTheOutputSize) {
  using Bytes = std::vector<uint8_t>;
  struct Codec {
    Bytes (*encode)(const Bytes&);
    size_t (*decode)(const uint8_t*, size_t, uint8_t*, size_t);
    const char* overrun;
  };
  const Codec codecs[] = {{qv7fixtures::lzo1x_1_compress, lzo1x_decompress, "lzo1x: output overrun"},
                          {qv7fixtures::lcw_compress, lcw_decompress, "lcw: dst overrun"}};
  const std::vector<Bytes> inputs = {qv7fixtures::literal_heavy_bytes(3000), qv7fixtures::match_heavy_bytes(9000, 4),
                                     qv7fixtures::executable_like_bytes(6000), qv7fixtures::random_bytes(700)};
  constexpr uint8_t kGuard = 0xA5;
  for (const Codec& codec : codecs) {
    for (const Bytes& data : inputs) {
      const Bytes packed = codec.encode(data);
      for (size_t size = data.size() + 1; size-- > 0;) {
        if (size != data.size() && size % 97 != 0 && size + 40 < data.size()) continue;
        Bytes out(size + 64, kGuard);
        std::string error;
        size_t written = 0;
        try {
          written = codec.decode(packed.data(), packed.size(), out.data(), size);
        } catch (const std::runtime_error& e) {
          error = e.what();
        }
        if (size == data.size()) {
          ASSERT_EQ(error, "");
          ASSERT_EQ(written, size);
          ASSERT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
        } else {
          ASSERT_EQ(error, codec.overrun) << size;
        }
        for (size_t i = size; i < out.size(); ++i) ASSERT_EQ(out[i], kGuard) << size << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace qv7assets
