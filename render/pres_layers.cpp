/*
 * Defines the shared state for sinking hulls, parachutes and projectile effects.
 */
#include "render/pres_layers.h"

#include <cmath>

namespace qv7engine {

std::vector<PresSinker> g_pres_sinkers;
std::map<std::int32_t, PresChute> g_chutes;
PresEffects* g_fx3 = nullptr;

}  // namespace qv7engine
