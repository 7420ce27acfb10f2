#include "engine/world/pathfind.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Neighbour order and the tie addends that make equal-cost paths come out the same on every
// peer. Diagonals cost as much as straight steps while the heuristic is Euclidean, so the
// search prefers diagonals.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr std::int64_t kTie[8] = {2, 4, 3, 1, 6, 5, 7, 8};
constexpr std::int64_t kUnreached = std::numeric_limits<std::int64_t>::max();
constexpr int kMemoSlots = 4;
constexpr std::size_t kMemoResults = 8192;
constexpr int kNearestRings = 16;

enum class Mode : std::uint8_t { exact = 0, nearest = 1 };

struct OpenNode {
  std::int64_t total;
  std::int64_t heuristic;
  std::int32_t node;
};

struct OpenNodeGreater {
  bool operator()(const OpenNode& a, const OpenNode& b) const {
    if (a.total != b.total) return a.total > b.total;
    if (a.heuristic != b.heuristic) return a.heuristic > b.heuristic;
    return a.node > b.node;
  }
};

// The entries of a node are valid only while its stamp equals the generation, so a search
// touches only the nodes it reaches and the arrays are never cleared between searches.
struct NodeRec {
  std::int64_t cost;
  std::int32_t parent;
  std::uint32_t stamp;
  std::uint8_t closed;
};

struct Scratch {
  std::vector<NodeRec> nodes;
  std::vector<OpenNode> open;
  std::uint32_t generation = 0;

  void prepare(std::size_t n) {
    if (nodes.size() == n) {
      if (++generation == 0) {
        for (NodeRec& r : nodes) r.stamp = 0;
        generation = 1;
      }
      return;
    }
    nodes.assign(n, NodeRec{0, -1, 0, 0});
    generation = 1;
  }
  NodeRec& touch(std::int32_t node) {
    NodeRec& r = nodes[static_cast<std::size_t>(node)];
    if (r.stamp != generation) r = NodeRec{kUnreached, -1, generation, 0};
    return r;
  }
};

thread_local Scratch t_scratch;
thread_local PathStats t_stats;

Scratch& terrain_scratch() {
  thread_local Scratch scratch;
  return scratch;
}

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
};

std::int64_t heuristic(int x, int y, int gx, int gy) {
  const double dx = x - gx;
  const double dy = y - gy;
  return om::ftol(1000.0 * om::sqrt(dx * dx + dy * dy));
}

bool gate_open(const PathTerrain* t, std::int32_t cell) {
  if (t == nullptr || t->open_gates == nullptr || t->open_gates->empty()) return false;
  const auto& g = *t->open_gates;
  return std::binary_search(g.begin(), g.end(), cell);
}

// Entry for the passability grid, with the unit's open gates when a terrain is in use.
bool enterable(const Query& q, std::int32_t cell) {
  return (*q.grid)[static_cast<std::size_t>(cell)] != 0 || gate_open(q.terrain, cell);
}

