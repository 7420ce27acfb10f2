// Sub-steps of the air and naval frame whose mechanics this World does not carry yet: naval
// specials and sonic waves, distributed fire, spawners, fixed-wing flight with rockets,
// parachutes, and the deaths and crashes of aircraft and ships. Each runs in its place of the
// layer's frame and changes nothing until its mechanic exists.
#include "engine/world/world.h"

namespace qv7engine {

void World::an_step_naval(double) {}
void World::an_step_waves() {}
void World::an_step_distributed_fire() {}
void World::an_step_spawners(double) {}
void World::an_step_fixed_wing(double) {}
void World::an_step_parachutes(double) {}
void World::an_step_deaths(double) {}
// A fired paradrop sends no plane until drop planes fly.
void World::an_paradrop(int, SuperweaponType, int, int) {}

}  // namespace qv7engine
