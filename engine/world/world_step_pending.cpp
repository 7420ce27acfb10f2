// Frame sub-steps of mechanics this World does not carry: the special mechanics and the
// computer players. Each runs in its place of the frame and changes nothing.
#include "engine/world/world.h"

namespace qv7engine {

void World::ai_damage_feed_cb(void*, bool, int, int, int) {}

void World::w6_step_powered_units() {}
void World::step_crates() {}
void World::step_cargo(double) {}
void World::step_capture(double) {}
void World::step_service_depots() {}
void World::step_disguises() {}

void World::step_w5(double) {}
void World::step_ai_repair(double) {}
void World::step_ai_houses(double) {}
void World::step_ai_teams(double) {}
void World::step_ai_unit_rules() {}

}  // namespace qv7engine
