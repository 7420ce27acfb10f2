// The other player's engine ends normally while this player's match goes on: the match waits
// for it with the waiting page, and that page's "Quit game" leaves the match once the network
// gave the other player up, for the score screen: a departure, never "Out of sync" with a
// desync report. This player runs the real scene loop from the network match's hand-over; the
// other is an engine process started from the command line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene_driver.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "game/scene/net_match_cli.h"
#include "tests/fixtures/loopback_ports.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"
#include "tests/net/engine_match_processes.h"

namespace net_match_quit_test {

using namespace qv7engine;

// Frames a step of the road may wait: each one rests a millisecond, and the network's wait for
// a silent player is 38.4 s of the wall clock.
constexpr int kWaitFrames = 240000;
// While a step waits, one frame in this many is drawn: about four pictures a second, enough for
// the waiting page's button to be drawn, and so located, soon after it opens. Drawing every
// frame of the network's wait kept a core busy for its whole 38 s.
constexpr int kWaitRenderEvery = 250;

// The other player's process, ended by its id when the test stops before it did.
struct NetQuitOther {
  net_engine_processes::EngineChild child;
  ~NetQuitOther() {
    if (child.pid <= 0) return;
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
  }
  int wait() {
    if (child.done()) return child.exit_code;
    int status = 0;
    const bool reaped = waitpid(child.pid, &status, 0) == child.pid;
    child.pid = -1;
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

bool net_quit_desync_report(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
    if (e.path().filename().string().rfind("DESYNC_F", 0) == 0) return true;
  return false;
}

TEST(NetMatchQuit, QuitGameOnTheWaitingPageAfterTheOtherEngineEndedIsNoDesync) {
  qv7fixtures::ScratchDir folder, pref, other_pref;
  ASSERT_FALSE(qv7gamedata::write_game_folder(folder.path() + "data").empty());
  setenv("QV7_PREF_DIR", pref.path().c_str(), 1);
  set_install_dir(folder.path() + "data/");
  // This player's port is the one the other is told; the other binds one of the system's
  // choice, which this player is told once the other said it.
  qv7fixtures::LoopbackPorts ports;
  const std::uint16_t mine = ports.take();
  ASSERT_NE(mine, 0);
  // The other player: a hidden engine that plays 100 frames and ends.
  NetQuitOther other{net_engine_processes::engine_spawn(
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QV7_PREF_DIR=" + other_pref.path()},
      {"--data", folder.path() + "data", "--hidden", "--no-audio", "--local-house", "1", "--net-peer",
       "0=127.0.0.1:" + std::to_string(mine), "--net-port", "0", "--net-computers", "1", "--net-seed", "4242",
       "--net-frames", "100"},
      folder.path() + "other")};
  ASSERT_GT(other.child.pid, 0);
  const std::uint16_t theirs = net_engine_processes::engine_await_port(other.child, std::chrono::minutes(2));
  ASSERT_NE(theirs, 0) << net_engine_processes::engine_log(other.child);

  // This player's match, built as its command line builds it.
  const ParsedOptions parsed = parse_options({"--local-house", "0", "--net-peer", "1=127.0.0.1:" + std::to_string(theirs),
                                              "--net-port", std::to_string(mine), "--net-computers", "1", "--net-seed",
                                              "4242"});
  ASSERT_EQ(parsed.error, "");
  NetMatchLine line;
  ASSERT_EQ(read_net_match_line(parsed.options, line), "");
  NetHandOver hand_over = open_net_match_line(line);
  ASSERT_EQ(agree_net_match_values(*hand_over.net->manager, line.peers, line.values, std::chrono::minutes(3)), "");
  std::unique_ptr<GameScene> match = build_net_game_scene(true, net_match_line_setup(line), std::move(hand_over));

  Platform platform;
  platform.create("net quit", kSceneCanvasW, kSceneCanvasH, true);
  TextureCache cache(platform.renderer());
  auto resting = [](bool holds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return holds;
  };
  int frame_seen = 0;
  std::string ended;  // the end dialog's title and text, when the match ended instead
  qv7gamedata::SceneRoad road;
  road.render_every(kWaitRenderEvery)
      .until("the match plays", [&](Scene& s) { return resting(static_cast<GameScene&>(s).logic_frame() >= 20); },
             kWaitFrames)
      .until("the waiting page", [&](Scene& s) {
        GameScene& g = static_cast<GameScene&>(s);
        frame_seen = static_cast<int>(g.logic_frame());
        int x = 0, y = 0;
        return resting(g.locate("net:quit-game", x, y));
      }, kWaitFrames)
      .render_every(1)
      .click("net:quit-game")
      .render_every(kWaitRenderEvery)
      .until("the score screen, or the end dialog", [&](Scene& s) {
        if (auto* g = dynamic_cast<GameScene*>(&s); g != nullptr && g->net_ended()) {
          ended = g->net_end_title() + ": " + g->net_end_text();
          return true;
        }
        return resting(qv7gamedata::SceneRoad::page_of(s) == "result");
      }, kWaitFrames);
  road.run(platform, cache, std::move(match));
  EXPECT_TRUE(road.done()) << road.failure();
  EXPECT_EQ(ended, "");
  ASSERT_FALSE(road.pages().empty());
  EXPECT_EQ(road.pages().back(), "result");
  EXPECT_GE(frame_seen, 100);  // it waited where the other player's last frames end
  EXPECT_FALSE(net_quit_desync_report(pref.path())) << "a desync report was written";

  EXPECT_EQ(other.wait(), 0);
  finish_lingering_nets();
  qv7fixtures::restore_pref_dir();
}

}  // namespace net_match_quit_test
