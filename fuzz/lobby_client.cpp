// The lobby client on arbitrary bodies from its host, with the options chunks gathered across
// bodies. The input is a list of records: a little-endian u16 length, then that many body bytes.
// The client must keep its slot in range, its chunk lists paired and its model well formed.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mp/lobby_client.h"
#include "net/loopback_hub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7mp;
  std::uint32_t clock = 1000;
  qv7::net::LoopbackHub hub([&clock] { return clock; }, 1);
  MpNet net;
  net.open_loopback(hub, Addr{0x0A000002u, 50020}, [&clock] { return clock; });
  MpIdentity id;
  id.name = "Guest";
  id.player_id = 2;
  LobbyClient client(net, 0x0A000001ull * 65536 + 50020, id);
  client.map_check = [](const MpMap& m) { return m.digest.size() % 2 == 0; };

  for (std::size_t at = 0; at + 2 <= size;) {
    const std::size_t len = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    const Body body(data + at + 2, data + at + 2 + len);
    at += 2 + len;
    client.handle(body, clock);
    clock += 300;
    client.update(clock);
  }
  if (client.local_slot < -1 || client.local_slot >= kMpSlots) __builtin_trap();
  if (client.chunks.size() != client.got.size() || client.chunks.size() > 255) __builtin_trap();
  if (client.chat.size() > kChatLinesMax) __builtin_trap();
  if (client.session_built && client.session.players.size() > static_cast<std::size_t>(kMpSlots)) __builtin_trap();
  MpLobbyModel back;
  if (!decode_options(encode_options(client.model), back)) __builtin_trap();
  return 0;
}
