// The staged actions of the scene-shot mode, each one pass over the match: where house 0 and its
// enemy stand, the attack orders of a fight, the tanks of a tank battle, the buildings given on
// the command line and the centre of the fighting. Main thread.
#pragma once

#include <string>

namespace qv7engine {

class GameScene;
class World;

// A point of the map in cells.
struct StagePoint {
  double x = 0, y = 0;
};

// The camera offsets that put cell (x, y) in the middle of the scene's view, set on the scene.
struct StageCamera {
  int x = 0, y = 0;
};
StageCamera stage_look_at(GameScene& scene, double x, double y);

// The cell of a house's first live building, else of its first live unit outside buildings.
// `hostile_to` >= 0: the first such of any house hostile to that house instead. False: none.
bool stage_house_point(const World& world, int house, int hostile_to, StagePoint& at);

// House 0's units attack the nearest hostile building (a hostile unit when there is none); every
// other house's units attack the nearest unit of house 0.
void stage_attack_orders(World& world);

// Three vehicles of the house's roster (the first with a weapon) beside every house's first
// building, else its first unit.
void stage_spawn_tanks(GameScene& scene);

// Adds a finished building of the roster type `name` for house 0 at the first site near its
// base; false with a line on the error stream when the roster lacks the type.
bool stage_give(GameScene& scene, const std::string& name);

// Places house 0's ready structure of roster type `type` at the first site near its base under
// the placement rules; true when it stands.
bool stage_place_ready(GameScene& scene, int type);

// The mean position of the first non-empty set of units in action (house 0's vehicles, house
// 0's units, all vehicles, all units); n = 0 when no unit is in action.
StagePoint stage_action_centroid(const World& world, int& n);

}  // namespace qv7engine
