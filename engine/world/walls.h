// Walls take damage in stages, not hit points: each effective hit may advance a wall by one
// stage (a weak hit only by chance), and the last stage holds while the wall still joins a
// neighbour of its kind. This file holds the stage arithmetic and the wall buildings; the
// wall overlays of map cells are World operations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// Warhead wall bits of a shooter's `wall_flags`.
inline constexpr int kWallBitWall = 1;
inline constexpr int kWallBitWood = 2;
inline constexpr int kWallBitAbsolute = 4;
// The armour class "wood".
inline constexpr int kArmorWood = 6;
// Stages a wall can count to.
inline constexpr int kWallMaxStage = 15;
// The wall damage with which a falling wall strikes its intact neighbours.
inline constexpr int kWallSpreadDamage = 200;

// Packed result of reduce_wall.
inline constexpr std::uint64_t kWallChanged = std::uint64_t{1} << 32;
inline constexpr std::uint64_t kWallDestroyed = std::uint64_t{1} << 40;
inline constexpr std::uint64_t kWallSpread = std::uint64_t{1} << 48;
inline int wall_result_stage(std::uint64_t r) { return static_cast<int>(r & 0xFFu); }

// The effective wall damage of a warhead: -1 destroys outright, 0 does not harm this wall.
int wall_hit_damage(int wall_flags, bool wooden, int damage);

// One effective hit on a wall at `stage` of `stages`. Without a random stream a weak hit
// always counts.
std::uint64_t reduce_wall(int stage, int stages, int strength, int wall_damage, bool connected,
                          ProjRng* rng);

// 1 when the building is a wall (the hit is handled, also by an invulnerable wall), else 0.
int w6_wall_building_hit(World& world, std::vector<Unit>& units, std::vector<Building>& buildings,
                         int building, int wall_flags, int damage);
void wall_building_reduce(World& world, std::vector<Unit>& units,
                          std::vector<Building>& buildings, int building, int wall_damage);

}  // namespace qv7engine
