#include "assets/bink_video.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace qv7assets {

namespace {

[[noreturn]] void bink_video_exhausted() {
  throw std::runtime_error("bink: bundle exhausted (damaged frame)");
}
[[noreturn]] void bink_video_unavailable() { throw std::runtime_error("bink: tables unavailable"); }

int bink_video_bits_of(unsigned x) { return static_cast<int>(binkdetail::av_log2(x)) + 1; }

void bink_video_append(binkdetail::Bundle& b, int32_t v, int times) {
  b.items.insert(b.items.end(), static_cast<size_t>(times), v);
  b.decoded += times;
}

// The work list of the coefficient and residue readers: entries can be added at either end.
struct BinkVideoList {
  struct Entry {
    uint8_t pos;
    uint8_t mode;
  };
  Entry e[128];
  int start = 64;
  int end = 64;
  void push_back(int pos, int mode) {
    if (end >= 128) bink_video_exhausted();
    e[end++] = {static_cast<uint8_t>(pos), static_cast<uint8_t>(mode)};
  }
  void push_front(int pos, int mode) {
    if (start <= 0) bink_video_exhausted();
    e[--start] = {static_cast<uint8_t>(pos), static_cast<uint8_t>(mode)};
  }
};

// One walk of the list at one bit level. `code(k)` codes position k and returns false when the
// reader must stop at once (the residue's budget is spent).
template <class Code>
bool bink_video_walk(binkdetail::BitReader& br, BinkVideoList& list, Code&& code) {
  for (int idx = list.start; idx < list.end;) {
    BinkVideoList::Entry& en = list.e[idx];
    if ((en.pos == 0 && en.mode == 0) || !br.bit()) {
      ++idx;
      continue;
    }
    const int c = en.pos;
    switch (en.mode) {
      case 0:
      case 2: {
        if (en.mode == 0) {
          en = {static_cast<uint8_t>(c + 4), 1};  // stays current
        } else {
          en = {0, 0};
          ++idx;
        }
        for (int k = c; k < c + 4; ++k) {
          if (br.bit()) {
            list.push_front(k, 3);
          } else if (!code(k)) {
            return false;
          }
        }
        break;
      }
      case 1:
        en.mode = 2;  // stays current
        list.push_back(c + 4, 2);
        list.push_back(c + 8, 2);
        list.push_back(c + 12, 2);
        break;
      default:  // 3
        en = {0, 0};
        ++idx;
        if (!code(c)) return false;
        break;
    }
  }
  return true;
}

// Wrapping 32-bit arithmetic: damaged input must not overflow a signed integer.
using bink_u32 = uint32_t;
inline bink_u32 bink_video_sh(bink_u32 x, int n) {
  return static_cast<bink_u32>(static_cast<int32_t>(x) >> n);
}
inline bink_u32 bink_video_mul11(int32_t k, bink_u32 x) {
  return bink_video_sh(static_cast<bink_u32>(k) * x, 11);
}

constexpr int32_t kBinkA1 = 2896;
constexpr int32_t kBinkA2 = 2217;
constexpr int32_t kBinkA3 = 3784;
constexpr int32_t kBinkA4 = -5352;

inline void bink_video_pass(const bink_u32 s[8], bink_u32 d[8]) {
  const bink_u32 a0 = s[0] + s[4], a1 = s[0] - s[4], a2 = s[2] + s[6];
  const bink_u32 a3 = bink_video_mul11(kBinkA1, s[2] - s[6]);
  const bink_u32 a4 = s[5] + s[3], a5 = s[5] - s[3], a6 = s[1] + s[7], a7 = s[1] - s[7];
  const bink_u32 b0 = a4 + a6;
  const bink_u32 b1 = bink_video_mul11(kBinkA3, a5 + a7);
  const bink_u32 b2 = bink_video_mul11(kBinkA4, a5) - b0 + b1;
  const bink_u32 b3 = bink_video_mul11(kBinkA1, a6 - a4) - b2;
  const bink_u32 b4 = bink_video_mul11(kBinkA2, a7) + b3 - b1;
  d[0] = a0 + a2 + b0;
  d[1] = a1 + a3 - a2 + b2;
  d[2] = a1 - a3 + a2 + b3;
  d[3] = a0 - a2 - b4;
  d[4] = a0 - a2 + b4;
  d[5] = a1 - a3 + a2 - b3;
  d[6] = a1 + a3 - a2 - b2;
  d[7] = a0 + a2 - b0;
}

template <bool kAdd>
void bink_video_idct(uint8_t* dst, int stride, const int32_t block[64]) {
  bink_u32 tmp[64];
  for (int c = 0; c < 8; ++c) {
    bink_u32 s[8];
    bool rest_zero = true;
    for (int r = 0; r < 8; ++r) {
      s[r] = static_cast<bink_u32>(block[r * 8 + c]);
      if (r > 0 && s[r] != 0) rest_zero = false;
    }
    if (rest_zero) {
      for (int r = 0; r < 8; ++r) tmp[r * 8 + c] = s[0];
    } else {
      bink_u32 d[8];
      bink_video_pass(s, d);
      for (int r = 0; r < 8; ++r) tmp[r * 8 + c] = d[r];
    }
  }
  for (int r = 0; r < 8; ++r) {
    bink_u32 d[8];
    bink_video_pass(tmp + r * 8, d);
    uint8_t* row = dst + static_cast<ptrdiff_t>(r) * stride;
    for (int c = 0; c < 8; ++c) {
      const bink_u32 v = bink_video_sh(d[c] + 127u, 8);
      if constexpr (kAdd) {
        row[c] = static_cast<uint8_t>(row[c] + v);
      } else {
        row[c] = static_cast<uint8_t>(v);
      }
    }
  }
}

}  // namespace

