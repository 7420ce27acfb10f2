/*
 * Builds a per-cell lookup of strikable units in a single pass over the units, so that finding a
 * cell's unit takes one index instead of a search.
 */
#include "engine/world/strikable_cells.h"

#include <algorithm>
#include <cstddef>

#include "assets/fetch_line.h"
#include "engine/world/om.h"
#include "engine/world/projectile.h"

namespace qv7engine {

bool shell_strikable(const Unit& u) { return u.alive_not_dying() && u.carrier < 0 && !u.flier; }

void first_strikable_by_cell(const std::vector<Unit>& units, int w, int h, const LiveUnits* live,
                             std::vector<std::int32_t>& out) {
  // A negative side counts as zero, since casting it to size_t directly would give a huge size.
  const std::size_t cells =
      static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0));
  out.assign(cells, -1);
  // Ascending index order: the first unit to reach a cell keeps it.
  auto list = [&](std::size_t k) {
    const Unit& u = units[k];
    if (!shell_strikable(u)) return;
    // The position is in cells and the offset in leptons: 3 and 128 make 896.
    const int cx = lepton_to_cell(om::ftol32(256 * u.pos_x + u.offset_x));
    const int cy = lepton_to_cell(om::ftol32(256 * u.pos_y + u.offset_y));
    // Skips units off the map; cx == w would otherwise land in the next row.
    if (cx < 0 || cy < 0 || cx >= w || cy >= h) return;
    std::int32_t& first = out[static_cast<std::size_t>(cy) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(cx)];
    if (first < 0) first = static_cast<std::int32_t>(k);
  };
  for_each_unit(live, units, [](const Unit* u) { qv7assets::fetch_line(&u->offset_x); }, list);
}

}  // namespace qv7engine
