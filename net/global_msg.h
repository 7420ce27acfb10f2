// Messages of the global channel during a match that do not enter the simulation: chat lines,
// map beacons, away and back notices, kick votes. Each is one global-channel payload that
// starts with its 32-bit message id; texts travel as UTF-16LE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv7::net {

namespace msg_format {
inline constexpr std::size_t kBodySize = 455;
inline constexpr std::size_t kBeaconShortSize = 61;
inline constexpr std::int32_t kChatId = 12;
inline constexpr std::int32_t kKickVoteId = 28;
inline constexpr std::int32_t kAwayId = 65;
inline constexpr std::int32_t kBackId = 66;
inline constexpr std::int32_t kBeaconPlace = 32;
inline constexpr std::int32_t kBeaconRemove = 33;
inline constexpr std::int32_t kBeaconLabel = 34;
inline constexpr std::int32_t kLeftId = 10;  // the sender has left the match
}  // namespace msg_format

using MsgBytes = std::vector<std::uint8_t>;

struct ChatMessage {
  std::string name;
  std::uint8_t colour = 0;
  std::u16string text;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
};

struct KickVote {
  std::string name;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
};

struct AwayNotice {
  bool back = false;
  std::int32_t player = 0;
  std::uint32_t seconds = 0;
};

struct BeaconMsg {
  std::int32_t kind = msg_format::kBeaconPlace;
  std::string name;
  std::int32_t x = 0, y = 0, z = 0;
  std::uint8_t slot = 0;
  std::int8_t player = -1;
  std::u16string label;
};

struct NetChat {
  std::int32_t player = -1;
  std::string name;
  std::string text;  // UTF-8
  std::int32_t value1 = 0;
};

MsgBytes encode_chat(const ChatMessage& m);
bool decode_chat(const std::uint8_t* b, std::size_t n, ChatMessage& out);
MsgBytes encode_kick_vote(const KickVote& v);
bool decode_kick_vote(const std::uint8_t* b, std::size_t n, KickVote& out);
MsgBytes encode_away(const AwayNotice& a);
bool decode_away(const std::uint8_t* b, std::size_t n, AwayNotice& out);
MsgBytes encode_beacon_msg(const BeaconMsg& m);
// True only for a slot below 3; the fields are filled either way.
bool decode_beacon_msg(const std::uint8_t* b, std::size_t n, BeaconMsg& out);

std::u16string utf8_to_u16(const std::string& s);
std::string u16_to_utf8(const std::u16string& s);

}  // namespace qv7::net
