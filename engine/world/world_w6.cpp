// Shroud, fog of war and the playfield; house combat modifiers and legal targets.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/scenario/scenario_basic.h"
#include "engine/world/om.h"
#include "engine/world/visibility.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {
// Exact integer square root: the float estimate is corrected in integers, so every machine
// gets the same answer.
long long isqrt(long long v) {
  auto s = static_cast<long long>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}
}  // namespace

namespace {
// The half width of each row of a disc, from the centre row out: isqrt(r * r - dy * dy).
// Sights are small, so each radius is worked out once per thread.
constexpr int kTabledDiscRadius = 255;
const std::vector<int>& disc_half_widths(int r) {
  thread_local std::vector<std::vector<int>> tables(kTabledDiscRadius + 1);
  std::vector<int>& t = tables[static_cast<std::size_t>(r)];
  if (t.empty()) {
    const long long r2 = static_cast<long long>(r) * r;
    for (long long dy = 0; dy <= r; ++dy) t.push_back(static_cast<int>(isqrt(r2 - dy * dy)));
  }
  return t;
}

// Discs this small have rows of at most 63 cells: each row fits a word as a pattern of bits.
constexpr int kPatternedDiscRadius = 31;

// Row by row from the top, the cells of a disc as bits from its left edge: row dy holds the
// 2 * half + 1 cells from r - half. Worked out once per thread for each radius.
const std::vector<std::uint64_t>& disc_row_patterns(int r) {
  thread_local std::vector<std::vector<std::uint64_t>> tables(kPatternedDiscRadius + 1);
  std::vector<std::uint64_t>& t = tables[static_cast<std::size_t>(r)];
  if (t.empty()) {
    const std::vector<int>& halves = disc_half_widths(r);
    for (int dy = -r; dy <= r; ++dy) {
      const auto half = static_cast<unsigned>(halves[static_cast<std::size_t>(dy < 0 ? -dy : dy)]);
      const std::uint64_t cells = (std::uint64_t{1} << (2 * half + 1)) - 1;
      t.push_back(cells << (static_cast<unsigned>(r) - half));
    }
  }
  return t;
}

// Calls row(cy, a, b) for each row of the disc clipped to the w by h map, with its first and
// last cell a <= b.
template <typename Row>
void for_each_disc_row(int w, int h, int x, int y, int radius, Row&& row) {
  const int r = radius >= 0 ? radius : 0;
  const long long r2 = static_cast<long long>(r) * r;
  const std::vector<int>* halves = r <= kTabledDiscRadius ? &disc_half_widths(r) : nullptr;
  // Clip the square to the map first; the disc test is then per cell inside.
  const long long y0 = std::max<long long>(static_cast<long long>(y) - r, 0);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + r, h - 1);
  const long long x0 = std::max<long long>(static_cast<long long>(x) - r, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + r, w - 1);
  for (long long cy = y0; cy <= y1; ++cy) {
    const long long dy = cy - y;
    long long half = 0;
    if (halves != nullptr) {
      half = (*halves)[static_cast<std::size_t>(dy < 0 ? -dy : dy)];
    } else {
      const long long rest = r2 - dy * dy;
      if (rest < 0) continue;
      half = isqrt(rest);
    }
    const long long a = std::max(x0, static_cast<long long>(x) - half);
    const long long b = std::min(x1, static_cast<long long>(x) + half);
    if (a > b) continue;
    row(static_cast<std::size_t>(cy), static_cast<std::size_t>(a), static_cast<std::size_t>(b));
  }
}

// Marks the cells of the disc in each grid given (each w * h bytes, checked by the caller);
// returns the number of cells.
int mark_disc(std::uint8_t* explored, std::uint8_t* visible, int w, int h, int x, int y,
              int radius) {
  int marked = 0;
  for_each_disc_row(w, h, x, y, radius, [&](std::size_t cy, std::size_t a, std::size_t b) {
    const std::size_t at = cy * static_cast<std::size_t>(w) + a;
    const std::size_t len = b - a + 1;
    if (explored != nullptr) std::memset(explored + at, 1, len);
    std::memset(visible + at, 1, len);
    marked += static_cast<int>(len);
  });
  return marked;
}

