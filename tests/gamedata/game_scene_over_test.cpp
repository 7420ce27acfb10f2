// The end of a match as the player sees it in the in-game scene: the defeat of a house announced
// once, the result line and the last defeat drawn over the map, a beaten network player who
// watches on, the pause panel of a mission with its briefing and its Return button, and the
// score rows a mission names by side.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "engine/commands/command.h"
#include "engine/input/input_event.h"
#include "engine/world/skirmish_config.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/interface/operational_radar.h"
#include "game/scene/defer_net_game_scene.h"
#include "game/scene/game_scene.h"
#include "game/scene/net_play.h"
#include "game/skirmish/skirmish_result_scene.h"
#include "net/loopback_hub.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/scene_road.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_over_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7gamedata::RgbaImage;

class GameSceneOver : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }
};

const std::string kOverGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

qv7engine::Platform& over_platform() {
  static qv7engine::Platform* p = [] {
    auto* made = new qv7engine::Platform;
    made->create("match over", GameScene::kWinW, GameScene::kWinH, true);
    return made;
  }();
  return *p;
}

RgbaImage over_draw(GameScene& scene) {
  qv7engine::Platform& p = over_platform();
  qv7engine::TextureCache cache(p.renderer());
  p.begin_frame();
  scene.render(p, cache);
  return qv7gamedata::read_frame(p.renderer(), p.width(), p.height());
}

void over_expect_kept(const RgbaImage& img, const std::string& name) {
  const std::string path = kOverGoldenDir + name;
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    qv7gamedata::write_png(path, img);
    return;
  }
  const RgbaImage kept = qv7gamedata::read_png(path);
  ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
  EXPECT_EQ(img, kept) << name;
}

// A skirmish of the player (house 0, Americans) against computer houses.
std::unique_ptr<GameScene> over_skirmish(int houses) {
  SkirmishConfig cfg;
  const char* countries[] = {"Americans", "Russians", "British"};
  for (int h = 0; h < houses; ++h) cfg.slots.push_back(SkirmishSlot{h % 2, h, countries[h], -1, true, h > 0, 1});
  cfg.unit_count = 3;
  cfg.game_speed = 4;
  qv7fixtures::capture_log();
  auto scene = std::make_unique<GameScene>(true, cfg);
  qv7fixtures::captured_log();
  return scene;
}

// The resignation of a house at a frame, as a match's log holds it.
qv7engine::Command over_resign(int house, std::uint32_t frame) {
  qv7engine::Command c;
  c.type = qv7engine::EventType::Destruct;
  c.house = static_cast<std::int8_t>(house);
  c.frame = frame;
  return c;
}

int over_count(const GameScene& scene, const std::string& text) {
  return static_cast<int>(std::count_if(scene.messages().begin(), scene.messages().end(),
                                        [&](const qv7engine::HudMsg& m) { return m.text == text; }));
}

void over_run(GameScene& scene, std::uint32_t frames) {
  while (scene.logic_frame() < frames) scene.update(1.0 / 15);
}

// A replayed match in which the computer player gave up: its defeat is announced once, as a
// message and over the map, and the player has won.
TEST_F(GameSceneOver, TheEnemysDefeatIsAnnouncedOnceAndTheVictoryIsShown) {
  std::unique_ptr<GameScene> scene = over_skirmish(2);
  scene->begin_replay({over_resign(1, 5)});
  over_run(*scene, 4);
  EXPECT_TRUE(scene->defeat_banner().empty());
  over_run(*scene, 40);
  EXPECT_EQ(over_count(*scene, "Russians has been defeated."), 1);
  EXPECT_EQ(scene->defeat_banner(), "Russians has been defeated.");
  EXPECT_GT(scene->defeat_banner_until_ms(), SDL_GetTicks());
  EXPECT_GT(scene->match_result(), 0);
  EXPECT_EQ(scene->result_title(), "You Are Victorious!");
  over_expect_kept(over_draw(*scene), "game_scene_victory.png");
}

