// A whole lobby in one process: a host and three clients over a lossy in-process network, and a
// host and a client over UDP on 127.0.0.1. They join, chat, change the map, get ready and start,
// and every peer ends with the same session.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/mp_socket.h"
#include "tests/mp/lobby_test_net.h"

namespace lobby_session_e2e_test {

using namespace qv7mp;
using namespace lobby_test_net;

// The session with what differs by peer cleared: who hosts, which slot is local, the address.
MpSessionConfig shared_part(MpSessionConfig s) {
  s.host = 0;
  s.local_slot = -1;
  s.local_house = -1;
  s.peers.clear();
  for (MpPlayer& p : s.players) {
    p.local = 0;
    p.peer = 0;
  }
  return s;
}

bool pump_until(TestNet& net, LobbyHost& host, std::vector<std::unique_ptr<LobbyClient>>& clients,
                const std::function<bool()>& done, std::uint32_t limit_ms = 60000) {
  for (std::uint32_t spent = 0; spent < limit_ms; spent += 10) {
    net.t += 10;
    host.update(net.t);
    for (auto& c : clients) c->update(net.t);
    if (done()) return true;
  }
  return false;
}

TEST(LobbySessionEndToEnd, HostAndThreeClientsOverALossyNetwork) {
  TestNet net;
  net.hub.set_loss(0.15);
  net.hub.set_duplicate(0.1);
  net.hub.set_delay(5, 60);
  MpLobbyModel initial;
  initial.map = {"big.map", "d8", 8, 1000, 1};
  for (int i = 2; i <= 4; ++i) initial.slots[static_cast<size_t>(i)].kind = SlotKind::Closed;
  LobbyHost host{net.add(1), identity("Ann", 0xA), initial};
  host.game_name = "Ann's game";
  std::vector<std::unique_ptr<LobbyClient>> clients;
  for (std::uint32_t n = 2; n <= 4; ++n)
    clients.push_back(std::make_unique<LobbyClient>(net.add(n), peer_id(kHostIp, kPort),
                                                    identity("C" + std::to_string(n), 0x100 + n)));

  auto all = [&](ClientState st) {
    for (auto& c : clients)
      if (c->state != st) return false;
    return true;
  };
  ASSERT_TRUE(pump_until(net, host, clients, [&] { return all(ClientState::Joined) && host.peers.size() == 3; }));
  EXPECT_EQ(human_count(host.model), 4);

  // Chat from one client reaches the host and the other clients under the host's view of it.
  clients[0]->say("hello all");
  ASSERT_TRUE(pump_until(net, host, clients, [&] {
    return has_line(host.chat, "hello all") && has_line(clients[1]->chat, "hello all") &&
           has_line(clients[2]->chat, "hello all");
  }));
  EXPECT_EQ(count_lines(clients[0]->chat, "hello all"), 1);  // not sent back to its sender
  for (const ChatLine& l : clients[2]->chat)
    if (l.text == "hello all") {
      EXPECT_EQ(l.name, "C2");
    }
  host.say("welcome");
  ASSERT_TRUE(pump_until(net, host, clients, [&] {
    for (auto& c : clients)
      if (!has_line(c->chat, "welcome")) return false;
    return true;
  }));

  // A smaller map moves the players in slots 5 and 6; they find their slots by tag and
  // confirm that they have the new map.
  std::set<int> before;
  for (auto& c : clients) before.insert(c->local_slot);
  EXPECT_EQ(before, (std::set<int>{1, 5, 6}));
  host.set_slot_kind(2, SlotKind::Open, 1);
  host.set_slot_kind(3, SlotKind::Open, 1);
  ASSERT_TRUE(host.set_map(MpMap{"four.map", "d4", 4, 700, 1}));
  ASSERT_TRUE(pump_until(net, host, clients, [&] {
    for (int i = 1; i <= 3; ++i)
      if (!host.model.slots[static_cast<size_t>(i)].has_map) return false;
    for (auto& c : clients)
      if (c->revision != host.revision) return false;
    return true;
  }));
  std::set<int> after;
  for (auto& c : clients) {
    after.insert(c->local_slot);
    EXPECT_EQ(host.model.slots[static_cast<size_t>(c->local_slot)].tag, static_cast<std::uint32_t>(c->identity.player_id));
  }
  EXPECT_EQ(after, (std::set<int>{1, 2, 3}));

  // The global channel keeps no order between bodies: a player who pressed ready while an
  // older has-map report was still being repeated could see it undone. Players look at the new
  // map first; here, until every report is acknowledged.
  ASSERT_TRUE(pump_until(net, host, clients, [&] {
    for (auto& c : clients)
      if (!c->channel.idle_to(c->host_peer)) return false;
    return true;
  }));
  for (auto& c : clients) c->set_ready(true);
  ASSERT_TRUE(pump_until(net, host, clients, [&] { return can_start(host.model) == StartCheck::Ok; }))
      << encode_options(host.model) << " " << static_cast<int>(can_start(host.model)) << " " << host.peers.size()
      << " " << static_cast<int>(clients[0]->state) << static_cast<int>(clients[1]->state)
      << static_cast<int>(clients[2]->state) << " " << host.chat.back().text;
  ASSERT_EQ(host.start(0xC0FFEE), StartCheck::Ok);
  ASSERT_TRUE(pump_until(net, host, clients, [&] { return all(ClientState::InGame) && host.session_built; }));

  const MpSessionConfig want = shared_part(host.session);
  MpConvertCtx ctx;
  ctx.countries = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
  const qv7engine::SkirmishConfig host_cfg = session_to_skirmish(host.session, ctx);
  EXPECT_EQ(host.session.players.size(), 4u);
  EXPECT_EQ(host.session.local_house, 0);
  for (size_t i = 0; i < clients.size(); ++i) {
    const MpSessionConfig& s = clients[i]->session;
    EXPECT_EQ(describe_session(shared_part(s)), describe_session(want)) << i;
    EXPECT_EQ(shared_part(s), want) << i;
    EXPECT_EQ(session_to_skirmish(s, ctx).slots, host_cfg.slots) << i;
    ASSERT_GE(s.local_house, 0);
    EXPECT_EQ(s.players[static_cast<size_t>(s.local_house)].slot, s.local_slot);
    EXPECT_EQ(s.players[static_cast<size_t>(s.local_house)].tag, static_cast<std::uint32_t>(clients[i]->identity.player_id));
    // Each peer knows every other human by peer id.
    for (const MpPlayer& p : s.players)
      if (!p.local && !p.computer) {
        EXPECT_NE(p.peer, 0u) << i;
      }
  }
  for (const MpPlayer& p : host.session.players)
    if (!p.local) {
      EXPECT_EQ(p.peer, host.peer_of_slot(p.slot));
    }
  EXPECT_GT(net.hub.dropped(), 0u);
}

TEST(LobbySessionEndToEnd, HostAndClientOverUdp) {
  MpNet host_net, client_net;
  ASSERT_TRUE(host_net.open_direct(0));
  ASSERT_TRUE(client_net.open_direct(0));
  const std::uint64_t host_id = peer_id(0x7F000001u, host_net.port());
  MpLobbyModel initial;
  initial.map = {"two.map", "", 2, 10, 1};
  LobbyHost host{host_net, identity("Ann", 1), initial};
  LobbyClient client{client_net, host_id, identity("Bob", 2)};
  const auto pump = [&](const std::function<bool()>& done) {
    const std::uint64_t until = now_ms() + 10000;
    while (now_ms() < until) {
      host.update(now_ms());
      client.update(now_ms());
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  ASSERT_TRUE(pump([&] { return client.state == ClientState::Joined; }));
  client.say("over udp");
  client.set_ready(true);
  ASSERT_TRUE(pump([&] { return has_line(host.chat, "over udp") && can_start(host.model) == StartCheck::Ok; }));
  ASSERT_EQ(host.start(42), StartCheck::Ok);
  ASSERT_TRUE(pump([&] { return client.state == ClientState::InGame && host.session_built; }));
  EXPECT_EQ(shared_part(client.session), shared_part(host.session));
  EXPECT_EQ(client.session.players[0].peer, host_id);
}

}  // namespace lobby_session_e2e_test
