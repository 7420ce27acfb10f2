// The network match of a command line: what the options must say, the set-up every player
// builds alike, and the network game built from them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "game/scene/net_match_cli.h"
#include "net/lockstep.h"
#include "tests/app/test_util.h"

namespace net_match_cli_test {

using qv7engine::NetMatchLine;
using qv7engine::Options;

// For lines that parse_options itself accepts; what is wrong between options is found later, by
// read_net_match_line.
Options net_cli_options(const std::vector<std::string>& args) {
  const qv7engine::ParsedOptions p = qv7engine::parse_options(args);
  EXPECT_EQ(p.error, "");
  return p.options;
}

// Gives the message of the second stage, which is empty when the line is accepted. The match it
// filled is dropped.
std::string net_cli_error(const std::vector<std::string>& args) {
  NetMatchLine m;
  return qv7engine::read_net_match_line(net_cli_options(args), m);
}

// The local house is not among the peers but still counts as a human: peers 0 and 2 plus local
// house 1 give humans 0, 1, 2 in order.
TEST(NetMatchCli, ADirectMatchNamesEveryOtherPlayerByAddress) {
  NetMatchLine m;
  ASSERT_EQ(qv7engine::read_net_match_line(
                net_cli_options({"--local-house", "1", "--net-peer", "0=10.0.0.1:5000", "--net-peer", "2=127.0.0.1:5002",
                                 "--net-port", "5001", "--net-computers", "1", "--net-seed", "77"}),
                m),
            "");
  EXPECT_EQ(m.local_house, 1);
  EXPECT_EQ(m.humans, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(m.peers.size(), 2u);
  EXPECT_EQ(m.peers[0].player, 0);
  EXPECT_EQ(m.peers[0].addr.addr.ip, 0x0A000001u);
  EXPECT_EQ(m.peers[0].addr.addr.port, 5000);
  // A direct peer is told by its address alone, so its tunnel id stays 0.
  EXPECT_EQ(m.peers[0].addr.tunnel, 0u);
  EXPECT_FALSE(m.relay);
  EXPECT_EQ(m.port, 5001);
  EXPECT_EQ(m.seed, 77u);
  const qv7engine::SkirmishConfig cfg = qv7engine::net_match_line_setup(m);
  // Three humans and one computer make four slots. Computers take the houses after the last human,
  // here house 3, and the colour is the house number, so the set-up doesn't depend on which player
  // builds it.
  ASSERT_EQ(cfg.slots.size(), 4u);
  for (int h = 0; h < 4; ++h) {
    EXPECT_EQ(cfg.slots[std::size_t(h)].computer, h == 3) << h;
    EXPECT_EQ(cfg.slots[std::size_t(h)].color, h);
  }
  EXPECT_EQ(cfg.session_seed, 77u);
}

// Behind a relay each peer carries the relay's own address and is told apart by its tunnel id. The
// number after "1=" is therefore 202, an id and not an address, while --net-tunnel gives the local
// player's id.
TEST(NetMatchCli, ThroughTheRelayPeersAreTunnelIds) {
  NetMatchLine m;
  ASSERT_EQ(qv7engine::read_net_match_line(net_cli_options({"--local-house", "0", "--net-peer", "1=202", "--net-relay",
                                                            "127.0.0.1:6000", "--net-tunnel", "101"}),
                                           m),
            "");
  EXPECT_TRUE(m.relay);
  EXPECT_EQ(m.tunnel, 101u);
  ASSERT_EQ(m.peers.size(), 1u);
  EXPECT_EQ(m.peers[0].addr.addr, (qv7::net::NetAddr{0x7F000001u, 6000}));
  EXPECT_EQ(m.peers[0].addr.tunnel, 202u);
}

TEST(NetMatchCli, BadLinesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A complete relay set-up, so that in the rows using it only the peer's value can be at fault.
  const std::vector<std::string> relay{"--net-relay", "127.0.0.1:6000", "--net-tunnel", "5"};
  // Takes the first list by value and returns it extended; the shared relay list stays as it was
  // for the next row.
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // Rows differ from a good line in one point. The local house counts as named, so a peer 0 beside
  // local house 0 is a repeat. Houses must run without a gap: 0 and 2 are two players, so only 0
  // to 1 will do. Two humans and 7 computers make 9 houses, one over the limit. A tunnel id of 0
  // or 4294967294 is refused although both fit in 32 bits.
  const Case cases[] = {
      {{"--net-peer", "1=127.0.0.1:5000"}, "--net-peer needs --local-house"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1"}, "--net-peer needs <house>=a.b.c.d:port"},
      {{"--local-house", "0", "--net-peer", "1=256.0.0.1:5000"}, "--net-peer needs <house>=a.b.c.d:port"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:70000"}, "--net-peer needs <house>=a.b.c.d:port"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:80x"}, "--net-peer needs <house>=a.b.c.d:port"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:0"}, "--net-peer needs <house>=a.b.c.d:port"},
      {{"--local-house", "0", "--net-peer", "127.0.0.1:5000"}, "--net-peer needs <house>=<address>"},
      {{"--local-house", "0", "--net-peer", "9=127.0.0.1:5000"}, "--net-peer needs <house>=<address>"},
      {{"--local-house", "0", "--net-peer", "0=127.0.0.1:5000"}, "names house 0 twice"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--net-peer", "1=127.0.0.1:5001"}, "names house 1 twice"},
      {{"--local-house", "0", "--net-peer", "2=127.0.0.1:5000"}, "the players' houses must be 0 to 1"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--humans", "0,2"}, "--humans differs"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--net-computers", "7"}, "at most 8 houses"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--hidden"}, "needs --net-frames"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--net-frames", "9"}, "--net-frames needs --hidden"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--net-tunnel", "5"}, "--net-tunnel needs --net-relay"},
      {{"--local-house", "0", "--net-peer", "1=7", "--net-relay", "127.0.0.1:6000"}, "needs --net-tunnel"},
      {with({"--local-house", "0", "--net-peer", "1=7"}, {"--net-relay", "127.0.0.1", "--net-tunnel", "5"}),
       "--net-relay needs an address"},
      {with({"--local-house", "0", "--net-peer", "1=127.0.0.1:5000"}, relay), "through a relay needs <house>=<tunnel id>"},
      {with({"--local-house", "0", "--net-peer", "1=0"}, relay), "through a relay needs <house>=<tunnel id>"},
      {with({"--local-house", "0", "--net-peer", "1=4294967294"}, relay), "through a relay needs <house>=<tunnel id>"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--net-orders", "x.log"}, "--net-orders needs --hidden"},
      {{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000", "--hidden", "--net-frames", "9", "--net-orders",
        "/nonexistent/orders.log"},
       "--net-orders: cmdlog: cannot open"},
  };
  for (const Case& c : cases) {
    const std::string error = net_cli_error(c.args);
    // Only a part of the message is compared, so its wording around that part may change. The last
    // argument labels the row.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args[c.args.size() - 1] << ": " << error;
  }
}

// These are refused by parse_options already, before any match is read. A value's own range is
// reported ahead of the missing peer: port 70000 gives the port message even though no --net-peer
// is there.
TEST(NetMatchCli, TheNetOptionsAloneAreACommandLineError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--net-port", "5000"},
                                              {"--net-relay", "127.0.0.1:6000"}, {"--net-frames", "10"}}) {
    EXPECT_EQ(qv7engine::parse_options(args).error, "the --net- options need --net-peer or --net-lobby") << args[0];
  }
  EXPECT_NE(qv7engine::parse_options({"--net-port", "70000"}).error.find("--net-port needs a port"), std::string::npos);
  EXPECT_NE(qv7engine::parse_options({"--net-seed", "-1"}).error.find("--net-seed needs a whole number"),
            std::string::npos);
  // 15 is within range, so this line gets past the number check and fails for the missing peer
  // instead.
  EXPECT_EQ(qv7engine::parse_options({"--net-hash-every", "15"}).error,
            "the --net- options need --net-peer or --net-lobby");
  // Each value lies just outside its range, such as 201 for a limit of 200. The peer is given
  // below so that the missing-peer error can't hide the range error.
  const struct {
    const char* option;
    const char* value;
    const char* error;
  } ranges[] = {
      {"--net-full-hash", "2", "--net-full-hash needs a number from 0 to 1"},
      {"--net-hash-every", "0", "--net-hash-every needs a number from 1 to 1000"},
      {"--net-max-ahead", "201", "--net-max-ahead needs a number from 1 to 200"},
      {"--net-send-rate", "31", "--net-send-rate needs a number from 1 to 30"},
  };
  for (const auto& r : ranges)
    EXPECT_NE(qv7engine::parse_options({"--net-peer", "1=127.0.0.1:5000", r.option, r.value}).error.find(r.error),
              std::string::npos)
        << r.option;
}

TEST(NetMatchCli, TheMatchValuesComeFromTheLineElseTheDefaults) {
  // Keeps a QV7_NET_FULL_HASH set in the shell from changing the defaults checked below.
  qv7test::ScopedEnv no_switch("QV7_NET_FULL_HASH", std::nullopt);
  const std::vector<std::string> direct{"--local-house", "0", "--net-peer", "1=127.0.0.1:5000"};
  NetMatchLine m;
  ASSERT_EQ(qv7engine::read_net_match_line(net_cli_options(direct), m), "");
  // The order is full hash, hash every, max-ahead, send rate.
  EXPECT_EQ(m.values, (qv7engine::NetMatchValues{false, 1, 10, 5}));
  std::vector<std::string> given = direct;
  given.insert(given.end(), {"--net-full-hash", "1", "--net-max-ahead", "20", "--net-send-rate", "10"});
  ASSERT_EQ(qv7engine::read_net_match_line(net_cli_options(given), m), "");
  // The line sets no --net-hash-every, yet it goes from 1 to 15: turning the full hash on changes
  // the default interval as well.
  EXPECT_EQ(m.values, (qv7engine::NetMatchValues{true, 15, 20, 10}));
  // The values must also reach the running game: the hash settings sit on the network record, the
  // max-ahead and send rate in the lockstep session.
  const qv7engine::NetHandOver h = qv7engine::open_net_match_line(m);
  EXPECT_TRUE(h.net->full_hash);
  EXPECT_EQ(h.net->hash_every, 15);
  EXPECT_EQ(h.net->game->session().max_ahead(), 20u);
  EXPECT_EQ(h.net->game->session().frame_send_rate(), 10);
}

TEST(NetMatchCli, MatchValuesTravelWholeAndADifferenceIsNamed) {
  const qv7engine::NetMatchValues v{true, 15, 20, 10};
  qv7engine::NetMatchValues back;
  ASSERT_TRUE(qv7engine::decode_net_match_values(qv7engine::encode_net_match_values(v), back));
  EXPECT_EQ(back, v);
  // A record one byte short is refused as a whole.
  std::vector<std::uint8_t> bytes = qv7engine::encode_net_match_values(v);
  bytes.pop_back();
  EXPECT_FALSE(qv7engine::decode_net_match_values(bytes, back));
  // The encoder writes what it is given; the range is checked on decoding, so a bad value from
  // another player is stopped there.
  bytes = qv7engine::encode_net_match_values(qv7engine::NetMatchValues{false, 1, 0, 5});
  EXPECT_FALSE(qv7engine::decode_net_match_values(bytes, back));  // a max-ahead of 0
  EXPECT_EQ(qv7engine::net_match_values_fault(v, v, 1), "");
  // The message names the field, both values and the house passed as the third argument. Only the
  // send rate differs here, 10 against 5.
  EXPECT_EQ(qv7engine::net_match_values_fault(v, qv7engine::NetMatchValues{true, 15, 20, 5}, 2),
            "FrameSendRate is 10 here and 5 at house 2");
}

TEST(NetMatchCli, AHiddenRunWaitsLongerThanTheNetworkBeforeItRemovesASilentPlayer) {
  // A player killed mid-match is removed by the others only after the mode's give-up limit;
  // a hidden run that gave up first would end the survivors instead.
  for (const int mode : {3, 4}) {
    // The network's limit is counted in steps of 16 ms, so it is multiplied by 16 before the two
    // are compared as milliseconds.
    const std::chrono::milliseconds give_up(qv7::net::wait_timeouts(mode).give_up * 16);
    // The limit must be strictly longer; with equal limits the hidden run could end in the same
    // moment the network drops the silent player.
    EXPECT_GT(qv7engine::net_match_line_idle_limit(mode, false), give_up) << "mode " << mode;
    // At frame 0 the network first holds three minutes for the players still loading.
    EXPECT_GT(qv7engine::net_match_line_idle_limit(mode, true), give_up + std::chrono::minutes(3)) << "mode " << mode;
  }
}

TEST(NetMatchCli, OrdersAreTheLocalHousesCommandsOfALog) {
  qv7test::TempDir dir;
  const std::string path = dir.file("orders.log");
  // The stream is a temporary, so the log is flushed and closed at the end of this statement,
  // before the reader opens it. The first two numbers after C are the frame and the house: frame 5
  // belongs to house 0, frames 6 and 9 to house 1.
  std::ofstream(path) << "QV7CMD 1\n"
                      << "C 5 0 0 9 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 1 1 0 0\n"
                      << "C 6 1 0 9 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 1 1 3 0\n"
                      << "C 9 1 1 9 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 1 1 4 0\n";
  NetMatchLine m;
  ASSERT_EQ(qv7engine::read_net_match_line(
                net_cli_options({"--local-house", "1", "--net-peer", "0=127.0.0.1:5000", "--hidden", "--net-frames",
                                 "20", "--net-orders", path}),
                m),
            "");
  // Local house 1 keeps its two commands in log order; the one of house 0 is left out, as that
  // player sends it himself.
  ASSERT_EQ(m.orders.size(), 2u);
  EXPECT_EQ(m.orders[0].frame, 6u);
  EXPECT_EQ(m.orders[1].frame, 9u);
  EXPECT_EQ(m.orders[1].whom.at(0).id, 4);
}

TEST(NetMatchCli, TheNetworkGameIsBuiltAsTheLobbyBuildsIt) {
  struct Case {
    std::vector<std::string> args;
    bool relay;
    int master, max_ahead;
  };
  // House 0 is the master in both rows, also where the local player is house 1. With no
  // --net-max-ahead on the line a direct match starts at 10 and a relayed one at 15.
  const Case cases[] = {
      {{"--local-house", "1", "--net-peer", "0=127.0.0.1:5000", "--net-computers", "1", "--net-seed", "9"}, false, 0, 10},
      {{"--local-house", "0", "--net-peer", "1=22", "--net-relay", "127.0.0.1:6000", "--net-tunnel", "11"}, true, 0, 15},
  };
  for (const Case& c : cases) {
    NetMatchLine m;
    ASSERT_EQ(qv7engine::read_net_match_line(net_cli_options(c.args), m), "");
    std::uint16_t port = 0;
    const qv7engine::NetHandOver h = qv7engine::open_net_match_line(m, &port);
    // The line gives no port, so the one really in use has to be handed back through the pointer.
    EXPECT_NE(port, 0);
    // Stops the test here if no game was built, since the checks below go through both pointers.
    ASSERT_TRUE(h.net && h.net->game);
    EXPECT_EQ(h.local_house, m.local_house);
    EXPECT_EQ(h.crate_seed, static_cast<std::int64_t>(m.seed));
    EXPECT_EQ(h.net->session_seed, m.seed);
    EXPECT_EQ(h.net->game->master_id(), c.master);
    EXPECT_EQ(h.net->game->session().max_ahead(), static_cast<std::uint32_t>(c.max_ahead));
    EXPECT_EQ(h.net->transport != nullptr, c.relay);  // the relay hears from the player now and then
    // The first row has 2 humans and 1 computer, so 3 players; the second has 2 humans alone.
    EXPECT_EQ(h.net->players.size(), m.humans.size() + static_cast<std::size_t>(m.computers));
    // Both rows have just the humans 0 and 1, so 1 minus the local house is the other one.
    EXPECT_TRUE(h.net->game->is_remote(1 - m.local_house));
  }
}

}  // namespace net_match_cli_test
