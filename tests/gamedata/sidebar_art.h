#pragma once
// The cameo archive's extras of the sidebar: the darkening overlay of cameos that cannot be
// built and the superweapon cameos.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "darken.shp" and the six superweapon cameos, "nukeicon.shp" to "aparicon.shp" (the two
// chrono superweapons share "chroicon.shp").
std::vector<NamedFile> cameo_extras();

}  // namespace qv7gamedata
