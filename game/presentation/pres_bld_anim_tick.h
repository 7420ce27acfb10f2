#pragma once
// Which art animations of each building run, decided once per simulation step: factory doors
// and roofs, the shipyard's and the construction yard's production, idle and active loops,
// refinery fill stages and docking, service depot phases, gates and delayed fire. The records
// go into g_bld_events for the building painter. Main thread.
#include <functional>
#include <vector>

#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/pres_bld_events.h"
#include "render/pres_fx.h"

namespace qv7engine {

// `units_seen` and `buildings_seen` are the list lengths of the previous call; `credits` gives a
// house's credits. Does nothing while the building assets are not loaded.
void pres_bld_anim_tick(const World& world, const BuildingAssets& assets, PresFx& fx, long tick,
                        const std::vector<World::FireEvent>& fired, std::size_t& units_seen,
                        std::size_t& buildings_seen, const std::function<double(int)>& credits);

}  // namespace qv7engine
