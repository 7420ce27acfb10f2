// The in-game global messages and the text conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/global_msg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7::net;
  ChatMessage chat;
  // The limits bind only a message that decoded; after a refusal the short-circuit leaves the
  // fields unread.
  if (decode_chat(data, size, chat) && (chat.name.size() > 43 || chat.text.size() > 112)) __builtin_trap();
  KickVote vote;
  if (decode_kick_vote(data, size, vote) && vote.name.size() > 20) __builtin_trap();
  AwayNotice away;
  (void)decode_away(data, size, away);
  BeaconMsg beacon;
  if (decode_beacon_msg(data, size, beacon) && (beacon.slot >= 3 || beacon.label.size() > 127)) __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::u16string units = utf8_to_u16(text);
  // UTF-16 never needs more units than UTF-8 has bytes: a three-byte character becomes one unit, a
  // four-byte one a surrogate pair.
  if (units.size() > size) __builtin_trap();
  (void)u16_to_utf8(units);
  return 0;
}
