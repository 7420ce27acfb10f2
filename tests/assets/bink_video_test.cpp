// The movie video decoder on hand-built bitstreams: the bit reader, trees, the value streams,
// the coefficient and residue readers, the inverse transform and whole frames.
#include "assets/bink_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/bink_standin_tables.h"
#include "tests/fixtures/bink_video_writer.h"
#include "tests/fixtures/le_bytes.h"

namespace {

using qv7assets::BinkFile;
using qv7assets::BinkVideoDecoder;
using qv7assets::binkdetail::BinkContext;
using qv7assets::binkdetail::BitReader;
using qv7assets::binkdetail::Bundle;
using qv7fixtures::BinkVideoBitWriter;

constexpr const char* kBvtExhausted = "bink: bundle exhausted (damaged frame)";
constexpr const char* kBvtUnavailable = "bink: tables unavailable";

struct BvtBits {
  BinkVideoBitWriter w;
  std::vector<uint8_t> bytes;
  BitReader reader() {
    bytes = w.bytes();
    return BitReader(bytes.data(), bytes.size());
  }
};

// A movie file with no sound around the given video payloads; `keys` lists the keyframes.
std::vector<uint8_t> bvt_movie(int w, int h, const std::vector<std::vector<uint8_t>>& payloads,
                               const std::vector<int>& keys) {
  std::vector<uint8_t> out = {'B', 'I', 'K', 'i'};
  qv7fixtures::put32(out, 0);
  qv7fixtures::put32(out, static_cast<uint32_t>(payloads.size()));
  qv7fixtures::put32(out, 0);
  qv7fixtures::put32(out, static_cast<uint32_t>(payloads.size()));
  qv7fixtures::put32(out, static_cast<uint32_t>(w));
  qv7fixtures::put32(out, static_cast<uint32_t>(h));
  qv7fixtures::put32(out, 15);
  qv7fixtures::put32(out, 1);
  qv7fixtures::put32(out, 0);
  qv7fixtures::put32(out, 0);
  uint32_t at = static_cast<uint32_t>(out.size() + 4 * (payloads.size() + 1));
  for (size_t i = 0; i <= payloads.size(); ++i) {
    const bool key = std::find(keys.begin(), keys.end(), static_cast<int>(i)) != keys.end();
    qv7fixtures::put32(out, at | (key ? 1u : 0u));
    if (i < payloads.size()) at += static_cast<uint32_t>((payloads[i].size() + 1) & ~size_t{1});
  }
  for (const auto& p : payloads) {
    out.insert(out.end(), p.begin(), p.end());
    if (p.size() & 1) out.push_back(0);
  }
  qv7fixtures::set32(out, 4, static_cast<uint32_t>(out.size() - 8));
  return out;
}

// One plane coded with identity trees: per row the block types and colours given, every
// other stream sent a zero count in the first row. `extra(row, writer)` adds in-line bits.
struct BvtPlane {
  int width = 8;  // plane width in pixels
  int bw = 1;
  std::vector<std::vector<int>> types;    // per row
  std::vector<std::vector<int>> colours;  // per row
  std::vector<std::vector<int>> sub_types;
  std::vector<std::vector<int>> dc_intra;
  std::function<void(int, BinkVideoBitWriter&)> extra;
  std::function<void(BinkVideoBitWriter&)> trees;  // replaces the 23 identity trees
};

void bvt_write_plane(BinkVideoBitWriter& w, const BvtPlane& pl) {
  BinkContext ctx;
  ctx.set_bundle_lengths(pl.width, pl.bw);
  if (pl.trees) {
    pl.trees(w);
  } else {
    w.put(0, 23 * 4);
  }
  std::vector<bool> done(9, false);
  for (size_t r = 0; r < pl.types.size(); ++r) {
    for (int k = 0; k < 9; ++k) {
      const int len = ctx.bundles[static_cast<size_t>(k)].len;
      const std::vector<int>* vals = nullptr;
      if (k == 0) vals = &pl.types[r];
      if (k == 1 && r < pl.sub_types.size()) vals = &pl.sub_types[r];
      if (k == 2 && r < pl.colours.size()) vals = &pl.colours[r];
      if (k == 6 && r < pl.dc_intra.size()) vals = &pl.dc_intra[r];
      if (done[static_cast<size_t>(k)]) continue;
      if (!vals || vals->empty()) {
        w.put(0, len);
        done[static_cast<size_t>(k)] = true;
        continue;
      }
      w.put(static_cast<uint32_t>(vals->size()), len);
      if (k == 6) {
        w.put(static_cast<uint32_t>((*vals)[0]), 11);
        for (size_t i = 1; i < vals->size(); i += 8) {
          w.put(15, 4);
          for (size_t j = i; j < std::min(vals->size(), i + 8); ++j) {
            const int d = (*vals)[j] - (*vals)[j - 1];
            w.put(static_cast<uint32_t>(std::abs(d)), 15);
            if (d) w.bit(d < 0);
          }
        }
        continue;
      }
      w.bit(false);
      for (int v : *vals) {
        if (k == 2) {
          w.put(static_cast<uint32_t>(v >> 4), 4);
          w.put(static_cast<uint32_t>(v & 15), 4);
        } else {
          w.put(static_cast<uint32_t>(v), 4);
        }
      }
    }
    if (pl.extra) pl.extra(static_cast<int>(r), w);
  }
  w.align32();
}

// A plane whose every block is a fill of `colour`.
BvtPlane bvt_fill_plane(int width, int bw, int bh, int colour) {
  BvtPlane pl;
  pl.width = width;
  pl.bw = bw;
  for (int r = 0; r < bh; ++r) {
    pl.types.push_back(std::vector<int>(static_cast<size_t>(bw), 6));
    pl.colours.push_back(std::vector<int>(static_cast<size_t>(bw), colour));
  }
  return pl;
}

std::vector<uint8_t> bvt_payload(const std::vector<BvtPlane>& planes) {
  BinkVideoBitWriter w;
  w.put(0, 32);
  for (const auto& p : planes) bvt_write_plane(w, p);
  return w.bytes();
}

struct BvtMovie {
  BinkFile file;
  explicit BvtMovie(std::vector<uint8_t> bytes) : file(BinkFile::parse(std::move(bytes))) {}
};

TEST(BinkBits, LeastSignificantFirstAndZerosPastTheEnd) {
  const uint8_t data[] = {0xB5, 0x01};
  BitReader br(data, sizeof data);
  EXPECT_EQ(br.bit(), 1u);
  EXPECT_EQ(br.bit(), 0u);
  EXPECT_EQ(br.read(3), 0x5u);  // bits 2..4 of 0xB5 = 1, 0, 1
  EXPECT_EQ(br.read(4), 0xDu);  // bits 5..7 of 0xB5 (1, 0, 1), then bit 0 of 0x01
  EXPECT_EQ(br.read(20), 0u);
  EXPECT_EQ(br.pos, 29u);
  EXPECT_EQ(br.bit(), 0u);
  EXPECT_EQ(qv7assets::binkdetail::av_log2(0), 0u);
  EXPECT_EQ(qv7assets::binkdetail::av_log2(1), 0u);
  EXPECT_EQ(qv7assets::binkdetail::av_log2(2), 1u);
  EXPECT_EQ(qv7assets::binkdetail::av_log2(591), 9u);
}

TEST(BinkBits, TreeDescriptions) {
  {
    BvtBits b;
    b.w.put(0, 4);
    b.w.put(0xF, 4);
    BitReader br = b.reader();
    const auto t = qv7assets::binkdetail::read_tree(br);
    EXPECT_EQ(t.table_index, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t.syms[static_cast<size_t>(i)], i);
    EXPECT_EQ(br.pos, 4u);
  }
  {
    BvtBits b;
    b.w.put(1, 4);
    b.w.bit(true);
    b.w.put(1, 3);
    b.w.put(5, 4);
    b.w.put(5, 4);
    BitReader br = b.reader();
    const auto t = qv7assets::binkdetail::read_tree(br);
    const std::array<uint8_t, 16> want = {5, 5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(t.table_index, 1);
    EXPECT_EQ(t.syms, want);
    EXPECT_EQ(br.pos, 4u + 1 + 3 + 8);
  }
  {
    BvtBits b;
    b.w.put(3, 4);
    b.w.bit(false);
    b.w.put(0, 2);
    b.w.put(0xFFFF, 16);
    BitReader br = b.reader();
    const auto t = qv7assets::binkdetail::read_tree(br);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t.syms[static_cast<size_t>(i)], i ^ 1);
    EXPECT_EQ(br.pos, 4u + 1 + 2 + 8);
  }
}

TEST(BinkBits, TableOneCodesAndUnknownTables) {
  // Code 0 is the single bit 0; code 1 is 1,0,0,0; code 2 is 1,1,0,0,0.
  BvtBits b;
  b.w.bit(false);
  b.w.put(0x1, 4);
  b.w.put(0x3, 5);
  BitReader br = b.reader();
  EXPECT_EQ(qv7assets::binkdetail::decode_vlc(br, 1), 0);
  EXPECT_EQ(qv7assets::binkdetail::decode_vlc(br, 1), 1);
  EXPECT_EQ(qv7assets::binkdetail::decode_vlc(br, 1), 2);
  EXPECT_EQ(br.pos, 10u);
  EXPECT_EQ(qv7test::error_of([&] { qv7assets::binkdetail::decode_vlc(br, 2); }), kBvtUnavailable);
  // The stand-in set decodes every table, and every one is a complete code.
  auto t = qv7fixtures::bink_standin_tables();
  EXPECT_TRUE(t.index_codes());
  for (int table = 0; table < 16; ++table) {
    for (int c = 0; c < 16; ++c) {
      BvtBits one;
      one.w.put(t.tree_bits[static_cast<size_t>(table)][static_cast<size_t>(c)], t.tree_lens[static_cast<size_t>(table)][static_cast<size_t>(c)]);
      BitReader r = one.reader();
      EXPECT_EQ(qv7assets::binkdetail::decode_vlc(r, table, t), c) << table;
      EXPECT_EQ(r.pos, t.tree_lens[static_cast<size_t>(table)][static_cast<size_t>(c)]);
    }
  }
}

TEST(BinkBundles, LengthsOfALumaPlane) {
  BinkContext ctx;
  ctx.set_bundle_lengths(640, 80);
  const int want[9] = {10, 10, 13, 11, 10, 10, 10, 10, 13};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(ctx.bundles[static_cast<size_t>(k)].len, want[k]) << k;
}

TEST(BinkBundles, ZeroCountMarksDoneUntilTheNextPlane) {
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  BvtBits b;
  b.w.put(0, 10);  // zero count
  b.w.put(3, 10);  // would be a count, never read in this plane
  BitReader br = b.reader();
  Bundle& bt = ctx.bundles[0];
  ctx.read_block_types(br, bt);
  EXPECT_TRUE(bt.done);
  EXPECT_EQ(br.pos, 10u);
  ctx.read_block_types(br, bt);
  EXPECT_EQ(br.pos, 10u);
  EXPECT_TRUE(bt.items.empty());
  // The next plane resets it: 23 identity trees, then the count is read again.
  BvtBits next;
  next.w.put(0, 23 * 4);
  next.w.put(3, 10);
  next.w.bit(true);
  next.w.put(7, 4);
  BitReader br2 = next.reader();
  ctx.read_bundle_trees(br2);
  EXPECT_FALSE(bt.done);
  ctx.read_block_types(br2, bt);
  EXPECT_EQ(bt.items, (std::vector<int32_t>{7, 7, 7}));
  EXPECT_EQ(bt.decoded, 3);
  // Values still waiting: the next row reads no chunk.
  const uint64_t pos = br2.pos;
  ctx.read_block_types(br2, bt);
  EXPECT_EQ(br2.pos, pos);
}

TEST(BinkBundles, BlockTypeRunsStartFromZero) {
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  BvtBits b;
  b.w.put(2, 10);
  b.w.bit(false);
  b.w.put(15, 4);  // 32 copies of `last`, which starts at 0
  BitReader br = b.reader();
  ctx.read_block_types(br, ctx.bundles[0]);
  EXPECT_EQ(ctx.bundles[0].items, std::vector<int32_t>(32, 0));
  EXPECT_EQ(ctx.bundles[0].decoded, 32);
  // Literal 5, then a run of 4 of it (symbol 12), then literal 2.
  BinkContext c2;
  c2.set_bundle_lengths(8, 1);
  BvtBits b2;
  b2.w.put(6, 10);
  b2.w.bit(false);
  b2.w.put(5, 4);
  b2.w.put(12, 4);
  b2.w.put(2, 4);
  BitReader br2 = b2.reader();
  c2.read_block_types(br2, c2.bundles[0]);
  EXPECT_EQ(c2.bundles[0].items, (std::vector<int32_t>{5, 5, 5, 5, 5, 2}));
}

TEST(BinkBundles, DcChunks) {
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  {
    BvtBits b;
    b.w.put(10, 10);
    b.w.put(100, 11);
    b.w.put(0, 4);
    b.w.put(0, 4);
    BitReader br = b.reader();
    ctx.read_dcs(br, ctx.bundles[6], 0);
    EXPECT_EQ(ctx.bundles[6].items, std::vector<int32_t>(10, 100));
    EXPECT_EQ(br.pos, 10u + 11 + 8);
  }
  {
    // The intra start is 11 bits and never signed: 2047 is read whole.
    Bundle b6;
    b6.len = 10;
    BvtBits b;
    b.w.put(1, 10);
    b.w.put(2047, 11);
    BitReader br = b.reader();
    ctx.read_dcs(br, b6, 0);
    EXPECT_EQ(b6.items, std::vector<int32_t>{2047});
    EXPECT_EQ(br.pos, 21u);
  }
  {
    // The inter start of 0 reads no sign; then steps +3 and -2 (width 2).
    Bundle b7;
    b7.len = 10;
    BvtBits b;
    b.w.put(3, 10);
    b.w.put(0, 10);
    b.w.put(2, 4);
    b.w.put(3, 2);
    b.w.bit(false);
    b.w.put(2, 2);
    b.w.bit(true);
    BitReader br = b.reader();
    ctx.read_dcs(br, b7, 1);
    EXPECT_EQ(b7.items, (std::vector<int32_t>{0, 3, 1}));
    EXPECT_EQ(br.pos, 10u + 10 + 4 + 3 + 3);
    // A signed start: magnitude 5, sign 1.
    Bundle b8;
    b8.len = 10;
    BvtBits s;
    s.w.put(1, 10);
    s.w.put(5, 10);
    s.w.bit(true);
    BitReader br2 = s.reader();
    ctx.read_dcs(br2, b8, 1);
    EXPECT_EQ(b8.items, std::vector<int32_t>{-5});
  }
}

TEST(BinkBundles, ColoursMotionPatternsAndRuns) {
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  BvtBits b;
  // Colours: repeat form, high nibble 0xA through col_high[0], low 3, three times; then the
  // explicit form: two colours whose high nibbles go through col_high[0xA] and col_high[1].
  b.w.put(3, ctx.bundles[2].len);
  b.w.bit(true);
  b.w.put(0xA, 4);
  b.w.put(3, 4);
  // Motion: explicit form, -4 and 0 (no sign bit for 0).
  b.w.put(2, ctx.bundles[4].len);
  b.w.bit(false);
  b.w.put(4, 4);
  b.w.bit(true);
  b.w.put(0, 4);
  // Patterns: low nibble 5, high 0xC.
  b.w.put(1, ctx.bundles[3].len);
  b.w.put(5, 4);
  b.w.put(0xC, 4);
  // Runs: repeat form of 9, twice.
  b.w.put(2, ctx.bundles[8].len);
  b.w.bit(true);
  b.w.put(9, 4);
  BitReader br = b.reader();
  ctx.read_colors(br, ctx.bundles[2]);
  ctx.read_motion(br, ctx.bundles[4]);
  ctx.read_patterns(br, ctx.bundles[3]);
  ctx.read_runs(br, ctx.bundles[8]);
  EXPECT_EQ(ctx.bundles[2].items, (std::vector<int32_t>{0xA3, 0xA3, 0xA3}));
  EXPECT_EQ(ctx.col_lastval, 0xA);
  EXPECT_EQ(ctx.bundles[4].items, (std::vector<int32_t>{-4, 0}));
  EXPECT_EQ(ctx.bundles[3].items, std::vector<int32_t>{0xC5});
  EXPECT_EQ(ctx.bundles[8].items, (std::vector<int32_t>{9, 9}));
}

TEST(BinkTransform, DcOnlyIntraBlockIsTwoEverywhere) {
  BvtBits b;
  b.w.put(0, 4);  // no coefficients
  b.w.put(0, 4);  // quantiser 0
  BitReader br = b.reader();
  int32_t block[64] = {};
  block[0] = 16;
  const auto& t = qv7assets::bink_builtin_tables();
  qv7assets::binkdetail::read_dct_coeffs(br, block, t.intra_quant, t.intra_known);
  EXPECT_EQ(block[0], 512);
  EXPECT_EQ(br.pos, 8u);
  uint8_t px[64];
  qv7assets::binkdetail::idct_put(px, 8, block);
  for (uint8_t p : px) EXPECT_EQ(p, 2);
  // Added onto pixels of 254 it wraps to 0.
  std::fill(px, px + 64, uint8_t{254});
  qv7assets::binkdetail::idct_add(px, 8, block);
  for (uint8_t p : px) EXPECT_EQ(p, 0);
}

TEST(BinkTransform, CoefficientsAtTheFirstPositions) {
  // Two passes (n = 2): at b = 1, position 1 (a single entry) gets magnitude 2 + 1 = 3 with a
  // minus sign; at b = 0 position 2 gets +1, and group 4..7 opens with position 5 = -1.
  BvtBits b;
  b.w.put(2, 4);
  // b = 1: entries (4,0) (24,0) (44,0) (1,3) (2,3) (3,3)
  b.w.bit(false);  // 4..23 nothing at this level
  b.w.bit(false);
  b.w.bit(false);
  b.w.bit(true);  // position 1
  b.w.put(1, 1);  // m = 1: 3
  b.w.bit(true);  // negative
  b.w.bit(false);  // position 2 not yet
  b.w.bit(false);  // position 3
  // b = 0: (4,0) opens: 4 deferred, 5 coded -1, 6 and 7 deferred; then (8,1) nothing.
  b.w.bit(true);
  b.w.bit(true);
  b.w.bit(false);
  b.w.bit(true);  // sign: -1
  b.w.bit(true);
  b.w.bit(true);
  b.w.bit(false);  // (8, mode 1)
  b.w.bit(false);  // (24,0)
  b.w.bit(false);  // (44,0)
  b.w.bit(true);   // (2,3): +1
  b.w.bit(false);
  b.w.bit(false);  // (3,3)
  b.w.put(0, 4);   // quantiser 0
  BitReader br = b.reader();
  int32_t block[64] = {};
  const auto& t = qv7assets::bink_builtin_tables();
  qv7assets::binkdetail::read_dct_coeffs(br, block, t.intra_quant, t.intra_known);
  EXPECT_EQ(br.pos, b.w.bits());
  EXPECT_EQ(block[1], (-3 * 90901) >> 11);
  EXPECT_EQ(block[8], 124989 >> 11);
  EXPECT_EQ(block[3], (-1 * 91511) >> 11);  // position 5 is place 3
  EXPECT_EQ(block[0], 0);
  // Position 8 or a quantiser above 0 needs factors the engine lacks.
  BvtBits q1;
  q1.w.put(0, 4);
  q1.w.put(1, 4);
  BitReader r1 = q1.reader();
  int32_t blk[64] = {};
  EXPECT_EQ(qv7test::error_of([&] { qv7assets::binkdetail::read_dct_coeffs(r1, blk, t.intra_quant, t.intra_known); }), kBvtUnavailable);
}

TEST(BinkTransform, DequantisedProductsWrap) {
  BvtBits b;
  b.w.put(0, 8);
  BitReader br = b.reader();
  int32_t block[64] = {};
  block[0] = 0x10000;  // times 65536 is 2^32: wraps to 0
  const auto& t = qv7assets::bink_builtin_tables();
  qv7assets::binkdetail::read_dct_coeffs(br, block, t.inter_quant, t.inter_known);
  EXPECT_EQ(block[0], 0);
}

TEST(BinkTransform, Residues) {
  {
    // Budget 0, exponent 2 (mask 4): group (0, mode 2) opens, position 0 coded -4, then stop.
    BvtBits b;
    b.w.put(0, 7);
    b.w.put(2, 3);
    b.w.bit(false);  // (4,0)
    b.w.bit(false);  // (24,0)
    b.w.bit(false);  // (44,0)
    b.w.bit(true);   // (0,2) opens
    b.w.bit(false);  // position 0 coded now
    b.w.bit(true);   // negative
    b.w.put(0x3FF, 10);  // never read
    BitReader br = b.reader();
    int32_t block[64] = {};
    qv7assets::binkdetail::read_residue(br, block);
    EXPECT_EQ(block[0], -4);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(block[i], 0);
    EXPECT_EQ(br.pos, 16u);
  }
  {
    // Budget 5, exponent 1: mask 2 codes position 1 (+2); mask 1 refines it to 3, then
    // codes position 0 (-1) at the same group's second visit as a single entry.
    BvtBits b;
    b.w.put(5, 7);
    b.w.put(1, 3);
    // mask 2: no refinements yet
    b.w.bit(false);
    b.w.bit(false);
    b.w.bit(false);
    b.w.bit(true);   // (0,2) opens
    b.w.bit(true);   // position 0 deferred
    b.w.bit(false);  // position 1 coded
    b.w.bit(false);  // +2
    b.w.bit(true);   // 2 deferred
    b.w.bit(true);   // 3 deferred
    // mask 1: refinement of position 1
    b.w.bit(true);
    // walk: (3,3) (2,3) (0,3) at the front, then (4,0) (24,0) (44,0) (0,0)
    b.w.bit(false);  // 3
    b.w.bit(false);  // 2
    b.w.bit(true);   // 0
    b.w.bit(true);   // negative
    b.w.bit(false);
    b.w.bit(false);
    b.w.bit(false);
    BitReader br = b.reader();
    int32_t block[64] = {};
    qv7assets::binkdetail::read_residue(br, block);
    EXPECT_EQ(block[1], 3);
    EXPECT_EQ(block[0], -1);
    EXPECT_EQ(br.pos, b.w.bits());
  }
}

TEST(BinkTransform, ResidueOfExponentZeroHasOneMaskAndNoRefinement) {
  BvtBits b;
  b.w.put(127, 7);
  b.w.put(0, 3);
  b.w.put(0, 3);   // (4,0) (24,0) (44,0) quiet
  b.w.bit(true);   // (0,2) opens
  b.w.bit(false);  // position 0: +1
  b.w.bit(false);
  b.w.bit(true);   // 1 and 2 deferred, never visited again
  b.w.bit(true);
  b.w.bit(false);  // position 3 (place 9): -1
  b.w.bit(true);
  b.w.put(0xFFF, 12);  // past the residue
  BitReader br = b.reader();
  int32_t block[64] = {};
  qv7assets::binkdetail::read_residue(br, block);
  EXPECT_EQ(br.pos, 20u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], i == 0 ? 1 : i == 9 ? -1 : 0) << i;
}