// Each byte of bits as eight bytes of 0 or 1: bit i becomes byte i.
constexpr auto kSpreadBits = [] {
  std::array<std::array<std::uint8_t, 8>, 256> t{};
  for (std::size_t v = 0; v < 256; ++v)
    for (std::size_t i = 0; i < 8; ++i) t[v][i] = static_cast<std::uint8_t>((v >> i) & 1u);
  return t;
}();

// The union of many discs on one w by h grid, as marking each would leave it, kept as one bit
// a cell: a disc's row sets a word or two whatever its width, the whole grid stays small
// enough to be cached, and the byte grid is read off once at the end.
class DiscUnion {
 public:
  void begin(int w, int h) {
    w_ = w;
    h_ = h;
    words_ = (static_cast<std::size_t>(w) + 63) / 64;
    bits_.assign(words_ * static_cast<std::size_t>(h), 0);
  }
  void add(int x, int y, int radius) {
    // A tabled disc wholly inside the map needs no clipping: its rows are read off the table.
    if (radius >= 0 && radius <= kTabledDiscRadius && x >= radius && y >= radius &&
        x < w_ - radius && y < h_ - radius) {
      if (radius != tabled_radius_) {
        halves_ = &disc_half_widths(radius);
        tabled_radius_ = radius;
      }
      const auto cx = static_cast<std::size_t>(x);
      if (radius <= kPatternedDiscRadius) {
        add_patterned(cx, static_cast<std::size_t>(y), radius);
        return;
      }
      const int* half = halves_->data();
      for (int dy = -radius; dy <= radius; ++dy) {
        const auto hw = static_cast<std::size_t>(half[dy < 0 ? -dy : dy]);
        const std::size_t a = cx - hw, len = 2 * hw + 1;
        if (len >= 64) {
          set_row(static_cast<std::size_t>(y + dy), a, cx + hw);
          continue;
        }
        // A row of fewer than 64 cells: one mask over one word or two.
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y + dy) * words_;
        const std::size_t k = a >> 6, off = a & 63;
        const std::uint64_t mask = (std::uint64_t{1} << len) - 1;
        row[k] |= mask << off;
        if (off + len > 64) row[k + 1] |= mask >> (64 - off);
      }
      return;
    }
    for_each_disc_row(w_, h_, x, y, radius,
                      [&](std::size_t cy, std::size_t a, std::size_t b) { set_row(cy, a, b); });
  }
  // The discs of the given radius centred on every cell of columns x0..x1 of rows y0..y1 (a
  // structure's foot, x0 <= x1 and y0 <= y1), as adding each would leave them. Centres side by
  // side overlap, so a row's cells are one span: from x0 to x1 widened by the half width of the
  // nearest centre row, which the farther ones, narrower there, add nothing to.
  void add_block(int x0, int y0, int x1, int y1, int radius) {
    const int r = radius >= 0 ? radius : 0;
    const long long r2 = static_cast<long long>(r) * r;
    const std::vector<int>* halves = r <= kTabledDiscRadius ? &disc_half_widths(r) : nullptr;
    const long long top = std::max<long long>(static_cast<long long>(y0) - r, 0);
    const long long bottom = std::min<long long>(static_cast<long long>(y1) + r, h_ - 1);
    for (long long cy = top; cy <= bottom; ++cy) {
      const long long dy = cy < y0 ? y0 - cy : (cy > y1 ? cy - y1 : 0);
      const long long half = halves != nullptr ? (*halves)[static_cast<std::size_t>(dy)]
                                               : isqrt(r2 - dy * dy);
      const long long a = std::max<long long>(static_cast<long long>(x0) - half, 0);
      const long long b = std::min<long long>(static_cast<long long>(x1) + half, w_ - 1);
      if (a > b) continue;
      set_row(static_cast<std::size_t>(cy), static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    }
  }
  // Writes every cell of grid (w * h bytes): 1 where some disc covers it, 0 elsewhere, and
  // sets the covered cells of explored (w * h bytes) as well, in the one sweep. Eight cells of
  // a row at a time: each byte of bits spreads into eight bytes of 0 or 1; the row's last
  // cells, short of eight, go one by one.
  void write_into(std::uint8_t* __restrict grid, std::uint8_t* __restrict explored) const {
    const auto w = static_cast<std::size_t>(w_);
    for (std::size_t y = 0; y < static_cast<std::size_t>(h_); ++y) {
      const std::uint64_t* row = bits_.data() + y * words_;
      std::uint8_t* g = grid + y * w;
      std::uint8_t* e = explored + y * w;
      for (std::size_t k = 0; k < words_; ++k) {
        const std::uint64_t v = row[k];
        // Most words of a grid lie wholly out of sight or wholly in it: their 64 cells are
        // written in one go, and out of sight the explored grid is left as it is.
        if (k * 64 + 64 <= w && (v == 0 || v == ~std::uint64_t{0})) {
          std::memset(g + k * 64, v == 0 ? 0 : 1, 64);
          if (v != 0) std::memset(e + k * 64, 1, 64);
          continue;
        }
        if (k * 64 + 64 <= w) {
          // A whole word of mixed cells: its eight bytes of bits each spread into eight cells,
          // with no test of the row's end. Or-ing the cells of an empty byte into the explored
          // grid leaves it as it was, so that is done without asking.
          for (std::size_t b = 0; b < 8; ++b) {
            const std::size_t x = k * 64 + 8 * b;
            std::uint64_t spread = 0, seen = 0;
            std::memcpy(&spread, kSpreadBits[static_cast<std::uint8_t>(v >> (8 * b))].data(), 8);
            std::memcpy(g + x, &spread, 8);
            std::memcpy(&seen, e + x, 8);
            seen |= spread;
            std::memcpy(e + x, &seen, 8);
          }
          continue;
        }
        for (std::size_t b = 0; b < 8; ++b) {
          const std::size_t x = k * 64 + 8 * b;
          if (x >= w) break;
          const auto bits = static_cast<std::uint8_t>(v >> (8 * b));
          if (x + 8 <= w) {
            std::memcpy(g + x, kSpreadBits[bits].data(), 8);
            if (bits == 0) continue;
            std::uint64_t seen = 0, now = 0;
            std::memcpy(&seen, e + x, 8);
            std::memcpy(&now, kSpreadBits[bits].data(), 8);
            seen |= now;
            std::memcpy(e + x, &seen, 8);
            continue;
          }
          for (std::size_t i = 0; x + i < w; ++i) {
            const auto cell = static_cast<std::uint8_t>((bits >> i) & 1u);
            g[x + i] = cell;
            e[x + i] = static_cast<std::uint8_t>(e[x + i] | cell);
          }
        }
      }
    }
  }

 private:
  // A disc of radius at most kPatternedDiscRadius wholly inside the map: each row's cells as a
  // pattern of bits from the disc's left edge, shifted into the word or two it covers.
  void add_patterned(std::size_t cx, std::size_t cy, int radius) {
    if (radius != patterned_radius_) {
      patterns_ = disc_row_patterns(radius).data();
      patterned_radius_ = radius;
    }
    const auto r = static_cast<std::size_t>(radius);
    const std::size_t left = cx - r, k = left >> 6, off = left & 63;
    const std::size_t rows = 2 * r + 1;
    std::uint64_t* row = bits_.data() + (cy - r) * words_ + k;
    if (k + 1 < words_) {
      // A pattern holds at most 63 bits: its top bit never reaches the next word unshifted,
      // and two shifts make that of 64 - off well defined when off is 0.
      for (std::size_t i = 0; i < rows; ++i, row += words_) {
        const std::uint64_t p = patterns_[i];
        row[0] |= p << off;
        row[1] |= (p >> 1) >> (63 - off);
      }
      return;
    }
    // In the row's last word the disc, which ends inside the map, ends inside the word too.
    for (std::size_t i = 0; i < rows; ++i, row += words_) row[0] |= patterns_[i] << off;
  }

  // Sets cells a to b of row cy.
  void set_row(std::size_t cy, std::size_t a, std::size_t b) {
    std::uint64_t* row = bits_.data() + cy * words_;
    const std::size_t wa = a >> 6, wb = b >> 6;
    const std::uint64_t first = ~std::uint64_t{0} << (a & 63);
    const std::uint64_t last = ~std::uint64_t{0} >> (63 - (b & 63));
    if (wa == wb) {
      row[wa] |= first & last;
      return;
    }
    row[wa] |= first;
    for (std::size_t k = wa + 1; k < wb; ++k) row[k] = ~std::uint64_t{0};
    row[wb] |= last;
  }

  int w_ = 0;
  int h_ = 0;
  std::size_t words_ = 0;
  std::vector<std::uint64_t> bits_;
  int tabled_radius_ = -1;
  const std::vector<int>* halves_ = nullptr;
  int patterned_radius_ = -1;
  const std::uint64_t* patterns_ = nullptr;
};

