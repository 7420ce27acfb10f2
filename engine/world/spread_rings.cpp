// The ring table, built once at compile time from its rule and its two fixed rings.
#include "engine/world/spread_rings.h"

#include <algorithm>

namespace qv7engine {
namespace {

constexpr int iabs(int v) { return v < 0 ? -v : v; }

// Rings 2 to 10 hold the cells at max(|dx|, |dy|) + min(|dx|, |dy|) / 2 = k, row by row.
constexpr int ring_of(int dx, int dy) {
  const int a = iabs(dx);
  const int b = iabs(dy);
  // The halving is integer division: (2, 1) gives 2 + 0 = 2, while (2, 2) gives 2 + 1 = 3.
  return std::max(a, b) + std::min(a, b) / 2;
}

// The order of the puts fixes the entry numbers. One put too many would index past the array and
// fail to compile; one too few would leave a trailing (0, 0).
constexpr std::array<RingOffset, kRingEntries> build_rings() {
  std::array<RingOffset, kRingEntries> t{};
  int n = 0;
  auto put = [&](int dx, int dy) {
    t[static_cast<std::size_t>(n++)] = {static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
  };
  put(0, 0);
  constexpr int kRing1[8][2] = {{1, -1}, {0, -1}, {-1, -1}, {-1, 0},
                                {1, 0},  {-1, 1}, {0, 1},   {1, 1}};
  for (const auto& c : kRing1) put(c[0], c[1]);
  // Neither coordinate can exceed the ring number, so scanning -k to k finds the whole ring. Ring
  // 2 starts at entry 9 with (-1, -2), because (-2, -2) gives 3.
  for (int k = 2; k <= 10; ++k)
    for (int dy = -k; dy <= k; ++dy)
      for (int dx = -k; dx <= k; ++dx)
        if (ring_of(dx, dy) == k) put(dx, dy);
  // Ring 11 is spelled out because it departs from the rule: (2, 11) would work out to 11 + 1 =
  // 12.
  put(0, 11);
  put(0, -11);
  for (int a = 1; a <= 3; ++a) {
    put(-a, 11);
    put(a, 11);
    put(-a, -11);
    put(a, -11);
  }
  constexpr int kRing11[11][2] = {{4, 9}, {5, 9}, {6, 8},  {7, 8},  {8, 7}, {8, 6},
                                  {9, 5}, {9, 4}, {10, 3}, {10, 2}, {11, 1}};
  for (const auto& c : kRing11) {
    put(-c[0], c[1]);
    put(c[0], c[1]);
    put(-c[0], -c[1]);
    put(c[0], -c[1]);
  }
  put(11, 0);
  put(-11, 0);
  return t;
}

constexpr int kSide = 2 * kRingLast + 1;

// Inverts the ring list into a row-major square of 23 by 23; the centre sits at 11 * 23 + 11 =
// 264.
constexpr std::array<std::int16_t, kSide * kSide> build_entries(
    const std::array<RingOffset, kRingEntries>& rings) {
  std::array<std::int16_t, kSide * kSide> e{};
  for (auto& v : e) v = -1;
  for (int k = kRingEntries - 1; k >= 0; --k) {  // the first entry of an offset wins
    const RingOffset o = rings[static_cast<std::size_t>(k)];
    e[static_cast<std::size_t>((o.dy + kRingLast) * kSide + o.dx + kRingLast)] =
        static_cast<std::int16_t>(k);
  }
  return e;
}

constexpr std::array<RingOffset, kRingEntries> kRings = build_rings();
constexpr std::array<std::int16_t, kSide * kSide> kEntries = build_entries(kRings);

// Each ring filled exactly as the cumulative counts say.
constexpr bool rings_match_counts() {
  // Starts at 1 for the centre cell; ring 11 is not counted here.
  int n = 1;
  for (int k = 1; k <= 10; ++k) {
    for (int dy = -k; dy <= k; ++dy)
      for (int dx = -k; dx <= k; ++dx)
        if (ring_of(dx, dy) == k) ++n;
    if (n != kRingCount[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}
static_assert(rings_match_counts());

}  // namespace

const std::array<RingOffset, kRingEntries> kRingOffsets = kRings;

int spread_ring_count(int n) {
  return kRingCount[static_cast<std::size_t>(std::clamp(n, 0, kRingLast))];
}

void spread_ring_offset(int k, int& dx, int& dy) {
  if (k < 0 || k >= kRingEntries) {
    // The same offset as entry 0, so the result alone does not reveal a bad k.
    dx = dy = 0;
    return;
  }
  dx = kRings[static_cast<std::size_t>(k)].dx;
  dy = kRings[static_cast<std::size_t>(k)].dy;
}

int spread_ring_entry(int dx, int dy) {
  // Without this check (12, 0) would read index 276, the slot of (-11, 1).
  if (dx < -kRingLast || dx > kRingLast || dy < -kRingLast || dy > kRingLast) return -1;
  return kEntries[static_cast<std::size_t>((dy + kRingLast) * kSide + dx + kRingLast)];
}

}  // namespace qv7engine
