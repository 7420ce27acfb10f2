#pragma once
// The showcase scene on the synthetic game folder's default map: two bases facing each other
// across the river by the bridge, units of every way of moving the folder has, shots in flight,
// ore and gems, a crate, and the shroud and fog of house 0, the house the view belongs to.
// Everything is placed at fixed cells and values: the same scene on every run.

#include <string>
#include <vector>

#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/interface/ingame_input.h"

namespace qv7gamedata {

struct ShowcaseCell {
  int x, y;
};

// The middle of the bridge, the cell the camera centres on.
inline constexpr ShowcaseCell kShowcaseCentre{64, 64};
// House 0's construction yard (3 by 3), in plain sight.
inline constexpr ShowcaseCell kShowcaseYard{48, 60};
// House 1's refinery (3 by 3): explored by house 0 but not seen now, so it stands under fog.
inline constexpr ShowcaseCell kShowcaseFoggedRefinery{74, 70};
// House 1's power plant (2 by 2): never explored by house 0.
inline constexpr ShowcaseCell kShowcaseHiddenPower{77, 59};
// A cell inside the view that house 0 has never explored.
inline constexpr ShowcaseCell kShowcaseShrouded{84, 66};

// The unit types of the scene drawn with voxel art, and those drawn with sprites.
std::vector<std::string> showcase_vehicle_types();
std::vector<std::string> showcase_infantry_types();

// Fills `w`, a World on the default map whose building types are `b`'s, with the scene, and
// returns the selection: a few units of each house selected, two of house 0 in team 1.
qv7engine::PainterInput populate_showcase(qv7engine::World& w, const qv7engine::BuildingAssets& b,
                                   const qv7assets::Rules& rules);

}  // namespace qv7gamedata