bool disc_grids_fit(const std::vector<std::uint8_t>& explored,
                    const std::vector<std::uint8_t>& visible, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  return explored.size() == cells && visible.size() == cells;
}
}  // namespace

int reveal_disc(std::vector<std::uint8_t>& explored, std::vector<std::uint8_t>& visible, int w,
                int h, int x, int y, int radius) {
  if (!disc_grids_fit(explored, visible, w, h)) return 0;
  return mark_disc(explored.data(), visible.data(), w, h, x, y, radius);
}

void World::enable_shroud(bool on) {
  shroud_any_ = on;
  const int n = house_count();
  grow_house_arrays(n);
  const std::size_t cells = on ? static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_) : 0;
  for (auto& g : explored_) g.assign(cells, 0);
  for (auto& g : visible_) g.assign(cells, 0);
}

namespace {
// dst |= src byte by byte, eight bytes at a time.
void or_into(std::uint8_t* __restrict dst, const std::uint8_t* __restrict src, std::size_t n) {
  std::size_t c = 0;
  for (; c + 8 <= n; c += 8) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, dst + c, 8);
    std::memcpy(&b, src + c, 8);
    a |= b;
    std::memcpy(dst + c, &a, 8);
  }
  for (; c < n; ++c) dst[c] |= src[c];
}

