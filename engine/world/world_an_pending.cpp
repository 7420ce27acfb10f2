// Sub-steps of the air and naval frame whose mechanics this World does not carry yet: naval
// specials and sonic waves, distributed fire, spawners, fixed-wing flight with rockets,
// parachutes, and the deaths and crashes of aircraft and ships. Each runs in its place of the
// layer's frame and changes nothing until its mechanic exists.
#include "engine/world/world.h"

namespace qv7engine {

void World::an_step_spawners(double) {}
void World::an_step_fixed_wing(double dt) { an_fly_drop_planes(dt); }
void World::an_step_deaths(double) {}

}  // namespace qv7engine
