/*
 * Folds chosen fields of units, then buildings, into one running value. Table order and field
 * order both shape the result, so hashes taken before and after changing either cannot be
 * compared.
 */
#include "engine/world/world_hash.h"

#include "engine/world/world.h"

namespace qv7engine {

std::uint64_t world_hash(const World& world) { return world_hash(kFnvOffsetBasis, world); }

std::uint64_t world_hash(std::uint64_t h, const World& world) {
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.strength);
    h = fnv_mix(h, u.alive);
  }
  for (const Building& b : world.buildings_) {
    h = fnv_mix(h, b.type);
    h = fnv_mix(h, b.cell_x);
    h = fnv_mix(h, b.cell_y);
    h = fnv_mix(h, b.strength);
    h = fnv_mix(h, b.state);
  }
  return h;
}

}  // namespace qv7engine