namespace binkdetail {

unsigned av_log2(unsigned x) {
  if (x < 2) return 0;
  return static_cast<unsigned>(31 - __builtin_clz(x));
}

int decode_vlc(BitReader& br, int table, const BinkTables& tables) {
  if (table < 0 || table >= BinkTables::kTrees || !tables.tree_known[static_cast<size_t>(table)]) {
    bink_video_unavailable();
  }
  const uint8_t e = tables.vlc[static_cast<size_t>(table)][br.window() & 127u];
  if (e == 0) bink_video_unavailable();
  br.pos += e >> 4;
  return e & 15;
}

Tree read_tree(BitReader& br) {
  Tree t;
  t.table_index = static_cast<int>(br.read(4));
  if (t.table_index == 0) return t;
  if (br.bit()) {
    const int n = static_cast<int>(br.read(3));
    bool seen[16] = {};
    for (int i = 0; i <= n; ++i) {
      const uint32_t s = br.read(4);
      t.syms[static_cast<size_t>(i)] = static_cast<uint8_t>(s);
      seen[s] = true;
    }
    int at = n + 1;
    for (int s = 0; s < 16 && at < 16; ++s) {
      if (!seen[s]) t.syms[static_cast<size_t>(at++)] = static_cast<uint8_t>(s);
    }
    return t;
  }
  const int depth = static_cast<int>(br.read(2));
  std::array<uint8_t, 16> cur = t.syms, out{};
  for (int level = 0; level <= depth; ++level) {
    const int size = 1 << level;
    for (int base = 0; base < 16; base += 2 * size) {
      int a = base, b = base + size, o = base;
      const int a_end = base + size, b_end = base + 2 * size;
      while (a < a_end && b < b_end) out[static_cast<size_t>(o++)] = br.bit() ? cur[static_cast<size_t>(b++)] : cur[static_cast<size_t>(a++)];
      while (a < a_end) out[static_cast<size_t>(o++)] = cur[static_cast<size_t>(a++)];
      while (b < b_end) out[static_cast<size_t>(o++)] = cur[static_cast<size_t>(b++)];
    }
    cur = out;
  }
  t.syms = cur;
  return t;
}

void BinkContext::set_bundle_lengths(int width, int bw) {
  int w = std::max(width, 8);
  w = (w + 7) & ~7;
  const unsigned uw = static_cast<unsigned>(w), ubw = static_cast<unsigned>(std::max(bw, 0));
  bundles[kBlockTypes].len = bink_video_bits_of(uw / 8 + 511);
  bundles[kSubBlockTypes].len = bink_video_bits_of(uw / 16 + 511);
  bundles[kColors].len = bink_video_bits_of(ubw * 64 + 511);
  bundles[kPatternBundle].len = bink_video_bits_of(ubw * 8 + 511);
  for (int k : {kXOff, kYOff, kIntraDc, kInterDc}) bundles[static_cast<size_t>(k)].len = bink_video_bits_of(uw / 8 + 511);
  bundles[kRuns].len = bink_video_bits_of(ubw * 48 + 511);
}

void BinkContext::read_bundle_trees(BitReader& br) {
  for (int k = 0; k < kBundleCount; ++k) {
    Bundle& b = bundles[static_cast<size_t>(k)];
    if (k == kColors) {
      for (Tree& t : col_high) t = read_tree(br);
      col_lastval = 0;
    }
    if (k != kIntraDc && k != kInterDc) b.tree = read_tree(br);
    b.items.clear();
    b.decoded = b.consumed = 0;
    b.done = false;
  }
}

int BinkContext::check_count(BitReader& br, Bundle& b) {
  if (b.done || b.consumed < b.decoded) return 0;
  if (b.len <= 0) {
    b.done = true;
    return 0;
  }
  const int t = static_cast<int>(br.read(b.len));
  if (t == 0) b.done = true;
  return t;
}

void BinkContext::read_block_types(BitReader& br, Bundle& b) {
  const int t = check_count(br, b);
  if (t == 0) return;
  if (br.bit()) {
    bink_video_append(b, static_cast<int32_t>(br.read(4)), t);
    return;
  }
  const int target = b.decoded + t;
  int32_t last = 0;
  while (b.decoded < target) {
    const int s = symbol(br, b.tree);
    if (s < 12) {
      bink_video_append(b, s, 1);
      last = s;
    } else {
      bink_video_append(b, last, kBinkRleLens[static_cast<size_t>(s - 12)]);
    }
  }
}

void BinkContext::read_colors(BitReader& br, Bundle& b) {
  const int t = check_count(br, b);
  if (t == 0) return;
  auto one = [&]() {
    col_lastval = symbol(br, col_high[static_cast<size_t>(col_lastval & 15)]);
    const int lo = symbol(br, b.tree);
    return static_cast<int32_t>(col_lastval * 16 + lo);
  };
  if (br.bit()) {
    bink_video_append(b, one(), t);
    return;
  }
  for (int i = 0; i < t; ++i) bink_video_append(b, one(), 1);
}

void BinkContext::read_patterns(BitReader& br, Bundle& b) {
  const int t = check_count(br, b);
  for (int i = 0; i < t; ++i) {
    const int lo = symbol(br, b.tree);
    const int hi = symbol(br, b.tree);
    bink_video_append(b, lo + 16 * hi, 1);
  }
}

void BinkContext::read_motion(BitReader& br, Bundle& b) {
  const int t = check_count(br, b);
  if (t == 0) return;
  if (br.bit()) {
    int32_t v = static_cast<int32_t>(br.read(4));
    if (v != 0 && br.bit()) v = -v;
    bink_video_append(b, v, t);
    return;
  }
  for (int i = 0; i < t; ++i) {
    int32_t v = symbol(br, b.tree);
    if (v != 0 && br.bit()) v = -v;
    bink_video_append(b, v, 1);
  }
}

void BinkContext::read_runs(BitReader& br, Bundle& b) {
  const int t = check_count(br, b);
  if (t == 0) return;
  if (br.bit()) {
    bink_video_append(b, static_cast<int32_t>(br.read(4)), t);
    return;
  }
  for (int i = 0; i < t; ++i) bink_video_append(b, symbol(br, b.tree), 1);
}

void BinkContext::read_dcs(BitReader& br, Bundle& b, int has_sign) {
  const int t = check_count(br, b);
  if (t == 0) return;
  int32_t v = static_cast<int32_t>(br.read(11 - has_sign));
  if (has_sign && v != 0 && br.bit()) v = -v;
  bink_video_append(b, v, 1);
  for (int i = 1; i < t; i += 8) {
    const int group = std::min(8, t - i);
    const int width = static_cast<int>(br.read(4));
    if (width == 0) {
      bink_video_append(b, v, group);
      continue;
    }
    for (int j = 0; j < group; ++j) {
      const int32_t d = static_cast<int32_t>(br.read(width));
      if (d != 0 && br.bit()) {
        v -= d;
      } else {
        v += d;
      }
      bink_video_append(b, v, 1);
    }
  }
}

void read_dct_coeffs(BitReader& br, int32_t block[64],
                     const std::array<std::array<uint32_t, 64>, 16>& quant,
                     const std::array<std::array<bool, 64>, 16>& known) {
  BinkVideoList list;
  for (int p : {4, 24, 44}) list.push_back(p, 0);
  for (int p : {1, 2, 3}) list.push_back(p, 3);
  uint8_t noted[64];
  int count = 0;
  const int n = static_cast<int>(br.read(4));
  for (int b = n - 1; b >= 0; --b) {
    bink_video_walk(br, list, [&](int k) {
      int32_t v;
      if (b == 0) {
        v = br.bit() ? -1 : 1;
      } else {
        v = static_cast<int32_t>(br.read(b)) + (int32_t(1) << b);
        if (br.bit()) v = -v;
      }
      block[kBinkScan[static_cast<size_t>(k)]] = v;
      if (count < 64) noted[count++] = static_cast<uint8_t>(k);
      return true;
    });
  }
  const size_t q = br.read(4);
  const auto& row = quant[q];
  if (!known[q][0]) bink_video_unavailable();
  block[0] = static_cast<int32_t>(static_cast<uint32_t>(block[0]) * row[0]) >> 11;
  for (int i = 0; i < count; ++i) {
    const size_t k = noted[i];
    if (!known[q][k]) bink_video_unavailable();
    const size_t place = kBinkScan[k];
    block[place] = static_cast<int32_t>(static_cast<uint32_t>(block[place]) * row[k]) >> 11;
  }
}

void read_residue(BitReader& br, int32_t block[64]) {
  int budget = static_cast<int>(br.read(7));
  const int exponent = static_cast<int>(br.read(3));
  BinkVideoList list;
  for (int p : {4, 24, 44}) list.push_back(p, 0);
  list.push_back(0, 2);
  uint8_t refine[64];
  int refined = 0;
  for (int mask = 1 << exponent; mask >= 1; mask >>= 1) {
    for (int i = 0; i < refined; ++i) {
      if (!br.bit()) continue;
      int32_t& v = block[refine[i]];
      v += v >= 0 ? mask : -mask;
      if (--budget < 0) return;
    }
    const bool go_on = bink_video_walk(br, list, [&](int k) {
      const size_t place = kBinkScan[static_cast<size_t>(k)];
      block[place] = br.bit() ? -mask : mask;
      if (refined < 64) refine[refined++] = static_cast<uint8_t>(place);
      return --budget >= 0;
    });
    if (!go_on) return;
  }
}

void idct_put(uint8_t* dst, int stride, int32_t block[64]) { bink_video_idct<false>(dst, stride, block); }
void idct_add(uint8_t* dst, int stride, int32_t block[64]) { bink_video_idct<true>(dst, stride, block); }

}  // namespace binkdetail

