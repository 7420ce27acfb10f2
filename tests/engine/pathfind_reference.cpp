/*
 * Runs an A* search over eight neighbours and serves as the yardstick for the engine's own search.
 * reference_path checks the query, ignores a corner or cost grid of the wrong size and replaces a
 * blocked goal in nearest mode; search then expands nodes and walks the parent links back into a
 * list of cells. A node is a cell on a layer: ground nodes are numbered below the cell count, deck
 * nodes from it upwards. Tie-breaks and neighbour order shape the result as much as cost does.
 */
#include "pathfind_reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <queue>
#include <tuple>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// The three tables share one index: 0 to 3 are straight steps and 4 to 7 diagonal, which the
// corner test relies on. The distinct extras in kTie rank directions that would otherwise cost the
// same.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr std::int64_t kTie[8] = {2, 4, 3, 1, 6, 5, 7, 8};

// Can exceed the true remaining cost, because a diagonal step costs about 1000 but measures about
// 1414: from (0,0) to (2,2) it gives about 2828 against 2012 for two plain steps. The path found
// need not be the cheapest, so it depends on the exact expansion order.
std::int64_t heuristic(int x, int y, int gx, int gy) {
  const double dx = x - gx;
  const double dy = y - gy;
  return om::ftol(1000.0 * om::sqrt(dx * dx + dy * dy));
}

struct Setup {
  const ReferenceQuery* q = nullptr;
  const PathTerrain* terrain = nullptr;  // null when dropped
  const PathGrid* corner = nullptr;
  const CostGrid* cost = nullptr;
  std::size_t cells = 0;

  bool gate(int c) const {
    if (terrain == nullptr || terrain->open_gates == nullptr) return false;
    const auto& g = *terrain->open_gates;
    return std::find(g.begin(), g.end(), c) != g.end();
  }
  bool enterable(int c) const { return (*q->grid)[static_cast<std::size_t>(c)] != 0 || gate(c); }
  bool corner_open(int c) const {
    return enterable(c) || (corner != nullptr && (*corner)[static_cast<std::size_t>(c)] != 0);
  }
};

