// The unit a shell meets in each cell: the first, by index, that it can strike there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/live_units.h"
#include "engine/world/unit.h"

namespace qv7engine {

// Whether a shell can strike the unit: alive and not dying, not carried, not flying.
bool shell_strikable(const Unit& u);

// For each cell of a w by h map, row by row, the lowest index of a strikable unit whose
// position in leptons (with the in-cell offset) lies in the cell; -1 where there is none.
// Visits the units through `live` when given.
void first_strikable_by_cell(const std::vector<Unit>& units, int w, int h, const LiveUnits* live,
                             std::vector<std::int32_t>& out);

}  // namespace qv7engine
