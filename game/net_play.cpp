/*
 * Resolves display names for houses, picks the clock that network code reads and tests an
 * environment switch.
 */
#include "game/net_play.h"

#include <SDL.h>

#include <cstdlib>

namespace qv7engine {

std::string NetPlay::name_of(int house) const {
  for (const NetPlayer& p : players) {
    if (p.house != house) continue;
    if (p.computer) return "Computer";
    if (!p.name.empty()) return p.name;
    break;
  }
  // Houses count from 0, so house 2 without a named player becomes Player 3.
  return "Player " + std::to_string(house + 1);
}

std::uint32_t NetPlay::now_ms() const { return manager ? manager->now_ms() : SDL_GetTicks(); }

bool net_full_hash_from_env() {
  const char* v = std::getenv("QV7_NET_FULL_HASH");
  return v != nullptr && v[0] != '\0' && v[0] != '0';
}

}  // namespace qv7engine
