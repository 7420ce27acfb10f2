// The campaign's loading and briefing screen on the synthetic game folder: which mission a side
// starts on, what the screen reads of the mission, how it moves on, and how it wraps its texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/deferred_scene.h"
#include "app/texture_cache.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/movies/movie_scene.h"
#include "play/probe.h"
#include "render/hud_font.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_scene_suite.h"

namespace campaign_load_scene_test {

using qv7engine::CampaignLoadScene;
using qv7engine::Scene;
using qv7engine::SkirmishConfig;

class CampaignLoad : public qv7gamedata::CampaignSceneSuite {
 protected:
  static std::unique_ptr<CampaignLoadScene> mission(const std::string& map, const std::string& side,
                                                    int difficulty = 1) {
    SkirmishConfig config;
    config.campaign_map = map;
    config.campaign_side = side;
    config.campaign_difficulty = difficulty;
    qv7fixtures::capture_log();
    auto scene = std::make_unique<CampaignLoadScene>(true, config);
    qv7fixtures::captured_log();
    return scene;
  }
  static const SkirmishConfig& started(const std::unique_ptr<Scene>& scene) {
    return static_cast<const CampaignLoadScene&>(*scene).config();
  }
};

TEST_F(CampaignLoad, EachSideStartsOnItsBattlesFirstMap) {
  struct Case {
    const char* battle;
    const char* map;
  };
  // Battles are found without regard to case; one the tables lack starts the first side's map.
  for (const Case& c : {Case{"ALL1", "ALL01T.MAP"}, Case{"SOV1", "SOV01T.MAP"}, Case{"sov1", "SOV01T.MAP"},
                        Case{"TUT1", "TRN01T.MAP"}, Case{"GONE", "ALL01t.MAP"}}) {
    const std::unique_ptr<Scene> s = qv7engine::make_campaign_start_scene(true, c.battle, "DIZ", 2);
    EXPECT_EQ(started(s).campaign_map, c.map) << c.battle;
    EXPECT_EQ(started(s).campaign_side, "DIZ");
    EXPECT_EQ(started(s).campaign_difficulty, 2);
  }
}

TEST_F(CampaignLoad, WithoutTheTablesOnlyTheExactSecondBattleNameStartsTheSecondSide) {
  qv7fixtures::ScratchDir empty;
  qv7engine::set_install_dir(empty.path());
  struct Case {
    const char* battle;
    const char* map;
  };
  for (const Case& c : {Case{"SOV1", "SOV01t.MAP"}, Case{"sov1", "ALL01t.MAP"}, Case{"TUT1", "ALL01t.MAP"}}) {
    qv7fixtures::capture_log();
    const std::unique_ptr<Scene> s = qv7engine::make_campaign_start_scene(true, c.battle, "Vuv", 0);
    qv7fixtures::captured_log();
    EXPECT_EQ(started(s).campaign_map, c.map) << c.battle;
  }
}

TEST_F(CampaignLoad, TheCommandLineNamesTheMapAndItsSide) {
  struct Case {
    const char* given;
    const char* map;
    const char* side;
  };
  for (const Case& c : {Case{"sov01t.map", "SOV01T.MAP", "Vuv"}, Case{"all01t.map", "ALL01T.MAP", "DIZ"},
                        Case{"diz01md.map", "DIZ01MD.MAP", "DIZ"}}) {
    qv7fixtures::capture_log();
    const std::unique_ptr<Scene> s = qv7engine::make_command_line_campaign_scene(true, c.given);
    qv7fixtures::captured_log();
    EXPECT_EQ(started(s).campaign_map, c.map);
    EXPECT_EQ(started(s).campaign_side, c.side);
    EXPECT_EQ(started(s).campaign_difficulty, 1);
  }
}

TEST_F(CampaignLoad, TheScreenReadsTheMissionsTextsMoviesAndPicture) {
  const auto first = mission("ALL01T.MAP", "DIZ");
  EXPECT_EQ(first->title(), "Operation Crossing");
  EXPECT_EQ(first->briefing(), "Cross the river before dawn and take the bridge intact.");
  EXPECT_EQ(first->message(), "Loading the crossing...");
  EXPECT_EQ(first->movies(), (std::vector<std::string>{"DIZintro", "DIZbrief"}));
  EXPECT_TRUE(first->has_art());
  // The picture's name is looked up in lower case.
  const auto second_side = mission("SOV01T.MAP", "Vuv");
  EXPECT_TRUE(second_side->has_art());
  EXPECT_EQ(second_side->message(), "");
  // A picture load.mix lacks: the screen is drawn without art.
  EXPECT_FALSE(mission("VUV02MD.MAP", "Vuv")->has_art());
  // A map no table knows: its name is the title, and there is nothing else to read.
  const auto unknown = mission("NOSUCH.MAP", "DIZ");
  EXPECT_EQ(unknown->title(), "NOSUCH.MAP");
  EXPECT_TRUE(unknown->movies().empty());
  EXPECT_FALSE(unknown->has_art());
}

TEST_F(CampaignLoad, AWaitAClickOrEnterStartsTheMissionButARightClickDoesNot) {
  auto waited = mission("ALL01T.MAP", "DIZ");
  waited->update(1.4);
  EXPECT_FALSE(waited->started());
  waited->update(0.1);
  EXPECT_TRUE(waited->started());

  auto right = mission("ALL01T.MAP", "DIZ");
  right->handle(press(600, 350, 1));
  EXPECT_FALSE(right->started());
  right->handle(press(600, 350));
  EXPECT_TRUE(right->started());

  auto enter = mission("ALL01T.MAP", "DIZ");
  enter->handle(key(qv7engine::kKeyEnter));
  EXPECT_TRUE(enter->started());
}

TEST_F(CampaignLoad, NoMoviePresentGoesOnToOneLoadingFrameThenTheDeferredBuild) {
  // The second side's opening movies are not in the folder.
  auto s = mission("SOV01T.MAP", "Vuv");
  EXPECT_EQ(s->next(), nullptr);  // not started
  s->handle(key(qv7engine::kKeyEnter));
  EXPECT_EQ(s->next(), nullptr);  // the loading frame
  // Escape is no longer taken once the loading frame is up.
  s->handle(key(qv7engine::kKeyEscape));
  const std::unique_ptr<Scene> build = s->next();
  ASSERT_NE(build, nullptr);
  EXPECT_STREQ(build->name(), "loading");
  EXPECT_EQ(static_cast<qv7engine::DeferredScene&>(*build).title(), "LOADING");
  EXPECT_FALSE(s->wants_quit());
}

TEST_F(CampaignLoad, TheOpeningMoviesPlayFirstAndTheMissionGoesOnStarted) {
  auto s = mission("ALL01T.MAP", "DIZ");
  s->handle(key(qv7engine::kKeyEnter));
  std::unique_ptr<Scene> movie = s->next();
  ASSERT_NE(dynamic_cast<qv7engine::MovieScene*>(movie.get()), nullptr);
  auto& m = static_cast<qv7engine::MovieScene&>(*movie);
  EXPECT_EQ(m.movies(), (std::vector<std::string>{"DIZintro", "DIZbrief"}));
  EXPECT_EQ(m.played(), 1);  // DIZintro of the folder; DIZbrief is not there
  std::unique_ptr<Scene> back;
  for (int i = 0; i < 400 && !back; ++i) {
    m.update(1.0 / 15);
    back = m.next();
  }
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->next(), nullptr);  // the loading frame
  const std::unique_ptr<Scene> build = back->next();
  ASSERT_NE(build, nullptr);
  EXPECT_STREQ(build->name(), "loading");
}

