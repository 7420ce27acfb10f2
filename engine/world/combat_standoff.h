// Where a unit ordered against a structure stands to fire: a free cell within reach on the
// side it comes from, searched on rings that shrink by a cell, and the cells already handed
// out in this combat pass so that two vehicles are not sent to the same one.
#pragma once

#include <cstdint>
#include <map>

#include "engine/world/cellxy.h"
#include "engine/world/occupancy.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// Stand-off requests issued in one pass, by cell number (y * grid width + x).
using CellClaims = std::map<std::uint64_t, std::int32_t>;

void claim_standoff_cell(const World& w, CellClaims& claims, int x, int y);

// The first ring radius in leptons for a reach of d leptons (weapon range plus the
// foundation slack); -1 when the reach is too short for a search.
std::int32_t standoff_start(std::int64_t d);

// Whether unit i may be sent to stand in cell (x, y): open ground, nobody else there (a spot
// user needs a free sub-cell spot), and not already handed out in this pass to one vehicle
// or to three other units.
bool standoff_cell_free(const World& w, const Occupancy& occ, const Unit& u, int i, int x,
                        int y, const CellClaims& claims);

// A stand-off cell from which unit i reaches the aim point (ax, ay, az) of a structure;
// false when none is found.
bool find_standoff_cell(const World& w, const Occupancy& occ, const Unit& u, int i,
                        std::int32_t ax, std::int32_t ay, std::int32_t az, std::int32_t slack,
                        const CellClaims& claims, Cellxy& out);

}  // namespace qv7engine