// The sweep of the detection masks reads every cell of every house's grid, eight at a time;
// without it each unit reads a cell of each grid, scattered over the grids. Below one unit to
// this many cells the units' own reads are the cheaper.
constexpr std::size_t kUnitsPerSweptCell = 8;

bool house_in(const std::vector<std::vector<std::uint8_t>>& grids, int h) {
  return h >= 0 && static_cast<std::size_t>(h) < grids.size();
}
}  // namespace

void World::step_visibility() {
  if (!shroud_any_) return;
  const int n = house_count();
  grow_house_arrays(n);
  std::fill(map_reveal_.begin(), map_reveal_.end(), 0);

  // 1-2: map-revealing buildings in working order.
  const auto& types = building_types();
  for (const Building& b : buildings_) {
    if (!b.alive || b.state != kBuildingComplete || !b.reveals_map) continue;
    if (b.house < 0 || b.house >= n) continue;
    bool works = true;
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
        types[static_cast<std::size_t>(b.type)].powered) {
      const PowerTotals totals = power_totals(buildings_, types, b.house);
      std::int32_t output = totals.output;
      const std::int32_t drain = totals.drain;
      if (static_cast<std::size_t>(b.house) < blackout_frames_.size() &&
          blackout_frames_[static_cast<std::size_t>(b.house)] > 0)
        output = 0;
      works = output >= drain;
    }
    if (works) map_reveal_[static_cast<std::size_t>(b.house)] = 1;
  }

  // 3-5: this frame's sight starts empty, and units and buildings see. Sight is gathered as
  // the union of every disc of the house, nothing reading the grids meanwhile; a house that
  // sees then has its grid written whole from the union, which the explored grid gains in the
  // same sweep, and every other grid is cleared.
  thread_local std::vector<std::uint8_t> seeing;
  seeing.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  thread_local std::vector<DiscUnion> discs;
  if (discs.size() < seeing.size()) discs.resize(seeing.size());
  auto sight_discs = [&](int owner) -> DiscUnion* {
    if (owner < 0 || owner >= n || !house_in(visible_, owner)) return nullptr;
    auto& vis = visible_[static_cast<std::size_t>(owner)];
    if (vis.empty() || !disc_grids_fit(explored_[static_cast<std::size_t>(owner)], vis, grid_w_,
                                       grid_h_))
      return nullptr;
    DiscUnion& d = discs[static_cast<std::size_t>(owner)];
    if (seeing[static_cast<std::size_t>(owner)] == 0) d.begin(grid_w_, grid_h_);
    seeing[static_cast<std::size_t>(owner)] = 1;
    return &d;
  };
  std::size_t seers = 0;  // live units, for the choice of how masks are read below
  live_units_.for_each(units_, [&](std::size_t k) {
    const Unit& u = units_[k];
    if (!u.alive) return;
    ++seers;
    if (DiscUnion* d = sight_discs(u.house)) d->add(u.cell_x, u.cell_y, u.sight);
  });
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.width <= 0 || b.height <= 0) continue;
    DiscUnion* d = sight_discs(b.house);
    if (d == nullptr) continue;
    d->add_block(b.cell_x, b.cell_y, b.cell_x + b.width - 1, b.cell_y + b.height - 1, b.sight);
  }
  for (std::size_t h = 0; h < visible_.size(); ++h) {
    auto& vis = visible_[h];
    if (h < seeing.size() && seeing[h] != 0)
      discs[h].write_into(vis.data(), explored_[h].data());
    else
      std::fill(vis.begin(), vis.end(), 0);
  }

  // 6: gap generators.
  w5_gap_pass(0);

  // 7: detection masks, before full reveals and allied sight of this frame.
  const int mask_houses = std::min(n, 32);
  const auto& test = fog_of_war_ ? visible_ : explored_;
  // The houses' grids, read once for all the units.
  struct Seen {
    const std::uint8_t* cells;
    std::size_t size;
  };
  std::array<Seen, 32> seen{};
  for (int h = 0; h < mask_houses; ++h) {
    const auto& g = test[static_cast<std::size_t>(h)];
    seen[static_cast<std::size_t>(h)] = {g.data(), g.size()};
  }
  // With a few houses whose grids all cover the map, and units enough that reading each
  // house's grid at every unit would cost more, the houses that see each cell are read off the
  // grids in one sweep, a byte a cell; a unit then reads one byte, not a grid a house. The
  // masks are the same either way.
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) *
                            static_cast<std::size_t>(std::max(grid_h_, 0));
  std::uint32_t blind = 0;  // houses without a grid: they detect everything
  bool swept = mask_houses <= 8 && cells > 0 && seers * kUnitsPerSweptCell >= cells;
  for (int h = 0; h < mask_houses && swept; ++h) {
    const Seen& g = seen[static_cast<std::size_t>(h)];
    if (g.size == 0)
      blind |= 1u << h;
    else if (g.size != cells)
      swept = false;
  }
  thread_local std::vector<std::uint8_t> seen_by;
  if (swept) {
    seen_by.assign(cells, 0);
    for (int h = 0; h < mask_houses; ++h) {
      const Seen& g = seen[static_cast<std::size_t>(h)];
      if (g.size == 0) continue;
      // Eight cells at a time: a byte of the grid that is not 0 sets bit h of its cell.
      std::size_t c = 0;
      for (; c + 8 <= cells; c += 8) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        std::uint64_t v = 0, out = 0;
        std::memcpy(&v, g.cells + c, 8);
        const std::uint64_t nonzero = (((v & kLow7) + kLow7) | v) & ~kLow7;
        std::memcpy(&out, seen_by.data() + c, 8);
        out |= (nonzero >> 7) << h;
        std::memcpy(seen_by.data() + c, &out, 8);
      }
      for (; c < cells; ++c)
        if (g.cells[c] != 0) seen_by[c] = static_cast<std::uint8_t>(seen_by[c] | (1u << h));
    }
  }
  // The grids as the units read them when none is sized otherwise than the map: the houses
  // without one, which detect everything, and the others' cells.
  std::uint32_t no_grid = 0;
  std::array<const std::uint8_t*, 32> whole_cells{};
  std::array<unsigned, 32> whole_bit{};
  std::size_t whole_count = 0;
  bool whole = !swept;
  for (int h = 0; h < mask_houses && whole; ++h) {
    const Seen& g = seen[static_cast<std::size_t>(h)];
    if (g.size == 0) {
      no_grid |= 1u << h;
    } else if (g.size == cells) {
      whole_cells[whole_count] = g.cells;
      whole_bit[whole_count++] = static_cast<unsigned>(h);
    } else {
      whole = false;
    }
  }
  live_units_.for_each(units_, [&](std::size_t k) {
    Unit& u = units_[k];
    if (!u.alive) return;
    const bool on = on_map(u.cell_x, u.cell_y);
    const std::size_t c = on ? static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(grid_w_) +
                                   static_cast<std::size_t>(u.cell_x)
                             : 0;
    if (swept) {
      u.visible_mask = blind | (on ? seen_by[c] : 0u);
      return;
    }
    if (whole) {
      // Every grid covers the map: a cell on it is in each, so its bytes are read without a
      // test and their bits gathered without a branch.
      std::uint32_t mask = no_grid;
      if (on)
        for (std::size_t i = 0; i < whole_count; ++i)
          mask |= static_cast<std::uint32_t>(whole_cells[i][c] != 0) << whole_bit[i];
      u.visible_mask = mask;
      return;
    }
    std::uint32_t mask = 0;
    for (int h = 0; h < mask_houses; ++h) {
      const Seen& g = seen[static_cast<std::size_t>(h)];
      if (g.size == 0 || (on && c < g.size && g.cells[c] != 0)) mask |= 1u << h;
    }
    u.visible_mask = mask;
  });

  // 8: full reveals.
  for (int h = 0; h < n; ++h) {
    const auto k = static_cast<std::size_t>(h);
    const bool watching_defeated = h < 64 && house_defeated(h) &&
                                   (human_mask_ & (std::uint64_t{1} << h)) != 0;
    if (map_reveal_[k] == 1 || observer_reveal_ || watching_defeated) {
      std::fill(explored_[k].begin(), explored_[k].end(), 1);
      std::fill(visible_[k].begin(), visible_[k].end(), 1);
    }
  }

  // 9: gap generators again.
  w5_gap_pass(1);

  // 10: allies share this frame's sight, one step only.
  if (!houses_configured_ || !ally_reveal_) return;
  // The sight of this frame before any sharing, in buffers kept from frame to frame.
  // Only the sight of a house some other house is allied to is read from its copy: the rest
  // are not copied.
  // The alliances of the houses, asked once a pair: both passes below read them.
  const auto houses = static_cast<std::size_t>(std::max(n, 0));
  thread_local std::vector<std::uint8_t> allies;
  allies.assign(houses * houses, 0);
  for (std::size_t a = 0; a < houses; ++a)
    for (std::size_t b = 0; b < houses; ++b)
      if (a != b && are_allied(static_cast<int>(a), static_cast<int>(b))) allies[a * houses + b] = 1;
  auto allied = [&](std::size_t a, int b) {
    return a < houses ? allies[a * houses + static_cast<std::size_t>(b)] != 0 : are_allied(static_cast<int>(a), b);
  };
  thread_local std::vector<std::vector<std::uint8_t>> copies;
  copies.resize(visible_.size());
  for (std::size_t h = 0; h < visible_.size(); ++h) {
    bool shared = false;
    for (int i = 0; i < n && !shared; ++i)
      shared = static_cast<std::size_t>(i) != h && !explored_[static_cast<std::size_t>(i)].empty() &&
               allied(h, i);
    if (shared) copies[h].assign(visible_[h].begin(), visible_[h].end());
  }
  for (int i = 0; i < n; ++i) {
    auto& exp = explored_[static_cast<std::size_t>(i)];
    if (exp.empty()) continue;
    auto& vis = visible_[static_cast<std::size_t>(i)];
    for (int k = 0; k < n; ++k) {
      if (k == i || static_cast<std::size_t>(k) >= copies.size() || !allied(static_cast<std::size_t>(k), i)) continue;
      const auto& src = copies[static_cast<std::size_t>(k)];
      if (src.empty() || src.size() != exp.size()) continue;
      or_into(exp.data(), src.data(), src.size());
      if (!vis.empty() && vis.size() == src.size()) or_into(vis.data(), src.data(), src.size());
    }
  }
}

