// LAN discovery datagrams from anybody on the network: both decoders refuse or give records
// that encode and decode back to themselves, and a browser fed a stream of them keeps its
// lists within their bounds. The input is the first datagram whole, then a chain of
// length-prefixed datagrams for the browser.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mp/lan_discovery.h"

namespace {

void lan_datagram_check(const uint8_t* data, size_t size) {
  qv7mp::LanBeacon b;
  if (qv7mp::decode_beacon(data, size, b)) {
    if (b.kind != 1 && b.kind != 2) __builtin_trap();
    const std::vector<uint8_t> again = qv7mp::encode_beacon(b);
    qv7mp::LanBeacon back;
    if (!qv7mp::decode_beacon(again.data(), again.size(), back) || !(back == b)) __builtin_trap();
    if (b.game_name.size() > 32 || b.host_name.size() > 16 || b.map_name.size() > 48 || b.version_text.size() > 24)
      __builtin_trap();
  }
  qv7mp::LanLobbyMsg m;
  if (qv7mp::decode_lobby_msg(data, size, m)) {
    if (m.name.empty() || m.name.size() > 16 || m.text.size() > 120) __builtin_trap();
    const std::vector<uint8_t> again = qv7mp::encode_lobby_msg(m);
    qv7mp::LanLobbyMsg back;
    if (!qv7mp::decode_lobby_msg(again.data(), again.size(), back) || !(back == m)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lan_datagram_check(data, size);
  // The browser's sockets stay closed: its answers go nowhere, its lists are what is checked.
  qv7mp::LanBrowser browser;
  browser.name = "Me";
  browser.self_id = 1;
  std::uint64_t now = 1000;
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t len = static_cast<size_t>(data[pos]) | (static_cast<size_t>(data[pos + 1]) << 8);
    pos += 2;
    const size_t take = len < size - pos ? len : size - pos;
    const qv7mp::Addr from{0xC0A80100u | data[pos - 1], static_cast<std::uint16_t>(40000 + (pos & 0xFF))};
    browser.take(from, data + pos, take, now);
    lan_datagram_check(data + pos, take);
    pos += take;
    now += 700;
    if ((pos & 3) == 0) browser.update(now);
  }
  if (browser.games.size() > qv7mp::kLanMaxGames || browser.peers.size() > qv7mp::kLanMaxPeers ||
      browser.chat.size() > qv7mp::kLanMaxChat || browser.seen.size() > qv7mp::kLanMaxSeen)
    __builtin_trap();
  return 0;
}