TEST(BinkVideo, PlaneGeometryAndConversion) {
  BvtMovie m(bvt_movie(33, 17, {bvt_payload({bvt_fill_plane(33, 5, 3, 235), bvt_fill_plane(17, 3, 2, 128),
                                          bvt_fill_plane(17, 3, 2, 128)})},
                    {0}));
  BinkVideoDecoder dec(m.file);
  EXPECT_EQ(dec.y_w(), 33);
  EXPECT_EQ(dec.y_h(), 17);
  EXPECT_EQ(dec.y_stride(), 40);
  EXPECT_EQ(dec.y_rows(), 24);
  EXPECT_EQ(dec.uv_w(), 17);
  EXPECT_EQ(dec.uv_h(), 9);
  EXPECT_EQ(dec.uv_stride(), 24);
  EXPECT_EQ(dec.uv_rows(), 16);
  EXPECT_TRUE(dec.rgba().empty());
  dec.decode_frame(0);
  const auto px = dec.rgba();
  ASSERT_EQ(px.size(), 33u * 17u * 4u);
  for (size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(px[i], 254);
    EXPECT_EQ(px[i + 1], 254);
    EXPECT_EQ(px[i + 2], 254);
    EXPECT_EQ(px[i + 3], 255);
  }
  for (int luma : {16, 255}) {
    BvtMovie m2(bvt_movie(16, 8, {bvt_payload({bvt_fill_plane(16, 2, 1, luma), bvt_fill_plane(8, 1, 1, 128),
                                            bvt_fill_plane(8, 1, 1, 128)})},
                       {0}));
    BinkVideoDecoder d2(m2.file);
    d2.decode_frame(0);
    const auto p2 = d2.rgba();
    const uint8_t want = luma == 16 ? 0 : 255;
    EXPECT_EQ(p2[0], want);
    EXPECT_EQ(p2[1], want);
    EXPECT_EQ(p2[2], want);
  }
}