// Two computer houses, allied: one gives up and the match goes on, the defeat shown over the
// map and no result yet. Once the player has lost, a defeat beside its own is not announced.
TEST_F(GameSceneOver, ADefeatIsShownWhileTheMatchGoesOnAndNoneAfterThePlayersOwn) {
  std::unique_ptr<GameScene> going_on = over_skirmish(3);
  going_on->begin_replay({over_resign(2, 5)});
  over_run(*going_on, 4);
  EXPECT_TRUE(going_on->messages().empty());
  over_run(*going_on, 40);
  EXPECT_EQ(going_on->match_result(), 0);
  EXPECT_EQ(over_count(*going_on, "British has been defeated."), 1);
  EXPECT_TRUE(going_on->result_title().empty());
  over_expect_kept(over_draw(*going_on), "game_scene_defeat_banner.png");

  std::unique_ptr<GameScene> lost = over_skirmish(3);
  lost->begin_replay({over_resign(0, 5), over_resign(1, 5)});
  over_run(*lost, 40);
  ASSERT_TRUE(lost->world().house_defeated(1));
  EXPECT_LT(lost->match_result(), 0);
  EXPECT_EQ(lost->result_title(), "Game Over");
  EXPECT_TRUE(lost->defeat_banner().empty());
  for (const qv7engine::HudMsg& m : lost->messages()) EXPECT_EQ(m.text.find("defeated"), std::string::npos) << m.text;
}

// The first mission of the Allied campaign, with the menu art the front end loaded, as a
// mission started from the campaign page finds it.
class GameSceneOverMission : public GameSceneOver {
 protected:
  void SetUp() override {
    GameSceneOver::SetUp();
    qv7engine::gf_csf_reset();
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"), true);
  }
  // start_front_end freed the front end the saved pointers may point into: a later page must
  // not draw with them, so the art is left unset as before any front end.
  void TearDown() override {
    qv7engine::g_shell_art = nullptr;
    qv7engine::g_menu_art = nullptr;
    qv7engine::g_menu_rules = nullptr;
  }

  static std::unique_ptr<GameScene> mission() { return qv7gamedata::quiet_mission_scene(); }
};

qv7engine::InputEvent over_press(int x, int y, bool touch) {
  qv7engine::InputEvent ev;
  ev.kind = qv7engine::kEvMouseDown;
  ev.x = x;
  ev.y = y;
  ev.touch = touch;
  return ev;
}

// F1 pauses the mission under its briefing; a click beside Return leaves it paused, a click on
// Return, Escape or a tap anywhere play on.
TEST_F(GameSceneOverMission, F1ShowsTheBriefingAndReturnPlaysOn) {
  qv7engine::Platform& platform = over_platform();
  qv7engine::TextureCache cache(platform.renderer());
  auto paused = [](qv7engine::Scene& s) {
    auto* g = dynamic_cast<GameScene*>(&s);
    return g != nullptr && g->user_paused();
  };
  auto playing = [&](qv7engine::Scene& s) { return !paused(s); };
  std::uint32_t frame_at_pause = 0;
  qv7gamedata::SceneRoad road;
  road.frames(2)
      .key(qv7engine::kKeyF1)
      .until("paused", paused, 30)
      .frames(5)
      .check([&](qv7engine::Scene& s) {
        auto& g = dynamic_cast<GameScene&>(s);
        frame_at_pause = g.logic_frame();
        over_expect_kept(over_draw(g), "game_scene_pause_panel.png");
        // Beside the button the panel keeps the press.
        const SDL_Rect r = GameScene::pause_return_rect();
        g.handle(over_press(r.x - 1, r.y + r.h / 2, false));
        g.handle(over_press(r.x + r.w / 2, r.y + r.h, false));
        EXPECT_TRUE(g.user_paused());
      })
      .frames(5)
      .check([&](qv7engine::Scene& s) {
        EXPECT_EQ(dynamic_cast<GameScene&>(s).logic_frame(), frame_at_pause);  // the mission stood still
      })
      .click("pause:return")
      .until("playing after Return", playing, 30)
      .key(qv7engine::kKeyF1)
      .until("paused again", paused, 30)
      .key(qv7engine::kKeyEscape)
      .until("playing after Escape", playing, 30)
      .check([](qv7engine::Scene& s) { EXPECT_FALSE(dynamic_cast<GameScene&>(s).menu_open()); })
      .key(qv7engine::kKeyF1)
      .until("paused a third time", paused, 30)
      .check([](qv7engine::Scene& s) {
        auto& g = dynamic_cast<GameScene&>(s);
        g.handle(over_press(5, 5, true));
        EXPECT_FALSE(g.user_paused());
      });
  road.run(platform, cache, mission());
  EXPECT_TRUE(road.done()) << road.failure();
}

