#pragma once
// What real play hands the World: the superweapon table of the roster buildings, the repair and
// pad flags with the pad offsets, the air and naval types superweapons and spawners create, and
// after every step the superweapons each house holds by its structures. The scene's rp_setup
// and rp_after_world_step call these; the match tests call them on their own tables.
#include <cstddef>
#include <string>
#include <vector>

#include "assets/rules.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/rules/player_rules.h"
#include "game/rules/superweapon_rules.h"

namespace qv7engine {

// With superweapons switched off in the set-up, the entries from `from` on whose superweapon is
// DisableableFromShell grant nothing.
void rp_clear_disableable(std::vector<RpSuperweapon>& table, std::size_t from);

// The World's superweapon parameters, and per roster building its superweapon kind, UnitRepair
// and Helipad flags; the pads' offsets are those of the first helipad that has docks.
void rp_wire_buildings(World& w, const BuildingAssets& b, const qv7assets::Rules& r,
                       const std::vector<RpSuperweapon>& table);

// The names real play adds to the World's air and naval types, flying ones and others apart.
struct RpSpawnTypes {
  std::vector<std::string> flying;
  std::vector<std::string> other;
};

// Adds the drop plane, the paradrop infantry, the missiles, the carrier craft and the spawns of
// the rosters' units (in roster order) to the World's air and naval types, each unless already
// there or unresolvable. A craft's rate of turn comes from its ROT as for vehicles: without it
// drop planes and bombers could never turn towards their target or home.
RpSpawnTypes rp_register_spawn_types(World& w, const qv7assets::Rules& r,
                                     const std::vector<const std::vector<UnitTypeDef>*>& rosters);

// Every house holds the superweapons of its complete structures, the first entry of each kind,
// and loses the kinds it has no structure for. Nothing without a table.
void rp_grant_superweapons(World& w, const std::vector<RpSuperweapon>& table, const NukeRules& nuke);

}  // namespace qv7engine