TEST(BinkVideo, DamagedFrames) {
  // Only the skipped word: every stream reads a zero count and the first block has no type.
  BvtMovie four(bvt_movie(16, 16, {{0, 0, 0, 0}}, {0}));
  BinkVideoDecoder d4(four.file);
  EXPECT_EQ(qv7test::error_of([&] { d4.decode_frame(0); }), kBvtExhausted);
  EXPECT_EQ(d4.last_frame(), -1);

  struct BvtCase {
    const char* name;
    BvtPlane plane;
    const char* want;
  };
  auto one = [](std::vector<int> types, std::vector<int> colours) {
    BvtPlane p;
    p.width = 16;
    p.bw = 2;
    p.types = {types, {1, 1}};
    p.colours = {colours};
    return p;
  };
  std::vector<BvtCase> cases;
  cases.push_back({"type 10", one({10, 6}, {1}), "bink: invalid block type"});
  cases.push_back({"raw short of colours", one({9, 6}, std::vector<int>(63, 5)), kBvtExhausted});
  BvtPlane bad_sub = one({1}, {});
  bad_sub.sub_types = {{7}};
  bad_sub.types = {{1}, {1}};
  cases.push_back({"scaled sub-type 7", bad_sub, "bink: invalid SCALED sub-block type"});
  // A 16x16 block on the last (odd) column: luma 24 wide has three block columns.
  BvtPlane edge;
  edge.width = 24;
  edge.bw = 3;
  edge.types = {{6, 6, 1}, {6, 6, 1}};
  edge.colours = {{1, 1}, {1, 1}};
  edge.sub_types = {{6}};
  cases.push_back({"16x16 on the last column", edge, kBvtExhausted});
  for (auto& c : cases) {
    const int w = c.plane.width;
    BvtMovie m(bvt_movie(w, 16, {bvt_payload({c.plane})}, {0}));
    BinkVideoDecoder d(m.file);
    EXPECT_EQ(qv7test::error_of([&] { d.decode_frame(0); }), c.want) << c.name;
  }
}

