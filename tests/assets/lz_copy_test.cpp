#include "assets/lz_copy.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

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
// a long match stops overlapping: both over-copying forms give exactly the bytes of the exact
// one, and write nothing beyond kOverCopy - 1 bytes past the copy.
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
      std::vector<uint8_t> match = exact;
      lz_copy_forward(exact.data() + history.size(), distance, n);
      lz_copy_over(over.data() + history.size(), distance, n);
      lz_copy_match(match.data() + history.size(), distance, n);
      const size_t end = history.size() + n;
      ASSERT_TRUE(std::equal(exact.begin(), exact.begin() + long(end), over.begin())) << distance << " " << n;
      ASSERT_TRUE(std::equal(exact.begin(), exact.begin() + long(end), match.begin())) << distance << " " << n;
      for (size_t i = end + kOverCopy - 1; i < over.size(); ++i) {
        ASSERT_EQ(over[i], kGuard) << distance << " " << n;
        ASSERT_EQ(match[i], kGuard) << distance << " " << n;
      }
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

// Damaged streams long enough to be decoded mostly by the fast paths (bytes changed at random,
// as in a corrupt file): whatever the damage, nothing is written past the output size, only the
// decoders' own errors come out, and an LZO1X stream gives what the reference library's bounded
// decoder gives, the same bytes or a failure.
TEST(LzCopy, DamagedStreamsStayInBoundsAndMatchTheReference) {
  using Bytes = std::vector<uint8_t>;
  constexpr uint8_t kGuard = 0xA5;
  const std::vector<Bytes> inputs = {qv7fixtures::executable_like_bytes(4000, 7),
                                     qv7fixtures::match_heavy_bytes(6000, 8),
                                     qv7fixtures::literal_heavy_bytes(3000, 9)};
  ASSERT_EQ(lzo_init(), LZO_E_OK);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const Bytes& data : inputs) {
    const Bytes lzo = qv7fixtures::lzo1x_1_compress(data);
    const Bytes lcw = qv7fixtures::lcw_compress(data);
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged_lzo = lzo, damaged_lcw = lcw;
      for (int i = 0; i < 1 + trial % 4; ++i) {
        damaged_lzo[next() % damaged_lzo.size()] = uint8_t(next() >> 24);
        damaged_lcw[next() % damaged_lcw.size()] = uint8_t(next() >> 24);
      }
      const size_t size = data.size() - (trial % 3 == 0 ? next() % 200 : 0);

      Bytes out(size + 64, kGuard);
      bool ok = true;
      size_t written = 0;
      try {
        written = lzo1x_decompress(damaged_lzo.data(), damaged_lzo.size(), out.data(), size);
      } catch (const std::runtime_error& e) {
        ok = false;
        ASSERT_EQ(std::string(e.what()).rfind("lzo1x: ", 0), 0u) << e.what();
      }
      for (size_t i = size; i < out.size(); ++i) ASSERT_EQ(out[i], kGuard) << trial << " " << i;
      Bytes expected(size);
      lzo_uint expected_size = size;
      const int rc = lzo1x_decompress_safe(damaged_lzo.data(), damaged_lzo.size(), expected.data(),
                                           &expected_size, nullptr);
      const bool expected_ok = rc == LZO_E_OK || rc == LZO_E_INPUT_NOT_CONSUMED;
      ASSERT_EQ(ok, expected_ok) << trial << " " << rc;
      if (ok) {
        ASSERT_EQ(written, expected_size) << trial;
        ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + long(written), out.begin())) << trial;
      }

      Bytes lcw_out(size + 64, kGuard);
      try {
        lcw_decompress(damaged_lcw.data(), damaged_lcw.size(), lcw_out.data(), size);
      } catch (const std::runtime_error& e) {
        ASSERT_EQ(std::string(e.what()).rfind("lcw: ", 0), 0u) << e.what();
      }
      for (size_t i = size; i < lcw_out.size(); ++i) ASSERT_EQ(lcw_out[i], kGuard) << trial << " " << i;
    }
  }
}

}  // namespace
}  // namespace qv7assets
