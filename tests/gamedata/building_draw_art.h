#pragma once
// Main sprites of the buildings whose drawing picks frames beyond the plain healthy and damaged
// pair: walls with a picture per neighbour pattern and damage stage, garrisonable buildings
// with occupied pictures, buildings that leave rubble, and gates with a picture per stage.
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/gamedata/roster.h"

namespace qv7gamedata {

// The main sprite of a building type when its drawing needs more than the plain pair of
// frames; empty for the others.
std::optional<std::vector<uint8_t>> building_draw_shp(const TypeDef& t);

}  // namespace qv7gamedata
