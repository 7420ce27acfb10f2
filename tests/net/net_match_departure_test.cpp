// Players leaving a match of engine processes. One killed outright (it says goodbye to
// nobody) is removed by the others once the network's wait for it runs out, directly and
// through the relay, whose wait is the longer one; the others play on in step. One whose
// engine ends normally before the others is a departure, never a desync.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "tests/net/engine_match_processes.h"

namespace net_match_departure_test {

using net_engine_processes::EngineMatch;
using net_engine_processes::EngineMatchSetup;
using net_engine_processes::EnginePlayer;

constexpr std::uint32_t kFrames = 300;
// A player to be killed has frames enough never to end by itself, and the others so many that
// they cannot end before it is killed: what it prints is seen late (its output is buffered),
// and meanwhile the match runs as fast as the machine allows.
constexpr std::uint32_t kKilledFrames = 100000;
constexpr std::uint32_t kKillFrames = 1500;
// The network waits 38.4 s (direct) or 115.2 s (relay) for a silent player.
constexpr auto kDeadline = std::chrono::minutes(6);

bool net_departure_report_written(const std::string& pref) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pref, ec))
    if (e.path().filename().string().rfind("DESYNC_F", 0) == 0) return true;
  return false;
}

// The survivors played every frame, printed the same hashes, and agree with what the one who
// left printed while it was there.
void net_departure_check_survivors(const EngineMatch& m, const std::vector<int>& survivors, int gone,
                                   std::uint32_t frames) {
  std::map<std::uint32_t, std::string> first;
  for (int p : survivors) {
    ASSERT_EQ(m.child(p).exit_code, 0) << "player " << p << ":\n" << m.log(p).substr(0, 6000);
    const auto hashes = net_engine_processes::engine_hashes(m.out(p));
    ASSERT_EQ(hashes.size(), frames) << "player " << p;
    if (first.empty()) first = hashes;
    for (const auto& [frame, hash] : first) ASSERT_EQ(hashes.at(frame), hash) << "player " << p << " frame " << frame;
    EXPECT_EQ(m.log(p).find("out of sync"), std::string::npos) << "player " << p;
    EXPECT_EQ(m.log(p).find("out-of-sync"), std::string::npos) << "player " << p;
    EXPECT_FALSE(net_departure_report_written(m.pref(p))) << "player " << p;
  }
  const auto left = net_engine_processes::engine_hashes(m.out(gone));
  for (const auto& [frame, hash] : left) ASSERT_EQ(first.at(frame), hash) << "frame " << frame;
}

// Three players; house 2 is killed once it played a few frames.
void net_departure_kill(bool relay) {
  EngineMatchSetup setup;
  setup.relay = relay;
  setup.players.assign(3, EnginePlayer{kKillFrames, {}, {}, {}});
  setup.players[2].frames = kKilledFrames;
  EngineMatch m;
  std::string why;
  ASSERT_TRUE(m.start(setup, why)) << why;
  ASSERT_TRUE(m.pump_until([&] { return m.last_frame(2) >= 60; }, kDeadline)) << m.log(2).substr(0, 4000);
  m.kill_player(2);
  EXPECT_TRUE(m.wait_all(kDeadline)) << "the players did not finish in time";
  for (int p : {0, 1}) {
    const std::string log = m.log(p);
    EXPECT_NE(log.find("[net] house 2 removed at frame "), std::string::npos) << "player " << p << ":\n" << log.substr(0, 6000);
    EXPECT_NE(log.find("[net] connection to house 2 lost"), std::string::npos) << "player " << p;
  }
  net_departure_check_survivors(m, {0, 1}, 2, kKillFrames);
}

// Each mode is a suite of its own, so that CTest runs their long waits side by side.
TEST(NetMatchKillDirect, AKilledPlayerIsRemovedAndTheOthersPlayOnInStep) { net_departure_kill(false); }

TEST(NetMatchKillRelay, AKilledPlayerIsRemovedAndTheOthersPlayOnInStep) { net_departure_kill(true); }

TEST(NetMatchDeparture, APlayerWhoseEngineEndsFirstLeavesWithoutADesync) {
  EngineMatchSetup setup;
  setup.players = {EnginePlayer{kFrames, {}, {}, {}}, EnginePlayer{100, {}, {}, {}}};
  EngineMatch m;
  std::string why;
  ASSERT_TRUE(m.start(setup, why)) << why;
  EXPECT_TRUE(m.wait_all(kDeadline)) << "the players did not finish in time";
  EXPECT_EQ(m.child(1).exit_code, 0) << m.log(1).substr(0, 4000);
  // Its goodbye went out stamped for a frame the others could not reach without it: they
  // remove it once the network's wait for it ran out.
  EXPECT_NE(m.log(0).find("[net] house 1 removed at frame "), std::string::npos) << m.log(0).substr(0, 6000);
  net_departure_check_survivors(m, {0}, 1, kFrames);
}

}  // namespace net_match_departure_test
