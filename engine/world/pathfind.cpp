#include "engine/world/pathfind.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/world/om.h"
#include "engine/world/path_open_list.h"

namespace qv7engine {
namespace {

// Neighbour order and the tie addends that make equal-cost paths come out the same on every
// peer. Diagonals cost as much as straight steps while the heuristic is Euclidean, so the
// search prefers diagonals.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr std::int64_t kTie[8] = {2, 4, 3, 1, 6, 5, 7, 8};
constexpr int kMemoSlots = 4;
constexpr std::size_t kMemoResults = 8192;
constexpr int kNearestRings = 16;
constexpr int kMaxSide = 1 << 20;

enum class Mode : std::uint8_t { exact = 0, nearest = 1 };

// A node's entries are valid only while its mark holds the current generation, so a search
// touches only the nodes it reaches and the arrays are never cleared between searches. The
// mark keeps the closed bit under the generation. Mark and cost of a node share one record,
// so a visit to a neighbour reads one cache line; the parent is written only when a cost
// improves and lives apart. Costs are 32-bit when the open list's narrow keys bound every
// total below 2^32: a record is then 8 bytes, and the records of a 256 by 256 grid stay
// within a core's cache.
template <typename Cost>
struct NodeState {
  Cost cost;
  std::uint32_t mark;
};

// The flat search has no closed mark: a node it closes keeps the current mark and takes cost 0,
// which no step undercuts (only the start has cost 0 while open, and it is closed first). Then
// one comparison tells whether a way improves on a node: it does when the node is of an
// earlier search (its mark is not the current one) or open at a higher cost.

// Whether a record reads as one word, the mark above the cost.
template <typename Cost>
constexpr bool kWordRecord =
    sizeof(NodeState<Cost>) == 8 && std::endian::native == std::endian::little;

// The flat search carries each way's cost with the current mark added above it (bias_of): for
// a word record the way is then no cheaper exactly when the record's word is not above it. A
// record of this search holds the mark and its cost; one of an earlier search holds a larger
// mark (marks count down, and records no search has marked hold the largest), so its word is
// at least 2^33 above the bias: past every way, which is a 32-bit cost plus one step of at
// most 1000 x 65535 + 8. Wider records compare mark and cost apart, with no bias.
template <typename Cost>
std::uint64_t bias_of(std::uint32_t live) {
  if constexpr (kWordRecord<Cost>) {
    return std::uint64_t{live} << 32;
  } else {
    return 0;
  }
}
template <typename Cost>
bool no_cheaper(const NodeState<Cost>& n, std::uint64_t biased, std::uint32_t live) {
  if constexpr (kWordRecord<Cost>) {
    static_assert(offsetof(NodeState<Cost>, mark) == 4);
    std::uint64_t word;
    std::memcpy(&word, &n, sizeof word);
    return word <= biased;
  } else {
    return (n.mark == live) & (static_cast<std::int64_t>(biased) >= static_cast<std::int64_t>(n.cost));
  }
}
// The same test the other way round, as 0 or 1: for a word record one comparison whose carry
// the caller can add in directly.
template <typename Cost>
std::uint32_t cheaper(const NodeState<Cost>& n, std::uint64_t biased, std::uint32_t live) {
  if constexpr (kWordRecord<Cost>) {
    std::uint64_t word;
    std::memcpy(&word, &n, sizeof word);
    return static_cast<std::uint32_t>(biased < word);
  } else {
    return static_cast<std::uint32_t>(!no_cheaper(n, biased, live));
  }
}

// Generations count down, from kFirstGeneration to 1, and a record no search of the current
// round has marked holds kUnmarked, above every mark a generation gives (its closed bit
// included), so that the flat search's one comparison holds.
template <typename Cost>
struct Scratch {
  static constexpr std::uint32_t kFirstGeneration = 0x7FFFFFFEu;
  static constexpr std::uint32_t kUnmarked = 0xFFFFFFFFu;
  std::vector<NodeState<Cost>> nodes;
  std::vector<std::int32_t> parent;
  std::vector<std::uint32_t> slot;  // the open-list slot of an open node's entry
  std::uint32_t generation = 0;

  void prepare(std::size_t n) {
    if (nodes.size() == n) {
      if (--generation == 0) {
        for (NodeState<Cost>& s : nodes) s.mark = kUnmarked;
        generation = kFirstGeneration;
      }
      return;
    }
    nodes.assign(n, NodeState<Cost>{0, kUnmarked});
    parent.assign(n, -1);
    slot.assign(n, 0u);
    generation = kFirstGeneration;
  }
  void touch(std::int32_t i) {
    NodeState<Cost>& s = nodes[static_cast<std::size_t>(i)];
    if ((s.mark >> 1) == generation) return;
    s = NodeState<Cost>{std::numeric_limits<Cost>::max(), generation << 1};
    parent[static_cast<std::size_t>(i)] = -1;
  }
};

// The cost type that goes with an open-list key type.
template <typename Key>
using CostOf =
    std::conditional_t<sizeof(Key) == sizeof(PathNarrowKey), std::uint32_t, std::int64_t>;

// Each thread has its own scratches and open lists, one per search kind and key width.
template <bool Layered, typename Key>
Scratch<CostOf<Key>>& scratch_for() {
  thread_local Scratch<CostOf<Key>> scratch;
  return scratch;
}
template <typename Key>
PathOpenList<Key>& open_list_for() {
  thread_local PathOpenList<Key> open;
  return open;
}

thread_local PathStats t_stats;

// One validated query. Optional grids of the wrong length are already dropped, and so is a
// terrain that gives neither a full level grid nor open gates.
struct Query {
  const PathGrid* grid = nullptr;
  int w = 0;
  int h = 0;
  std::int32_t start = 0;
  std::int32_t goal = 0;
  int limit = 0;
  Mode mode = Mode::exact;
  const PathGrid* corner = nullptr;
  const PathTerrain* terrain = nullptr;
  const CostGrid* cost = nullptr;
  const LazyCostGrid* lazy = nullptr;  // prices the entries of cost still 0
};

std::int64_t heuristic_of(int dx, int dy) {
  const double fx = dx;
  const double fy = dy;
  return om::ftol(1000.0 * om::sqrt(fx * fx + fy * fy));
}

// The heuristic depends only on the distances along each axis: a per-thread table of them,
// grown to the largest grid searched, spares the table square root on every push.
class HeuristicTable {
 public:
  static constexpr int kMaxSide = 512;
  // False for grids too large to tabulate; those compute each value.
  bool cover(int w, int h) {
    if (w > kMaxSide || h > kMaxSide) return false;
    if (w <= side_w_ && h <= side_h_) return true;
    side_w_ = std::max(w, side_w_);
    side_h_ = std::max(h, side_h_);
    values_.resize(static_cast<std::size_t>(side_w_) * static_cast<std::size_t>(side_h_));
    for (int dy = 0; dy < side_h_; ++dy)
      for (int dx = 0; dx < side_w_; ++dx)
        values_[static_cast<std::size_t>(dy) * static_cast<std::size_t>(side_w_) +
                static_cast<std::size_t>(dx)] = static_cast<std::int32_t>(heuristic_of(dx, dy));
    return true;
  }
  // Row-major values, row length stride(), for the hot loop to hold in registers.
  const std::int32_t* data() const { return values_.data(); }
  int stride() const { return side_w_; }

