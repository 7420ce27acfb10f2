#pragma once
// The expansion's small pips that the marks over units are drawn with: the passenger, cargo and
// docked-craft kinds and the ammunition rows.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "pips2.shp" of the expansion: kSmallPipFrames frames; frame n is pip kind n (0 empty, 1 green,
// 2 yellow, 3 white, 4 red, 5 blue, 7 and 8 persons, 13 a round, 14 an empty round, 15 and up
// the levels of a wrapped ammunition row).
std::vector<NamedFile> expansion_small_pips();

inline constexpr int kSmallPipFrames = 20;

}  // namespace qv7gamedata
