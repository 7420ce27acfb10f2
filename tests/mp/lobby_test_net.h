// A small in-process network for the lobby tests: one LoopbackHub on a hand-driven clock and
// one MpNet per peer, each on its own address.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/mp_net.h"
#include "net/loopback_hub.h"

namespace lobby_test_net {

inline constexpr std::uint32_t kHostIp = 0x0A000001u;
inline constexpr std::uint16_t kPort = 50020;

inline std::uint64_t peer_id(std::uint32_t ip, std::uint16_t port) {
  return static_cast<std::uint64_t>(ip) * 65536u + port;
}

struct TestNet {
  std::uint32_t t = 1000;
  qv7::net::LoopbackHub hub{[this] { return t; }, 7};
  std::vector<std::unique_ptr<qv7mp::MpNet>> nets;

  // An MpNet on 10.0.0.<n>:50020.
  qv7mp::MpNet& add(std::uint32_t n) {
    nets.push_back(std::make_unique<qv7mp::MpNet>());
    nets.back()->open_loopback(hub, qv7mp::Addr{kHostIp - 1 + n, kPort}, [this] { return t; });
    return *nets.back();
  }
};

inline qv7mp::MpIdentity identity(const std::string& name, std::uint64_t player_id) {
  qv7mp::MpIdentity id;
  id.name = name;
  id.player_id = player_id;
  id.protocol = 2;
  id.sim_version = 0x1234;
  id.rules_crc = 0x5678;
  id.version = "1.0";
  id.platform = 1;
  return id;
}

inline qv7mp::MpLobbyModel four_player_map() {
  qv7mp::MpLobbyModel m;
  m.map.file = "four.map";
  m.map.digest = "d4";
  m.map.max_players = 4;
  for (int i = 4; i < 8; ++i) m.slots[static_cast<std::size_t>(i)].kind = qv7mp::SlotKind::Closed;
  return m;
}

// One host (Ann, 10.0.0.1) and one client (Bob, 10.0.0.2) on a hub with its own random seed,
// pumped together in steps of 10 ms: the lobby over a network whose loss and delay a test sets.
struct HostClientRun {
  static constexpr std::uint64_t kBobId = 0xB0B0000000Bull;

  explicit HostClientRun(std::uint32_t seed) : hub([this] { return t; }, seed) {}

  // The endpoints open before the lobbies are built on them.
  bool open() {
    host_net.open_loopback(hub, qv7mp::Addr{kHostIp, kPort}, [this] { return t; });
    client_net.open_loopback(hub, qv7mp::Addr{kHostIp + 1, kPort}, [this] { return t; });
    return true;
  }

  void pump(std::uint32_t ms) {
    for (std::uint32_t done = 0; done < ms; done += 10) {
      t += 10;
      host.update(t);
      client.update(t);
    }
  }

  // Bob's seat as the host holds it.
  const qv7mp::MpSlot& bob() const {
    return host.model.slots[static_cast<std::size_t>(std::max(client.local_slot, 0))];
  }

  std::uint32_t t = 1000;
  qv7::net::LoopbackHub hub;
  qv7mp::MpNet host_net;
  qv7mp::MpNet client_net;
  bool opened = open();
  qv7mp::LobbyHost host{host_net, identity("Ann", 0xAAAA00000001ull), four_player_map()};
  qv7mp::LobbyClient client{client_net, peer_id(kHostIp, kPort), identity("Bob", kBobId)};
};

inline bool has_line(const std::deque<qv7mp::ChatLine>& chat, const std::string& text) {
  for (const qv7mp::ChatLine& l : chat)
    if (l.text == text) return true;
  return false;
}

inline int count_lines(const std::deque<qv7mp::ChatLine>& chat, const std::string& text) {
  int n = 0;
  for (const qv7mp::ChatLine& l : chat) n += l.text == text;
  return n;
}

}  // namespace lobby_test_net
