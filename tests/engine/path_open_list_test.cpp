// The route search's open list against a plain priority queue: the same keys come out in the
// same order through push, pop and replace_top, through the raw slot interface the search
// loop uses (entry count in a local, room made before each expansion); with one entry a node
// and keys lowered in place it expands what the list with skipped entries expands; and the
// packed keys order as (total, heuristic, node) in both layouts.
#include "engine/world/path_open_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "engine/world/random.h"

namespace qv7engine {
namespace {

template <typename Key>
using PlainQueue = std::priority_queue<Key, std::vector<Key>, std::greater<Key>>;

struct Case {
  const char* name;
  int rounds;
  int totals;  // keys drawn from this many totals: few means a crowd of equal totals
  int heuristics;
  int nodes;
};

constexpr Case kCases[] = {
    {"crowded", 4000, 3, 2, 40},
    {"equal totals, distinct nodes", 4000, 1, 1, 5000},
    {"random", 6000, 1 << 20, 4000, 1 << 14},
    {"growing then draining", 9000, 1 << 12, 64, 1 << 10},
};

// The search's mix: an expansion pops the top and pushes up to eight children, the first of
// which takes the popped entry's place in one pass.
template <typename Key>
void same_order_as_plain_queue(const PathKeyLayout& layout, const Case& c, std::uint32_t seed) {
  GameRandom rng(seed);
  PathOpenList<Key> open;
  open.clear();
  PlainQueue<Key> plain;
  auto draw = [&] {
    return layout.key<Key>(rng.ranged(0, c.totals - 1), rng.ranged(0, c.heuristics - 1),
                           rng.ranged(0, c.nodes - 1));
  };
  const bool drain_late = std::string(c.name) == "growing then draining";
  for (int round = 0; round < c.rounds; ++round) {
    const int children = drain_late && round > c.rounds / 2 ? rng.ranged(0, 1) : rng.ranged(0, 8);
    if (!open.empty()) {
      ASSERT_EQ(open.top(), plain.top()) << c.name << " round " << round;
      plain.pop();
      if (children > 0) {
        const Key k = draw();
        open.replace_top(k);
        plain.push(k);
      } else {
        open.pop();
      }
    }
    for (int j = open.empty() ? 0 : 1; j < children; ++j) {
      const Key k = draw();
      open.push(k);
      plain.push(k);
    }
    ASSERT_EQ(open.size(), plain.size()) << c.name << " round " << round;
  }
  while (!plain.empty()) {
    ASSERT_FALSE(open.empty()) << c.name;
    ASSERT_EQ(open.top(), plain.top()) << c.name << " draining";
    open.pop();
    plain.pop();
  }
  EXPECT_TRUE(open.empty()) << c.name;
}

TEST(PathOpenList, PopsTheSameSequenceAsAPlainQueue) {
  PathKeyLayout narrow;
  ASSERT_TRUE(PathKeyLayout::narrow(std::int64_t{256} * 256, 256, 256, narrow));
  std::uint32_t seed = 91u;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    same_order_as_plain_queue<PathNarrowKey>(narrow, c, seed++);
    same_order_as_plain_queue<PathWideKey>(PathKeyLayout::wide(), c, seed++);
  }
}

// The loop's way: the count lives in a local, room for an expansion is made only when fewer
// than twelve slots are left, and the list is told the count at the end; a second search on
// the same list after clear() starts from nothing.
TEST(PathOpenList, RawSlotsKeepTheOrderAcrossGrowthAndReuse) {
  using Heap = PathOpenList<PathNarrowKey>;
  PathKeyLayout layout;
  ASSERT_TRUE(PathKeyLayout::narrow(std::int64_t{128} * 128, 128, 128, layout));
  Heap open;
  GameRandom rng(7u);
  for (int search = 0; search < 3; ++search) {
    open.clear();
    PlainQueue<PathNarrowKey> plain;
    PathNarrowKey* heap = open.reserve(0, 1);
    std::size_t capacity = open.capacity();
    std::size_t count = 0;
    auto draw = [&] {
      return layout.key<PathNarrowKey>(rng.ranged(0, 50), rng.ranged(0, 9), rng.ranged(0, 16383));
    };
    const PathNarrowKey first = draw();
    Heap::push(heap, count, first);
    plain.push(first);
    for (int expansion = 0; expansion < 3000 && count > 0; ++expansion) {
      ASSERT_EQ(heap[0], plain.top()) << "search " << search << " expansion " << expansion;
      plain.pop();
      bool pending_pop = true;
      if (count + 12 > capacity) {
        heap = open.reserve(count, 8);
        capacity = open.capacity();
      }
      const int children = expansion < 2000 ? rng.ranged(0, 8) : rng.ranged(0, 1);
      for (int j = 0; j < children; ++j) {
        const PathNarrowKey k = draw();
        plain.push(k);
        if (pending_pop) {
          Heap::replace_top(heap, count, k);
          pending_pop = false;
        } else {
          Heap::push(heap, count, k);
        }
      }
      if (pending_pop) Heap::pop(heap, count);
      ASSERT_EQ(count, plain.size());
    }
    open.set_size(count);
    EXPECT_EQ(open.size(), plain.size());
  }
}

// A search's use of both lists over random nodes: each expansion closes the top node and
// offers up to eight children, a cheaper key for an open node replacing its old one. The list
// with one entry a node, whose keys are lowered in place, must expand the very nodes, in the
// very order, of the list that keeps the old entries and skips them when they come up.
struct Offer {
  std::int32_t node;
  std::int64_t total;
  std::int64_t heuristic;
};

template <typename Key>
std::vector<Key> expansions_lazy(const PathKeyLayout& layout, const std::vector<std::vector<Offer>>& offers,
                                 int nodes, Offer first) {
  using Heap = PathOpenList<Key>;
  Heap open;
  open.clear();
  std::vector<Key> best(static_cast<std::size_t>(nodes), Heap::kNone);
  std::vector<char> closed(static_cast<std::size_t>(nodes), 0);
  std::vector<Key> order;
  best[static_cast<std::size_t>(first.node)] = layout.key<Key>(first.total, first.heuristic, first.node);
  open.push(best[static_cast<std::size_t>(first.node)]);
  while (!open.empty() && order.size() < offers.size()) {
    const Key top = open.top();
    open.pop();
    const std::int32_t n = layout.node(top);
    if (closed[static_cast<std::size_t>(n)] != 0) continue;
    closed[static_cast<std::size_t>(n)] = 1;
    order.push_back(top);
    for (const Offer& o : offers[order.size() - 1]) {
      const Key k = layout.key<Key>(o.total, o.heuristic, o.node);
      if (closed[static_cast<std::size_t>(o.node)] != 0 || !(k < best[static_cast<std::size_t>(o.node)])) continue;
      best[static_cast<std::size_t>(o.node)] = k;
      open.push(k);
    }
  }
  return order;
}

// The search loop's way with the indexed list: raw slots, the count in a local, the popped
// entry kept at the root until a new child replaces it or a key is lowered.
template <typename Key>
std::vector<Key> expansions_indexed(const PathKeyLayout& layout,
                                    const std::vector<std::vector<Offer>>& offers, int nodes,
                                    Offer first) {
  using Heap = PathOpenList<Key>;
  Heap open;
  open.clear();
  std::vector<Key> best(static_cast<std::size_t>(nodes), Heap::kNone);
  std::vector<char> closed(static_cast<std::size_t>(nodes), 0);
  std::vector<std::uint32_t> slots(static_cast<std::size_t>(nodes), 0u);
  const typename Heap::Where where{slots.data(), (std::uint64_t{1} << layout.node_bits) - 1};
  std::vector<Key> order;
  Key* heap = open.reserve(0, 1);
  std::size_t capacity = open.capacity();
  std::size_t count = 0;
  best[static_cast<std::size_t>(first.node)] = layout.key<Key>(first.total, first.heuristic, first.node);
  Heap::push(heap, count, best[static_cast<std::size_t>(first.node)], where);
  bool pending_pop = false;
  while (order.size() < offers.size()) {
    if (pending_pop) Heap::pop(heap, count, where);
    pending_pop = false;
    if (count == 0) break;
    const Key top = heap[0];
    pending_pop = true;
    const std::int32_t n = layout.node(top);
    EXPECT_EQ(closed[static_cast<std::size_t>(n)], 0) << "an entry of a closed node";
    closed[static_cast<std::size_t>(n)] = 1;
    order.push_back(top);
    if (count + 12 > capacity) {
      heap = open.reserve(count, 8);
      capacity = open.capacity();
    }
    for (const Offer& o : offers[order.size() - 1]) {
      const Key k = layout.key<Key>(o.total, o.heuristic, o.node);
      Key& b = best[static_cast<std::size_t>(o.node)];
      if (closed[static_cast<std::size_t>(o.node)] != 0 || !(k < b)) continue;
      const bool fresh = b == Heap::kNone;
      b = k;
      Heap::offer(heap, count, k, fresh, pending_pop, where);
    }
  }
  open.set_size(count);
  return order;
}

struct SearchCase {
  const char* name;
  int nodes;
  int totals;
  int heuristics;
  int expansions;
};

constexpr SearchCase kSearchCases[] = {
    {"crowded: few nodes, few totals", 60, 6, 3, 2000},
    {"crowd of equal totals", 3000, 2, 1, 3000},
    {"random", 1 << 14, 1 << 18, 2000, 8000},
};

template <typename Key>
void same_expansions(const PathKeyLayout& layout, const SearchCase& c, std::uint32_t seed) {
  GameRandom rng(seed);
  std::vector<std::vector<Offer>> offers(static_cast<std::size_t>(c.expansions));
  for (auto& list : offers) {
    const int children = rng.ranged(0, 8);
    for (int j = 0; j < children; ++j)
      list.push_back({rng.ranged(0, c.nodes - 1), rng.ranged(0, c.totals - 1),
                      rng.ranged(0, c.heuristics - 1)});
  }
  const Offer first{rng.ranged(0, c.nodes - 1), 0, 0};
  const auto lazy = expansions_lazy<Key>(layout, offers, c.nodes, first);
  const auto indexed = expansions_indexed<Key>(layout, offers, c.nodes, first);
  EXPECT_GT(lazy.size(), std::size_t{10}) << c.name;
  ASSERT_EQ(indexed.size(), lazy.size()) << c.name;
  for (std::size_t i = 0; i < lazy.size(); ++i)
    ASSERT_EQ(indexed[i], lazy[i]) << c.name << " expansion " << i;
}

TEST(PathOpenList, LoweredKeysExpandAsSkippedEntries) {
  PathKeyLayout narrow;
  ASSERT_TRUE(PathKeyLayout::narrow(std::int64_t{256} * 256, 256, 256, narrow));
  std::uint32_t seed = 300u;
  for (const SearchCase& c : kSearchCases) {
    same_expansions<PathNarrowKey>(narrow, c, seed++);
    same_expansions<PathWideKey>(PathKeyLayout::wide(), c, seed++);
  }
}

// Comparing packed keys is comparing (total, heuristic, node) in that order, and the fields
// come back out, for the narrow layout of several grids and for the wide one.
TEST(PathOpenList, PackedKeysOrderAsTheirFields) {
  GameRandom rng(2026u);
  const int sides[] = {1, 7, 128, 256, 512};
  for (const int side : sides) {
    PathKeyLayout narrow;
    const std::int64_t nodes = std::int64_t{side} * side * 2;
    ASSERT_TRUE(PathKeyLayout::narrow(nodes, side, side, narrow)) << side;
    const std::int64_t heur_max = 1000 * std::int64_t{2 * side} - 1;
    for (int i = 0; i < 2000; ++i) {
      auto field = [&](std::int64_t top) {
        // Mostly small values so that ties on the leading fields are common.
        return rng.ranged(0, 3) == 0 ? static_cast<std::int64_t>(rng.ranged(0, 2))
                                     : static_cast<std::int64_t>(rng.ranged(
                                           0, static_cast<int>(std::min<std::int64_t>(top, 1 << 30))));
      };
      const std::int64_t ta = field(narrow.total_max), tb = field(narrow.total_max);
      const std::int64_t ha = field(heur_max), hb = field(heur_max);
      const auto na = static_cast<std::int32_t>(field(nodes - 1));
      const auto nb = static_cast<std::int32_t>(field(nodes - 1));
      const bool less = std::tie(ta, ha, na) < std::tie(tb, hb, nb);
      const auto a = narrow.key<PathNarrowKey>(ta, ha, na);
      const auto b = narrow.key<PathNarrowKey>(tb, hb, nb);
      ASSERT_EQ(a < b, less) << "side " << side << " case " << i;
      ASSERT_EQ(narrow.node(a), na);
      ASSERT_EQ(narrow.heuristic(a), ha);
      const PathKeyLayout wide = PathKeyLayout::wide();
      const auto wa = wide.key<PathWideKey>(ta, ha, na);
      const auto wb = wide.key<PathWideKey>(tb, hb, nb);
      ASSERT_EQ(wa < wb, less) << "side " << side << " case " << i;
      ASSERT_EQ(wide.node(wa), na);
      ASSERT_EQ(wide.heuristic(wa), ha);
    }
  }
}

}  // namespace
}  // namespace qv7engine
