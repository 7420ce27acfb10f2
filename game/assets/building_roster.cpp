/*
 * Maps building ids to positions in the roster and picks the positions that a sidebar tab offers.
 * Callers get positions back, not records, and art and combat are read at the same position as
 * types, so the three tables must keep one order.
 */
#include "game/assets/building_roster.h"

#include <algorithm>
#include <cstddef>

namespace qv7engine {

int roster_index(const BuildingAssets& assets, std::string_view id) {
  for (std::size_t i = 0; i < assets.types.size(); ++i)
    if (assets.types[i].name == id) return static_cast<int>(i);
  return -1;
}

std::vector<int> factory_types_for(const BuildingAssets& assets, const char* id) {
  const int i = roster_index(assets, id);
  if (i < 0) return {};
  return {i};
}

std::vector<int> building_buildable_tab(const BuildingAssets& assets, bool combat_tab,
                                        const char* side_prefix) {
  // Only two characters count, so "GAPOWR" selects the same side as "GA".
  const std::string_view side = std::string_view(side_prefix).substr(0, 2);
  std::vector<int> out;
  if (side.size() < 2) return out;  // a shorter prefix matches no id
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    const BuildingTypeDef& t = assets.types[i];
    // Tables that grew a type without its art or combat flag offer it without either.
    const bool has_main = i < assets.art.size() && assets.art[i].has_main;
    const bool combat = i < assets.combat.size() && assets.combat[i] != 0;
    if (!has_main || t.cameo.empty() || t.tech_level <= 0) continue;
    if (t.name.size() < 2 || std::string_view(t.name).substr(0, 2) != side) continue;
    if (combat != combat_tab) continue;
    out.push_back(static_cast<int>(i));
  }
  // Must be stable to keep roster order within a level: levels 3, 1, 3 at indices 0, 1, 2 come out
  // as 1, 0, 2.
  std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
    return assets.types[static_cast<std::size_t>(a)].tech_level <
           assets.types[static_cast<std::size_t>(b)].tech_level;
  });
  return out;
}

}  // namespace qv7engine
