#pragma once
// The animations a few roster buildings carry around their bodies: a bib and a turning wheel on
// the power plant, a flag over the barracks, the factory's door and the bay behind it, the
// charge, hum, discharge and cool-down of the curtain engine, and the fires of damaged buildings.

#include <string>
#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// The fire animations of damaged buildings ([General] DamageFireTypes= of the rules).
inline constexpr const char* kDamageFireTypes = "EMBERS,FLICKER";

// Art lines continuing the buildings' own sections, and the animations' sections.
std::string building_anim_art_ini();

// The sprites those lines name, for the unit sprite archive.
std::vector<NamedFile> building_anim_sprites();

}  // namespace qv7gamedata
