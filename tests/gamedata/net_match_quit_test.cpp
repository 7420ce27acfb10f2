// The other player's engine ends normally while this player's match goes on: the match waits
// for it with the waiting page, and that page's "Quit game" leaves the match once the network
// gave the other player up, for the score screen: a departure, never "Out of sync" with a
// desync report. This player runs the real scene loop from the network match's hand-over; the
// other is an engine process started from the command line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
#include "net/udp_socket.h"
#include "tests/build_config.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"

extern char** environ;

namespace net_match_quit_test {

using namespace qv7engine;

// Frames a step of the road may wait: each one rests a millisecond, and the network's wait for
// a silent player is 38.4 s of the wall clock.
constexpr int kWaitFrames = 240000;
// While a step waits, one frame in this many is drawn: about four pictures a second, enough for
// the waiting page's button to be drawn, and so located, soon after it opens. Drawing every
// frame of the network's wait kept a core busy for its whole 38 s.
constexpr int kWaitRenderEvery = 250;

std::uint16_t net_quit_free_port() {
  qv7::net::UdpSocket s;
  if (!s.open(0, 0x7F000001u, false)) return 0;
  return s.local_port();
}

// The other player: a hidden engine that plays 100 frames and ends.
pid_t net_quit_spawn_other(const std::string& data, const std::string& pref, std::uint16_t mine, std::uint16_t theirs,
                           const std::string& out) {
  std::vector<std::string> words{"env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS", "-u", "QV7_NET_FULL_HASH",
                                 "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QV7_PREF_DIR=" + pref, qv7test::engine_exe(),
                                 "--data", data, "--hidden", "--no-audio", "--local-house", "1", "--net-peer",
                                 "0=127.0.0.1:" + std::to_string(mine), "--net-port", std::to_string(theirs),
                                 "--net-computers", "1", "--net-seed", "4242", "--net-frames", "100"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "env", &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// The other player's process, ended by its id when the test stops before it did.
struct NetQuitOther {
  pid_t pid = -1;
  ~NetQuitOther() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  int wait() {
    int status = 0;
    const bool reaped = waitpid(pid, &status, 0) == pid;
    pid = -1;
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
  const std::uint16_t mine = net_quit_free_port(), theirs = net_quit_free_port();
  ASSERT_TRUE(mine != 0 && theirs != 0);
  NetQuitOther other{net_quit_spawn_other(folder.path() + "data", other_pref.path(), mine, theirs,
                                          folder.path() + "other.out")};
  ASSERT_GT(other.pid, 0);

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
  unsetenv("QV7_PREF_DIR");
}

}  // namespace net_match_quit_test
