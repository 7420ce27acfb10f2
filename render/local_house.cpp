/*
 * Defines the two view globals: house 0 and no hovered unit.
 */
#include "render/local_house.h"

namespace qv7engine {

int g_local_house = 0;
int g_hover_unit = -1;

}  // namespace qv7engine