struct BinkVideoPlane {
  int w = 0, h = 0, bw = 0, bh = 0, stride = 0, rows = 0;
};

struct BinkVideoDecoder::Impl {
  const BinkFile* file = nullptr;
  const BinkTables* tables = nullptr;
  int width = 0;
  int height = 0;
  std::array<BinkVideoPlane, 3> planes;
  std::array<std::vector<uint8_t>, 3> cur;
  std::array<std::vector<uint8_t>, 3> prev;
  bool keyframe = true;
  int last = -1;
  binkdetail::BinkContext ctx;

  void decode_one(int s);
  void decode_plane(binkdetail::BitReader& br, int p);
};

namespace {

inline int32_t bink_video_take(binkdetail::Bundle& b) {
  if (b.consumed >= static_cast<int>(b.items.size())) bink_video_exhausted();
  return b.items[static_cast<size_t>(b.consumed++)];
}

inline void bink_video_copy8(uint8_t* dst, int dstride, const uint8_t* src, int sstride) {
  for (int r = 0; r < 8; ++r) std::memcpy(dst + static_cast<ptrdiff_t>(r) * dstride, src + static_cast<ptrdiff_t>(r) * sstride, 8);
}

inline void bink_video_fill8(uint8_t* dst, int stride, uint8_t c) {
  uint64_t word;
  std::memset(&word, c, 8);
  for (int r = 0; r < 8; ++r) std::memcpy(dst + static_cast<ptrdiff_t>(r) * stride, &word, 8);
}

}  // namespace

