// The checksum and timing values of a command-line network match. Every player gives them on
// its own command line; a match whose players disagree would end at frame 0 with "game data
// differ" (another checksum) or drift apart in its timing, so before the match starts each
// player sends its values to the others over the global channel and hears theirs, and a
// disagreement ends the start with a message that names the value.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_game.h"
#include "net/net_manager.h"

namespace qv7engine {

struct NetMatchValues {
  bool full_hash = false;
  std::int32_t hash_every = 1;
  std::int32_t max_ahead = 10;
  std::int32_t frame_send_rate = 5;
  friend bool operator==(const NetMatchValues&, const NetMatchValues&) = default;
};

// The global message id of the values: far from the game's own small ids, which the network
// game reads, so that a late copy of it during the match is ignored there.
inline constexpr std::int32_t kNetMatchValuesId = 0x71370001;

std::vector<std::uint8_t> encode_net_match_values(const NetMatchValues& v);
// False for a message of another id or length, or with a value out of its range.
bool decode_net_match_values(const std::vector<std::uint8_t>& bytes, NetMatchValues& out);

// Empty when the values agree, else the first that differs, by its setting name:
// "HashEvery is 15 here and 1 at house 0".
std::string net_match_values_fault(const NetMatchValues& ours, const NetMatchValues& theirs, int house);

// Sends the values to every peer (acknowledged) and waits until each peer's arrived or `limit`
// passed. Returns empty when every peer's values equal ours, else what to tell the player.
std::string agree_net_match_values(qv7::net::NetManager& manager, const std::vector<qv7::net::NetPeer>& peers,
                                   const NetMatchValues& ours, std::chrono::milliseconds limit);

}  // namespace qv7engine
