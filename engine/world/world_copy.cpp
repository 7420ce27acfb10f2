// The World's copy, move, comparison and destruction, member by member as the compiler writes
// them. Out of line so that they are compiled once: the tests copy and compare whole worlds,
// and a copy of every member's containers emitted in each of their files cost more than the
// tests' own code.
#include "engine/world/world.h"

namespace qv7engine {

World::~World() = default;
World::World(const World&) = default;
World& World::operator=(const World&) = default;
World::World(World&&) = default;
World& World::operator=(World&&) = default;

bool operator==(const World&, const World&) = default;

}  // namespace qv7engine