// A mission's score rows name each house by its side, through the string table.
TEST_F(GameSceneOverMission, TheScoreRowsOfAMissionAreNamedBySide) {
  std::unique_ptr<GameScene> scene = mission();
  const qv7engine::GfSkirmishStats stats = scene->gf_stats();
  ASSERT_GE(stats.rows.size(), 2u);
  const std::string by_side[] = {"Allies", std::string(qv7gamedata::sides()[1].title), "Drem", "Neutral"};
  bool both = false;
  for (const qv7engine::GfSkirmishStats::Row& r : stats.rows) {
    const int side = scene->world().house_side(r.house);
    EXPECT_EQ(r.name, by_side[std::clamp(side, 0, 3)]) << "house " << r.house;
    if (r.house == scene->local_house()) {
      EXPECT_FALSE(r.hostile);
    }
    both |= side == 1;
  }
  EXPECT_TRUE(both) << "no house of the other side";
  EXPECT_EQ(stats.rows.size(), std::size_t(scene->world().house_count()));
}

// Three players of a network match, each scene handed its network game as the lobby hands it,
// over an in-process hub.
struct OverNetMatch {
  static constexpr int kPlayers = 3;
  std::uint32_t clock = 1000;
  qv7::net::LoopbackHub hub{[this] { return clock; }, 0x5EED};
  std::vector<std::unique_ptr<GameScene>> scenes;
  std::size_t lingering_at_start = qv7engine::g_net_lingering.size();

  OverNetMatch() {
    const char* names[kPlayers] = {"Ann", "Bob", "Cyd"};
    std::vector<qv7::net::PeerAddr> addrs;
    std::vector<qv7::net::DatagramIO*> ends;
    for (int p = 0; p < kPlayers; ++p) {
      addrs.push_back(qv7::net::PeerAddr{qv7::net::NetAddr{0x7F000001u, static_cast<std::uint16_t>(5100 + p)}, 0});
      ends.push_back(&hub.create(addrs.back()));
    }
    SkirmishConfig cfg;
    for (int h = 0; h < kPlayers; ++h) cfg.slots.push_back(SkirmishSlot{h % 2, h, h % 2 ? "Russians" : "Americans", -1, true, false, 1});
    cfg.unit_count = 3;
    for (int p = 0; p < kPlayers; ++p) {
      auto np = std::make_shared<qv7engine::NetPlay>();
      np->manager = std::make_unique<qv7::net::NetManager>(*ends[std::size_t(p)], [this] { return clock; }, 0xAA04);
      np->clock = [this] { return std::uint64_t{clock}; };
      qv7::net::NetGameConfig c;
      c.self_id = p;
      c.host_id = 0;
      c.timing_master = p == 0 ? 1 : 0;
      c.check_from = 0;
      c.hash_every = qv7::net::net_default_hash_every(false);
      for (int q = 0; q < kPlayers; ++q) {
        c.players.push_back(q);
        if (q != p) c.peers.push_back(qv7::net::NetPeer{q, addrs[std::size_t(q)], ""});
      }
      np->game = std::make_unique<qv7::net::NetGame>(*np->manager, c);
      for (int q = 0; q < kPlayers; ++q) np->players.push_back(qv7engine::NetPlayer{q, q, false, names[q], q});
      np->map_name = "default";
      np->session_seed = 4242;
      np->hash_every = c.hash_every;
      np->game_speed = 4;
      np->unrecorded = true;
      // The lobby's game start counts the match before it hands it over; these scenes skip the lobby.
      ++qv7engine::g_mp_games_played;
      scenes.push_back(qv7engine::build_net_game_scene(true, cfg, qv7engine::NetHandOver{np, p, 4242, {}}));
    }
  }
  ~OverNetMatch() {
    scenes.clear();
    qv7engine::g_net_lingering.resize(std::min(qv7engine::g_net_lingering.size(), lingering_at_start));
    EXPECT_FALSE(qv7engine::g_observer_radar) << "the next match would show its player the whole map";
  }
  OverNetMatch(const OverNetMatch&) = delete;
  OverNetMatch& operator=(const OverNetMatch&) = delete;

