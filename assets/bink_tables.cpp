#include "assets/bink_tables.h"

// Of the movie video tables only these entries are known: the first two Huffman code tables,
// the scan order, the run lengths, the first eight factors of quantiser 0 of each
// dequantisation table and the beginnings of the first two run patterns. The rest stays zero
// and is marked unknown, so a movie that needs it is refused instead of decoded wrongly.

namespace qv7assets {

const std::array<uint8_t, 64> kBinkScan = {
    0,  1,  8,  9,  2,  3,  10, 11, 4,  5,  12, 13, 6,  7,  14, 15, 20, 21, 28, 29, 22, 23,
    30, 31, 16, 17, 24, 25, 32, 33, 40, 41, 34, 35, 42, 43, 48, 49, 56, 57, 50, 51, 58, 59,
    18, 19, 26, 27, 36, 37, 44, 45, 38, 39, 46, 47, 52, 53, 60, 61, 54, 55, 62, 63,
};

const std::array<uint8_t, 4> kBinkRleLens = {4, 8, 12, 32};

bool BinkTables::index_codes() {
  bool complete = true;
  for (int t = 0; t < kTrees; ++t) {
    auto& lookup = vlc[static_cast<size_t>(t)];
    lookup.fill(0);
    if (!tree_known[static_cast<size_t>(t)]) continue;
    const auto& lens = tree_lens[static_cast<size_t>(t)];
    const auto& bits = tree_bits[static_cast<size_t>(t)];
    // Shorter codes match first, then the lower index: the same answer as reading bit by bit.
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      for (int c = 0; c < 16; ++c) {
        if (lens[static_cast<size_t>(c)] != len) continue;
        const unsigned code = bits[static_cast<size_t>(c)] & ((1u << len) - 1);
        for (unsigned rest = 0; rest < (1u << (kMaxCodeBits - len)); ++rest) {
          const unsigned at = code | (rest << len);
          if (lookup[at] == 0) lookup[at] = static_cast<uint8_t>((len << 4) | c);
        }
      }
    }
    for (uint8_t e : lookup) {
      if (e == 0) complete = false;
    }
  }
  return complete;
}

namespace {

BinkTables bink_tables_make_builtin() {
  BinkTables t;
  for (int c = 0; c < 16; ++c) {
    t.tree_lens[0][static_cast<size_t>(c)] = 4;
    t.tree_bits[0][static_cast<size_t>(c)] = static_cast<uint8_t>(c);
  }
  t.tree_lens[1] = {1, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  t.tree_bits[1] = {0, 1, 3, 5, 7, 9, 11, 13, 15, 19, 21, 23, 25, 27, 29, 31};
  t.tree_known[0] = t.tree_known[1] = true;

  const uint8_t row0[] = {0, 8, 16, 24, 32, 40, 48, 56, 57, 49, 41};
  const uint8_t row1[] = {59, 58, 57, 56, 48};
  for (size_t i = 0; i < sizeof row0; ++i) t.patterns[0][i] = row0[i];
  for (size_t i = 0; i < sizeof row1; ++i) t.patterns[1][i] = row1[i];

  const uint32_t intra0[] = {65536, 90901, 124989, 173365, 85627, 91511, 192998, 160332};
  const uint32_t inter0[] = {65536, 96582, 107945, 149724, 90979, 86695, 148460, 133610};
  for (size_t k = 0; k < 8; ++k) {
    t.intra_quant[0][k] = intra0[k];
    t.inter_quant[0][k] = inter0[k];
    t.intra_known[0][k] = t.inter_known[0][k] = true;
  }
  t.index_codes();
  return t;
}

}  // namespace

const BinkTables& bink_builtin_tables() {
  static const BinkTables tables = bink_tables_make_builtin();
  return tables;
}

}  // namespace qv7assets
