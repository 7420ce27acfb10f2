#pragma once
// The palettes of the match's map dressing. The scene sets them when it dresses the map; world
// overlays that take a house colour build it from the third. Main thread.
#include <array>

#include "assets/pal.h"

namespace qv7engine {

// Null until the scene sets them; each may stay null.
extern std::array<const qv7assets::Palette*, 3> g_map_pals;

}  // namespace qv7engine
