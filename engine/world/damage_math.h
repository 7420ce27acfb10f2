// The arithmetic of one hit: a warhead's verses against an armour class, and the spread
// falloff of an area hit.
#pragma once

#include <cstdint>
#include <vector>

namespace qv7engine {

// Damage above this is cut: no single hit deals more.
inline constexpr int kMaxHitDamage = 10000;

// d × verses[armor] / 100 (element 0 for an armour outside the list); a positive hit that the
// percentage would round to 0 still deals 1. An empty list leaves d as it is.
// The verses percentage of an armour: element 0 for an armour outside a non-empty list.
int verses_percent(const std::vector<std::int32_t>& verses, int armor);

int damage_vs(int damage, const std::vector<std::int32_t>& verses, int armor);

// The falloff over the spread (full at distance 0, percent_at_max of it at the spread's reach,
// less further out, never below 0), then the armour, capped at kMaxHitDamage. A negative
// damage heals only within 8 leptons.
int modify_damage(int damage, const std::vector<std::int32_t>& verses, int armor,
                  double spread_cells, double percent_at_max, int distance);

}  // namespace qv7engine