 private:
  int side_w_ = 0;
  int side_h_ = 0;
  std::vector<std::int32_t> values_;
};

thread_local HeuristicTable t_heuristic;

// The heuristic table's rows and columns by the signed distance of a row or column from the
// goal's, -(side - 1) to side - 1: seen from goal row gy, grid row y reads row entry y - gy,
// so one pair of arrays per grid size serves every goal without a per-search fill.
class HeuristicAxes {
 public:
  const HeuristicAxes& cover(const HeuristicTable& table, int w, int h) {
    if (w == w_ && h == h_ && table.data() == data_ && table.stride() == stride_) return *this;
    w_ = w;
    h_ = h;
    data_ = table.data();
    stride_ = table.stride();
    rows_.resize(2 * static_cast<std::size_t>(h) - 1);
    for (int d = -(h - 1); d <= h - 1; ++d)
      rows_[static_cast<std::size_t>(d + h - 1)] =
          data_ + static_cast<std::size_t>(d < 0 ? -d : d) * static_cast<std::size_t>(stride_);
    cols_.resize(2 * static_cast<std::size_t>(w) - 1);
    for (int d = -(w - 1); d <= w - 1; ++d) cols_[static_cast<std::size_t>(d + w - 1)] = d < 0 ? -d : d;
    return *this;
  }
  // Indexed by grid row (column) for a goal in row gy (column gx) of the covered grid.
  const std::int32_t* const* rows_from(int gy) const {
    return rows_.data() + static_cast<std::size_t>(h_ - 1 - gy);
  }
  const std::int32_t* cols_from(int gx) const { return cols_.data() + static_cast<std::size_t>(w_ - 1 - gx); }

 private:
  int w_ = 0;
  int h_ = 0;
  const std::int32_t* data_ = nullptr;
  int stride_ = 0;
  std::vector<const std::int32_t*> rows_;
  std::vector<std::int32_t> cols_;
};

thread_local HeuristicAxes t_heuristic_axes;

bool gate_open(const PathTerrain* t, std::int32_t cell) {
  if (t == nullptr || t->open_gates == nullptr || t->open_gates->empty()) return false;
  const auto& g = *t->open_gates;
  return std::binary_search(g.begin(), g.end(), cell);
}

// Entry for the passability grid, with the unit's open gates when a terrain is in use.
bool enterable(const Query& q, std::int32_t cell) {
  return (*q.grid)[static_cast<std::size_t>(cell)] != 0 || gate_open(q.terrain, cell);
}

// Cell index to row without a division: a 64-bit reciprocal of the width, exact for every
// index below 2^31 and width up to kMaxSide.
class RowOf {
 public:
  explicit RowOf(int w)
      : w_(static_cast<std::uint64_t>(w)),
        inv_(w > 1 ? ~std::uint64_t{0} / static_cast<std::uint64_t>(w) + 1 : 0) {}
  int operator()(std::int32_t cell) const {
    if (w_ == 1) return cell;
    return static_cast<int>((static_cast<PathWideKey>(static_cast<std::uint32_t>(cell)) * inv_) >>
                            64);
  }