void World::reveal_source(int house, int x, int y, int radius) {
  if (house < 0 || house >= house_count() || !house_in(visible_, house)) return;
  auto& vis = visible_[static_cast<std::size_t>(house)];
  if (vis.empty()) return;
  reveal_disc(explored_[static_cast<std::size_t>(house)], vis, grid_w_, grid_h_, x, y, radius);
}

void World::reveal_all_house(int house) {
  if (house < 0 || house >= house_count() || !house_in(visible_, house)) return;
  auto& e = explored_[static_cast<std::size_t>(house)];
  auto& v = visible_[static_cast<std::size_t>(house)];
  std::fill(e.begin(), e.end(), 1);
  std::fill(v.begin(), v.end(), 1);
}

void World::reshroud_house(int house) {
  if (house < 0 || house >= house_count() || !house_in(visible_, house)) return;
  if (static_cast<std::size_t>(house) < map_reveal_.size() &&
      map_reveal_[static_cast<std::size_t>(house)] == 1)
    return;
  auto& e = explored_[static_cast<std::size_t>(house)];
  auto& v = visible_[static_cast<std::size_t>(house)];
  std::fill(e.begin(), e.end(), 0);
  std::fill(v.begin(), v.end(), 0);
}

namespace {
// The house's grid, or null when every cell reads set: no such house, or one without a grid.
const std::vector<std::uint8_t>* house_grid(const std::vector<std::vector<std::uint8_t>>& grids, int house,
                                            int house_count) {
  if (house < 0 || house >= house_count || static_cast<std::size_t>(house) >= grids.size()) return nullptr;
  const auto& g = grids[static_cast<std::size_t>(house)];
  return g.empty() ? nullptr : &g;
}

bool grid_test(const std::vector<std::vector<std::uint8_t>>& grids, int house, int house_count,
               int w, int h, int x, int y) {
  const std::vector<std::uint8_t>* g = house_grid(grids, house, house_count);
  if (g == nullptr) return true;
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  return c < g->size() && (*g)[c] != 0;
}
}  // namespace

