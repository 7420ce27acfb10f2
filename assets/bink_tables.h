// The fixed tables of the movie video coding: the sixteen Huffman code tables, the sixteen run
// patterns and the two dequantisation tables. Only part of them is known to the engine; each
// entry records whether it is, and the decoder refuses a frame at the first use of an unknown
// one ("bink: tables unavailable") rather than decoding it wrongly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv7assets {

// Coding position -> place in the 8x8 coefficient block (row * 8 + column).
extern const std::array<uint8_t, 64> kBinkScan;
// Lengths of the four run symbols (12..15) of the block-type bundle.
extern const std::array<uint8_t, 4> kBinkRleLens;

struct BinkTables {
  static constexpr int kTrees = 16;
  static constexpr int kMaxCodeBits = 7;

  // Code lengths and values (first bit in the least significant place) of each code table.
  std::array<std::array<uint8_t, 16>, kTrees> tree_lens{};
  std::array<std::array<uint8_t, 16>, kTrees> tree_bits{};
  std::array<bool, kTrees> tree_known{};
  // Sixteen orderings of the 64 positions of a block; a run block needs its row whole.
  std::array<std::array<uint8_t, 64>, 16> patterns{};
  std::array<bool, 16> pattern_known{};
  // Factors with 11 fractional bits, by quantiser number and coding position.
  std::array<std::array<uint32_t, 64>, 16> intra_quant{};
  std::array<std::array<uint32_t, 64>, 16> inter_quant{};
  std::array<std::array<bool, 64>, 16> intra_known{};
  std::array<std::array<bool, 64>, 16> inter_known{};

  // Decoding lookup built by index_codes(): for the next 7 stream bits (first bit lowest),
  // (length << 4) | code index, or 0 where the table has no code (unknown or incomplete).
  std::array<std::array<uint8_t, 1 << kMaxCodeBits>, kTrees> vlc{};

  // Builds `vlc` from the lengths and values of the known tables. Returns false when a known
  // table is not a complete prefix code of 1..7-bit codes (its holes then decode as unknown).
  bool index_codes();
};

// The partial set the engine ships: code tables 0 and 1, the first factors of quantiser 0 of
// both tables, and the first positions of patterns 0 and 1 (no pattern row is whole).
const BinkTables& bink_builtin_tables();

}  // namespace qv7assets