 private:
  std::uint64_t w_;
  std::uint64_t inv_;
};

// The route from the start to `end` by the parents, into `path`: the chain is walked once to
// count it, then again to fill it from its end, so the route is made at its size at once.
void build_path(const std::vector<std::int32_t>& parent, std::int32_t end, std::int32_t start_node,
                int w, std::int32_t cells, std::vector<Cellxy>& path) {
  auto next = [&](std::int32_t n) {
    return n == start_node ? -1 : parent[static_cast<std::size_t>(n)];
  };
  std::size_t length = 0;
  for (std::int32_t n = end; n >= 0; n = next(n)) ++length;
  // Nodes lie below twice the cells (a deck layer's follow the ground's), so a node's cell
  // and its row are found without a division.
  const RowOf row_of(w);
  path.resize(length);
  std::size_t at = length;
  for (std::int32_t n = end; n >= 0; n = next(n)) {
    const std::int32_t c = n >= cells ? n - cells : n;
    const int y = row_of(c);
    path[--at] = Cellxy{c - y * w, y};
  }
}

// Counts a finished search and hands back its route to `end`, or none when end is -1.
void finish_search(std::uint64_t work, std::int32_t end, const std::vector<std::int32_t>& parent,
                   std::int32_t start_node, int w, std::int32_t cells, std::vector<Cellxy>& path) {
  PathStats& stats = t_stats;
  ++stats.searches;
  stats.expanded += work;
  if (end < 0) {
    path.clear();
    return;
  }
  build_path(parent, end, start_node, w, cells, path);
}

// f(0) | f(1) << 1 | ... with each index a constant, so that f unrolls into straight code.
template <typename F, int... J>
std::uint32_t bits_of(F f, std::integer_sequence<int, J...>) {
  return ((f(J) << J) | ...);
}
template <typename F>
std::uint32_t four_bits(F f) {
  return bits_of(f, std::make_integer_sequence<int, 4>{});
}
// Bit i set when byte i of the four from p is not zero, from one read of the four.
inline std::uint32_t nonzero_of_four(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    // The top bit of each byte says whether the byte is not zero; the multiply gathers the four
    // top bits into bits 24 to 27, every other product landing below them or past bit 31.
    const std::uint32_t top = (((v & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | v) & 0x80808080u;
    return ((top >> 7) * 0x01020408u) >> 24;
  } else {
    return static_cast<std::uint32_t>(p[0] != 0) | static_cast<std::uint32_t>(p[1] != 0) << 1 |
           static_cast<std::uint32_t>(p[2] != 0) << 2 | static_cast<std::uint32_t>(p[3] != 0) << 3;
  }
}

// The neighbour bits in table order from three bits a row: bits 0-2 the row above from the
// left, 3-5 the row of the cell (its own bit 4 ignored), 6-8 the row below.
constexpr std::array<std::uint8_t, 512> kTableOrder = [] {
  std::array<std::uint8_t, 512> out{};
  for (int rows = 0; rows < 512; ++rows) {
    int bits = 0;
    for (int j = 0; j < 8; ++j) {
      const int at = 3 * (kDy[j] + 1) + kDx[j] + 1;
      if ((rows >> at) & 1) bits |= 1 << j;
    }
    out[static_cast<std::size_t>(rows)] = static_cast<std::uint8_t>(bits);
  }
  return out;
}();

// The neighbours a step may go to, given which straight neighbours let a diagonal past (bits
// 0-3): every straight one, and a diagonal only between two such.
constexpr std::array<std::uint8_t, 16> kAllowedSteps = [] {
  std::array<std::uint8_t, 16> out{};
  for (int side = 0; side < 16; ++side) {
    const int east = side & 1, west = (side >> 1) & 1, south = (side >> 2) & 1,
              north = (side >> 3) & 1;
    out[static_cast<std::size_t>(side)] = static_cast<std::uint8_t>(
        0x0F | (east & south) << 4 | (east & north) << 5 | (west & south) << 6 |
        (west & north) << 7);
  }
  return out;
}();

// f(std::integral_constant<int, 7>{}), then 6, ..., 0: straight code with constant indices.
template <typename F, int... J>
void each_of_down(F f, std::integer_sequence<int, J...>) {
  (f(std::integral_constant<int, 7 - J>{}), ...);
}
template <typename F>
void each_of_eight_down(F f) {
  each_of_down(f, std::make_integer_sequence<int, 8>{});
}

// One search over ground and deck layers with open-list keys of type Key in the given layout.
// False, with nothing counted, when a total outgrew the layout; the caller then searches again
// with wide keys.
template <typename Key>
bool astar_keyed(const Query& q, const PathKeyLayout& layout, std::vector<Cellxy>& path) {
  const int w = q.w;
  const int h = q.h;
  const std::int32_t cells = q.w * q.h;
  const std::int32_t goal = q.goal;
  const bool nearest = q.mode == Mode::nearest;
  const int limit = q.limit;
  const PathTerrain* t = q.terrain;
  const bool two =
      t->decks != nullptr && t->decks->size() == static_cast<std::size_t>(cells);
  using Cost = CostOf<Key>;
  Scratch<Cost>& s = scratch_for<true, Key>();
  s.prepare(static_cast<std::size_t>(cells) * (two ? 2u : 1u));
  std::uint64_t work = 0;

  // Raw views for the hot loop: the compiler cannot keep vector members in registers across
  // the stores below.
  NodeState<Cost>* const node = s.nodes.data();
  std::int32_t* const parent = s.parent.data();
  const std::uint32_t live = s.generation << 1;
  const std::uint32_t done = live | 1u;
  const std::uint8_t* const grid = q.grid->data();
  const std::uint8_t* const corner = q.corner != nullptr ? q.corner->data() : nullptr;
  const std::uint16_t* const cost = q.cost != nullptr ? q.cost->data() : nullptr;
  const LazyCostGrid* const lazy = q.lazy;
  auto cost_at = [&](std::int32_t c) -> std::int64_t {
    const std::uint16_t v = cost[c];
    if (v != 0 || lazy == nullptr) return v;
    return lazy->price(lazy->context, c);
  };
  const RowOf row_of(w);
  const int gy = row_of(goal);
  const int gx = goal - gy * w;
  HeuristicTable& table = t_heuristic;
  const bool tabled = table.cover(q.w, q.h);
  const std::int32_t* const heur_values = table.data();
  const std::size_t heur_stride = static_cast<std::size_t>(table.stride());
  auto heur = [&](int x, int y) -> std::int64_t {
    if (!tabled) return heuristic_of(x - gx, y - gy);
    const int dx = x > gx ? x - gx : gx - x;
    const int dy = y > gy ? y - gy : gy - y;
    return heur_values[static_cast<std::size_t>(dy) * heur_stride + static_cast<std::size_t>(dx)];
  };
  auto open_for_corners = [&](std::int32_t c) {
    if (grid[c] != 0 || (corner != nullptr && corner[c] != 0)) return true;
    return gate_open(t, c);
  };

  std::int32_t start_node = q.start;
  if (two) {
    const std::uint8_t k = (*t->decks)[static_cast<std::size_t>(q.start)];
    if (k == 2 || (k != 0 && t->on_deck == 1)) start_node += cells;
  }
  s.touch(start_node);
  node[start_node].cost = 0;
  const int sy = row_of(q.start);
  const std::int64_t hs = heur(q.start - sy * w, sy);
  PathOpenList<Key>& open = open_list_for<Key>();
  open.clear();
  open.push(layout.key<Key>(hs, hs, start_node));

  std::int32_t best = start_node;
  std::int64_t best_h = hs;
  std::int64_t best_cost = 0;
  std::int64_t expanded = 0;
  std::int32_t found = -1;
  // The popped entry stays at the root until the node's first child replaces it (or the
  // expansion ends without one): the list holds the same entries at every pop, so it pops
  // the same sequence, with one pass through the heap fewer per expansion.
  bool pending_pop = false;
  auto push = [&](Key k) {
    if (pending_pop) {
      open.replace_top(k);
      pending_pop = false;
    } else {
      open.push(k);
    }
  };
  while (true) {
    if (pending_pop) open.pop();
    pending_pop = false;
    if (open.empty()) break;
    const Key top = open.top();
    pending_pop = true;
    const std::int32_t cur_node = layout.node(top);
    if (node[cur_node].mark == done) continue;
    const std::int32_t cell = cur_node >= cells ? cur_node - cells : cur_node;
    if (cell == goal) {
      found = cur_node;
      break;
    }
    node[cur_node].mark = done;
    const std::int64_t here = node[cur_node].cost;
    const std::int64_t top_h = nearest ? layout.heuristic(top) : 0;
    if (nearest &&
        (top_h < best_h ||
         (top_h == best_h && (here < best_cost || (here == best_cost && cur_node < best))))) {
      best = cur_node;
      best_h = top_h;
      best_cost = here;
    }
    if (limit > 0 && ++expanded >= limit) break;
    ++work;
    const int y = row_of(cell);
    const int x = cell - y * w;
    const int layer = cur_node >= cells ? 1 : 0;
    for (int j = 0; j < 8; ++j) {
      const int cx = x + kDx[j];
      const int cy = y + kDy[j];
      if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
      const std::int32_t c = cy * w + cx;
      if (grid[c] == 0 && !gate_open(t, c)) continue;
      const int nl = path_step_layer(*t, w, x, y, layer, cx, cy);
      if (nl < 0 || (nl == 1 && !two)) continue;
      if (nl == 1 && (*t->decks)[static_cast<std::size_t>(c)] == 0) continue;
      if (nl == 0 && two && (*t->decks)[static_cast<std::size_t>(c)] == 2) continue;
      const std::int32_t next = nl == 1 ? c + cells : c;
      const std::uint32_t next_mark = node[next].mark;
      if (next_mark == done) continue;
      // No corner cutting past a blocked cell unless the corner grid excuses it.
      if (j >= 4 && (!open_for_corners(y * w + cx) || !open_for_corners(cy * w + x))) continue;
      const std::int64_t step =
          (cost != nullptr ? 1000 * cost_at(c) : 1000) + kTie[j];
      const std::int64_t nc = here + step;
      NodeState<Cost>& n = node[next];
      if (next_mark != live) {
        n.mark = live;
      } else if (nc >= n.cost) {
        continue;
      }
      n.cost = static_cast<Cost>(nc);
      parent[next] = cur_node;
      const std::int64_t hn = heur(cx, cy);
      if (nc + hn > layout.total_max) return false;
      push(layout.key<Key>(nc + hn, hn, next));
    }
  }
  finish_search(work, found >= 0 ? found : nearest ? best : -1, s.parent, start_node, w, cells, path);
  return true;
}

// How the flat search reads step costs: a plain step everywhere, a whole cost grid, or a
// grid priced while the search reads it, with or without the cells that need no pricing.
enum class Pricing : std::uint8_t { none, whole, lazy, vacant };

// A narrow layout of fixed widths for every grid of up to 2^17 - 1 cells whose width and
// height add up to 524 at most (heuristics below 1000 x 524 < 2^19), with totals of 28 bits.
constexpr PathKeyLayout kFixedKeys{17, 19, (std::int64_t{1} << 28) - 1};

// The search over a single passability grid, the hot loop of every ground route. The same
// expansions as the layered search without layers, in the same order; only the bookkeeping is
// arranged for speed: the open list's slots and count, the heuristic table and the key layout
// are held in locals, each pricing kind has its own loop, the room for an expansion's pushes
// is made once before it, and the open list keeps one entry a node. Tabled says whether the
// heuristic table covers the grid (the caller has covered it): each way has its own loop, so
// the common one reads the table with no test and no square root waiting beside it.
//
// Fixed says the layout is kFixedKeys: its fields' widths are then constants, so that making a
// key and reading its node are shifts and masks by immediates, and the registers the widths,
// masks and bound would hold serve the loop instead.
template <typename Key, Pricing P, bool Tabled, bool Fixed>
bool flat_keyed(const Query& q, const PathKeyLayout& layout, std::vector<Cellxy>& path) {
  const int w = q.w;
  const int h = q.h;
  const std::int32_t cells = q.w * q.h;
  const std::int32_t goal = q.goal;
  const bool nearest = q.mode == Mode::nearest;
  const int limit = q.limit;
  using Cost = CostOf<Key>;
  Scratch<Cost>& s = scratch_for<false, Key>();
  s.prepare(static_cast<std::size_t>(cells));

  NodeState<Cost>* const node = s.nodes.data();
  std::int32_t* const parent = s.parent.data();
  const std::uint32_t live = s.generation << 1;
  const std::uint64_t bias = bias_of<Cost>(live);
  const std::uint8_t* const grid = q.grid->data();
  const std::uint8_t* const corner = q.corner != nullptr ? q.corner->data() : nullptr;
  const std::uint16_t* const cost = P != Pricing::none ? q.cost->data() : nullptr;
  const LazyCostGrid* const lazy = q.lazy;
  const std::uint8_t* const vacant = P == Pricing::vacant ? lazy->vacant : nullptr;
  const int node_bits = Fixed ? kFixedKeys.node_bits : layout.node_bits;
  const int heur_bits = Fixed ? kFixedKeys.heur_bits : layout.heur_bits;
  const int total_shift = node_bits + heur_bits;
  const std::int64_t total_max = Fixed ? kFixedKeys.total_max : layout.total_max;
  auto key_of = [&](std::int64_t total, std::int64_t heuristic, std::int32_t n) {
    return (static_cast<Key>(total) << total_shift) | (static_cast<Key>(heuristic) << node_bits) |
           static_cast<Key>(n);
  };
  // The key's node and heuristic fields by masks held here, rather than rebuilt from the
  // layout at every pop.
  const std::uint64_t node_mask = (std::uint64_t{1} << node_bits) - 1;
  const std::uint64_t heur_mask = (std::uint64_t{1} << heur_bits) - 1;
  auto node_of = [&](Key k) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(k) & node_mask);
  };
  auto heuristic_in = [&](Key k) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(k >> node_bits) & heur_mask);
  };
  const RowOf row_of(w);
  const int gy = row_of(goal);
  const int gx = goal - gy * w;
  // The table's row for each row of the grid and its column for each column, as seen from
  // this goal: a neighbour's heuristic is then two short reads and the table's, with none of
  // the goal's coordinates held in the loop. The axes serve every goal on a grid of this size,
  // each goal reading them from its own offset.
  const std::int32_t* const* rows = nullptr;
  const std::int32_t* cols = nullptr;
  if constexpr (Tabled) {
    const HeuristicAxes& axes = t_heuristic_axes.cover(t_heuristic, w, h);
    rows = axes.rows_from(gy);
    cols = axes.cols_from(gx);
  }
  auto heur = [&](int x, int y) -> std::int64_t {
    if constexpr (Tabled) {
      return rows[y][cols[x]];
    } else {
      return heuristic_of(x - gx, y - gy);
    }
  };
  std::int32_t delta[8];
  for (int j = 0; j < 8; ++j) delta[j] = kDy[j] * w + kDx[j];

  const std::int32_t start_node = q.start;
  s.touch(start_node);
  node[start_node].cost = 0;
  const int sy = row_of(q.start);
  const std::int64_t hs = heur(q.start - sy * w, sy);
  PathOpenList<Key>& open = open_list_for<Key>();
  open.clear();
  using Heap = PathOpenList<Key>;
  Key* heap = open.reserve(0, 1);
  std::size_t capacity = open.capacity();
  std::size_t count = 0;
  // One entry a node: a cheaper way to an open node lowers its entry's key.
  const typename Heap::Where where{s.slot.data(), node_mask};
  Heap::push(heap, count, key_of(hs, hs, start_node), where);

  std::int32_t best = start_node;
  std::int64_t best_h = hs;
  std::int64_t best_cost = 0;
  // Expansions left before the node limit ends the search: the limit's check is one
  // decrement, and with no limit the count never runs out.
  std::uint64_t left = limit > 0 ? static_cast<std::uint64_t>(limit) : ~std::uint64_t{0};
  std::uint64_t work = 0;
  std::int32_t found = -1;
  bool fits = true;
  // The popped entry stays at the root until the node's first new child replaces it (or the
  // expansion ends without one, or an open node's key is lowered first): the list holds the
  // same entries at every pop, so it pops the same sequence, with one pass through the heap
  // fewer per expansion. Every entry is an open node, so none is popped only to be skipped.
  bool pending_pop = false;
  while (true) {
    if (pending_pop) Heap::pop(heap, count, where);
    pending_pop = false;
    if (count == 0) break;
    const Key top = heap[0];
    pending_pop = true;
    const std::int32_t cell = node_of(top);
    if (cell == goal) {
      found = cell;
      break;
    }
    const std::int64_t here = node[cell].cost;
    const std::uint64_t here_biased = static_cast<std::uint64_t>(here) + bias;
    node[cell].cost = 0;  // closed
    if (nearest) {
      const std::int64_t top_h = heuristic_in(top);
      if (top_h < best_h ||
          (top_h == best_h && (here < best_cost || (here == best_cost && cell < best)))) {
        best = cell;
        best_h = top_h;
        best_cost = here;
      }
    }
    if (--left == 0) break;
    ++work;
    const int y = row_of(cell);
    const int x = cell - y * w;
    // Every neighbour is probed without branches (on a crowded or random map whether a
    // neighbour is open, reached before or cheaper now is a coin toss the branch predictor
    // loses, and so is how many there are), then only those reached more cheaply are visited,
    // in table order. A probe prices the step from the cost grid alone, a price still to be
    // asked reading as 0; such a cell is asked when it is visited (below).
    std::uint32_t open_cells = 0;  // bit j: neighbour j lies on the grid and is open
    std::uint32_t side_open = 0;   // bits 0-3: the straight neighbour lets a diagonal past
    // Bit j: the step is a cheaper way to neighbour j. The probes run from neighbour 7 down to
    // 0, each shifting its bit in at the bottom, so that the test's carry is added in as it
    // comes rather than shifted to its place and merged.
    std::uint32_t gain = 0;
    std::uint64_t nc_of[8];  // each way's cost, biased
    auto probe = [&](int j, auto c) {
      std::int64_t price = 1;
      if constexpr (P != Pricing::none) price = cost[c];
      // A vacant cell costs 1 without asking; its entry is 0 or 1, so the two read as one.
      if constexpr (P == Pricing::vacant) price |= vacant[c];
      const std::uint64_t nc = here_biased + static_cast<std::uint64_t>(1000 * price + kTie[j]);
      nc_of[j] = nc;
      gain = gain + gain + cheaper(node[c], nc, live);
    };
    // Off the border: 1 <= x <= w - 2 and the same of y, one unsigned comparison each.
    if ((static_cast<unsigned>(x - 1) < static_cast<unsigned>(w - 2)) &
        (static_cast<unsigned>(y - 1) < static_cast<unsigned>(h - 2))) {
      // Off the border every neighbour exists: no bounds tests, the eight probes spelled out
      // so that each reads at a constant offset, and each row of the grid read as one word
      // (the reads stay within the grid: the row above and the cell's own end at most at the
      // next row's first cell, and the row below starts at the earliest at the cell's row's
      // last).
      const std::uint8_t* const g = grid + cell;
      const std::uint32_t above = nonzero_of_four(g - w - 1) & 7u;
      const std::uint32_t level = nonzero_of_four(g - 1) & 5u;
      const std::uint32_t below = (nonzero_of_four(g + w - 2) >> 1) & 7u;
      open_cells = kTableOrder[above | level << 3 | below << 6];
      side_open = open_cells & 0x0Fu;
      if (corner != nullptr) {
        const std::uint8_t* const k = corner + cell;
        side_open |=
            four_bits([&](int j) { return static_cast<std::uint32_t>(k[delta[j]] != 0); });
      }
      // Each neighbour at a constant offset from its row's index, so that every read is one
      // addressing mode off three row indices held in registers.
      const std::ptrdiff_t row = cell;
      const std::ptrdiff_t up = row - w;
      const std::ptrdiff_t down = row + w;
      each_of_eight_down([&](auto j) {
        constexpr int dy = kDy[decltype(j)::value];
        probe(j, (dy < 0 ? up : dy > 0 ? down : row) + kDx[decltype(j)::value]);
      });
    } else {
      for (int j = 7; j >= 0; --j) {
        const int cx = x + kDx[j];
        const int cy = y + kDy[j];
        const bool inside = (static_cast<unsigned>(cx) < static_cast<unsigned>(w)) &
                            (static_cast<unsigned>(cy) < static_cast<unsigned>(h));
        // A neighbour off the grid reads the current cell instead, and counts as closed.
        const std::int32_t c = inside ? cy * w + cx : cell;
        const bool open_cell = grid[c] != 0;
        open_cells |= static_cast<std::uint32_t>(inside & open_cell) << j;
        if (j < 4) {
          const bool excused = corner != nullptr && corner[c] != 0;
          side_open |= static_cast<std::uint32_t>(inside & (open_cell | excused)) << j;
        }
        probe(j, c);
      }
    }
    // No corner cutting: a diagonal needs both cells beside it open (or excused).
    const std::uint32_t enter = open_cells & kAllowedSteps[side_open];
    if (count + 12 > capacity) {
      heap = open.reserve(count, 8);
      capacity = open.capacity();
    }
    for (std::uint32_t better = enter & gain; better != 0; better &= better - 1) {
      const int j = std::countr_zero(better);
      const std::int32_t c = cell + delta[j];
      if constexpr (P == Pricing::lazy || P == Pricing::vacant) {
        // A price still to be asked read as 0 and gave a way below a plain step past this
        // node's cost. It is asked only here, of a way that was cheaper even at 0: a dearer
        // price leaves every other way as it was, and no price makes a way cheaper than at 0,
        // so the prices left unasked would not have changed a step. Closed cells never reach
        // here (nothing is cheaper than their cost 0), and were priced when they were entered.
        if (nc_of[j] - here_biased < 1000) {
          const std::int64_t price = lazy->price(lazy->context, c);
          nc_of[j] = here_biased + static_cast<std::uint64_t>(1000 * price + kTie[j]);
          if (no_cheaper(node[c], nc_of[j], live)) continue;
        }
      }
      const std::int64_t nc = static_cast<std::int64_t>(nc_of[j] - bias);
      NodeState<Cost>& n = node[c];
      const bool fresh = n.mark != live;
      n.mark = live;
      // A narrow cost may wrap here only when the total check below abandons the search.
      n.cost = static_cast<Cost>(nc);
      parent[c] = cell;
      const std::int64_t hn = heur(x + kDx[j], y + kDy[j]);
      if (nc + hn > total_max) {
        fits = false;
        break;
      }
      const Key k = key_of(nc + hn, hn, c);
      Heap::offer(heap, count, k, fresh, pending_pop, where);
    }
    if (!fits) break;
  }
  open.set_size(count);
  if (!fits) return false;
  finish_search(work, found >= 0 ? found : nearest ? best : -1, s.parent, start_node, w, cells, path);
  return true;
}