void BinkVideoDecoder::Impl::decode_plane(binkdetail::BitReader& br, int p) {
  const BinkVideoPlane& pl = planes[static_cast<size_t>(p)];
  uint8_t* const dst_plane = cur[static_cast<size_t>(p)].data();
  const uint8_t* const ref_plane = keyframe ? dst_plane : prev[static_cast<size_t>(p)].data();
  const int stride = pl.stride;
  auto& bun = ctx.bundles;

  ctx.set_bundle_lengths(pl.w, pl.bw);
  ctx.read_bundle_trees(br);

  const BinkTables& tabs = *tables;
  alignas(16) int32_t block[64];
  uint8_t work[64];

  // The 8x8 area of the reference plane displaced by the next motion offsets, onto `to`.
  auto motion_copy = [&](int bx, int by, uint8_t* to) {
    const int x = bink_video_take(bun[binkdetail::kXOff]);
    const int y = bink_video_take(bun[binkdetail::kYOff]);
    const int sx = bx * 8 + x, sy = by * 8 + y;
    if (sx < 0 || sy < 0 || sx > stride - 8 || sy > pl.rows - 8) bink_video_exhausted();
    uint8_t snap[64];
    bink_video_copy8(snap, 8, ref_plane + static_cast<ptrdiff_t>(sy) * stride + sx, stride);
    bink_video_copy8(to, stride, snap, 8);
  };
  auto pattern_fill = [&](uint8_t* to, int to_stride) {
    const size_t q = br.read(4);
    if (!tabs.pattern_known[q]) bink_video_unavailable();
    const auto& pat = tabs.patterns[q];
    auto put = [&](int i, int32_t c) {
      const int k = pat[static_cast<size_t>(i)];
      if (k > 63) bink_video_unavailable();
      to[(k >> 3) * to_stride + (k & 7)] = static_cast<uint8_t>(c);
    };
    int i = 0;
    while (i < 63) {
      const int32_t run = bink_video_take(bun[binkdetail::kRuns]) + 1;
      if (run < 1 || run > 64 - i) bink_video_exhausted();
      if (br.bit()) {
        const int32_t c = bink_video_take(bun[binkdetail::kColors]);
        for (int j = 0; j < run; ++j) put(i + j, c);
      } else {
        for (int j = 0; j < run; ++j) put(i + j, bink_video_take(bun[binkdetail::kColors]));
      }
      i += run;
    }
    if (i == 63) put(63, bink_video_take(bun[binkdetail::kColors]));
  };
  auto pattern_block = [&](uint8_t* to, int to_stride) {
    const uint8_t c0 = static_cast<uint8_t>(bink_video_take(bun[binkdetail::kColors]));
    const uint8_t c1 = static_cast<uint8_t>(bink_video_take(bun[binkdetail::kColors]));
    for (int r = 0; r < 8; ++r) {
      const uint32_t v = static_cast<uint32_t>(bink_video_take(bun[binkdetail::kPatternBundle]));
      uint8_t* row = to + static_cast<ptrdiff_t>(r) * to_stride;
      for (int j = 0; j < 8; ++j) row[j] = (v >> j) & 1 ? c1 : c0;
    }
  };
  auto raw_block = [&](uint8_t* to, int to_stride) {
    binkdetail::Bundle& b = bun[binkdetail::kColors];
    if (static_cast<int>(b.items.size()) - b.consumed < 64) bink_video_exhausted();
    const int32_t* src = b.items.data() + b.consumed;
    for (int r = 0; r < 8; ++r) {
      uint8_t* row = to + static_cast<ptrdiff_t>(r) * to_stride;
      for (int j = 0; j < 8; ++j) row[j] = static_cast<uint8_t>(src[r * 8 + j]);
    }
    b.consumed += 64;
  };
  auto intra_block = [&](uint8_t* to, int to_stride) {
    std::memset(block, 0, sizeof block);
    block[0] = bink_video_take(bun[binkdetail::kIntraDc]);
    binkdetail::read_dct_coeffs(br, block, tabs.intra_quant, tabs.intra_known);
    binkdetail::idct_put(to, to_stride, block);
  };

  for (int by = 0; by < pl.bh; ++by) {
    ctx.read_block_types(br, bun[binkdetail::kBlockTypes]);
    ctx.read_block_types(br, bun[binkdetail::kSubBlockTypes]);
    ctx.read_colors(br, bun[binkdetail::kColors]);
    ctx.read_patterns(br, bun[binkdetail::kPatternBundle]);
    ctx.read_motion(br, bun[binkdetail::kXOff]);
    ctx.read_motion(br, bun[binkdetail::kYOff]);
    ctx.read_dcs(br, bun[binkdetail::kIntraDc], 0);
    ctx.read_dcs(br, bun[binkdetail::kInterDc], 1);
    ctx.read_runs(br, bun[binkdetail::kRuns]);

    uint8_t* const dst_row = dst_plane + static_cast<ptrdiff_t>(by) * 8 * stride;
    const uint8_t* const ref_row = ref_plane + static_cast<ptrdiff_t>(by) * 8 * stride;
    for (int bx = 0; bx < pl.bw;) {
      uint8_t* const d = dst_row + bx * 8;
      const int type = bink_video_take(bun[binkdetail::kBlockTypes]);
      switch (type) {
        case 0:
          if (ref_plane != dst_plane) bink_video_copy8(d, stride, ref_row + bx * 8, stride);
          break;
        case 1: {
          if ((bx & 1) || (by & 1)) break;
          // A 16x16 block needs the next column and row inside the plane.
          if (bx + 1 >= pl.bw || by + 1 >= pl.bh) bink_video_exhausted();
          const int sub = bink_video_take(bun[binkdetail::kSubBlockTypes]);
          switch (sub) {
            case 3:
              pattern_fill(work, 8);
              break;
            case 5:
              intra_block(work, 8);
              break;
            case 6: {
              const uint8_t c = static_cast<uint8_t>(bink_video_take(bun[binkdetail::kColors]));
              for (int r = 0; r < 16; ++r) std::memset(d + static_cast<ptrdiff_t>(r) * stride, c, 16);
              break;
            }
            case 8:
              pattern_block(work, 8);
              break;
            case 9:
              raw_block(work, 8);
              break;
            default:
              throw std::runtime_error("bink: invalid SCALED sub-block type");
          }
          if (sub != 6) {
            for (int i = 0; i < 8; ++i) {
              uint8_t wide[16];
              for (int j = 0; j < 8; ++j) wide[2 * j] = wide[2 * j + 1] = work[i * 8 + j];
              std::memcpy(d + static_cast<ptrdiff_t>(2 * i) * stride, wide, 16);
              std::memcpy(d + static_cast<ptrdiff_t>(2 * i + 1) * stride, wide, 16);
            }
          }
          break;
        }
        case 2:
          motion_copy(bx, by, d);
          break;
        case 3:
          pattern_fill(d, stride);
          break;
        case 4: {
          motion_copy(bx, by, d);
          std::memset(block, 0, sizeof block);
          binkdetail::read_residue(br, block);
          for (int r = 0; r < 8; ++r) {
            uint8_t* row = d + static_cast<ptrdiff_t>(r) * stride;
            for (int j = 0; j < 8; ++j) row[j] = static_cast<uint8_t>(row[j] + block[r * 8 + j]);
          }
          break;
        }
        case 5:
          intra_block(d, stride);
          break;
        case 6:
          bink_video_fill8(d, stride, static_cast<uint8_t>(bink_video_take(bun[binkdetail::kColors])));
          break;
        case 7:
          motion_copy(bx, by, d);
          std::memset(block, 0, sizeof block);
          block[0] = bink_video_take(bun[binkdetail::kInterDc]);
          binkdetail::read_dct_coeffs(br, block, tabs.inter_quant, tabs.inter_known);
          binkdetail::idct_add(d, stride, block);
          break;
        case 8:
          pattern_block(d, stride);
          break;
        case 9:
          raw_block(d, stride);
          break;
        default:
          throw std::runtime_error("bink: invalid block type");
      }
      bx += type == 1 ? 2 : 1;
    }
  }
  if (br.pos & 31) br.pos = (br.pos | 31) + 1;
}

