// The lobby host on arbitrary bodies from one admitted client and from strangers. The input is
// a list of records: a flag byte (bit 0: from the admitted client, else from a stranger whose
// address is the flag byte), a little-endian u16 length, then that many body bytes. After every
// body the host is pumped; its model must stay well formed and its memories bounded.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mp/lobby_host.h"
#include "net/loopback_hub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7mp;
  std::uint32_t clock = 1000;
  qv7::net::LoopbackHub hub([&clock] { return clock; }, 1);
  MpNet net;
  net.open_loopback(hub, Addr{0x0A000001u, 50020}, [&clock] { return clock; });
  MpIdentity id;
  id.name = "Host";
  id.player_id = 1;
  id.sim_version = 7;
  MpLobbyModel initial;
  initial.map.file = "f.map";
  LobbyHost host(net, id, initial);
  host.game_name = "Host's game";
  MpIdentity guest = id;
  guest.name = "Guest";
  guest.player_id = 2;
  const std::uint64_t known = 0x0A000002ull * 65536 + 50020;
  host.handle(known, encode_join(guest), clock);

  for (std::size_t at = 0; at + 3 <= size;) {
    const std::uint8_t flag = data[at];
    const std::size_t len = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
    const Body body(data + at + 3, data + at + 3 + len);
    at += 3 + len;
    const std::uint64_t from = (flag & 1) ? known : 0x0B000000ull * 65536 + flag;
    host.handle(from, body, clock);
    clock += 700;
    host.update(clock);
    if (flag == 0xFF) (void)host.start(clock);
  }
  if (host.chat.size() > kChatLinesMax || host.platform_told.size() > kRefusalMemory ||
      host.refusals_told.size() > kRefusalMemory || host.refusals_answered.size() > kRefusalMemory)
    __builtin_trap();
  for (const auto& [peer, p] : host.peers)
    if (p.slot < 1 || p.slot >= kMpSlots || host.model.slots[static_cast<std::size_t>(p.slot)].kind != SlotKind::Human)
      __builtin_trap();
  MpLobbyModel back;
  if (!decode_options(encode_options(host.model), back)) __builtin_trap();
  return 0;
}
