// The page that ends a campaign mission, on the synthetic game folder: the checkpoint it stores,
// where Continue, Restart and Main Menu lead, the time it shows and whom its graph compares.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/campaign/campaign_result_scene.h"
#include "game/frontend/resume_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_scene_suite.h"

namespace campaign_result_scene_test {

using qv7engine::CampaignResultScene;
using qv7engine::GfSkirmishStats;
using qv7engine::Scene;
using qv7engine::SkirmishConfig;

// Sets just the three campaign fields; everything else keeps the default of SkirmishConfig.
SkirmishConfig mission_config(const std::string& map, const std::string& side, int difficulty) {
  SkirmishConfig config;
  config.campaign_map = map;
  config.campaign_side = side;
  config.campaign_difficulty = difficulty;
  return config;
}

// Only the fields the tests vary are set. The order of the rows a test builds matters, because the
// graph names its two sides by row index.
GfSkirmishStats::Row stats_row(const std::string& name, int house, bool hostile, int kills, int built, int score) {
  GfSkirmishStats::Row row;
  row.name = name;
  row.house = house;
  row.hostile = hostile;
  row.kills = kills;
  row.built = built;
  row.score = score;
  return row;
}

class CampaignResult : public qv7gamedata::CampaignSceneSuite {
 protected:
  void SetUp() override {
    CampaignSceneSuite::SetUp();
    // The statistics are a global that outlives a test, so rows set by one graph test would
    // otherwise reach the pages of the next.
    qv7engine::g_campaign_last_stats = GfSkirmishStats{};
  }
  // Outcome 1 is a win and 2 a loss. The default 900 frames are one minute at 15 frames a second.
  // Building the page already has effects: tests read the stored checkpoint or the action straight
  // after this call, with no input in between.
  static std::unique_ptr<CampaignResultScene> result(const std::string& map, const std::string& side, int outcome,
                                                     int difficulty = 1, long frames = 900) {
    return std::make_unique<CampaignResultScene>(true, mission_config(map, side, difficulty), outcome, frames);
  }
};

TEST_F(CampaignResult, AWonMissionStoresTheNextOneOnceAndARelaunchOffersIt) {
  qv7fixtures::SdlLogCapture log;
  const auto won = result("DIZ01MD.MAP", "DIZ", 1, 2);
  EXPECT_EQ(won->next_map(), "DIZ02MD.MAP");
  EXPECT_EQ(stored_checkpoint(), "DIZ02MD.MAP,DIZ,2");
  EXPECT_NE(log.text().find("[lifecycle] campaign checkpoint: DIZ02MD.MAP (DIZ, difficulty 2)"), std::string::npos);
  // The same win again writes nothing and says nothing.
  qv7fixtures::SdlLogCapture again;
  // The returned page is dropped at once; the constructor alone would have stored and logged the
  // checkpoint.
  result("DIZ01MD.MAP", "DIZ", 1, 2);
  EXPECT_EQ(again.text().find("campaign checkpoint:"), std::string::npos);

  const std::unique_ptr<Scene> offered = qv7engine::make_resume_scene(true);
  ASSERT_NE(offered, nullptr);
  auto& page = static_cast<qv7engine::ResumeScene&>(*offered);
  EXPECT_EQ(page.kind(), qv7engine::ResumeScene::kCheckpoint);
  EXPECT_EQ(page.checkpoint(), (qv7engine::CampaignCheckpoint{"DIZ02MD.MAP", "DIZ", 2}));
  EXPECT_EQ(page.title(), "Operation Last Stand");
}

TEST_F(CampaignResult, ALostMissionKeepsTheCheckpointAndEscapeLeavesForTheMenu) {
  store_checkpoint("SOV01T.MAP,Vuv,0");
  const auto lost = result("VUV01MD.MAP", "Vuv", 2);
  // Read before any key is handled, so it shows what building the page did to the store. The
  // stored map is neither the lost mission nor its difficulty's default, so an overwrite would be
  // noticed.
  EXPECT_EQ(stored_checkpoint(), "SOV01T.MAP,Vuv,0");
  EXPECT_FALSE(lost->can_continue());
  // Enter stands for Continue, which a lost mission does not offer, so no action is chosen and the
  // page stays.
  lost->handle(key(qv7engine::kKeyEnter));
  EXPECT_EQ(lost->action(), 0);
  lost->handle(key(qv7engine::kKeyEscape));
  EXPECT_EQ(lost->action(), CampaignResultScene::kActionMenu);
  EXPECT_EQ(lost->next(), nullptr);
  EXPECT_TRUE(lost->wants_quit());
  EXPECT_EQ(stored_checkpoint(), "");
}

TEST_F(CampaignResult, ContinueLeadsToTheNextMissionAndRestartToTheSameOne) {
  const auto won = result("SOV01T.MAP", "Vuv", 1, 0);
  won->handle(key(qv7engine::kKeyEscape));  // Escape continues where Continue is possible
  // The capture spans both next() calls, each of which builds a loading page, and captured_log()
  // further down ends it. The captured text itself is not examined.
  qv7fixtures::capture_log();
  const std::unique_ptr<Scene> next = won->next();
  ASSERT_NE(next, nullptr);
  const SkirmishConfig& c = static_cast<qv7engine::CampaignLoadScene&>(*next).config();
  EXPECT_EQ(c.campaign_map, "VUV01MD.MAP");
  EXPECT_EQ(c.campaign_side, "Vuv");
  EXPECT_EQ(c.campaign_difficulty, 0);

  int x = 0, y = 0;
  qv7play::Probe probe;
  won->play_probe(probe);
  // Two pixels in from the target's reported corner, so the press does not land on the button's
  // very edge.
  x = probe.targets["retry"].x + 2;
  y = probe.targets["retry"].y + 2;
  won->handle(press(x, y, 1));  // the right button does nothing
  // The zero shows two things: the right button chose nothing, and the Continue picked by Escape
  // no longer stands once next() has acted on it.
  EXPECT_EQ(won->action(), 0);
  won->handle(press(x, y));
  const std::unique_ptr<Scene> again = won->next();
  qv7fixtures::captured_log();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(static_cast<qv7engine::CampaignLoadScene&>(*again).config().campaign_map, "SOV01T.MAP");
}

TEST_F(CampaignResult, TheLastMissionEndsTheCampaignWithoutACheckpoint) {
  const auto won = result("DIZ02MD.MAP", "DIZ", 1);
  // Continue stays possible although no map follows: here it means going on to the end of the
  // campaign, so an empty next map must not be read as a lost mission.
  EXPECT_TRUE(won->can_continue());
  EXPECT_EQ(won->next_map(), "");
  EXPECT_EQ(stored_checkpoint(), "<absent>");
  qv7play::Probe probe;
  won->play_probe(probe);
  EXPECT_EQ(probe.nums["end_of_game"], 1);
  // The battle's "<none>" names no movie: the campaign ends on the credits.
  EXPECT_EQ(probe.texts["final_movie"], "");
  EXPECT_TRUE(probe.targets.count("continue"));
  // Without the shell's art there are no credits and no menu: the page stays.
  won->handle(key(qv7engine::kKeyEnter));
  EXPECT_EQ(won->next(), nullptr);
  EXPECT_FALSE(won->wants_quit());
  // A side whose last mission skips the score continues at once.
  EXPECT_EQ(result("VUV02MD.MAP", "Vuv", 1)->action(), CampaignResultScene::kActionContinue);
  // The skip belongs to the win only. The same mission lost waits on its page for the player's
  // choice.
  EXPECT_EQ(result("VUV02MD.MAP", "Vuv", 2)->action(), 0);
}

TEST_F(CampaignResult, TheTimeShowsHoursMinutesAndSeconds) {
  // Fifteen frames make a second: 54000 / 15 = 3600 seconds, one hour. 899 / 15 is 59.9 and is cut
  // to 59, not rounded up to a minute.
  EXPECT_EQ(qv7engine::play_time_text(54000), "Time 01:00:00");
  EXPECT_EQ(qv7engine::play_time_text(899), "Time 00:00:59");
  EXPECT_EQ(qv7engine::play_time_text(0), "Time 00:00:00");
  // The page shows the frames it was given.
  const auto page = result("DIZ01MD.MAP", "DIZ", 1, 1, 54000);
  qv7play::Probe probe;
  page->play_probe(probe);
  EXPECT_EQ(probe.nums["result_frames"], 54000);
}

TEST_F(CampaignResult, TheGraphComparesThePlayerWithTheStrongestActiveEnemy) {
  struct Case {
    const char* what;
    std::vector<GfSkirmishStats::Row> rows;
    // `me` and `them` are indexes into `rows`, with -1 for no opponent; `places` is 1 when the
    // places are shown.
    int me, them, places;
  };
  // In the first case Idle has the top score, 900, but no kills and nothing built, so it is passed
  // over; B with 70 beats A with 40, giving row 3, and 50 against 70 shows places. In the second
  // no enemy has a tally, so the first hostile row, 2, is taken, and the ally's 99 does not count.
  const Case cases[] = {
      {"highest score among those with a tally",
       {stats_row("P", 0, false, 3, 2, 50), stats_row("Idle", 1, true, 0, 0, 900), stats_row("A", 2, true, 1, 0, 40),
        stats_row("B", 3, true, 0, 1, 70)},
       0, 3, 1},
      {"nobody did anything: the first enemy", {stats_row("P", 0, false, 0, 0, 0), stats_row("Ally", 1, false, 5, 5, 99),
        stats_row("E", 2, true, 0, 0, 0), stats_row("F", 3, true, 0, 0, 0)}, 0, 2, 0},
      {"no enemy: no graph", {stats_row("P", 0, false, 1, 1, 10), stats_row("Ally", 1, false, 1, 1, 10)}, 0, -1, 0},
      {"equal scores show no places", {stats_row("P", 0, false, 1, 1, 10), stats_row("E", 1, true, 1, 1, 10)}, 0, 1,
       0},
  };
  for (const Case& c : cases) {
    // Must come before the page is built: the rows reach it through this global, not through an
    // argument.
    qv7engine::g_campaign_last_stats.rows = c.rows;
    const auto page = result("DIZ01MD.MAP", "DIZ", 1);
    EXPECT_EQ(page->graph().me, c.me) << c.what;
    EXPECT_EQ(page->graph().them, c.them) << c.what;
    qv7play::Probe probe;
    page->play_probe(probe);
    EXPECT_EQ(probe.nums["graph_rows"], c.them >= 0 ? 4 : 0) << c.what;
    EXPECT_EQ(probe.nums["places_shown"], c.places) << c.what;
  }
}

// The colour of one window pixel of what the renderer drew.
SDL_Color result_pixel(qv7engine::Platform& platform, int x, int y) {
  const SDL_Rect at{x, y, 1, 1};
  std::uint32_t px = 0;
  // RGBA8888 is a packed format with red in the top byte of the 32-bit value, whatever the byte
  // order of the machine. A pixel of 0x286EFFFF therefore unpacks to 40, 110, 255. The pitch of 4
  // is one pixel, and alpha is replaced by 255.
  SDL_RenderReadPixels(platform.renderer(), &at, SDL_PIXELFORMAT_RGBA8888, &px, 4);
  return SDL_Color{std::uint8_t(px >> 24), std::uint8_t(px >> 16), std::uint8_t(px >> 8), 255};
}

TEST_F(CampaignResult, ThePageDrawsTheGraphBarsOfBothSides) {
  qv7engine::g_campaign_last_stats.rows = {stats_row("P", 0, false, 4, 2, 50), stats_row("E", 1, true, 2, 1, 40)};
  const auto page = result("DIZ01MD.MAP", "DIZ", 1);
  qv7engine::Platform platform;
  // At 1.5 times its size a 640 by 480 canvas is 960 by 720, which fills the height and leaves
  // (1280 - 960) / 2 = 160 pixels on each side.
  platform.create("result", 1280, 720, true);
  // Declared after the platform so that it is destroyed first, while the renderer its textures
  // belong to still exists.
  qv7engine::TextureCache cache(platform.renderer());
  qv7engine::InputEvent hover;
  hover.kind = qv7engine::kEvMouseMove;
  // Canvas point (490, 205) in window pixels: 160 + 735 = 895 across and, in integer division, 307
  // down.
  hover.x = 160 + 490 * 3 / 2;
  hover.y = 205 * 3 / 2;
  page->handle(hover);
  page->render(platform, cache);
  // The shell canvas sits at 1.5 times its size, 160 pixels in: the kills bars start at canvas
  // (120, 150) and (120, 165); the player's is full, the opponent's half as long.
  const SDL_Color mine = result_pixel(platform, 160 + 121 * 3 / 2, 150 * 3 / 2 + 3);
  EXPECT_EQ((std::array<int, 3>{mine.r, mine.g, mine.b}), (std::array<int, 3>{40, 110, 255}));
  const SDL_Color theirs = result_pixel(platform, 160 + 121 * 3 / 2, 165 * 3 / 2 + 3);
  EXPECT_EQ((std::array<int, 3>{theirs.r, theirs.g, theirs.b}), (std::array<int, 3>{230, 30, 30}));
  // Canvas x 320 is window x 640. The opponent's bar must have ended by here, 200 canvas pixels
  // from its start; only its colour is ruled out, not what is drawn instead.
  const SDL_Color past = result_pixel(platform, 160 + (120 + 200) * 3 / 2, 165 * 3 / 2 + 3);
  EXPECT_NE((std::array<int, 3>{past.r, past.g, past.b}), (std::array<int, 3>{230, 30, 30}));
}

}  // namespace campaign_result_scene_test
