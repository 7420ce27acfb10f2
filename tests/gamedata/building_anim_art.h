#pragma once
// The animations roster buildings carry around their bodies: a bib and a turning wheel on the
// power plant, a flag over the barracks, the factory's door and the bay behind it, the charge,
// hum, discharge and cool-down of the curtain engine, the smeltery's four fill levels and its
// unloading, the slipway's launch, the service bay's lift, the silo's low-power lamps, the
// airstrip's roof hatch, the stages of the swing gate and the fires of damaged buildings.
// Together they fill every animation slot a building image has.

#include <string>
#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// The fire animations of damaged buildings ([General] DamageFireTypes= of the rules).
inline constexpr const char* kDamageFireTypes = "EMBERS,FLICKER";

// The swing gate's stages between shut and open (its art's GateStages=); its sprite carries
// the pictures of each.
inline constexpr int kGateStages = 3;

// Art lines continuing the buildings' own sections, and the animations' sections.
std::string building_anim_art_ini();

// The sprites those lines name, for the unit sprite archive.
std::vector<NamedFile> building_anim_sprites();

}  // namespace qv7gamedata