std::vector<Cellxy> build_path(const Scratch& s, std::int32_t end, std::int32_t start_node, int w,
                               std::int32_t cells) {
  std::vector<Cellxy> path;
  std::int32_t n = end;
  while (true) {
    const std::int32_t c = n % cells;
    path.push_back(Cellxy{c % w, c / w});
    if (n == start_node) break;
    n = s.nodes[static_cast<std::size_t>(n)].parent;
    if (n < 0) break;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// The flat search (Layered false) and the search over ground and deck layers share one loop;
// the flat one is instantiated without any of the layer work.
template <bool Layered>
std::vector<Cellxy> astar(const Query& q) {
  const int w = q.w;
  const std::int32_t cells = q.w * q.h;
  const PathTerrain* t = Layered ? q.terrain : nullptr;
  const bool two =
      Layered && t->decks != nullptr && t->decks->size() == static_cast<std::size_t>(cells);
  Scratch& s = Layered ? terrain_scratch() : t_scratch;
  s.prepare(static_cast<std::size_t>(cells) * (two ? 2u : 1u));
  ++t_stats.searches;

  const std::uint8_t* grid = q.grid->data();
  const std::uint8_t* corner = q.corner != nullptr ? q.corner->data() : nullptr;
  const std::uint16_t* cost = q.cost != nullptr ? q.cost->data() : nullptr;
  const int gx = q.goal % w;
  const int gy = q.goal / w;
  auto open_for_corners = [&](std::int32_t c) {
    if (grid[c] != 0 || (corner != nullptr && corner[c] != 0)) return true;
    return Layered && gate_open(t, c);
  };

  std::int32_t start_node = q.start;
  if (two) {
    const std::uint8_t k = (*t->decks)[static_cast<std::size_t>(q.start)];
    if (k == 2 || (k != 0 && t->on_deck == 1)) start_node += cells;
  }
  s.touch(start_node).cost = 0;
  const std::int64_t hs = heuristic(q.start % w, q.start / w, gx, gy);
  s.open.clear();
  s.open.push_back(OpenNode{hs, hs, start_node});

  std::int32_t best = start_node;
  std::int64_t best_h = hs;
  std::int64_t best_cost = 0;
  std::int64_t expanded = 0;
  std::int32_t found = -1;
  const OpenNodeGreater greater;
  while (!s.open.empty()) {
    std::pop_heap(s.open.begin(), s.open.end(), greater);
    const OpenNode cur = s.open.back();
    s.open.pop_back();
    NodeRec& r = s.nodes[static_cast<std::size_t>(cur.node)];
    if (r.closed != 0) continue;
    const std::int32_t cell = Layered ? cur.node % cells : cur.node;
    if (cell == q.goal) {
      found = cur.node;
      break;
    }
    r.closed = 1;
    if (q.mode == Mode::nearest &&
        (cur.heuristic < best_h ||
         (cur.heuristic == best_h &&
          (r.cost < best_cost || (r.cost == best_cost && cur.node < best))))) {
      best = cur.node;
      best_h = cur.heuristic;
      best_cost = r.cost;
    }
    if (q.limit > 0 && ++expanded >= q.limit) break;
    ++t_stats.expanded;
    const int x = cell % w;
    const int y = cell / w;
    const int layer = Layered && cur.node >= cells ? 1 : 0;
    for (int j = 0; j < 8; ++j) {
      const int cx = x + kDx[j];
      const int cy = y + kDy[j];
      if (cx < 0 || cy < 0 || cx >= w || cy >= q.h) continue;
      const std::int32_t c = cy * w + cx;
      if (grid[c] == 0 && !(Layered && gate_open(t, c))) continue;
      std::int32_t next = c;
      if constexpr (Layered) {
        const int nl = path_step_layer(*t, w, x, y, layer, cx, cy);
        if (nl < 0 || (nl == 1 && !two)) continue;
        if (nl == 1 && (*t->decks)[static_cast<std::size_t>(c)] == 0) continue;
        if (nl == 0 && two && (*t->decks)[static_cast<std::size_t>(c)] == 2) continue;
        if (nl == 1) next = c + cells;
      }
      NodeRec& n = s.nodes[static_cast<std::size_t>(next)];
      if (n.stamp == s.generation && n.closed != 0) continue;
      // No corner cutting past a blocked cell unless the corner grid excuses it.
      if (j >= 4 && (!open_for_corners(y * w + cx) || !open_for_corners(cy * w + x))) continue;
      const std::int64_t step =
          (cost != nullptr ? 1000 * static_cast<std::int64_t>(cost[c]) : 1000) + kTie[j];
      const std::int64_t nc = r.cost + step;
      if (n.stamp != s.generation) {
        n = NodeRec{kUnreached, -1, s.generation, 0};
      } else if (nc >= n.cost) {
        continue;
      }
      n.cost = nc;
      n.parent = cur.node;
      const std::int64_t hn = heuristic(cx, cy, gx, gy);
      s.open.push_back(OpenNode{nc + hn, hn, next});
      std::push_heap(s.open.begin(), s.open.end(), greater);
    }
  }
  if (found < 0) {
    if (q.mode == Mode::exact) return {};
    found = best;
  }
  return build_path(s, found, start_node, w, cells);
}

// ---- Memo ---------------------------------------------------------------------------------
//
// A slot serves one passability grid, recognised by a fingerprint of its contents; every
// other input that can change the answer is part of the query key, by presence and by a
// fingerprint of its contents. So a query with terrain never meets a terrain-less result, a
// changed ramp or deck grid simply misses, and no grid is copied or compared byte by byte.

// Four-lane 64-bit content hash, eight bytes a step per lane.
std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

std::uint64_t round64(std::uint64_t acc, std::uint64_t v) { return rotl(acc + v * kP2, 31) * kP1; }

template <typename T>
std::uint64_t fingerprint(const std::vector<T>* v) {
  if (v == nullptr) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(v->data());
  const std::size_t n = v->size() * sizeof(T);
  std::uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + i, 32);
    a = round64(a, w[0]);
    b = round64(b, w[1]);
    c = round64(c, w[2]);
    d = round64(d, w[3]);
  }
  std::uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + n;
  for (; i < n; ++i) h = rotl(h ^ (p[i] * kP3), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h + 1;  // 0 stays "not given"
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
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint64_t v) {
      for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 1099511628211ull;
      }
    };
    mix(static_cast<std::uint32_t>(k.sx));
    mix(static_cast<std::uint32_t>(k.sy));
    mix(static_cast<std::uint32_t>(k.gx));
    mix(static_cast<std::uint32_t>(k.gy));
    mix(static_cast<std::uint32_t>(k.limit));
    mix(k.mode | (static_cast<std::uint64_t>(k.terrain) << 8) |
        (static_cast<std::uint64_t>(k.on_deck) << 16));
    mix(k.corner);
    mix(k.levels);
    mix(k.ramps);
    mix(k.decks);
    mix(k.gates);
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
  return q.terrain != nullptr ? astar<true>(q) : astar<false>(q);
}

