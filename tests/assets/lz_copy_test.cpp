#include "assets/lz_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/sample_data.h"

namespace qv7assets {
namespace {

// Every distance and length up to past the widest step: the over-copying form gives exactly the
// bytes of the exact one, and writes nothing beyond kOverCopy - 1 bytes past the copy.
TEST(LzCopy, OverCopyMatchesTheExactCopyAndStaysInItsSlack) {
  const std::vector<uint8_t> history = qv7fixtures::random_bytes(64, 9);
  constexpr uint8_t kGuard = 0xA5;
  for (size_t distance = 1; distance <= 40; ++distance) {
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

}  // namespace
}  // namespace qv7assets
