/*
 * Defines the three shared palette pointers, all null at start.
 */
#include "render/map_pals.h"

namespace qv7engine {

std::array<const qv7assets::Palette*, 3> g_map_pals{};

}  // namespace qv7engine