// A search whose totals outgrow a layout is abandoned with nothing counted and run again in
// the next wider one; every layout orders the keys alike, so each gives the same route. Grids
// whose narrow layout fits within the fixed one search with the fixed one first.
template <Pricing P, bool Tabled>
std::vector<Cellxy> flat_search_keyed(const Query& q) {
  std::vector<Cellxy> path;
  PathKeyLayout narrow;
  if (PathKeyLayout::narrow(std::int64_t{q.w} * q.h, q.w, q.h, narrow)) {
    if (narrow.node_bits <= kFixedKeys.node_bits && narrow.heur_bits <= kFixedKeys.heur_bits &&
        flat_keyed<PathNarrowKey, P, Tabled, true>(q, kFixedKeys, path))
      return path;
    if (flat_keyed<PathNarrowKey, P, Tabled, false>(q, narrow, path)) return path;
  }
  flat_keyed<PathWideKey, P, Tabled, false>(q, PathKeyLayout::wide(), path);
  return path;
}

template <Pricing P>
std::vector<Cellxy> flat_search(const Query& q) {
  if (t_heuristic.cover(q.w, q.h)) return flat_search_keyed<P, true>(q);
  return flat_search_keyed<P, false>(q);
}

std::vector<Cellxy> astar(const Query& q) {
  const bool two = q.terrain->decks != nullptr &&
                   q.terrain->decks->size() == static_cast<std::size_t>(q.w) * q.h;
  const std::int64_t nodes = std::int64_t{q.w} * q.h * (two ? 2 : 1);
  std::vector<Cellxy> path;
  PathKeyLayout narrow;
  if (PathKeyLayout::narrow(nodes, q.w, q.h, narrow) &&
      astar_keyed<PathNarrowKey>(q, narrow, path))
    return path;
  astar_keyed<PathWideKey>(q, PathKeyLayout::wide(), path);
  return path;
}

