#include "render/pres_state.h"

namespace qv7engine {

int g_local_house = 0;
bool g_pres_low_power = false;
const PresMap* g_map_dressing = nullptr;

}  // namespace qv7engine
