#include "engine/save/archive.h"

namespace qv7engine::save {

FieldMarks*& field_marks() {
  static FieldMarks* marks = nullptr;
  return marks;
}

std::uint64_t fnv1a(const Bytes& bytes, std::uint64_t h) {
  SyncHasher hasher(h);
  hasher.block(bytes.data(), bytes.size());
  return hasher.value();
}

void fnv_fold_table(const Bytes& bytes, std::uint64_t& power, std::array<std::uint64_t, 256>& from_low) {
  // All 256 chains side by side: each step is independent across them, so the loop runs at the
  // multiplier's throughput rather than at its latency as one chain does.
  std::array<std::uint64_t, 256> h;
  for (std::size_t l = 0; l < h.size(); ++l) h[l] = l;
  std::uint64_t zeros = 0;
  const auto settle = [&] {
    if (zeros == 0) return;
    const std::uint64_t m = fnv_prime_power(zeros);
    for (std::uint64_t& x : h) x *= m;
    zeros = 0;
  };
  for (const std::uint8_t b : bytes) {
    if (b == 0) {
      ++zeros;
      continue;
    }
    settle();
    for (std::uint64_t& x : h) x = (x ^ b) * kFnvPrime;
  }
  settle();
  power = fnv_prime_power(bytes.size());
  from_low = h;
}

}  // namespace qv7engine::save
