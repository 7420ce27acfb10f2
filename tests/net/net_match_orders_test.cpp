// Orders travel between engine processes: each hidden player of a command-line match plays
// its house's commands of one command log, the orders reach every World at the same frame,
// and the Worlds differ from those of the same match without orders. The long match plays
// them through a relay that loses, repeats and holds back datagrams.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/commands/command.h"
#include "engine/commands/command_log.h"
#include "tests/build_config.h"
#include "tests/net/engine_match_processes.h"

namespace net_match_orders_test {

using net_engine_processes::EngineMatch;
using net_engine_processes::EngineMatchSetup;
using net_engine_processes::EnginePlayer;
using qv7engine::Command;
using qv7engine::EventType;
using qv7engine::Target;

const std::uint32_t kLongFrames = qv7test::sanitized() ? 300 : 10000;
constexpr auto kDeadline = std::chrono::minutes(10);

// Every start unit id the orders name: the houses' start forces lie among them, and an order
// moves only the units its own house owns.
std::vector<Target> net_orders_units() {
  std::vector<Target> whom;
  for (int id = 0; id < 20; ++id) whom.push_back(Target{Target::kVehicle, id});
  return whom;
}

// For each house: deploy the construction vehicle, then send the force out, and later back.
std::string net_orders_script(int houses, std::uint32_t frames) {
  std::vector<Command> orders;
  for (int h = 0; h < houses; ++h) {
    Command deploy;
    deploy.type = EventType::Deploy;
    deploy.house = static_cast<std::int8_t>(h);
    deploy.frame = 5;
    deploy.whom = net_orders_units();
    orders.push_back(deploy);
  }
  for (std::uint32_t f = 30; f + 10 < frames; f += frames > 1000 ? 1500 : 100) {
    for (int h = 0; h < houses; ++h) {
      Command move;
      move.type = EventType::MegaMission;
      move.house = static_cast<std::int8_t>(h);
      move.frame = f + static_cast<std::uint32_t>(h);
      move.mission = 1;
      move.navcom = Target::cell(40 + 10 * h + static_cast<int>(f % 7), 60);
      move.whom = net_orders_units();
      orders.push_back(move);
    }
  }
  std::string text = qv7engine::command_log_header("net orders test", {}, 4242, 0, 0);
  for (const Command& c : orders) text += qv7engine::command_to_line(c) + "\n";
  return text;
}

struct NetOrdersRun {
  std::vector<std::map<std::uint32_t, std::string>> hashes;
  std::vector<std::string> outs;
};

// Plays the match and checks that every player played every frame and printed the same hash
// for each.
void net_orders_play(const EngineMatchSetup& setup, NetOrdersRun& run, EngineMatch& m) {
  std::string why;
  ASSERT_TRUE(m.start(setup, why)) << why;
  EXPECT_TRUE(m.wait_all(kDeadline)) << "the players did not finish in time";
  const std::uint32_t frames = setup.players[0].frames;
  for (std::size_t p = 0; p < setup.players.size(); ++p) {
    ASSERT_EQ(m.child(int(p)).exit_code, 0) << "player " << p << ":\n" << m.log(int(p)).substr(0, 4000);
    run.outs.push_back(m.out(int(p)));
    run.hashes.push_back(net_engine_processes::engine_hashes(run.outs.back()));
    ASSERT_EQ(run.hashes.back().size(), frames) << "player " << p;
    ASSERT_EQ(run.hashes.back().rbegin()->first, frames) << "player " << p;
  }
  for (std::size_t p = 1; p < run.hashes.size(); ++p)
    for (const auto& [frame, hash] : run.hashes[0]) ASSERT_EQ(run.hashes[p][frame], hash) << "player " << p << " frame " << frame;
}

EngineMatchSetup net_orders_setup(int players, std::uint32_t frames, bool orders) {
  EngineMatchSetup s;
  s.players.assign(std::size_t(players), EnginePlayer{frames, {}, {}, {}});
  if (orders) s.orders = net_orders_script(players, frames);
  return s;
}

TEST(NetMatchOrders, ScriptedOrdersOfThreeEnginesReachEveryWorldAtOneFrame) {
  constexpr std::uint32_t kFrames = 200;
  NetOrdersRun with, without;
  {
    EngineMatch m;
    ASSERT_NO_FATAL_FAILURE(net_orders_play(net_orders_setup(3, kFrames, true), with, m));
  }
  {
    EngineMatch m;
    ASSERT_NO_FATAL_FAILURE(net_orders_play(net_orders_setup(3, kFrames, false), without, m));
  }
  // Each player applied the orders of all three: a deploy and two moves each.
  for (const std::string& out : with.outs)
    EXPECT_NE(out.find("[net] played 200 frames, 9 commands applied"), std::string::npos) << out.substr(out.size() - 200);
  for (const std::string& out : without.outs)
    EXPECT_NE(out.find("[net] played 200 frames, 0 commands applied"), std::string::npos);
  // The orders changed the match: the Worlds part once the first orders ran.
  EXPECT_EQ(with.hashes[0].at(1), without.hashes[0].at(1));
  EXPECT_NE(with.hashes[0].at(kFrames), without.hashes[0].at(kFrames));
}

TEST(NetMatchOrdersLong, ThreeEnginesPlayTheirOrdersThroughALossyRelay) {
  EngineMatchSetup setup = net_orders_setup(3, kLongFrames, true);
  setup.relay = true;
  setup.faults = qv7::net::testing::RelayFaults{0.10, 0.05, 30, 0x5EED};
  EngineMatch m;
  NetOrdersRun run;
  ASSERT_NO_FATAL_FAILURE(net_orders_play(setup, run, m));
  // The relay did lose, repeat and hold back datagrams on the way.
  EXPECT_GT(m.relay().dropped(), 0);
  EXPECT_GT(m.relay().duplicated(), 0);
  EXPECT_GT(m.relay().delayed(), 0);
  EXPECT_EQ(m.relay().refused(), 0);
  for (const std::string& out : run.outs) EXPECT_EQ(out.find(", 0 commands applied"), std::string::npos);
}

}  // namespace net_match_orders_test
