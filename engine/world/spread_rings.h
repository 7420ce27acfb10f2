// The rings of cells around an impact cell that an area hit reaches, nearest first. The
// position of a cell in the ring list is its entry number: area hits damage their victims in
// entry order, so the list's order is part of every match's outcome.
#pragma once

#include <array>
#include <cstdint>

namespace qv7engine {

inline constexpr int kRingLast = 11;
inline constexpr int kRingEntries = 369;

// Cumulative cell count of rings 0 to k.
inline constexpr std::array<std::int32_t, kRingLast + 1> kRingCount = {
    1, 9, 21, 37, 61, 89, 121, 161, 205, 253, 309, 369};

struct RingOffset {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
};

extern const std::array<RingOffset, kRingEntries> kRingOffsets;

// Entries used by a spread of n whole cells: rings 0 to clamp(n, 0, 11).
int spread_ring_count(int n);
// Entry k (0 to 368); (0, 0) outside that range.
void spread_ring_offset(int k, int& dx, int& dy);
// The entry number of a cell offset, -1 when the offset is in no ring.
int spread_ring_entry(int dx, int dy);

}  // namespace qv7engine
