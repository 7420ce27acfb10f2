// Wall stages and the wall buildings.
#include "engine/world/walls.h"

#include <algorithm>
#include <array>

#include "engine/world/building_lookup.h"
#include "engine/world/combat_damage.h"
#include "engine/world/world.h"

namespace qv7engine {

// The absolute bit outranks the others. Clamping negative damage to 0 keeps it from being read as
// the -1 that destroys outright.
int wall_hit_damage(int f, bool wooden, int damage) {
  if ((f & kWallBitAbsolute) != 0) return -1;
  if ((f & kWallBitWall) != 0 || ((f & kWallBitWood) != 0 && wooden)) return std::max(damage, 0);
  return 0;
}

// With 3 stages, a hit at stage 0 only moves the wall to 1. The next reaches 2, the last stage,
// where it falls unless connected, and the spread bit is set either way. A connected wall left at
// 2 falls to the following effective hit, since 3 is no longer below the stage count.
std::uint64_t reduce_wall(int stage, int stages, int strength, int d, bool connected,
                          ProjRng* rng) {
  const int next = std::min(stage + 1, kWallMaxStage);
  const int n = std::max(stages, 1);
  const bool last = next == n - 1;
  const bool several = stages > 2;
  auto pack = [](int s, bool destroyed, bool spread) {
    return static_cast<std::uint64_t>(static_cast<std::uint8_t>(s)) | kWallChanged |
           (destroyed ? kWallDestroyed : 0) | (spread ? kWallSpread : 0);
  };
  if (d == -1) return pack(next, true, last && several);
  // A hit of at least `strength` counts without drawing from the stream. A weaker one counts only
  // when the roll lands below d; otherwise the stage comes back without the changed bit, which
  // tells the caller to leave the wall alone.
  if (d < strength && rng != nullptr && !(rng->random(0, strength) < d))
    return static_cast<std::uint8_t>(stage);  // unharmed
  if (!last) return pack(next, next >= n, false);
  return pack(next, !connected, several);
}

namespace {

constexpr std::array<std::array<int, 2>, 4> kWallDirs = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};


// A building is a wall when its type has damage levels; null stands for other buildings and for a
// type index out of range.
const BuildingTypeDef* wall_type(const World& world, const Building& b) {
  const auto& types = world.building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return nullptr;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
  return t.damage_levels > 0 ? &t : nullptr;
}

}  // namespace

int w6_wall_building_hit(World& world, std::vector<Unit>& units, std::vector<Building>& buildings,
                         int bi, int f, int damage) {
  if (bi < 0 || static_cast<std::size_t>(bi) >= buildings.size()) return 0;
  const Building& b = buildings[static_cast<std::size_t>(bi)];
  if (wall_type(world, b) == nullptr) return 0;
  if (b.invulnerable_frames > 0) return 1;
  wall_building_reduce(world, units, buildings, bi,
                       wall_hit_damage(f, b.armor == kArmorWood, damage));
  return 1;
}

void wall_building_reduce(World& world, std::vector<Unit>& units,
                          std::vector<Building>& buildings, int bi, int w) {
  if (bi < 0 || static_cast<std::size_t>(bi) >= buildings.size()) return;
  Building& b = buildings[static_cast<std::size_t>(bi)];
  const BuildingTypeDef* type = wall_type(world, b);
  if (!building_standing(b) || w == 0 || type == nullptr) return;
  // Neighbours are looked up before the hit is resolved, because whether one stands decides if the
  // last stage holds.
  std::array<int, 4> neighbour{-1, -1, -1, -1};
  bool connected = false;
  for (std::size_t d = 0; d < kWallDirs.size(); ++d) {
    const int nx = b.cell_x + kWallDirs[d][0];
    const int ny = b.cell_y + kWallDirs[d][1];
    for (std::size_t k = 0; k < buildings.size(); ++k) {
      const Building& o = buildings[k];
      if (static_cast<int>(k) == bi || !building_standing(o) || o.type != b.type ||
          o.cell_x != nx || o.cell_y != ny)
        continue;
      neighbour[d] = static_cast<int>(k);
      connected = true;
      break;
    }
  }
  // The roll is measured against the full strength, not what is left, so earlier damage does not
  // make a weak hit likelier to count.
  const std::uint64_t r = reduce_wall(b.wall_stage, type->damage_levels, b.max_strength, w,
                                      connected, &world.combat_rng_);
  if ((r & kWallChanged) == 0) return;
  // The new stage is stored before the damage spreads. Spreading strikes only neighbours still at
  // stage 0, so the recursion does not come back to this wall and ends once the intact ones are
  // used up.
  b.wall_stage = wall_result_stage(r);
  const int stage = b.wall_stage;
  const int stages = type->damage_levels;
  if ((r & kWallSpread) != 0) {
    for (const int nb : neighbour)
      if (nb >= 0 && buildings[static_cast<std::size_t>(nb)].wall_stage == 0)
        wall_building_reduce(world, units, buildings, nb, kWallSpreadDamage);
  }
  if ((r & kWallDestroyed) != 0) {
    b.strength = 0;
    destroy_hit_building(units, buildings, bi, b.killer);  // walls credit no one new
    return;
  }
  // Strength follows the stage: 300 points at stage 1 of 3 leave 200. The floor of 1 keeps a wall
  // that still stands from reaching zero strength.
  b.strength = std::max(1, b.max_strength - stage * b.max_strength / std::max(stages, 1));
}

}  // namespace qv7engine
