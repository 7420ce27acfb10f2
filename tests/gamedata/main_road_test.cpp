// The skirmish's main road as a player takes it, through the program's own scene loop from its
// first scene, headless: the main menu, a skirmish on the page's default map against one
// computer player, a save from the in-game menu, the abort back to the main menu, the load of
// the save, and the resumed match must be the match that was saved: 300 logic frames later its
// state hash is the one the uninterrupted match reaches. The same run, recorded as a command
// log, replays in the program without a window to the log's end hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene.h"
#include "app/texture_cache.h"
#include "engine/commands/command_log.h"
#include "engine/input/input_event.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/build_config.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/run_command.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/scene_road.h"

namespace main_road_test {

using qv7engine::GameScene;
using qv7engine::Scene;
using qv7gamedata::SceneRoad;

// The save is taken at this logic frame, and the hashes compared this many frames later.
constexpr std::uint32_t kSaveFrame = 150;
constexpr std::uint32_t kResumeFrames = 300;
// Scene-loop frames (1/60 s) the abandoned match runs on after its save, before the abort.
constexpr int kPlayOnFrames = 240;
// While the match plays on between the clicks nobody looks at its pictures: those waits draw one
// scene-loop frame in four, each of the match's 15 logic frames a second once.
constexpr int kMatchRenderEvery = 4;

GameScene* road_match(Scene& scene) { return dynamic_cast<GameScene*>(&scene); }

std::uint32_t road_frame(Scene& scene) {
  const GameScene* game = road_match(scene);
  return game ? game->logic_frame() : 0;
}

double road_num(Scene& scene, const std::string& name) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.nums.find(name);
  return it == probe.nums.end() ? -1 : it->second;
}

std::string road_hash_text(std::uint64_t h) {
  char text[24];
  std::snprintf(text, sizeof(text), "%016" PRIx64, h);
  return text;
}

// What one road saw: the hash at the compared frame, and the frames the save and the hash were
// really taken at (they must be the planned ones for the comparison to mean anything).
struct RoadMarks {
  std::uint32_t saved_at = 0;
  std::uint32_t hashed_at = 0;
  std::uint64_t hash = 0;
  std::uint64_t hash_at_save = 0;
  int ai_players_at_start = -1;
  int ordered_unit = -1;
  std::string map;
};

class MainRoad : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  // Main menu, Single Player, Skirmish, the page's default map with one computer player, Start,
  // and the match until the save frame, where the in-game menu saves into a new slot.
  static void start_and_save(SceneRoad& road, RoadMarks& marks) {
    road.until_scene("shell:").click("button:Single Player").until_scene("shell:").click("button:Skirmish")
        .until_scene("lobby");
    road.check([&marks](Scene& s) {
      marks.ai_players_at_start = static_cast<int>(road_num(s, "ai_players"));
      qv7play::Probe probe;
      s.play_probe(probe);
      marks.map = probe.texts["map"];
    });
    road.click("start").until_scene("game", 3000);
    // A player's order, so that the recorded log carries a command: a unit of the player
    // selected by a click on it, then sent by a click on open ground beside it.
    road.click_on("a unit of the player", [&marks](Scene& s) {
          const GameScene* game = road_match(s);
          if (!game) return std::string();
          const auto& units = game->world().units();
          for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].alive && units[i].house == game->local_house() && game->unit_on_screen(static_cast<int>(i))) {
              marks.ordered_unit = static_cast<int>(i);
              return "unit:" + std::to_string(i);
            }
          return std::string();
        })
        .click_on("open ground near it", [&marks](Scene& s) {
          // Where the cursor shows a move, as a player looks for it, nearest cells first.
          GameScene* game = road_match(s);
          const auto& u = game->world().units()[static_cast<std::size_t>(marks.ordered_unit)];
          for (int r = 2; r <= 6; ++r)
            for (int dy = -r; dy <= r; ++dy)
              for (int dx = -r; dx <= r; ++dx) {
                const std::string cell = "cell:" + std::to_string(u.cell_x + dx) + "," + std::to_string(u.cell_y + dy);
                int x = 0, y = 0;
                if (s.locate(cell, x, y) && game->input().action_at(x, y) == qv7engine::Input::Action::move)
                  return cell;
              }
          return std::string();
        })
        .until("the order recorded", [](Scene& s) { return road_match(s)->recorded_commands() > 0; }, 60);
    road.render_every(kMatchRenderEvery)
        .until("logic frame " + std::to_string(kSaveFrame), [](Scene& s) { return road_frame(s) >= kSaveFrame; },
               static_cast<int>(kSaveFrame) * 4 + 600)
        .render_every(1);
    road.key(qv7engine::kKeyEscape)
        .until("the in-game menu", [](Scene& s) { return road_num(s, "menu_open") == 1; }, 30)
        .click("menu:SAVE GAME")
        .until("the save dialog", [](Scene& s) { return road_num(s, "dialog_open") == 1; }, 30);
    // The dialog offers the new slot with the description "Skirmish" filled in.
    road.click("dialog:action")
        .until("the dialog closed", [](Scene& s) { return road_num(s, "dialog_open") != 1; }, 60)
        .check([&marks](Scene& s) {
          marks.saved_at = road_frame(s);
          marks.hash_at_save = road_match(s)->state_hash();
        });
  }

  // Takes the hash once the match's frame counter reaches `at`.
  static void hash_at(SceneRoad& road, RoadMarks& marks, std::uint32_t at) {
    road.render_every(kMatchRenderEvery)
        .until("logic frame " + std::to_string(at), [at](Scene& s) { return road_frame(s) >= at; },
               static_cast<int>(kResumeFrames) * 4 + 600)
        .render_every(1);
    road.check([&marks](Scene& s) {
      marks.hashed_at = road_frame(s);
      marks.hash = road_match(s)->state_hash();
    });
  }

  // One hidden window for every road of the program: the video driver's libraries keep
  // allocations past a window's end that the leak checker would report.
  static qv7engine::Platform& platform() {
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("main road", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
      return made;
    }();
    return *p;
  }

  // Runs a road on a fresh preference folder (settings and saved games), from the first scene.
  static bool run(SceneRoad& road, const std::string& pref) {
    setenv("QV7_PREF_DIR", pref.c_str(), 1);
    qv7engine::TextureCache cache(platform().renderer());
    road.run_program(platform(), cache);
    qv7fixtures::restore_pref_dir();
    if (!road.done())
      for (const auto& p : road.pages()) std::printf("page %s\n", p.c_str());
    return road.done();
  }

  // The uninterrupted match: saved at the save frame, then played on to the compared frame.
  static RoadMarks reference() {
    RoadMarks m;
    const qv7fixtures::ScratchDir pref;
    SceneRoad road;
    start_and_save(road, m);
    hash_at(road, m, kSaveFrame + kResumeFrames);
    EXPECT_TRUE(run(road, pref.path())) << road.failure();
    return m;
  }

  // The interrupted one, recorded into `log`: saved, played on, aborted to the main menu,
  // loaded from Load Saved Game, and resumed to the compared frame.
  static RoadMarks interrupted(const std::string& log, std::vector<std::string>& pages) {
    RoadMarks m;
    const qv7fixtures::ScratchDir pref;
    SceneRoad road;
    start_and_save(road, m);
    road.render_every(kMatchRenderEvery)
        .frames(kPlayOnFrames)
        .render_every(1)
        .key(qv7engine::kKeyEscape)
        .click("menu:ABORT MISSION")
        .until("the abort page", [](Scene& s) { return road_num(s, "confirm_open") == 1; }, 30)
        .click("menu:ABORT")
        .until_scene("shell:Main Menu", 600)
        .click("button:Single Player")
        .click("button:Load Saved Game")
        .until("the load dialog", [](Scene& s) { return road_num(s, "dialog_open") == 1; }, 60)
        .click("dialog:row0")
        .click("dialog:action")
        .until_scene("game", 3000)
        .check([&m](Scene& s) { m.saved_at = road_frame(s); });
    // The scene's frame counter is not part of a save: the loaded match counts from 0 again.
    hash_at(road, m, kResumeFrames);
    qv7engine::g_cmd_record_path = log;
    EXPECT_TRUE(run(road, pref.path())) << road.failure();
    EXPECT_TRUE(qv7engine::g_cmd_record_path.empty()) << "the first match took the recording";
    qv7engine::g_cmd_record_path.clear();
    pages = road.pages();
    return m;
  }
};