TEST_F(CampaignLoad, EscapeForgetsTheCheckpointAndEndsWhenThereIsNoMenu) {
  store_checkpoint("DIZ01MD.MAP,DIZ,1");
  auto s = mission("ALL01T.MAP", "DIZ");
  // Escape wins over a start in the same frame.
  s->handle(key(qv7engine::kKeyEnter));
  s->handle(key(qv7engine::kKeyEscape));
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_TRUE(s->wants_quit());
  EXPECT_EQ(stored_checkpoint(), "");
}

TEST_F(CampaignLoad, OnlyANonZeroNumberInTheAutostartSwitchStartsAtOnce) {
  struct Case {
    const char* value;
    bool starts;
  };
  for (const Case& c : {Case{"1", true}, Case{"-2", true}, Case{"0", false}, Case{"", false}, Case{"yes", false}}) {
    setenv("QV7_CAMP_AUTOSTART", c.value, 1);
    EXPECT_EQ(mission("ALL01T.MAP", "DIZ")->started(), c.starts) << c.value;
  }
  unsetenv("QV7_CAMP_AUTOSTART");
}

TEST_F(CampaignLoad, TheProbeNamesTheMissionAndTheStartTarget) {
  auto s = mission("SOV01T.MAP", "Vuv", 2);
  qv7play::Probe probe;
  s->play_probe(probe);
  EXPECT_EQ(probe.scene, "campaign-load");
  EXPECT_EQ(probe.texts["map"], "SOV01T.MAP");
  EXPECT_EQ(probe.texts["side"], "Vuv");
  EXPECT_EQ(probe.nums["difficulty"], 2);
  EXPECT_EQ(probe.targets["start"].x, 560);
  EXPECT_EQ(probe.targets["start"].w, 160);
}

