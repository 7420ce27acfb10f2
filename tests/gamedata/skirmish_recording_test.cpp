// A player's skirmish as an input recording on the game folder: played back it makes the same
// match every time, headless, in a hidden window and in a real X window, and one of its frames
// is kept as a picture.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/input_recording.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "engine/commands/event_type.h"
#include "game/scene/game_scene.h"
#include "game/scene/recording_player.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/showcase_recording.h"

namespace skirmish_recording_test {

using qv7engine::GameScene;
using qv7engine::InputRecording;
using qv7engine::RecordingPlayResult;

const std::string kRecordingGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

class SkirmishRecording : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  // The script's recording, written once and read back through the recording reader.
  static const InputRecording& recording() {
    static const InputRecording rec = [] {
      qv7fixtures::capture_log();
      const std::string text = qv7gamedata::write_skirmish_recording();
      qv7fixtures::captured_log();
      return qv7engine::parse_input_recording(text);
    }();
    return rec;
  }

  static RecordingPlayResult play(const std::string& log, qv7engine::Platform* platform = nullptr,
                                  qv7engine::TextureCache* cache = nullptr,
                                  const qv7engine::RecordingFrameHook& hook = {}) {
    const InputRecording& rec = recording();
    qv7fixtures::capture_log();
    RecordingPlayResult r = qv7engine::play_recording_in_skirmish(rec, qv7gamedata::recording_skirmish(), log,
                                                                  qv7gamedata::recording_base, platform, cache, hook);
    qv7fixtures::captured_log();
    return r;
  }

  static std::string hash_text(std::uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, h);
    return text;
  }
};

TEST_F(SkirmishRecording, PlayedBackHeadlessItGivesTheSameLogAndEndHashEveryRun) {
  ASSERT_TRUE(recording().error.empty()) << recording().error;
  ASSERT_GT(recording().events.size(), 60u);
  const qv7fixtures::ScratchDir dir;
  const RecordingPlayResult a = play(dir.path() + "a.qv7cmd");
  const RecordingPlayResult b = play(dir.path() + "b.qv7cmd");
  EXPECT_TRUE(a.error.empty()) << a.error;
  EXPECT_EQ(a.frames, recording().frames);
  // The player's clicks and keys became the match's commands: moves, the attack and the force
  // fire, deploy, stop, production from the tabs, two placements, the rally point, sell,
  // repair and the storm.
  std::set<int> kinds;
  std::istringstream lines(a.command_log);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string tag;
    int frame = 0, house = 0, serial = 0, kind = 0;
    if (fields >> tag >> frame >> house >> serial >> kind && tag == "C") kinds.insert(kind);
  }
  using qv7engine::EventType;
  for (const EventType kind : {EventType::MegaMission, EventType::Deploy, EventType::Idle, EventType::Place,
                               EventType::Produce, EventType::Archive, EventType::Sell, EventType::Repair,
                               EventType::SpecialPlace})
    EXPECT_EQ(kinds.count(static_cast<int>(kind)), 1u) << "no command of kind " << static_cast<int>(kind) << "\n"
                                                      << a.command_log;
  EXPECT_GE(a.commands, 14u);
  EXPECT_FALSE(a.command_log.empty());
  EXPECT_EQ(a.command_log, b.command_log);
  EXPECT_EQ(a.end_hash, b.end_hash);
  EXPECT_NE(a.command_log.find(hash_text(a.end_hash)), std::string::npos) << "the END line holds the end hash";
}

