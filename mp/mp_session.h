// What every peer needs to build the same match from the same inputs with no further talk: the
// simulation version two engines must share, the map digest by which peers compare maps, the
// session record agreed at the start, its seeded resolution of every random choice, and its
// conversion into the match configuration.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "mp/mp_lobby_model.h"

namespace qv7mp {

struct MpPlayer {
  std::int32_t slot = 0;
  std::int32_t house = 0;  // position in MpSessionConfig::players
  std::uint8_t computer = 0;
  std::uint8_t local = 0;
  std::string name;  // empty for computer players
  std::int32_t difficulty = 1;  // lobby scale: 0 brutal, 1 medium, 2 easy
  std::int32_t country = 0;
  std::int32_t color = 0;
  std::int32_t team = -1;
  std::int32_t start = 0;
  std::uint32_t tag = 0;
  std::uint64_t peer = 0;  // a remote human's peer id; 0 for the local player and computers
  friend bool operator==(const MpPlayer&, const MpPlayer&) = default;
};

struct MpSessionConfig {
  MpLobbyModel lobby;
  std::string options_text;
  std::uint32_t seed = 0;
  std::uint8_t host = 0;
  std::int32_t local_slot = -1;
  std::int32_t local_house = -1;
  std::uint8_t tunnel = 0;
  std::string addr;  // the host or relay, for the log
  std::uint32_t net_value1 = 0;  // filled by the lobby page for the network game
  std::uint32_t net_value2 = 0;
  std::vector<std::pair<std::int32_t, std::uint64_t>> peers;  // (slot, peer id) of remote peers
  std::vector<MpPlayer> players;
  friend bool operator==(const MpSessionConfig&, const MpSessionConfig&) = default;
};

struct MpConvertCtx {
  std::vector<std::string> countries;                       // what a player's country indexes
  std::function<std::int32_t(const std::string&)> side_of;  // may be empty
};

// The source revision of this build: 40 lower-case hexadecimal digits.
const char* sim_build_id();
// FNV-1a over the build id, the save format number and QV7_NET_SIM_SALT; computed once.
std::uint32_t sim_version();
// The same from explicit inputs; a null or empty salt counts as none.
std::uint32_t sim_version_for(std::string_view build_id, const char* salt);

// Key 1 of the map text's [Digest] section; empty when there is none.
std::string map_digest_of(std::string_view map_text);

// Fills `players` and `local_house` from the lobby model and the seed alone.
void resolve_session(MpSessionConfig& s, int country_count);
std::string describe_session(const MpSessionConfig& s);
qv7engine::SkirmishConfig session_to_skirmish(const MpSessionConfig& s, const MpConvertCtx& ctx);
// Only the local player is human; the others become computer players.
qv7engine::SkirmishConfig session_to_local_preview(const MpSessionConfig& s, const MpConvertCtx& ctx);

}  // namespace qv7mp