TEST(BinkVideo, ScaledAtAnOddColumnDrawsNothing) {
  // Row 0: fill, scaled (odd column: skipped over two columns), fill; 32 wide, 4 columns.
  BvtPlane p;
  p.width = 32;
  p.bw = 4;
  p.types = {{6, 1, 6}, {6, 6, 6, 6}};
  p.colours = {{10, 30}, {40, 40, 40, 40}};
  BvtMovie m(bvt_movie(32, 16, {bvt_payload({p})}, {0}));
  BinkVideoDecoder d(m.file);
  d.decode_frame(0);
  const uint8_t* y = d.y();
  EXPECT_EQ(y[0], 10);
  EXPECT_EQ(y[8], 0);
  EXPECT_EQ(y[16], 0);
  EXPECT_EQ(y[24], 30);
  EXPECT_EQ(y[8 * 32 + 8], 40);
}

TEST(BinkVideo, MotionOutsideThePlaneIsRejected) {
  // A keyframe of fills, then a motion block whose x offset -1 at column 0 leaves the plane.
  BvtPlane key = bvt_fill_plane(8, 1, 1, 50);
  BvtPlane mv;
  mv.width = 8;
  mv.bw = 1;
  mv.types = {{2}};
  mv.trees = nullptr;
  BinkVideoBitWriter w;
  w.put(0, 32);
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  w.put(0, 23 * 4);
  for (int k = 0; k < 9; ++k) {
    const int len = ctx.bundles[static_cast<size_t>(k)].len;
    if (k == 0 || k == 4 || k == 5) {
      w.put(1, len);
      w.bit(true);
      if (k == 0) {
        w.put(2, 4);
      } else {
        w.put(k == 4 ? 1 : 0, 4);
        if (k == 4) w.bit(true);
      }
    } else {
      w.put(0, len);
    }
  }
  w.align32();
  BvtMovie m(bvt_movie(8, 8, {bvt_payload({key}), w.bytes()}, {0}));
  BinkVideoDecoder d(m.file);
  d.decode_frame(0);
  EXPECT_EQ(qv7test::error_of([&] { d.decode_frame(1); }), kBvtExhausted);
}

