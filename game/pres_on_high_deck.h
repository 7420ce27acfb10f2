#pragma once
// Whether a unit stands on an intact high bridge deck: the painters lift such a unit by four
// height levels and draw it over the deck.
#include <cstdint>
#include <set>

#include "engine/world/world.h"

namespace qv7engine {

// What the high-deck test reads of the map dressing: its high-deck flag and its deck cells,
// keyed x + 1000 * y. Set next to g_map_dressing by whoever owns the dressing; null when none.
struct PresDeckCells {
  bool high_deck = false;
  std::set<std::int32_t> cells;
};
extern const PresDeckCells* g_pres_decks;

bool pres_on_high_deck(const World& world, const Unit& u);

}  // namespace qv7engine
