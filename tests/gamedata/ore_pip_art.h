#pragma once
// The small art of the world painter's marks: the temperate theater's gem overlays and crate,
// and the expansion's own pip sprite with its veterancy chevrons.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "gem01.tem" to "gem12.tem": twelve density frames each.
std::vector<NamedFile> gem_sprites();
// "crate.tem": the crate and its shadow.
std::vector<NamedFile> crate_sprites();
// The expansion's "pips.shp": kExpansionPipFrames frames, the chevrons at 14 (veteran) and 15
// (elite), the self-heal marks of infantry at 13 and of vehicles at 20.
std::vector<NamedFile> expansion_pip_sprites();

inline constexpr int kExpansionPipFrames = 21;
inline constexpr int kCrateFrames = 2;

}  // namespace qv7gamedata