// ---- Memo ---------------------------------------------------------------------------------
//
// A slot serves one passability grid, recognised by a fingerprint of its contents; every
// other input that can change the answer is part of the query key, by presence and by a
// fingerprint of its contents. So a query with terrain never meets a terrain-less result, and
// a changed ramp or deck grid simply misses. A grid asked about again is compared with a copy
// of what it held when last fingerprinted rather than hashed again.

// Eight-lane 64-bit content hash, one multiply per eight bytes: each lane step is a bijection
// of the lane for a fixed input word, so a change to any one word always changes the result.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

template <typename T>
std::uint64_t fingerprint(const std::vector<T>* v) {
  if (v == nullptr) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(v->data());
  const std::size_t n = v->size() * sizeof(T);
  auto word = [p](std::size_t at) {
    std::uint64_t v;
    std::memcpy(&v, p + at, 8);
    return v;
  };
  auto step = [](std::uint64_t lane, std::uint64_t v) { return rotl((lane ^ v) * kP2, 29); };
  std::uint64_t l0 = kP1, l1 = 2 * kP1, l2 = 3 * kP1, l3 = 4 * kP1;
  std::uint64_t l4 = 5 * kP1, l5 = 6 * kP1, l6 = 7 * kP1, l7 = 8 * kP1;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    l0 = step(l0, word(i));
    l1 = step(l1, word(i + 8));
    l2 = step(l2, word(i + 16));
    l3 = step(l3, word(i + 24));
    l4 = step(l4, word(i + 32));
    l5 = step(l5, word(i + 40));
    l6 = step(l6, word(i + 48));
    l7 = step(l7, word(i + 56));
  }
  std::uint64_t h = n * kP3;
  for (const std::uint64_t l : {l0, l1, l2, l3, l4, l5, l6, l7}) h = rotl((h ^ l) * kP1, 31);
  for (; i < n; ++i) h = rotl((h ^ p[i]) * kP2, 23);
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h | 1;  // 0 stays "not given"
}

