#include "game/pres_on_high_deck.h"

#include "render/pres_state.h"

namespace qv7engine {

const PresDeckCells* g_pres_decks = nullptr;

bool pres_on_high_deck(const World& world, const Unit& u) {
  if (!g_map_dressing || !g_pres_decks || !g_pres_decks->high_deck) return false;
  if (u.is_naval || (u.flies && u.altitude > 0) || u.transport >= 0) return false;
  const std::int64_t key = std::int64_t{u.cell_x} + 1000 * std::int64_t{u.cell_y};
  if (!g_pres_decks->cells.count(static_cast<std::int32_t>(key))) return false;
  if (world.high_bridge_destroyed(u.cell_x, u.cell_y)) return false;
  // Once the land tables are armed the unit keeps its own layer; before that only the cell says.
  const bool armed = world.land_speed_armed_ && !world.speed_land_.empty() &&
                     world.speed_land_.size() == world.ramp_.size();
  if (armed) return u.on_deck != 0;
  return world.high_bridge_cell(u.cell_x, u.cell_y);
}

}  // namespace qv7engine
