// The state hashers meet the same large runs of input hash after hash: the map's grids and
// the other cell lists of a World change seldom or never in a match. A run seen unchanged often
// enough is folded from a table of its bytes, one multiply and one look-up instead of a step
// per byte; the value stays exactly the byte-by-byte FNV-1a. Nothing is allocated: the runs are
// known by their place, size and a 128-bit print of their bytes, in a fixed table of the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv7engine::save {

// Runs shorter than this fold faster than they are looked up.
inline constexpr std::size_t kFoldMemoMinBytes = 2048;

// Folds the `bytes` bytes at `p` into the FNV-1a `state` from their table and returns true, once
// the same bytes were met at the same place often enough in a row; else returns false and the
// caller folds them itself. `element` 0: the bytes are folded as they are; 1, 2, 4 or 8: they are
// integers of that size, each folded as its 8-byte little-endian word, sign-extended when
// `is_signed`. `state` has no zero bytes pending.
bool fold_memo(const void* p, std::size_t bytes, unsigned element, bool is_signed, std::uint64_t& state);

// All 256 FNV-1a chains of one byte string side by side, one from each start value 0 to 255:
// each step is independent across them, so a table costs the multiplier's throughput rather
// than its latency.
class FoldLanes {
 public:
  FoldLanes();
  void byte(std::uint8_t b);
  // P^n for the n bytes fed, and the state after them from each start value.
  void finish(std::uint64_t& power, std::array<std::uint64_t, 256>& from_low);

 private:
  void settle();
  std::array<std::uint64_t, 256> h_;
  std::uint64_t zeros_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace qv7engine::save