TEST_F(SkirmishRecording, ItsFramesMatchTheirKeptPictures) {
  static qv7engine::Platform* platform = [] {
    auto* made = new qv7engine::Platform;
    made->create("recorded skirmish", GameScene::kWinW, GameScene::kWinH, true);
    return made;
  }();
  qv7engine::TextureCache cache(platform->renderer());
  const qv7fixtures::ScratchDir dir;
  qv7gamedata::RgbaImage placing, tooltip_frame;
  bool footprint = false;
  std::size_t messages = 0;
  std::string tooltip;
  const RecordingPlayResult drawn =
      play(dir.path() + "drawn.qv7cmd", platform, &cache,
           [&](std::uint32_t frame, GameScene& scene, qv7engine::Platform* p) {
             if (p == nullptr) return;
             if (frame == qv7gamedata::kRecordingPlacingFrame) {
               footprint = scene.input().place_type_ >= 0;
               placing = qv7gamedata::read_frame(p->renderer(), p->width(), p->height());
             }
             if (frame == qv7gamedata::kRecordingTooltipFrame) {
               tooltip = scene.tooltip_now();
               messages = scene.messages().size();
               tooltip_frame = qv7gamedata::read_frame(p->renderer(), p->width(), p->height());
             }
           });
  // Drawing changes nothing in the match.
  EXPECT_EQ(drawn.end_hash, play(dir.path() + "plain.qv7cmd").end_hash);
  EXPECT_TRUE(footprint) << "the player is placing a structure";
  EXPECT_FALSE(tooltip.empty());
  EXPECT_GE(messages, 1u) << "selling the power plants brought the low-power notice";
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  for (const auto& [name, img] : {std::pair<const char*, const qv7gamedata::RgbaImage&>{"skirmish_recording_placing.png", placing},
                                  {"skirmish_recording_tooltip.png", tooltip_frame}}) {
    ASSERT_GT(img.w, 0) << name;
    const std::string path = kRecordingGoldenDir + name;
    if (update != nullptr && std::string(update) == "1") {
      qv7gamedata::write_png(path, img);
      continue;
    }
    const qv7gamedata::RgbaImage kept = qv7gamedata::read_png(path);
    ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
    EXPECT_EQ(img, kept) << name;
  }
}

// A quit event ends the run at its frame; a damaged recording plays its good part and says why
// it stopped.
// `image` scaled to w by h as the renderer scales the canvas to the window: nearest pixels.
qv7gamedata::RgbaImage recording_scaled_frame(const qv7gamedata::RgbaImage& image, int w, int h) {
  qv7gamedata::RgbaImage out{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.px.data()), image.w, image.h,
                                                        32, image.w * 4, SDL_PIXELFORMAT_ABGR8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out.px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (src != nullptr && dst != nullptr) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(src, nullptr, dst, nullptr);
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  return out;
}

// In a 1920 by 1080 window the frame is drawn on the 1280 by 720 canvas, which is the kept
// picture itself, and the window shows that canvas scaled once; a window of another aspect shows
// it letterboxed between black bars.
TEST_F(SkirmishRecording, InALargerWindowTheCanvasIsTheKeptFrameScaledOnce) {
  const qv7gamedata::RgbaImage kept = qv7gamedata::read_png(kRecordingGoldenDir + "skirmish_recording_placing.png");
  ASSERT_EQ(kept.w, GameScene::kWinW);
  ASSERT_EQ(kept.h, GameScene::kWinH);
  struct Case { int ow, oh; SDL_Rect shown; } cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}},
      {1920, 1200, {0, 60, 1920, 1080}},
  };
  for (const Case& c : cases) {
    qv7engine::Platform platform;
    platform.create("recorded skirmish large", c.ow, c.oh, true);
    platform.set_logical_size(GameScene::kWinW, GameScene::kWinH);
    qv7engine::TextureCache cache(platform.renderer());
    const qv7fixtures::ScratchDir dir;
    qv7gamedata::RgbaImage canvas, window;
    bool bound = false;
    play(dir.path() + "large.qv7cmd", &platform, &cache, [&](std::uint32_t frame, GameScene&, qv7engine::Platform* p) {
      if (p == nullptr || frame != qv7gamedata::kRecordingPlacingFrame) return;
      bound = p->canvas_bound();
      canvas = qv7gamedata::read_frame(p->renderer(), GameScene::kWinW, GameScene::kWinH);
      p->end_frame();
      window = qv7gamedata::read_frame(p->renderer(), c.ow, c.oh);
    });
    ASSERT_TRUE(bound) << c.ow << "x" << c.oh;
    EXPECT_TRUE(canvas == kept) << c.ow << "x" << c.oh;
    ASSERT_EQ(window.w, c.ow);
    const qv7gamedata::RgbaImage scaled = recording_scaled_frame(kept, c.shown.w, c.shown.h);
    std::size_t differ = 0, bars_lit = 0;
    for (int y = 0; y < c.oh; ++y)
      for (int x = 0; x < c.ow; ++x) {
        const std::uint8_t* got = &window.px[(std::size_t(y) * std::size_t(c.ow) + std::size_t(x)) * 4];
        const int sx = x - c.shown.x, sy = y - c.shown.y;
        if (sx < 0 || sy < 0 || sx >= c.shown.w || sy >= c.shown.h) {
          bars_lit += got[0] != 0 || got[1] != 0 || got[2] != 0;
          continue;
        }
        const std::uint8_t* want = &scaled.px[(std::size_t(sy) * std::size_t(c.shown.w) + std::size_t(sx)) * 4];
        differ += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
      }
    EXPECT_EQ(differ, 0u) << c.ow << "x" << c.oh;
    EXPECT_EQ(bars_lit, 0u) << c.ow << "x" << c.oh;
  }
}

