// A plain, unoptimised path search kept only for tests: full arrays cleared per search, a
// standard priority queue and the square root on every push. The engine's search must give
// the very same cells for every query.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/pathfind.h"

namespace qv7engine {

struct ReferenceQuery {
  const PathGrid* grid = nullptr;
  int w = 0;
  int h = 0;
  Cellxy start;
  Cellxy goal;
  int limit = 0;
  bool nearest = false;  // find_path_nearest_t rules, else find_path_bounded_t
  const PathGrid* corner = nullptr;
  const PathTerrain* terrain = nullptr;
  const CostGrid* cost = nullptr;
  // When given, every cell whose cost the search reads, in the order read.
  std::vector<std::int32_t>* cost_reads = nullptr;
};

std::vector<Cellxy> reference_path(const ReferenceQuery& q);

}  // namespace qv7engine
