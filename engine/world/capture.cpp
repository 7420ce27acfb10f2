/*
 * Measures distances to a building's foundation, picks the free cell a specialist walks to, and
 * maps factory kinds to veteran bits.
 */
#include "engine/world/capture.h"

#include <algorithm>
#include <cstdlib>

#include "engine/world/group_move.h"

namespace qv7engine {

namespace {

int capture_chebyshev(const Cellxy& c, int x, int y) { return std::max(std::abs(c.x - x), std::abs(c.y - y)); }

}  // namespace

int foundation_chebyshev(const Building& b, int x, int y) {
  // -1 marks that no cell was seen yet, and is also the answer for an empty foundation.
  int best = -1;
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const int d = capture_chebyshev(c, x, y);
    if (best < 0 || d < best) best = d;
  }
  return best;
}

bool engineer_approach_goal(const Building& b, int x, int y, const std::vector<std::uint8_t>& passable,
                            int width, int height, const Occupancy& occupancy, Cellxy& out) {
  const std::vector<Cellxy> cells = foundation_cells(b.cell_x, b.cell_y, b.width, b.height);
  if (cells.empty()) return false;
  std::size_t best = 0;
  // The strict comparison keeps the first cell in foundation order on a tie.
  for (std::size_t i = 1; i < cells.size(); ++i)
    if (capture_chebyshev(cells[i], x, y) < capture_chebyshev(cells[best], x, y)) best = i;
  const std::vector<Cellxy> free = nearest_free_cells(cells[best], 1, passable, width, height, occupancy);
  if (free.empty()) return false;
  out = free.front();
  return true;
}

std::uint8_t veteran_bits_of_factory(int factory_kind) {
  // 30 is 2 + 4 + 8 + 16, bits 1 to 4.
  if (factory_kind <= 0) return 30;  // every kind of factory at once
  if (factory_kind == 1) return 2;
  if (factory_kind == 2 || factory_kind == 3) return 4;
  if (factory_kind > 7) return 0;  // beyond the bits a house entry holds
  // Only kinds 4 to 7 get here, so the shift yields 16 to 128 and fits the byte.
  return static_cast<std::uint8_t>(1u << factory_kind);
}

const char* capture_module_tag() { return "capture"; }

}  // namespace qv7engine
