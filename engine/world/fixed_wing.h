// Pieces of the fixed-wing frame that its files share: where an aircraft docks, and its
// attack run's shots.
#pragma once

namespace qv7engine {

class World;

// A point in cells where the aircraft lands or docks; `has` false when it has none.
struct DockPoint {
  bool has = false;
  double x = 0, y = 0;
};

// The carrier of a spawned aircraft, else its pad slot (a free one is looked for when its pad
// is gone and it is on a mission).
DockPoint fixed_wing_dock(World& w, int unit);

// One attack turn of an aircraft in mission 1 aiming at (aim_x, aim_y) in cells: it fires when
// close enough, pays its ammunition and turns home when it has nothing left to fire.
void fixed_wing_attack(World& w, int unit, double aim_x, double aim_y);

}  // namespace qv7engine
