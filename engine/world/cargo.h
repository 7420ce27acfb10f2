// The loading rule of transports and the choice of who leaves next and where: free functions
// over the unit table that change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/cellxy.h"
#include "engine/world/unit.h"

namespace qv7engine {

// Whether two houses may share a transport; an empty function refuses different owners.
using CargoAllied = std::function<bool(int, int)>;
// Whether a unit may be put down on a cell.
using CargoFree = std::function<bool(int, int)>;

// Sum of the sizes of the valid units aboard.
std::int32_t cargo_total_size(const std::vector<Unit>& units, int transport);
bool can_load(const std::vector<Unit>& units, int transport, int passenger,
              const CargoAllied& allied);
// The passenger that leaves next: the last one aboard, -1 when empty.
int next_eject(const Unit& transport);
// The cell a passenger leaves onto: first the neighbour on the side the count alternates,
// then the rings of radius 1 and 2 row by row; x < 0 when none is free.
Cellxy eject_cell(int x, int y, double facing, int eject_count, const CargoFree& free);

}  // namespace qv7engine