// The fingerprints of the grids this thread has fingerprinted lately, each with a copy of the
// contents it was taken of: a grid whose contents equal its copy has that fingerprint, and
// comparing is several times cheaper than hashing again (route queries ask every frame with
// the same passability and corner grids). Grids past kCopiedBytes are hashed every time.
constexpr std::size_t kPrintCopies = 8;
constexpr std::size_t kCopiedBytes = std::size_t{1} << 20;

struct PrintCopy {
  const void* grid = nullptr;
  std::vector<unsigned char> bytes;
  std::uint64_t print = 0;
};

struct PrintCopies {
  PrintCopy copies[kPrintCopies];
  std::size_t next = 0;
};

thread_local PrintCopies t_prints;

template <typename T>
std::uint64_t known_fingerprint(const std::vector<T>* v) {
  if (v == nullptr) return 0;
  const std::size_t n = v->size() * sizeof(T);
  if (n > kCopiedBytes) return fingerprint(v);
  const auto* p = reinterpret_cast<const unsigned char*>(v->data());
  PrintCopies& cache = t_prints;
  PrintCopy* slot = nullptr;
  for (PrintCopy& c : cache.copies) {
    if (c.grid != v) continue;
    if (c.bytes.size() == n && (n == 0 || std::memcmp(c.bytes.data(), p, n) == 0)) return c.print;
    slot = &c;
    break;
  }
  if (slot == nullptr) {
    slot = &cache.copies[cache.next];
    cache.next = (cache.next + 1) % kPrintCopies;
  }
  slot->grid = v;
  slot->bytes.assign(p, p + n);
  slot->print = fingerprint(v);
  return slot->print;
}