std::vector<Cellxy> astar_memo(Query q) {
  if (q.cost != nullptr) return run_search(q);
  MemoSlot& slot = memo_slot(q, fingerprint(q.grid));
  MemoKey k;
  k.sx = q.start % q.w;
  k.sy = q.start / q.w;
  k.gx = q.goal % q.w;
  k.gy = q.goal / q.w;
  k.limit = q.limit > 0 ? q.limit : 0;
  k.mode = static_cast<std::uint8_t>(q.mode);
  k.corner = fingerprint(q.corner);
  if (q.terrain != nullptr) {
    const PathTerrain& t = *q.terrain;
    k.terrain = 1;
    k.on_deck = t.on_deck;
    k.levels = fingerprint(t.levels);
    k.ramps = fingerprint(t.ramps);
    k.decks = fingerprint(t.decks);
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
                Goal goal_rule) {
  if (width <= 0 || height <= 0) return false;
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
  q.terrain = nullptr;
  if (terrain != nullptr && ((terrain->levels != nullptr && terrain->levels->size() == cells) ||
                             (terrain->open_gates != nullptr && !terrain->open_gates->empty())))
    q.terrain = terrain;
  if (!enterable(q, q.start)) return false;
  return goal_rule == Goal::may_be_blocked || enterable(q, q.goal);
}

std::vector<Cellxy> exact_search(const PathGrid& grid, int width, int height, Cellxy start,
                                 Cellxy goal, int node_limit, const PathGrid* corner,
                                 const PathTerrain* terrain, const CostGrid* cost) {
  Query q;
  if (!make_query(q, grid, width, height, start, goal, corner, terrain, cost, Goal::must_enter))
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

std::vector<Cellxy> find_path_nearest_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const CostGrid* cost) {
  Query q;
  if (!make_query(q, grid, width, height, start, goal, corner, terrain, cost, Goal::may_be_blocked))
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

}  // namespace qv7engine
