// Overlay type ids: a map's overlay grid stores, per cell, the position of the overlay's type in
// the rules' overlay list.
#pragma once

#include <string>
#include <vector>

#include "assets/ini_section.h"

namespace qv7engine {

// The overlay type names of the rules' overlay list, so that an overlay id indexes them: each
// value cut at its first ';', trimmed and upper-cased; empty ones are left out.
std::vector<std::string> overlay_names_in_order(qv7assets::IniSection lines);

}  // namespace qv7engine