// Whether any pixel of the box has the colour.
bool load_box_has(const qv7test::SoftCanvas& canvas, SDL_Rect box, qv7test::Rgb colour) {
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      if (canvas.at(x, y) == colour) return true;
  return false;
}

// Whether any pixel of the box is neither black nor the texts' colour.
bool load_box_has_picture(const qv7test::SoftCanvas& canvas, SDL_Rect box, qv7test::Rgb text) {
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      if (canvas.at(x, y) != qv7test::Rgb{0, 0, 0} && canvas.at(x, y) != text) return true;
  return false;
}

TEST_F(CampaignLoad, TheScreenDrawsThePictureTextsAndBarInTheSidesColour) {
  struct Case {
    const char* map;
    const char* side;
    qv7test::Rgb colour;
  };
  // An 800 by 600 picture scales by 1.2 to the same frame as no picture at all.
  for (const Case& c : {Case{"ALL01T.MAP", "DIZ", {164, 210, 255}}, Case{"VUV02MD.MAP", "vUv", {255, 255, 0}}}) {
    SCOPED_TRACE(c.map);
    const auto s = mission(c.map, c.side);
    qv7test::SoftCanvas canvas(1280, 720);
    qv7engine::TextureCache cache(canvas.renderer());
    s->draw_screen(canvas.renderer(), cache, 0.5);
    // The bar (400, 699, 480, 9): outlined, filled over (478 - 2) / 2 pixels inside.
    EXPECT_EQ(canvas.at(400, 699), c.colour);
    EXPECT_EQ(canvas.at(879, 707), c.colour);
    EXPECT_EQ(canvas.at(399, 703), (qv7test::Rgb{0, 0, 0}));
    EXPECT_EQ(canvas.at(639, 703), c.colour);
    EXPECT_EQ(canvas.at(641, 703), (qv7test::Rgb{0, 0, 0}));
    // The title starts at (188, 24); nothing of the side's colour lies left of the column.
    EXPECT_TRUE(load_box_has(canvas, {188, 24, 300, 40}, c.colour));
    EXPECT_FALSE(load_box_has(canvas, {0, 0, 186, 690}, c.colour));
    // The picture's one frame sits at (600, 420) of its canvas: (880, 504, 76, 57) on the screen,
    // right of and below the column of texts, so none of the briefing's words lie under it.
    EXPECT_EQ(load_box_has_picture(canvas, {880, 504, 76, 57}, c.colour), s->has_art());
    EXPECT_FALSE(load_box_has_picture(canvas, {822, 504, 57, 57}, c.colour));
    EXPECT_FALSE(load_box_has_picture(canvas, {957, 504, 40, 57}, c.colour));
    EXPECT_FALSE(load_box_has_picture(canvas, {188, 24, 672, 400}, c.colour));
  }
}

TEST(CampaignLoadWrap, WrapsAtSixPixelsACharacterWithoutTheHudFont) {
  qv7engine::hud_font_reset();
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  };
  const std::string long_word(300, 'w');
  for (const Case& c : {Case{"aaa bbb", 42, "aaa bbb"}, Case{"aaa bbb", 41, "aaa\nbbb"},
                        Case{"aaa   bbb", 60, "aaa bbb"}, Case{"aaa\n\nbbb", 600, "aaa\n\nbbb"},
                        Case{"", 100, ""}, Case{"ab cd ef", 30, "ab cd\nef"}}) {
    EXPECT_EQ(CampaignLoadScene::wrap_hud(c.text, c.width), c.wrapped) << c.text << " " << c.width;
  }
  // A word wider than the line stays whole on a line of its own.
  EXPECT_EQ(CampaignLoadScene::wrap_hud("a " + long_word + " b", 60), "a\n" + long_word + "\nb");
}

}  // namespace campaign_load_scene_test
