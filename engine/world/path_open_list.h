// The open list of the grid path search: a four-ary min-heap of entries (total, heuristic,
// node) packed into one unsigned integer key so that comparing keys is the search order
// (smallest total, then smaller heuristic, then smaller node). A strict order, so every
// correct priority queue pops the same sequence; the packing only decides how wide a key is.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7engine {

__extension__ typedef unsigned __int128 PathWideKey;
using PathNarrowKey = std::uint64_t;

// Where the three fields sit in a key. The wide layout holds any query; the narrow one fits
// the node and heuristic ranges of the grid at hand into 64 bits, which halves the heap's
// memory and makes a comparison one instruction, and holds totals up to total_max only,
// never above 2^32 - 1 so that costs fit 32 bits too.
struct PathKeyLayout {
  int node_bits = 32;
  int heur_bits = 32;
  std::int64_t total_max = INT64_MAX;

  static PathKeyLayout wide() { return {}; }
  // Heuristics stay below 1000 × (width + height); false when too few bits would be left for
  // totals to be worth trying.
  static bool narrow(std::int64_t nodes, int width, int height, PathKeyLayout& out) {
    out.node_bits = std::bit_width(static_cast<std::uint64_t>(nodes));
    out.heur_bits = std::bit_width(1000u * (static_cast<std::uint64_t>(width) + height));
    const int total_bits = 64 - out.node_bits - out.heur_bits;
    if (total_bits < 24) return false;
    out.total_max = (std::int64_t{1} << std::min(total_bits, 32)) - 1;
    return true;
  }

  template <typename Key>
  Key key(std::int64_t total, std::int64_t heuristic, std::int32_t node) const {
    return (static_cast<Key>(total) << (node_bits + heur_bits)) |
           (static_cast<Key>(heuristic) << node_bits) | static_cast<Key>(node);
  }
  template <typename Key>
  std::int32_t node(Key k) const {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(k) &
                                     ((std::uint64_t{1} << node_bits) - 1));
  }
  template <typename Key>
  std::int64_t heuristic(Key k) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(k >> node_bits) &
                                     ((std::uint64_t{1} << heur_bits) - 1));
  }
};