// Frame k (not a keyframe) fills block column k % 4 with 10 * k and skips the others; a
// keyframe fills all four with 100 + k. Frames 4 to 7 are damaged, so a walk through them fails.
std::vector<std::vector<uint8_t>> bvt_marker_frames(int count) {
  std::vector<std::vector<uint8_t>> out;
  for (int k = 0; k < count; ++k) {
    if (k >= 4 && k <= 7) {
      out.push_back({0, 0, 0, 0});
      continue;
    }
    BvtPlane p;
    p.width = 32;
    p.bw = 4;
    if (k == 0 || k == 8) {
      p = bvt_fill_plane(32, 4, 1, 100 + k);
    } else {
      std::vector<int> types(4, 0);
      types[static_cast<size_t>(k % 4)] = 6;
      p.types = {types};
      p.colours = {{10 * k}};
    }
    out.push_back(bvt_payload({p}));
  }
  return out;
}

std::vector<int> bvt_columns(const BinkVideoDecoder& d) {
  return {d.y()[0], d.y()[8], d.y()[16], d.y()[24]};
}

TEST(BinkVideo, SeeksStartAtTheKeyframeAtOrBefore) {
  BvtMovie m(bvt_movie(32, 8, bvt_marker_frames(11), {0, 8}));
  BinkVideoDecoder d(m.file);
  d.decode_frame(10);  // 8, 9, 10
  EXPECT_EQ(bvt_columns(d), (std::vector<int>{108, 90, 100, 108}));
  EXPECT_EQ(d.last_frame(), 10);
  d.decode_frame(3);  // 0, 1, 2, 3
  EXPECT_EQ(bvt_columns(d), (std::vector<int>{100, 10, 20, 30}));
  d.decode_frame(3);  // the current frame: nothing
  EXPECT_EQ(bvt_columns(d), (std::vector<int>{100, 10, 20, 30}));
  // Frame 4 follows 3 but is damaged: the failure leaves frame 3 the last one decoded.
  EXPECT_EQ(qv7test::error_of([&] { d.decode_frame(4); }), kBvtExhausted);
  EXPECT_EQ(d.last_frame(), 3);
  EXPECT_THROW(d.decode_frame(11), std::out_of_range);
  EXPECT_THROW(d.decode_frame(-1), std::out_of_range);
  d.decode_frame(9);
  EXPECT_EQ(bvt_columns(d), (std::vector<int>{108, 90, 108, 108}));
  // A seek that fails after decoding some frames (0..3 fine, then 4) leaves no last frame, so
  // frame 10 is not built on the planes of frame 3 but decoded from keyframe 8 again.
  EXPECT_EQ(qv7test::error_of([&] { d.decode_frame(5); }), kBvtExhausted);
  EXPECT_EQ(d.last_frame(), -1);
  d.decode_frame(10);
  EXPECT_EQ(bvt_columns(d), (std::vector<int>{108, 90, 100, 108}));

  // With no keyframe bit at all, a seek starts at frame 0 (and so fails through 4..7).
  BvtMovie none(bvt_movie(32, 8, bvt_marker_frames(11), {}));
  BinkVideoDecoder dn(none.file);
  dn.decode_frame(2);
  EXPECT_EQ(bvt_columns(dn), (std::vector<int>{100, 10, 20, 100}));
  EXPECT_EQ(qv7test::error_of([&] { dn.decode_frame(9); }), kBvtExhausted);
}

