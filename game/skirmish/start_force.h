// Skirmish and multiplayer houses start with a construction vehicle and a small force instead
// of a base: choosing and placing them, and arming the World to deploy and redeploy the vehicle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/skirmish/gf_rng.h"

namespace qv7engine {

// The upper-cased, trimmed, non-empty entries of a comma list, up to a ';' comment.
std::vector<std::string> gf_tokens(std::string_view text);

// Build-up durations of every structure, the vehicle each structure packs back into, the
// skirmish switch and the rules' redeploy switch.
void gf_arm_mcv(World& world, const BuildingAssets& assets, const qv7assets::Rules& rules,
                bool skirmish);

// The house's construction vehicle on its start cell (x, y), then randomly drawn start units
// worth (unit_count - 1) average costs around it. Appends each placed type name to `log` when
// given. The vehicle's unit index, or -1 when the country has none or it found no cell.
int gf_spawn_start_force(World& world, const qv7assets::Ini& rules_ini,
                         const qv7assets::Rules& rules, int house, const std::string& country,
                         int x, int y, int unit_count, int tech_level, GfRng& rng,
                         std::vector<std::string>* log);

}  // namespace qv7engine
