/*
 * Starts with no radar and zero ticks; the base draw paints nothing.
 */
#include "game/pres_radar.h"

namespace qv7engine {

PresRadar* g_radar = nullptr;
int g_radar_online_since = 0;
int g_radar_offline_since = 0;

void PresRadar::draw(SDL_Renderer*, const SbRect&, const World&, const BuildingAssets&) {}

}  // namespace qv7engine