TEST_F(MainRoad, TheLoadedSaveResumesTheMatchThatWasSaved) {
  const qv7fixtures::ScratchDir dir;
  const RoadMarks ref = reference();
  EXPECT_EQ(ref.ai_players_at_start, 1) << "the page starts with one computer player";
  EXPECT_FALSE(ref.map.empty()) << "the page offers a default map";
  std::printf("default map %s\n", ref.map.c_str());
  EXPECT_EQ(ref.saved_at, kSaveFrame) << "the menu opened and saved at the frame it was asked";
  EXPECT_EQ(ref.hashed_at, kSaveFrame + kResumeFrames);
  std::vector<std::string> pages;
  const RoadMarks resumed = interrupted(dir.path() + "road.qv7cmd", pages);
  EXPECT_EQ(resumed.saved_at, 0u) << "the loaded match counts its frames from the load";
  EXPECT_EQ(resumed.hashed_at, kResumeFrames);
  EXPECT_NE(ref.hash, ref.hash_at_save) << "the match moved on after the save";
  EXPECT_EQ(road_hash_text(resumed.hash), road_hash_text(ref.hash));
  EXPECT_TRUE(std::find(pages.begin(), pages.end(), "shell:Main Menu") != pages.end());

  // The first match of the run was recorded from its start to the abort; the program replays
  // the log without a window to the hash of its END line.
  const qv7engine::CommandLog log = qv7engine::load_command_log(dir.path() + "road.qv7cmd");
  ASSERT_TRUE(log.has_end);
  EXPECT_FALSE(log.commands.empty()) << "the player's order is in the log";
  ASSERT_FALSE(log.end_hash.empty());
  const std::string cmd = "QV7_PREF_DIR='" + dir.path() + "pref' '" + std::string(qv7test::engine_exe()) + "' --data '" +
                          folder() + "' --replay '" + dir.path() + "road.qv7cmd' --hidden";
  std::string out;
  const int code = qv7fixtures::run_command(cmd, out);
  const std::string tail = qv7fixtures::output_tail(out);
  EXPECT_EQ(code, 0) << tail;
  EXPECT_NE(out.find("[replay] end tick=" + std::to_string(log.end_frame) + " "), std::string::npos) << tail;
  EXPECT_NE(out.find("state_hash=" + log.end_hash), std::string::npos) << tail;
}

}  // namespace main_road_test