// Shallower than a binary heap, and the smallest of four children is picked without
// branches. The slots past the last entry hold the largest key (which no entry reaches:
// totals never fill their top bit), so every entry with children has four to compare.
//
// The search loop works on the raw slots through the static functions, holding the slots and
// the entry count in locals: a key is as wide as a size_t, so a store of a key through a
// member would make the compiler read the count again after every store.
template <typename Key>
class PathOpenList {
 public:
  static constexpr Key kNone = ~Key{0};

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void clear() {
    std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(size_), kNone);
    size_ = 0;
  }
  void push(Key x) { push(reserve(size_, 1), size_, x); }
  Key top() const { return slots_[0]; }
  void pop() { pop(slots_.data(), size_); }
  // Pop and push in one pass: the search's first child often settles near the root, where
  // a pop followed by a push would walk the heap twice.
  void replace_top(Key x) { replace_top(slots_.data(), size_, x); }

  // The slots, with room for `extra` more entries past `count` (and the four empty slots the
  // last family may read); valid until the next reserve.
  Key* reserve(std::size_t count, std::size_t extra) {
    if (slots_.size() < count + extra + 4) slots_.resize(2 * (count + extra) + 8, kNone);
    return slots_.data();
  }
  // Entries that fit before the next reserve (the four empty slots past them kept).
  std::size_t capacity() const { return slots_.size() < 4 ? 0 : slots_.size() - 4; }
  // The entry count a loop kept in a local.
  void set_size(std::size_t count) { size_ = count; }

  // How an entry is put into a slot: plainly, or recording the slot under its node (Where).
  struct Plain {
    void place(Key* h, std::size_t i, Key x) const { h[i] = x; }
  };
  // The same list holding one entry a node, whose key is lowered in place when a cheaper way
  // to the node is found, instead of a second entry that would be popped and skipped later.
  // It pops the same sequence of live entries as the plain list (the order is strict), but
  // it is smaller and none of its pops is wasted. `where` records each entry's slot under
  // its node, the key's low bits selected by node_mask.
  struct Where {
    std::uint32_t* slot_of;
    std::uint64_t node_mask;
    void place(Key* h, std::size_t i, Key x) const {
      h[i] = x;
      slot_of[static_cast<std::uint64_t>(x) & node_mask] = static_cast<std::uint32_t>(i);
    }
  };

  template <class P = Plain>
  static void push(Key* h, std::size_t& n, Key x, const P& w = P{}) {
    sift_up(h, n++, x, w);
  }
  // The last entry, which is moved into the root's place, nearly always belongs back near the
  // bottom: the hole walks down to a leaf by the smaller child alone, and the entry climbs from
  // there, which spares a comparison with it and its unpredictable outcome at every level.
  template <class P = Plain>
  static void pop(Key* h, std::size_t& n, const P& w = P{}) {
    const Key last = h[--n];
    h[n] = kNone;
    if (n == 0) return;
    std::size_t i = 0;
    while (true) {
      const std::size_t first = 4 * i + 1;
      if (first >= n) break;
      Key least;
      const std::size_t m = least_child(h, first, least);
      w.place(h, i, least);
      i = m;
    }
    sift_up(h, i, last, w);
  }
  // Places x in the hole at the root.
  template <class P = Plain>
  static void replace_top(Key* h, std::size_t n, Key x, const P& w = P{}) {
    std::size_t i = 0;
    while (true) {
      const std::size_t first = 4 * i + 1;
      if (first >= n) break;
      Key least;
      const std::size_t m = least_child(h, first, least);
      if (!(least < x)) break;
      w.place(h, i, least);
      i = m;
    }
    w.place(h, i, x);
  }
  // Gives the entry of x's node the smaller key x. The root must be a live entry: a popped
  // entry kept at the root would be climbed past.
  static void lower(Key* h, Key x, const Where& w) {
    sift_up(h, w.slot_of[static_cast<std::uint64_t>(x) & w.node_mask], x, w);
  }
  // Puts x, a cheaper key for its node, into a list of one entry a node whose popped root may
  // still wait at the root (pending_pop): a fresh node's entry takes the waiting root's place
  // or is pushed; an open node's entry is lowered once the waiting pop is done.
  static void offer(Key* h, std::size_t& n, Key x, bool fresh, bool& pending_pop, const Where& w) {
    if (!fresh) {
      if (pending_pop) {
        pop(h, n, w);
        pending_pop = false;
      }
      lower(h, x, w);
    } else if (pending_pop) {
      replace_top(h, n, x, w);
      pending_pop = false;
    } else {
      push(h, n, x, w);
    }
  }

 private:
  // Places x in the hole at i, climbing while it is less than the parent.
  template <class P>
  static void sift_up(Key* h, std::size_t i, Key x, const P& w) {
    while (i > 0) {
      const std::size_t up = (i - 1) / 4;
      if (!(x < h[up])) break;
      w.place(h, i, h[up]);
      i = up;
    }
    w.place(h, i, x);
  }

  // The smallest of the four children from `first` on, and its key; empty slots hold kNone, so
  // a short last family needs no bounds check. Which child is least is a coin toss the branch
  // predictor loses, so the picks are selects of the loaded keys: one load of the family at
  // each level, and no second load of the chosen child on the way down.
  static std::size_t least_child(const Key* h, std::size_t first, Key& least) {
    const Key* k = h + first;
    const Key k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
    // Each comparison picks a key and its slot together, two selects on one set of flags.
    const bool right_a = k1 < k0;
    const Key a = right_a ? k1 : k0;
    const std::size_t ia = right_a ? first + 1 : first;
    const bool right_b = k3 < k2;
    const Key b = right_b ? k3 : k2;
    const std::size_t ib = right_b ? first + 3 : first + 2;
    const bool take_b = b < a;
    least = take_b ? b : a;
    return take_b ? ib : ia;
  }

  std::vector<Key> slots_;
  std::size_t size_ = 0;
};

}  // namespace qv7engine