TEST_F(SkirmishRecording, AQuitEventOrDamageEndsTheRunEarly) {
  const qv7fixtures::ScratchDir dir;
  struct Case {
    const char* text;
    std::uint32_t frames;
    bool damaged;
  };
  const Case cases[] = {
      {"QV7REC 1 t\n4 1 0 0 0 0 0 0 0 0 0 0 0 -\nend 20\n", 4, false},
      {"QV7REC 1 t\n2 4 10 10 0 0 0 0 0 0 0 0 0 -\n6 4 10 10 0 0 0 0 0 0\n", 2, true},
  };
  for (const Case& c : cases) {
    const InputRecording rec = qv7engine::parse_input_recording(c.text);
    qv7fixtures::capture_log();
    const RecordingPlayResult r = qv7engine::play_recording_in_skirmish(rec, qv7gamedata::recording_skirmish(),
                                                                        dir.path() + "short.qv7cmd");
    qv7fixtures::captured_log();
    EXPECT_EQ(r.frames, c.frames) << c.text;
    EXPECT_EQ(r.end_tick, c.frames) << c.text;
    EXPECT_EQ(!r.error.empty(), c.damaged) << c.text;
    EXPECT_NE(r.command_log.find("END " + std::to_string(c.frames) + " "), std::string::npos) << r.command_log;
  }
}

// The real-window half of the next test: run by it in a child under a virtual X server.
TEST_F(SkirmishRecording, RealWindowRun) {
  const char* out = std::getenv("QV7_RECORDING_HASH_OUT");
  if (out == nullptr) GTEST_SKIP() << "run under Xvfb by SkirmishRecording.InARealWindowUnderXvfbTheEndHashIsTheSame";
  qv7engine::Platform platform;
  platform.create("recorded skirmish", GameScene::kWinW, GameScene::kWinH, false);
  qv7engine::TextureCache cache(platform.renderer());
  const qv7fixtures::ScratchDir dir;
  const RecordingPlayResult r = play(dir.path() + "window.qv7cmd", &platform, &cache);
  std::ofstream(out) << hash_text(r.end_hash) << "\n";
}

TEST_F(SkirmishRecording, InARealWindowUnderXvfbTheEndHashIsTheSame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run (package xvfb) is not installed";
  const qv7fixtures::ScratchDir dir;
  const std::string out = dir.path() + "hash.txt";
  // Under a sanitizer build the X client libraries keep allocations past exit that the leak
  // checker reports; the match's own leaks are checked by the headless runs.
  // The child runs the one test whatever shard of the suite ctest made this process.
  const std::string cmd = "timeout 120 xvfb-run -a -s '-screen 0 1600x900x24' env -u GTEST_SHARD_INDEX "
                          "-u GTEST_TOTAL_SHARDS SDL_VIDEODRIVER=x11 "
                          "ASAN_OPTIONS=detect_leaks=0 QV7_RECORDING_HASH_OUT='" + out +
                          "' '" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter=SkirmishRecording.RealWindowRun"
                          " >'" + dir.path() + "child.txt' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream child_log(dir.path() + "child.txt");
  std::stringstream child;
  child << child_log.rdbuf();
  ASSERT_EQ(rc, 0) << child.str();
  std::ifstream in(out);
  std::string window_hash;
  in >> window_hash;
  ASSERT_FALSE(window_hash.empty()) << "the child wrote no hash:\n" << child.str();
  EXPECT_EQ(window_hash, hash_text(play(dir.path() + "headless.qv7cmd").end_hash)) << child.str();
}

}  // namespace skirmish_recording_test