  // Every scene plays until each has reached the frame.
  void play_to(std::uint32_t frame) {
    for (int r = 0; r < 40 * static_cast<int>(frame) + 2000; ++r) {
      if (std::all_of(scenes.begin(), scenes.end(), [&](const auto& s) { return s->logic_frame() >= frame; })) return;
      for (const auto& s : scenes) s->update(1.0 / 15);
      clock += 20;
    }
    ADD_FAILURE() << "the match did not reach frame " << frame;
  }
  void resign(int player) {
    qv7engine::Command c;
    c.type = qv7engine::EventType::Destruct;
    scenes[std::size_t(player)]->issue(c);
  }
};

const qv7engine::HudMsg* over_message(const GameScene& scene, const std::string& text) {
  for (const qv7engine::HudMsg& m : scene.messages())
    if (m.text == text) return &m;
  return nullptr;
}

int over_lines(const std::string& log, const std::string& what) {
  int n = 0;
  for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
  return n;
}

// A beaten player of a network match watches on while the others play; every player hears of
// each defeat once, in the beaten player's colour, and the last one standing has won.
TEST_F(GameSceneOver, ABeatenNetworkPlayerWatchesOnUntilTheLastOneStanding) {
  qv7fixtures::capture_log();
  OverNetMatch m;
  GameScene& ann = *m.scenes[0];
  GameScene& bob = *m.scenes[1];
  GameScene& cyd = *m.scenes[2];
  m.play_to(10);
  m.resign(0);
  m.play_to(60);
  std::string log = qv7fixtures::captured_log();
  EXPECT_TRUE(ann.observer());
  EXPECT_TRUE(qv7engine::g_observer_radar);
  EXPECT_EQ(ann.match_result(), 0);
  EXPECT_EQ(over_lines(log, "[net] observer: house 0 defeated at frame "), 1) << log;
  EXPECT_EQ(over_lines(log, "[net] defeated: Ann has been defeated. (frame "), 3) << log;
  for (GameScene* s : {&ann, &bob, &cyd}) {
    EXPECT_EQ(over_count(*s, "Ann has been defeated."), 1) << s->local_house();
    const qv7engine::HudMsg* msg = over_message(*s, "Ann has been defeated.");
    ASSERT_NE(msg, nullptr);
    const std::uint32_t argb = s->house_text_color(0);
    EXPECT_EQ(msg->colour.r, std::uint8_t(argb >> 16));
    EXPECT_EQ(msg->colour.g, std::uint8_t(argb >> 8));
    EXPECT_EQ(msg->colour.b, std::uint8_t(argb));
    EXPECT_TRUE(s->defeat_banner().empty());
  }
  EXPECT_FALSE(bob.observer());
  EXPECT_EQ(bob.match_result(), 0);

  // The score rows carry the players' names, and the lobby said the match does not count.
  const qv7engine::GfSkirmishStats stats = bob.gf_stats();
  std::vector<std::string> names;
  for (int h = 0; h < 3; ++h)
    for (const qv7engine::GfSkirmishStats::Row& r : stats.rows)
      if (r.house == h) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cyd"}));
  EXPECT_TRUE(stats.network);
  EXPECT_FALSE(stats.counts);
  EXPECT_GE(stats.game_number, 3);  // each of the three scenes started a network match here
  EXPECT_EQ(stats.game_number, qv7engine::g_mp_games_played);

  m.resign(1);
  m.play_to(120);
  log = qv7fixtures::captured_log();
  EXPECT_FALSE(bob.observer());  // the match is over: no one is left to watch
  EXPECT_LT(bob.match_result(), 0);
  EXPECT_EQ(bob.result_title(), "Game Over");
  EXPECT_GT(cyd.match_result(), 0);
  EXPECT_EQ(cyd.result_title(), "You Are Victorious!");
  EXPECT_LT(ann.match_result(), 0);
  for (GameScene* s : {&ann, &bob, &cyd}) EXPECT_EQ(over_count(*s, "Bob has been defeated."), 1) << s->local_house();
  EXPECT_EQ(over_lines(log, "[net] observer:"), 0) << log;
}