TEST(BinkVideo, PayloadEndingAfterLumaKeepsChroma) {
  const BvtPlane y0 = bvt_fill_plane(16, 2, 1, 60);
  const BvtPlane c0 = bvt_fill_plane(8, 1, 1, 77);
  const BvtPlane y1 = bvt_fill_plane(16, 2, 1, 61);
  BvtMovie m(bvt_movie(16, 8, {bvt_payload({y0, c0, c0}), bvt_payload({y1})}, {0}));
  BinkVideoDecoder d(m.file);
  d.decode_frame(0);
  d.decode_frame(1);
  EXPECT_EQ(d.y()[0], 61);
  EXPECT_EQ(d.u()[0], 77);
  EXPECT_EQ(d.v()[0], 77);
}

// Frames that need each kind of unknown entry.
TEST(BinkVideo, UnknownTablesAreRefused) {
  std::vector<std::pair<std::string, BvtPlane>> cases;
  {
    // Block types through a tree of table 2.
    BvtPlane p = bvt_fill_plane(8, 1, 1, 9);
    p.trees = [](BinkVideoBitWriter& w) {
      w.put(2, 4);  // the block-type tree: table 2, merge depth 0, eight bits
      w.bit(false);
      w.put(0, 2);
      w.put(0, 8);
      w.put(0, 22 * 4);
    };
    cases.emplace_back("tree of table 2", p);
  }
  {
    BvtPlane p;
    p.width = 8;
    p.types = {{3}};
    p.extra = [](int, BinkVideoBitWriter& w) { w.put(0, 4); };
    cases.emplace_back("run block", p);
  }
  {
    BvtPlane p;
    p.width = 16;
    p.bw = 2;
    p.types = {{1}, {1}};
    p.sub_types = {{3}};
    p.extra = [](int r, BinkVideoBitWriter& w) {
      if (r == 0) w.put(1, 4);
    };
    cases.emplace_back("scaled run", p);
  }
  {
    BvtPlane p;
    p.width = 8;
    p.types = {{5}};
    p.dc_intra = {{64}};
    p.extra = [](int, BinkVideoBitWriter& w) {
      w.put(0, 4);
      w.put(3, 4);  // quantiser 3
    };
    cases.emplace_back("quantiser 3", p);
  }
  {
    // Coefficient at position 8: n = 1, (4,0) opens with 4..7 deferred, (8,1) opens, then
    // (8,2) codes position 8 (+1).
    BvtPlane p;
    p.width = 8;
    p.types = {{5}};
    p.dc_intra = {{64}};
    p.extra = [](int, BinkVideoBitWriter& w) {
      w.put(1, 4);
      w.bit(true);
      w.put(0xF, 4);
      w.bit(true);  // (8, mode 1)
      w.bit(true);  // (8, mode 2)
      w.bit(false);  // position 8 coded
      w.bit(false);  // +1
      w.put(0x7, 3);  // 9..11 deferred
      w.put(0, 64);  // everything else quiet
      w.put(0, 4);   // quantiser 0
    };
    cases.emplace_back("position 8", p);
  }
  for (auto& [name, plane] : cases) {
    const int w = plane.width;
    BvtMovie m(bvt_movie(w, 16, {bvt_payload({plane})}, {0}));
    BinkVideoDecoder d(m.file);
    EXPECT_EQ(qv7test::error_of([&] { d.decode_frame(0); }), kBvtUnavailable) << name;
    // The same frame decodes with a complete set.
    if (name != "tree of table 2") {
      BinkVideoDecoder full(m.file, &qv7fixtures::bink_standin_tables());
      EXPECT_NE(qv7test::error_of([&] { full.decode_frame(0); }), kBvtUnavailable) << name;
    }
  }
}

