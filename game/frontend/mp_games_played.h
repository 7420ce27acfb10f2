#pragma once
// The network matches this run of the program has started; the score screen shows the count.

namespace qv7engine {

inline int g_mp_games_played = 0;

}  // namespace qv7engine