void BinkVideoDecoder::Impl::decode_one(int s) {
  const BinkBytes payload = file->frame(s);
  binkdetail::BitReader br(payload.data(), payload.size());
  br.pos = 32;
  static constexpr int kOrder[3] = {0, 2, 1};
  for (int p : kOrder) {
    decode_plane(br, p);
    if (br.pos >= br.bit_count) break;
  }
  for (size_t p = 0; p < 3; ++p) prev[p].assign(cur[p].begin(), cur[p].end());
  keyframe = false;
}

BinkVideoDecoder::BinkVideoDecoder(const BinkFile& file, const BinkTables* tables)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  if (file.width < 1 || file.width > bink_layout::kMaxSide || file.height < 1 ||
      file.height > bink_layout::kMaxSide) {
    throw std::runtime_error("bink: picture size out of range");
  }
  m.file = &file;
  m.tables = tables ? tables : &bink_builtin_tables();
  m.ctx.tables = m.tables;
  m.width = file.width;
  m.height = file.height;
  m.planes[0] = {m.width, m.height, (m.width + 7) / 8, (m.height + 7) / 8, 0, 0};
  const BinkVideoPlane chroma = {(m.width + 1) / 2, (m.height + 1) / 2, (m.width + 15) / 16,
                                 (m.height + 15) / 16, 0, 0};
  m.planes[1] = m.planes[2] = chroma;
  for (size_t p = 0; p < 3; ++p) {
    BinkVideoPlane& pl = m.planes[p];
    pl.stride = pl.bw * 8;
    pl.rows = pl.bh * 8;
    m.cur[p].assign(static_cast<size_t>(pl.stride) * static_cast<size_t>(pl.rows), 0);
    m.prev[p] = m.cur[p];
  }
  for (binkdetail::Bundle& b : m.ctx.bundles) b.items.reserve(static_cast<size_t>(m.planes[0].bw) * 64 + 64);
}

