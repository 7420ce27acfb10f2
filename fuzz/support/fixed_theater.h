// A small tileset for the targets that need a theater but fuzz something else (the map's cells,
// the theater INI): an archive of a few well-formed templates and the INI that names them.
#pragma once

#include <string>

#include "assets/mix.h"

namespace qv7fuzz {

// The template extension of the tileset.
inline constexpr const char* kFixedTheaterExtension = "tem";

// Templates "clear01.tem" to "clear04.tem", "water01.tem", "water02.tem", "cliff01.tem" and
// "road01.tem"; "rough" is named by the INI but has no templates in the archive.
qv7assets::MixFile fixed_theater_archive();

// Tilesets 0 clear (4 tiles), 1 water (2), 2 cliff (1), 3 road (1), 4 rough (2, missing), with
// [General] keys giving tilesets 1 to 4 their classes and an animation on clear02.
std::string fixed_theater_ini();

}  // namespace qv7fuzz
