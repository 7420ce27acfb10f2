// Frame sub-steps of mechanics this World does not carry: the special mechanics and the
// computer players. Each runs in its place of the frame and changes nothing.
#include "engine/world/world.h"

namespace qv7engine {

void World::ai_damage_feed_cb(void*, bool, int, int, int) {}


void World::step_ai_repair(double) {}
void World::step_ai_houses(double) {}
void World::step_ai_teams(double) {}
void World::step_ai_unit_rules() {}
void World::w5_ai_pass() {}

}  // namespace qv7engine