BinkVideoDecoder::~BinkVideoDecoder() = default;
BinkVideoDecoder::BinkVideoDecoder(BinkVideoDecoder&&) noexcept = default;
BinkVideoDecoder& BinkVideoDecoder::operator=(BinkVideoDecoder&&) noexcept = default;

void BinkVideoDecoder::decode_frame(int n) {
  Impl& m = *impl_;
  if (n < 0 || n >= m.file->frames) throw std::out_of_range("bink: frame index out of range");
  if (n == m.last) return;
  int start = n;
  if (!(m.last >= 0 && n == m.last + 1)) {
    start = 0;
    for (int k = n; k >= 1; --k) {
      if (m.file->is_keyframe(k)) {
        start = k;
        break;
      }
    }
    m.keyframe = true;
  }
  int s = start;
  try {
    for (; s <= n; ++s) m.decode_one(s);
  } catch (...) {
    // A walk that failed after finishing some of its frames has moved the reference planes
    // past `last`: building the next frame on them would give a wrong picture without an
    // error, so the next call starts again from a keyframe.
    if (s > start) m.last = -1;
    throw;
  }
  m.last = n;
}

bool BinkVideoDecoder::rgba_into(uint8_t* out) const {
  const Impl& m = *impl_;
  if (m.last < 0 || m.width <= 0 || m.height <= 0) return false;
  const int ys = m.planes[0].stride, cs = m.planes[1].stride;
  const uint8_t* yp = m.cur[0].data();
  const uint8_t* up = m.cur[1].data();
  const uint8_t* vp = m.cur[2].data();
  auto clamp = [](int x) { return static_cast<uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x); };
  for (int r = 0; r < m.height; ++r) {
    const uint8_t* yrow = yp + static_cast<ptrdiff_t>(r) * ys;
    const uint8_t* urow = up + static_cast<ptrdiff_t>(r / 2) * cs;
    const uint8_t* vrow = vp + static_cast<ptrdiff_t>(r / 2) * cs;
    uint8_t* o = out + static_cast<size_t>(r) * static_cast<size_t>(m.width) * 4;
    for (int c = 0; c < m.width; ++c) {
      const int l = 298 * (yrow[c] - 16);
      const int u = urow[c >> 1] - 128, v = vrow[c >> 1] - 128;
      o[0] = clamp((l + 409 * v) >> 8);
      o[1] = clamp((l - 100 * u - 208 * v) >> 8);
      o[2] = clamp((l + 516 * u) >> 8);
      o[3] = 255;
      o += 4;
    }
  }
  return true;
}

std::vector<uint8_t> BinkVideoDecoder::rgba() const {
  const Impl& m = *impl_;
  if (m.last < 0 || m.width <= 0 || m.height <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 4);
  rgba_into(out.data());
  return out;
}

const uint8_t* BinkVideoDecoder::y() const { return impl_->cur[0].data(); }
const uint8_t* BinkVideoDecoder::u() const { return impl_->cur[1].data(); }
const uint8_t* BinkVideoDecoder::v() const { return impl_->cur[2].data(); }
int BinkVideoDecoder::y_w() const { return impl_->planes[0].w; }
int BinkVideoDecoder::y_h() const { return impl_->planes[0].h; }
int BinkVideoDecoder::y_stride() const { return impl_->planes[0].stride; }
int BinkVideoDecoder::uv_w() const { return impl_->planes[1].w; }
int BinkVideoDecoder::uv_h() const { return impl_->planes[1].h; }
int BinkVideoDecoder::uv_stride() const { return impl_->planes[1].stride; }
int BinkVideoDecoder::y_rows() const { return impl_->planes[0].rows; }
int BinkVideoDecoder::uv_rows() const { return impl_->planes[1].rows; }
int BinkVideoDecoder::last_frame() const { return impl_->last; }

}  // namespace qv7assets