TEST(BinkVideo, RunBlocksWithStandInPatterns) {
  // Pattern 0 with runs: 16 one-colour positions (colour 7), then 47 single colours, ending on
  // 63 so that position 63 of the pattern takes one more colour.
  const auto& t = qv7fixtures::bink_standin_tables();
  BinkVideoBitWriter w;
  w.put(0, 32);
  BinkContext ctx;
  ctx.set_bundle_lengths(8, 1);
  w.put(0, 23 * 4);
  std::vector<int> runs = {15, 15, 15, 15};  // 16 + 16 + 16 + 15 = 63
  std::vector<int> colours = {7};
  for (int i = 0; i < 47; ++i) colours.push_back(100 + i);
  colours.push_back(200);
  for (int k = 0; k < 9; ++k) {
    const int len = ctx.bundles[static_cast<size_t>(k)].len;
    if (k == 0) {
      w.put(1, len);
      w.bit(true);
      w.put(3, 4);
    } else if (k == 2) {
      w.put(static_cast<uint32_t>(colours.size()), len);
      w.bit(false);
      for (int c : colours) {
        w.put(static_cast<uint32_t>(c >> 4), 4);
        w.put(static_cast<uint32_t>(c & 15), 4);
      }
    } else if (k == 8) {
      w.put(4, len);
      w.bit(false);
      for (size_t i = 0; i < runs.size(); ++i) w.put(i == 3 ? 14 : 15, 4);
    } else {
      w.put(0, len);
    }
  }
  w.put(0, 4);   // pattern 0
  w.bit(true);   // one colour for 16
  w.bit(false);  // 16 own colours
  w.bit(false);
  w.bit(false);  // 15 own colours: 63
  w.align32();
  BvtMovie m(bvt_movie(8, 8, {w.bytes()}, {0}));
  BinkVideoDecoder d(m.file, &t);
  d.decode_frame(0);
  const auto& pat = t.patterns[0];
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d.y()[pat[static_cast<size_t>(i)]], 7) << i;
  for (int i = 16; i < 63; ++i) EXPECT_EQ(d.y()[pat[static_cast<size_t>(i)]], 100 + i - 16) << i;
  EXPECT_EQ(d.y()[pat[63]], 200);
  EXPECT_EQ(d.y()[0], 7);  // the pattern begins at position 0
}

}  // namespace
