// Walls as the builder and the renderer see them: how long one takes to build, which sprite
// frame joins it to its neighbours, and which cells close the gap to another wall nearby.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/world/cellxy.h"

namespace qv7engine {

// North, east, south, west: the bit order of a connection mask and the order of gap fills.
inline constexpr std::array<int, 4> kWallDx = {0, 1, 0, -1};
inline constexpr std::array<int, 4> kWallDy = {-1, 0, 1, 0};

// Connection frames per damage stage of a wall sprite.
inline constexpr int kWallFramesPerStage = 16;

using WallCellTest = std::function<bool(int x, int y)>;

// Bit i set when the neighbour in direction i is a wall.
int wall_mask(int x, int y, const WallCellTest& is_wall);
int wall_frame(int mask, int stage);
// 1 once the wall is damaged down to the threshold fraction of its strength, else 0.
int wall_stage(int strength, int max_strength, double threshold);
// A rules range in cells as whole cells, rounded toward minus infinity through 1/256 steps.
int wall_fill_range(double range_cells);
// Build frames of a wall item; 0 when the product does not fit.
int wall_build_frames(int cost, double build_speed, double coefficient);
// The queue's total frames of a wall item: never below 1.
int wall_queue_frames(int cost, double build_speed, double coefficient);

// The cells between a wall just placed at (x, y) and the nearest own wall within `range`
// cells in each direction, direction by direction and nearest first. A cell where no wall
// can go ends that direction without filling it.
std::vector<Cellxy> wall_line_fill(int x, int y, int range, const WallCellTest& is_own_wall,
                                   const WallCellTest& can_place);

}  // namespace qv7engine