// The score screen of a LAN match in a process whose lobby started its first network game: it
// shows game number 1, and Continue leads back to the LAN page, not to the online one.
class GameSceneOverNetwork : public GameSceneOver {
 protected:
  void SetUp() override {
    GameSceneOver::SetUp();
    qv7engine::gf_csf_reset();
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"), true);
    games_before_ = qv7engine::g_mp_games_played;
    qv7engine::g_mp_games_played = 0;
  }
  void TearDown() override {
    qv7engine::g_mp_games_played = games_before_;
    qv7engine::g_shell_art = nullptr;
    qv7engine::g_menu_art = nullptr;
    qv7engine::g_menu_rules = nullptr;
  }
  int games_before_ = 0;
};

TEST_F(GameSceneOverNetwork, TheScoreScreenOfTheFirstLanGameShowsItsNumberAndLeadsToTheLanPage) {
  qv7fixtures::capture_log();
  std::unique_ptr<qv7engine::Scene> score;
  {
    OverNetMatch m;
    // The three players share this process; each would count one game in its own.
    qv7engine::g_mp_games_played = 1;
    GameScene& ann = *m.scenes[0];
    m.play_to(10);
    m.resign(1);
    m.resign(2);
    // The match ends, and the score screen follows the savour delay.
    for (int r = 0; r < 20000 && !score; ++r) {
      for (const auto& s : m.scenes) s->update(1.0 / 15);
      m.clock += 20;
      score = ann.next();
    }
    EXPECT_GT(ann.match_result(), 0);
    const qv7engine::GfSkirmishStats stats = ann.gf_stats();
    EXPECT_TRUE(stats.network);
    EXPECT_TRUE(stats.lan);
    EXPECT_EQ(stats.game_number, 1);
  }
  qv7fixtures::captured_log();
  auto* result = dynamic_cast<qv7engine::GfSkirmishResultScene*>(score.get());
  ASSERT_NE(result, nullptr) << "no score screen after the match";
  qv7play::Probe probe;
  result->play_probe(probe);
  EXPECT_EQ(probe.nums.at("score_game"), 1);
  qv7engine::InputEvent enter;
  enter.kind = qv7engine::kEvKey;
  enter.key = qv7engine::kKeyEnter;
  result->handle(enter);
  const std::unique_ptr<qv7engine::Scene> page = result->next();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->name(), "mp-lan");
}

}  // namespace game_scene_over_test
