// A house's first objects on the map: a fixed starting base, a squad of identical units, a
// harvester beside its refinery, and the free harvester of a structure that has just opened.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rules.h"
#include "engine/world/unit_combat.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

// The side's construction yard, and for the Soviet side (or with the Allied extras) its
// power plant, barracks, war factory (and Allied air field) around (x, y); the refinery only on
// request, with a harvester beside it when harvester art is given. A structure that fits
// nowhere within seven cells to the right is left out with a "[base] FAILED" line.
void spawn_base(World& world, const BuildingAssets& assets, int house, int x, int y,
                bool with_refinery, const VehicleAssets* harvester_art, int harvester_storage,
                bool allied_extras);

// Up to `count` units of the profile on the free cells of rings 0 to 12 around (x, y).
void spawn_squad(World& world, int x, int y, int count, int house, const UnitCombat& profile);

// One harvester on the first free cell of rings 0 to 8 around (x, y): its unit index, or -1
// when there is none.
int spawn_harvester(World& world, const VehicleAssets& art, bool chrono, int storage, int house,
                    int x, int y);

// The free harvester of every structure that opened since the last call and whose FreeUnit is
// "HARV" or "CMIN" with that art loaded. `served` is the caller's per-building memory between
// calls, so that each structure is served once.
void spawn_free_units_on_open(World& world, const BuildingAssets& assets,
                              const qv7assets::Rules& rules, const MinerAssets& miners,
                              std::vector<std::int32_t>& served);

}  // namespace qv7engine