std::vector<Cellxy> search(const Setup& s, int goal_cell, bool nearest) {
  const ReferenceQuery& q = *s.q;
  const int w = q.w;
  const int cells = static_cast<int>(s.cells);
  const PathTerrain* t = s.terrain;
  const bool two = t != nullptr && t->decks != nullptr && t->decks->size() == s.cells;
  const int nodes = cells * (two ? 2 : 1);
  std::vector<std::int64_t> cost(static_cast<std::size_t>(nodes),
                                 std::numeric_limits<std::int64_t>::max());
  std::vector<int> parent(static_cast<std::size_t>(nodes), -1);
  std::vector<char> closed(static_cast<std::size_t>(nodes), 0);
  const int gx = goal_cell % w;
  const int gy = goal_cell / w;
  int start = q.start.y * w + q.start.x;
  if (two) {
    const std::uint8_t k = (*t->decks)[static_cast<std::size_t>(start)];
    // Kind 2 starts on the deck whatever on_deck says; another nonzero kind needs on_deck to be 1.
    if (k == 2 || (k != 0 && t->on_deck == 1)) start += cells;
  }
  using Entry = std::tuple<std::int64_t, std::int64_t, int>;
  // Smallest total first, then smallest heuristic, then lowest node number, so equal totals pop in
  // a fixed order.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const std::int64_t hs = heuristic(q.start.x, q.start.y, gx, gy);
  cost[static_cast<std::size_t>(start)] = 0;
  open.emplace(hs, hs, start);
  int best = start;
  std::int64_t best_h = hs;
  std::int64_t best_cost = 0;
  int expanded = 0;
  int found = -1;
  while (!open.empty()) {
    const auto [total, hn, node] = open.top();
    open.pop();
    (void)total;
    // A cheaper route to an open node pushes a second entry and leaves the old one queued; the
    // leftover is skipped here.
    if (closed[static_cast<std::size_t>(node)] != 0) continue;
    const int cell = node % cells;
    if (cell == goal_cell) {
      found = node;
      break;
    }
    closed[static_cast<std::size_t>(node)] = 1;
    const std::int64_t here = cost[static_cast<std::size_t>(node)];
    if (nearest && std::make_tuple(hn, here, node) < std::make_tuple(best_h, best_cost, best)) {
      best = node;
      best_h = hn;
      best_cost = here;
    }
    // Zero or less means no limit. The node that reaches the limit still competes for best, but
    // its neighbours are not opened: with limit 1 only the start is closed.
    if (q.limit > 0 && ++expanded >= q.limit) break;
    const int x = cell % w;
    const int y = cell / w;
    const int layer = node >= cells ? 1 : 0;
    for (int j = 0; j < 8; ++j) {
      const int cx = x + kDx[j];
      const int cy = y + kDy[j];
      if (cx < 0 || cy < 0 || cx >= w || cy >= q.h) continue;
      const int c = cy * w + cx;
      if (!s.enterable(c)) continue;
      int next = c;
      if (t != nullptr) {
        const int nl = path_step_layer(*t, w, x, y, layer, cx, cy);
        // Without a second layer, a deck node would index past the end of the arrays.
        if (nl < 0 || (nl == 1 && !two)) continue;
        if (nl == 1 && (*t->decks)[static_cast<std::size_t>(c)] == 0) continue;
        if (nl == 0 && two && (*t->decks)[static_cast<std::size_t>(c)] == 2) continue;
        if (nl == 1) next = c + cells;
      }
      if (closed[static_cast<std::size_t>(next)] != 0) continue;
      if (j >= 4 && (!s.corner_open(y * w + cx) || !s.corner_open(cy * w + x))) continue;
      // Logged before the improvement test, so a read that changes nothing counts too and a cell
      // can appear more than once.
      if (q.cost_reads != nullptr) q.cost_reads->push_back(c);
      const std::int64_t step =
          (s.cost != nullptr
               ? 1000 * static_cast<std::int64_t>((*s.cost)[static_cast<std::size_t>(c)])
               : 1000) +
          kTie[j];
      const std::int64_t nc = here + step;
      if (nc >= cost[static_cast<std::size_t>(next)]) continue;
      cost[static_cast<std::size_t>(next)] = nc;
      parent[static_cast<std::size_t>(next)] = node;
      const std::int64_t h = heuristic(cx, cy, gx, gy);
      open.emplace(nc + h, h, next);
    }
  }
  if (found < 0) {
    if (!nearest) return {};
    found = best;
  }
  std::vector<Cellxy> path;
  for (int n = found;;) {
    path.push_back(Cellxy{(n % cells) % w, (n % cells) / w});
    if (n == start) break;
    n = parent[static_cast<std::size_t>(n)];
    if (n < 0) break;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<Cellxy> reference_path(const ReferenceQuery& q) {
  if (q.w <= 0 || q.h <= 0) return {};
  Setup s;
  s.q = &q;
  s.cells = static_cast<std::size_t>(q.w) * static_cast<std::size_t>(q.h);
  if (q.grid->size() != s.cells) return {};
  auto inside = [&](Cellxy c) { return c.x >= 0 && c.y >= 0 && c.x < q.w && c.y < q.h; };
  if (!inside(q.start) || !inside(q.goal)) return {};
  s.corner = q.corner != nullptr && q.corner->size() == s.cells ? q.corner : nullptr;
  s.cost = q.cost != nullptr && q.cost->size() == s.cells ? q.cost : nullptr;
  const PathTerrain* t = q.terrain;
  // Ramps or decks alone do not keep the terrain. It must be set before the enterable tests below,
  // since an open gate makes a blocked cell enterable.
  if (t != nullptr && ((t->levels != nullptr && t->levels->size() == s.cells) ||
                       (t->open_gates != nullptr && !t->open_gates->empty())))
    s.terrain = t;
  const int start = q.start.y * q.w + q.start.x;
  int goal = q.goal.y * q.w + q.goal.x;
  if (!s.enterable(start)) return {};
  if (!q.nearest && !s.enterable(goal)) return {};
  if (start == goal) return {q.start};
  if (q.nearest && !s.enterable(goal)) {
    int found = -1;
    std::int64_t best_d = 0;
    // The first ring with an enterable cell wins, even if the next holds a closer one: a corner of
    // ring 3 has squared distance 18, a straight cell of ring 4 only 16. Within a ring, equal
    // distances go to the first cell in row order.
    for (int r = 1; r <= 16 && found < 0; ++r) {
      for (int y = q.goal.y - r; y <= q.goal.y + r; ++y) {
        for (int x = q.goal.x - r; x <= q.goal.x + r; ++x) {
          if (std::max(std::abs(x - q.goal.x), std::abs(y - q.goal.y)) != r) continue;
          if (x < 0 || y < 0 || x >= q.w || y >= q.h || !s.enterable(y * q.w + x)) continue;
          const std::int64_t d = std::int64_t{x - q.goal.x} * (x - q.goal.x) +
                                 std::int64_t{y - q.goal.y} * (y - q.goal.y);
          if (found < 0 || d < best_d) {
            found = y * q.w + x;
            best_d = d;
          }
        }
      }
    }
    if (found < 0 || found == start) return {q.start};
    goal = found;
  }
  return search(s, goal, q.nearest);
}

}  // namespace qv7engine