struct MemoKey {
  std::int32_t sx = 0, sy = 0, gx = 0, gy = 0;
  std::int32_t limit = 0;
  std::uint8_t mode = 0;
  std::uint8_t terrain = 0;
  std::uint32_t on_deck = 0;
  std::uint64_t corner = 0;  // fingerprints, 0 when not given
  std::uint64_t levels = 0;
  std::uint64_t ramps = 0;
  std::uint64_t decks = 0;
  std::uint64_t gates = 0;
  friend bool operator==(const MemoKey&, const MemoKey&) = default;
};

struct MemoKeyHash {
  std::size_t operator()(const MemoKey& k) const {
    auto mix = [](std::uint64_t h, std::uint64_t v) {
      h = (h ^ v) * 0x9E3779B97F4A7C15ull;
      return h ^ (h >> 29);
    };
    std::uint64_t h = 0;
    h = mix(h, static_cast<std::uint32_t>(k.sx) | std::uint64_t{static_cast<std::uint32_t>(k.sy)}
                                                      << 32);
    h = mix(h, static_cast<std::uint32_t>(k.gx) | std::uint64_t{static_cast<std::uint32_t>(k.gy)}
                                                      << 32);
    h = mix(h, static_cast<std::uint32_t>(k.limit) | std::uint64_t{k.mode} << 32 |
                   std::uint64_t{k.terrain} << 40 | std::uint64_t{k.on_deck} << 48);
    h = mix(h, k.corner);
    h = mix(h, k.levels);
    h = mix(h, k.ramps);
    h = mix(h, k.decks);
    h = mix(h, k.gates);
    return static_cast<std::size_t>(h);
  }
};

struct MemoSlot {
  const PathGrid* grid = nullptr;
  int w = 0;
  int h = 0;
  std::uint64_t print = 0;
  std::unordered_map<MemoKey, std::vector<Cellxy>, MemoKeyHash> results;
};

struct Memo {
  MemoSlot slots[kMemoSlots];
  std::uint64_t next = 0;
};

thread_local Memo t_memo;

MemoSlot& memo_slot(const Query& q, std::uint64_t print) {
  for (MemoSlot& s : t_memo.slots) {
    if (s.grid != q.grid || s.w != q.w || s.h != q.h) continue;
    if (s.print != print) {
      s.print = print;
      s.results.clear();
    }
    return s;
  }
  for (MemoSlot& s : t_memo.slots) {
    if (s.print == print && s.w == q.w && s.h == q.h) {
      s.grid = q.grid;
      return s;
    }
  }
  MemoSlot& s = t_memo.slots[t_memo.next++ % kMemoSlots];
  s.grid = q.grid;
  s.w = q.w;
  s.h = q.h;
  s.print = print;
  s.results.clear();
  return s;
}

std::vector<Cellxy> run_search(const Query& q) {
  if (q.terrain != nullptr) return astar(q);
  if (q.lazy != nullptr && q.lazy->vacant != nullptr) return flat_search<Pricing::vacant>(q);
  if (q.lazy != nullptr) return flat_search<Pricing::lazy>(q);
  if (q.cost != nullptr) return flat_search<Pricing::whole>(q);
  return flat_search<Pricing::none>(q);
}

std::vector<Cellxy> astar_memo(Query q) {
  if (q.cost != nullptr) return run_search(q);
  MemoSlot& slot = memo_slot(q, known_fingerprint(q.grid));
  MemoKey k;
  k.sx = q.start % q.w;
  k.sy = q.start / q.w;
  k.gx = q.goal % q.w;
  k.gy = q.goal / q.w;
  k.limit = q.limit > 0 ? q.limit : 0;
  k.mode = static_cast<std::uint8_t>(q.mode);
  k.corner = known_fingerprint(q.corner);
  if (q.terrain != nullptr) {
    const PathTerrain& t = *q.terrain;
    k.terrain = 1;
    k.on_deck = t.on_deck;
    k.levels = known_fingerprint(t.levels);
    k.ramps = known_fingerprint(t.ramps);
    k.decks = known_fingerprint(t.decks);
    k.gates = t.open_gates != nullptr && !t.open_gates->empty() ? fingerprint(t.open_gates) : 0;
  }
  const auto it = slot.results.find(k);
  if (it != slot.results.end()) {
    ++t_stats.memo_hits;
    return it->second;
  }
  std::vector<Cellxy> path = run_search(q);
  if (slot.results.size() >= kMemoResults) slot.results.clear();
  slot.results.emplace(k, path);
  return path;
}

// ---- Entry points -------------------------------------------------------------------------

enum class Goal : std::uint8_t { must_enter, may_be_blocked };

// Validates the query and fills it; false for an invalid one.
bool make_query(Query& q, const PathGrid& grid, int width, int height, Cellxy start, Cellxy goal,
                const PathGrid* corner, const PathTerrain* terrain, const CostGrid* cost,
                Goal goal_rule, const LazyCostGrid* lazy = nullptr) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (cells > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) return false;
  if (grid.size() != cells) return false;
  auto inside = [&](Cellxy c) { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; };
  if (!inside(start) || !inside(goal)) return false;
  q.grid = &grid;
  q.w = width;
  q.h = height;
  q.start = start.y * width + start.x;
  q.goal = goal.y * width + goal.x;
  q.corner = corner != nullptr && corner->size() == cells ? corner : nullptr;
  q.cost = cost != nullptr && cost->size() == cells ? cost : nullptr;
  q.lazy = nullptr;
  if (lazy != nullptr && lazy->values != nullptr && lazy->price != nullptr &&
      lazy->values->size() == cells) {
    q.cost = lazy->values;
    q.lazy = lazy;
  }
  q.terrain = nullptr;
  if (terrain != nullptr && ((terrain->levels != nullptr && terrain->levels->size() == cells) ||
                             (terrain->open_gates != nullptr && !terrain->open_gates->empty())))
    q.terrain = terrain;
  if (!enterable(q, q.start)) return false;
  return goal_rule == Goal::may_be_blocked || enterable(q, q.goal);
}

