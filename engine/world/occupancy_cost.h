// Step costs of cells held by other units, and the terrain speed factor of a cell.
#pragma once

#include <vector>

#include "engine/world/occupancy.h"
#include "engine/world/pathfind.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;
struct MoveSpeedCtx;

CostGrid& occupancy_cost_scratch();
void build_occupancy_cost(const std::vector<Unit>& units, const Occupancy& occupancy, int width,
                          int height, int self, bool strict, const World* world, CostGrid& grid);
double land_speed_mult(const MoveSpeedCtx& ctx, const Unit& unit, int width, int height, int x,
                       int y);

}  // namespace qv7engine
