// The movie video decoder: the bit reader, the Huffman trees and the nine value streams
// ("bundles") of a plane, and BinkVideoDecoder, which turns each frame's video payload
// (BinkFile::frame) into three 8-bit planes and an RGBA picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_tables.h"

namespace qv7assets {

namespace binkdetail {

// Least significant bit first; bytes past the end read as zero, so reading past the payload
// only advances the position.
struct BitReader {
  const uint8_t* data = nullptr;
  uint64_t bit_count = 0;
  uint64_t byte_count = 0;
  uint64_t pos = 0;

  BitReader() = default;
  BitReader(const uint8_t* d, size_t size) : data(d), bit_count(uint64_t(size) * 8), byte_count(size) {}

  // Up to 57 bits from the current position, not consumed.
  uint64_t window() const {
    const uint64_t at = pos >> 3;
    uint64_t w = 0;
    if (at + 8 <= byte_count) {
      std::memcpy(&w, data + at, 8);  // the engine runs on little-endian machines only
    } else {
      for (uint64_t i = 0; i < 8 && at + i < byte_count; ++i) w |= uint64_t(data[at + i]) << (8 * i);
    }
    return w >> (pos & 7);
  }
  uint32_t read(int n) {
    if (n <= 0) return 0;
    const uint32_t v = static_cast<uint32_t>(window() & ((uint64_t(1) << n) - 1));
    pos += static_cast<uint64_t>(n);
    return v;
  }
  uint32_t bit() {
    const uint64_t at = pos >> 3;
    const uint32_t v = at < byte_count ? (data[at] >> (pos & 7)) & 1u : 0u;
    ++pos;
    return v;
  }
};

struct Tree {
  int table_index = 0;
  std::array<uint8_t, 16> syms{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

struct Bundle {
  int len = 0;
  Tree tree;
  std::vector<int32_t> items;
  int decoded = 0;
  int consumed = 0;
  bool done = false;
};

enum BundleKind {
  kBlockTypes = 0,
  kSubBlockTypes = 1,
  kColors = 2,
  kPatternBundle = 3,
  kXOff = 4,
  kYOff = 5,
  kIntraDc = 6,
  kInterDc = 7,
  kRuns = 8,
  kBundleCount = 9,
};

unsigned av_log2(unsigned x);

// One code of fixed table `table`; returns its index 0..15. Throws "bink: tables unavailable"
// for a table the given set does not know.
int decode_vlc(BitReader& br, int table, const BinkTables& tables = bink_builtin_tables());

Tree read_tree(BitReader& br);

struct BinkContext {
  std::array<Bundle, kBundleCount> bundles;
  std::array<Tree, 16> col_high;
  int col_lastval = 0;
  const BinkTables* tables = &bink_builtin_tables();

  void set_bundle_lengths(int width, int bw);
  // The plane start: trees read, every bundle emptied.
  void read_bundle_trees(BitReader& br);
  int check_count(BitReader& br, Bundle& b);

  // A symbol through a tree.
  int symbol(BitReader& br, const Tree& tree) const {
    return tree.syms[static_cast<size_t>(decode_vlc(br, tree.table_index, *tables))];
  }

  void read_block_types(BitReader& br, Bundle& b);
  void read_colors(BitReader& br, Bundle& b);
  void read_patterns(BitReader& br, Bundle& b);
  void read_motion(BitReader& br, Bundle& b);
  void read_runs(BitReader& br, Bundle& b);
  void read_dcs(BitReader& br, Bundle& b, int has_sign);
};

// Reads a block's AC coefficients and quantiser number and dequantises it in place; the caller
// has zeroed `block` and set block[0] to the DC value. `quant` and `known` are the intra or
// inter table of `tables`.
void read_dct_coeffs(BitReader& br, int32_t block[64],
                     const std::array<std::array<uint32_t, 64>, 16>& quant,
                     const std::array<std::array<bool, 64>, 16>& known);

// Reads a residue into a zeroed block.
void read_residue(BitReader& br, int32_t block[64]);

// The 8x8 inverse transform; `put` replaces the destination pixels, otherwise the results are
// added to them (modulo 256).
void idct_put(uint8_t* dst, int stride, int32_t block[64]);
void idct_add(uint8_t* dst, int stride, int32_t block[64]);

}  // namespace binkdetail

class BinkVideoDecoder {
 public:
  // Keeps `file` by reference: it must outlive the decoder and stay in place. `tables` likewise
  // (the engine passes the built-in set).
  explicit BinkVideoDecoder(const BinkFile& file, const BinkTables* tables = &bink_builtin_tables());
  ~BinkVideoDecoder();
  BinkVideoDecoder(BinkVideoDecoder&&) noexcept;
  BinkVideoDecoder& operator=(BinkVideoDecoder&&) noexcept;
  BinkVideoDecoder(const BinkVideoDecoder&) = delete;
  BinkVideoDecoder& operator=(const BinkVideoDecoder&) = delete;

  // Makes frame n the current picture, starting at the nearest keyframe at or before it unless
  // n follows the last decoded frame. Throws std::out_of_range for n outside the movie and
  // std::runtime_error "bink: ..." for a damaged frame or one that needs unknown tables.
  void decode_frame(int n);
  // width * height * 4 bytes, R, G, B, A; empty before the first frame.
  std::vector<uint8_t> rgba() const;
  // The same into a caller's buffer of width * height * 4 bytes; false (nothing written) before
  // the first frame.
  bool rgba_into(uint8_t* out) const;

  const uint8_t* y() const;
  const uint8_t* u() const;
  const uint8_t* v() const;
  int y_w() const;
  int y_h() const;
  int y_stride() const;
  int uv_w() const;
  int uv_h() const;
  int uv_stride() const;
  // Buffer rows of the luma and chroma planes (whole 8-pixel block rows).
  int y_rows() const;
  int uv_rows() const;
  int last_frame() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv7assets