std::vector<Cellxy> exact_search(const PathGrid& grid, int width, int height, Cellxy start,
                                 Cellxy goal, int node_limit, const PathGrid* corner,
                                 const PathTerrain* terrain, const CostGrid* cost,
                                 const LazyCostGrid* lazy = nullptr) {
  Query q;
  if (!make_query(q, grid, width, height, start, goal, corner, terrain, cost, Goal::must_enter,
                  lazy))
    return {};
  if (q.start == q.goal) return {start};
  q.limit = node_limit;
  q.mode = Mode::exact;
  return astar_memo(q);
}

}  // namespace

std::vector<Cellxy> find_path(const PathGrid& grid, int width, int height, Cellxy start,
                              Cellxy goal, const PathGrid* corner) {
  return exact_search(grid, width, height, start, goal, 0, corner, nullptr, nullptr);
}

std::vector<Cellxy> find_path_bounded(const PathGrid& grid, int width, int height, Cellxy start,
                                      Cellxy goal, int node_limit, const PathGrid* corner) {
  return exact_search(grid, width, height, start, goal, node_limit, corner, nullptr, nullptr);
}

std::vector<Cellxy> find_path_t(const PathGrid& grid, int width, int height, Cellxy start,
                                Cellxy goal, const PathGrid* corner, const PathTerrain* terrain) {
  return exact_search(grid, width, height, start, goal, 0, corner, terrain, nullptr);
}

std::vector<Cellxy> find_path_bounded_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const CostGrid* cost) {
  return exact_search(grid, width, height, start, goal, node_limit, corner, terrain, cost);
}

std::vector<Cellxy> find_path_bounded_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const LazyCostGrid& cost) {
  return exact_search(grid, width, height, start, goal, node_limit, corner, terrain, nullptr,
                      &cost);
}

namespace {

std::vector<Cellxy> nearest_search(const PathGrid& grid, int width, int height, Cellxy start,
                                   Cellxy goal, int node_limit, const PathGrid* corner,
                                   const PathTerrain* terrain, const CostGrid* cost,
                                   const LazyCostGrid* lazy) {
  Query q;
  if (!make_query(q, grid, width, height, start, goal, corner, terrain, cost, Goal::may_be_blocked,
                  lazy))
    return {};
  if (q.start == q.goal) return {start};
  if (!enterable(q, q.goal)) {
    // The nearest enterable cell of the first ring around the goal that has one; the first
    // scanned wins a tie.
    bool found = false;
    Cellxy best{};
    std::int64_t best_d = 0;
    for (int r = 1; r <= kNearestRings && !found; ++r) {
      for (int y = goal.y - r; y <= goal.y + r; ++y) {
        for (int x = goal.x - r; x <= goal.x + r; ++x) {
          if (std::max(std::abs(x - goal.x), std::abs(y - goal.y)) != r) continue;
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          if (!enterable(q, y * width + x)) continue;
          const std::int64_t dx = x - goal.x;
          const std::int64_t dy = y - goal.y;
          const std::int64_t d = dx * dx + dy * dy;
          if (!found || d < best_d) {
            found = true;
            best = Cellxy{x, y};
            best_d = d;
          }
        }
      }
    }
    if (!found) return {start};
    q.goal = best.y * width + best.x;
    if (q.goal == q.start) return {start};
  }
  q.limit = node_limit;
  q.mode = Mode::nearest;
  return astar_memo(q);
}

}  // namespace

std::vector<Cellxy> find_path_nearest_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const CostGrid* cost) {
  return nearest_search(grid, width, height, start, goal, node_limit, corner, terrain, cost,
                        nullptr);
}

std::vector<Cellxy> find_path_nearest_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const LazyCostGrid& cost) {
  return nearest_search(grid, width, height, start, goal, node_limit, corner, terrain, nullptr,
                        &cost);
}

std::vector<Cellxy> find_path_nearest(const PathGrid& grid, int width, int height, Cellxy start,
                                      Cellxy goal, int node_limit, const PathGrid* corner) {
  return find_path_nearest_t(grid, width, height, start, goal, node_limit, corner, nullptr,
                             nullptr);
}

int path_step_layer(const PathTerrain& terrain, int width, int x0, int y0, int layer, int x1,
                    int y1) {
  if (terrain.levels == nullptr) return 0;
  const auto& levels = *terrain.levels;
  const std::int64_t p = static_cast<std::int64_t>(y0) * width + x0;
  const std::int64_t q = static_cast<std::int64_t>(y1) * width + x1;
  const auto size = static_cast<std::int64_t>(levels.size());
  if (p < 0 || q < 0 || p >= size || q >= size) return -1;
  const int hp =
      static_cast<std::int8_t>(levels[static_cast<std::size_t>(p)]) + (layer == 1 ? 4 : 0);
  const int hq = static_cast<std::int8_t>(levels[static_cast<std::size_t>(q)]);
  const std::int64_t lower = hp < hq ? p : q;
  const bool ramp = terrain.ramps != nullptr &&
                    lower < static_cast<std::int64_t>(terrain.ramps->size()) &&
                    (*terrain.ramps)[static_cast<std::size_t>(lower)] != 0;
  const int climb = hp > hq ? hp - hq : hq - hp;
  if (terrain.decks != nullptr && q < static_cast<std::int64_t>(terrain.decks->size())) {
    const std::uint8_t k = (*terrain.decks)[static_cast<std::size_t>(q)];
    if (k != 2) {
      if (hp == hq) return 0;
      if (layer != 1 && climb == 1 && ramp) return 0;
      if (k == 0) return -1;
    }
    return hq + 4 == hp ? 1 : -1;
  }
  if (hp == hq) return 0;
  if (layer == 1 || climb != 1) return -1;
  return ramp ? 0 : -1;
}

PathStats path_stats() { return t_stats; }

void forget_route_memo() {
  t_memo = Memo{};
  t_prints = PrintCopies{};
}

}  // namespace qv7engine
