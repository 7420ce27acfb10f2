// Cell-grid path search: one A* over the eight neighbours of a cell, flat over a single
// passability grid or layered over ground levels, ramps, bridge decks and open gates. A pure
// function of its inputs, so the same query gives the same cells on every peer; a per-thread
// memo answers repeated queries while the inputs are unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/cellxy.h"

namespace qv7engine {

// What the layered search knows beyond the passability grid; every member may be absent.
// The grids are one byte per cell, row-major, like the passability grid.
struct PathTerrain {
  // Ground level per cell, each byte read as a signed 8-bit level.
  const std::vector<std::uint8_t>* levels = nullptr;
  // Non-zero: a ramp, over which a unit climbs or descends one level.
  const std::vector<std::uint8_t>* ramps = nullptr;
  // Bridge deck kind: 0 none, 1 a deck above usable ground, 2 a deck over unusable ground.
  const std::vector<std::uint8_t>* decks = nullptr;
  std::uint32_t bridge_version = 0;  // a copy for the caller; the search ignores it
  std::uint32_t on_deck = 0;         // 1: the unit stands on the deck layer of its cell
  // Cells closed in the passability grid whose gates are open to the unit, ascending.
  const std::vector<std::int32_t>* open_gates = nullptr;
};

using PathGrid = std::vector<std::uint8_t>;
using CostGrid = std::vector<std::uint16_t>;

// A cost grid priced while the search reads it: an entry of 0 is not priced yet, and the
// search asks price(context, cell), which stores the cost in the grid and returns it. Costs
// are 1 and above.
struct LazyCostGrid {
  CostGrid* values = nullptr;
  std::uint16_t (*price)(void* context, std::int32_t cell) = nullptr;
  void* context = nullptr;
  // Optional, one entry a cell: 1 marks a cell with nothing to price, which costs 1 without
  // asking (most cells a search reads stand empty); every other entry is 0. The entry of
  // values for a vacant cell is 0 or 1.
  const std::uint8_t* vacant = nullptr;
};

// Every entry point returns the cells from the start to the goal (or, in the nearest
// searches, to the best cell reached), or an empty list when there is no path or the query
// is invalid. A node limit of 0 or less means none. A corner grid marks cells that block
// entry but not a diagonal step past them; a cost grid gives the price of entering each cell
// in thousandths of a plain step. Grids of the wrong length are ignored.
std::vector<Cellxy> find_path(const PathGrid& grid, int width, int height, Cellxy start,
                              Cellxy goal, const PathGrid* corner = nullptr);
std::vector<Cellxy> find_path_bounded(const PathGrid& grid, int width, int height, Cellxy start,
                                      Cellxy goal, int node_limit,
                                      const PathGrid* corner = nullptr);
std::vector<Cellxy> find_path_t(const PathGrid& grid, int width, int height, Cellxy start,
                                Cellxy goal, const PathGrid* corner, const PathTerrain* terrain);
std::vector<Cellxy> find_path_bounded_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const CostGrid* cost);
std::vector<Cellxy> find_path_bounded_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const LazyCostGrid& cost);
// A goal that cannot be entered is first moved to the nearest enterable cell within 16 rings.
std::vector<Cellxy> find_path_nearest_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const CostGrid* cost);
std::vector<Cellxy> find_path_nearest_t(const PathGrid& grid, int width, int height, Cellxy start,
                                        Cellxy goal, int node_limit, const PathGrid* corner,
                                        const PathTerrain* terrain, const LazyCostGrid& cost);
std::vector<Cellxy> find_path_nearest(const PathGrid& grid, int width, int height, Cellxy start,
                                      Cellxy goal, int node_limit,
                                      const PathGrid* corner = nullptr);

// The layer a unit on layer (0 ground, 1 deck) of cell (x0, y0) lands on when it steps to
// cell (x1, y1): 0 ground, 1 deck, -1 the step is not allowed. Passability and adjacency are
// not tested.
int path_step_layer(const PathTerrain& terrain, int width, int x0, int y0, int layer, int x1,
                    int y1);

// Searches run and nodes expanded by the calling thread, for measurements.
struct PathStats {
  std::uint64_t searches = 0;
  std::uint64_t expanded = 0;
  std::uint64_t memo_hits = 0;
};
PathStats path_stats();

// Forgets the calling thread's remembered routes, as a new process starts: a measurement of a
// match's first frames must not reuse the routes of a match played before it.
void forget_route_memo();

}  // namespace qv7engine
