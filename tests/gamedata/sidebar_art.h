#pragma once
// The cameo archive's extras of the sidebar (the darkening overlay of cameos that cannot be
// built and the superweapon cameos) and the sidebar's buttons: the four production tabs, the
// repair and sell buttons, the strip's scroll buttons and the options and diplomacy buttons, each
// with its picture.

#include <vector>

#include "tests/gamedata/palettes.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// "darken.shp" and the six superweapon cameos, "nukeicon.shp" to "aparicon.shp" (the two
// chrono superweapons share "chroicon.shp").
std::vector<NamedFile> cameo_extras();

// "tab00.shp" to "tab03.shp" (frames: idle, active, empty, idle flashing, active flashing), each
// with the mark of its list (a building, a tower, a soldier, a tank); "repair.shp" and
// "sell.shp" (idle, mode on, pressed) with a wrench and a coin; "optbtn.shp" and "diplobtn.shp"
// (idle, lit, pressed) with their words; "r-up.shp" and "r-dn.shp" (idle, pressed) with arrows. Every picture is the size of its place on the sidebar;
// `ramp` colours the chrome of the side.
std::vector<NamedFile> sidebar_buttons(Ramp ramp);

}  // namespace qv7gamedata