bool World::visible_at(int house, int x, int y) const {
  return grid_test(visible_, house, house_count(), grid_w_, grid_h_, x, y);
}

bool World::explored_at(int house, int x, int y) const {
  return grid_test(explored_, house, house_count(), grid_w_, grid_h_, x, y);
}

const std::vector<std::uint8_t>* World::explored_grid(int house) const {
  return house_grid(explored_, house, house_count());
}

int World::explored_cells(int house) const {
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  const std::vector<std::uint8_t>* g = explored_grid(house);
  if (g == nullptr) return static_cast<int>(cells);
  const auto end = g->begin() + static_cast<std::ptrdiff_t>(std::min(cells, g->size()));
  return static_cast<int>(std::count_if(g->begin(), end, [](std::uint8_t v) { return v != 0; }));
}

bool World::object_visible_at(int house, int x, int y) const {
  return fog_of_war_ ? visible_at(house, x, y) : explored_at(house, x, y);
}

bool World::within_usable(int x, int y) const {
  const PlayfieldW6& p = playfield_;
  const MapLocalSize area{true, p.map_width, 0, p.local_x, p.local_y, p.local_w, p.local_h};
  return within_usable_area(area, x, y, on_map(x, y) ? cell_level(x, y) : 0);
}

bool World::cell_in_playfield(int x, int y) const {
  return !playfield_.restricted || within_usable(x, y);
}

