// The route search's open list against a plain priority queue: the same keys come out in the
// same order through push, pop and replace_top, through the raw slot interface the search
// loop uses (entry count in a local, room made before each expansion), and the packed keys
// order as (total, heuristic, node) in both layouts.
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
