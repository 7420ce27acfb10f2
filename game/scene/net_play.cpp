/*
 * Works out what a running network match shows and keeps time by: a house's display name, the
 * clock, the logic frame rate and the full-hash switch.
 */
#include "game/scene/net_play.h"

#include <cstdlib>

#include "mp/mp_socket.h"

namespace qv7engine {

std::string NetPlay::name_of(int house) const {
  for (const NetPlayer& p : players) {
    if (p.house != house) continue;
    if (p.computer) return "Computer";
    if (!p.name.empty()) return p.name;
    break;
  }
  return "Player " + std::to_string(house + 1);
}

std::uint64_t NetPlay::now_ms() const { return clock ? clock() : qv7mp::now_ms(); }

double net_tick_rate(std::uint32_t desired_fps, std::int32_t mode, std::uint32_t max_ahead, std::uint32_t lag) {
  // Whole milliseconds: 60 fps gives 16 ms, so 62.5 frames a second. Above 1000 fps the division
  // gives 0, which the return turns into 60.
  std::uint32_t ms = desired_fps == 0 ? 33 : 1000 / desired_fps;
  if (mode == 4 && max_ahead > 30 && lag > 0) {
    // With a max-ahead of 40 the steps lie at lags 10, 20 and 30, so lag 20 adds 20 ms.
    if (lag >= (max_ahead >> 2)) ms += 10;
    if (lag >= (max_ahead >> 1)) ms += 10;
    if (lag >= ((3 * max_ahead) >> 2)) ms += 10;
  }
  return ms == 0 ? 60.0 : 1000.0 / ms;
}

bool net_full_hash_from_env() {
  const char* v = std::getenv("QV7_NET_FULL_HASH");
  return v != nullptr && v[0] != '\0' && v[0] != '0';
}

}  // namespace qv7engine