void World::set_playfield(bool active, bool enabled, int map_width, int local_x, int local_y,
                          int local_w, int local_h) {
  playfield_ = PlayfieldW6{active, enabled, map_width, local_x, local_y, local_w, local_h};
  for (Unit& u : units_) u.tgt.in_playfield = cell_in_playfield(u.cell_x, u.cell_y);
  for (Building& b : buildings_)
    b.in_playfield = cell_in_playfield(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
}

void World::step_playfield() {
  if (!playfield_.restricted) return;
  for (Unit& u : units_) {
    if (u.tgt.in_playfield || !u.alive_not_dying() || u.carrier >= 0) continue;
    if (within_usable(u.cell_x, u.cell_y)) u.tgt.in_playfield = true;
  }
}

// ---- House combat modifiers -------------------------------------------------------------

double World::house_firepower_mul(int house) const {
  if (house >= 0 && static_cast<std::size_t>(house) < handicap_set_.size() &&
      handicap_set_[static_cast<std::size_t>(house)] == 1)
    return handicap_fp_[static_cast<std::size_t>(house)];
  if (ai_enabled(house)) return ai_houses_[static_cast<std::size_t>(house)].config->mods.fire_power;
  return 1.0;
}

double World::house_rof_mul(int house) const {
  if (house >= 0 && static_cast<std::size_t>(house) < handicap_set_.size() &&
      handicap_set_[static_cast<std::size_t>(house)] == 1)
    return handicap_rof_[static_cast<std::size_t>(house)];
  if (ai_enabled(house)) return ai_houses_[static_cast<std::size_t>(house)].config->mods.rof;
  return 1.0;
}

int World::house_rof_frames(int house, int frames) const {
  const double x = house_rof_mul(house);
  if (x == 1.0) return frames;
  return rof_frames(frames, false, 1.0, x);
}

void World::set_house_handicap(int house, double firepower, double rof) {
  if (house < 0) return;
  const std::size_t n = static_cast<std::size_t>(house) + 1;
  if (handicap_set_.size() < n) handicap_set_.resize(n, 0);
  if (handicap_fp_.size() < handicap_set_.size()) handicap_fp_.resize(handicap_set_.size(), 1.0);
  if (handicap_rof_.size() < handicap_set_.size()) handicap_rof_.resize(handicap_set_.size(), 1.0);
  handicap_set_[n - 1] = 1;
  handicap_fp_[n - 1] = firepower;
  handicap_rof_[n - 1] = rof;
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (units_[i].alive && units_[i].house == house) refresh_vet_stats(static_cast<int>(i));
}

void World::set_house_iq(int house, int iq) {
  if (house < 0) return;
  if (house_iq_.size() < static_cast<std::size_t>(house) + 1)
    house_iq_.resize(static_cast<std::size_t>(house) + 1, -1);
  house_iq_[static_cast<std::size_t>(house)] = iq;
}

int World::house_iq(int house) const {
  if (house >= 0 && static_cast<std::size_t>(house) < house_iq_.size() &&
      house_iq_[static_cast<std::size_t>(house)] >= 0)
    return house_iq_[static_cast<std::size_t>(house)];
  return human_commanded(house) ? 0 : w7_rules_.max_iq_levels;
}

bool World::legal_threat_unit(int house, int unit) const {
  if (!valid_unit(unit)) return false;
  return legal_threat_unit(house, units_[static_cast<std::size_t>(unit)]);
}

bool World::legal_threat_unit(int, const Unit& u) const {
  if (!u.alive_not_dying() || u.carrier >= 0) return false;
  if (!u.tgt.tgt_type.legal_target || !u.tgt.in_playfield) return false;
  const bool campaign = playfield_.campaign_threats;
  if (campaign && u.tgt.tgt_type.insignificant != 0) return false;
  if (u.tgt.mission >= 0 && mission_control(u.tgt.mission).harmless) return false;
  if (!w7_rules_.enabled) return true;
  if (u.tgt.tgt_type.insignificant != 0) return false;
  if (campaign) return true;
  return !house_passive(u.house);
}

bool World::legal_threat_building(int house, int building) const {
  if (!valid_building(building)) return false;
  return legal_threat_building(house, buildings_[static_cast<std::size_t>(building)]);
}

bool World::legal_threat_building(int, const Building& b) const {
  if (!b.alive || b.state == kBuildingDestroyed || !b.legal_target || !b.in_playfield) return false;
  if (playfield_.campaign_threats) return !b.insignificant || !house_passive(b.house);
  if (!w7_rules_.enabled) return true;
  return !house_passive(b.house);
}

void World::set_building_target_flags(int building, bool insignificant, bool legal_target) {
  if (!valid_building(building)) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  b.insignificant = insignificant;
  b.legal_target = legal_target;
}

bool World::psionic_target_ok(int unit) const {
  return valid_unit(unit) &&
         !units_[static_cast<std::size_t>(unit)].tgt.tgt_type.immune_to_psionics;
}

}  // namespace qv7engine
