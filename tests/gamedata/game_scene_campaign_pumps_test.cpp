// The campaign's requests for the screen and the speakers in a mission of the synthetic game
// folder: the input lock and its safety release, camera glides, explosions graded by damage,
// the sidebar tab, flashes and music by position in the theme list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "audio/audio_mixer.h"
#include "audio/music_stream.h"
#include "engine/world/building_lookup.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/sidebar_inputs.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/sound_list.h"
#include "tests/gamedata/terrain.h"
#include "tests/fixtures/bink_test_movie.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace game_scene_campaign_pumps_test {

using qv7engine::GameScene;
using qv7engine::VisualRequest;

class CampaignPumps : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    qv7engine::SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[0];
    cfg.campaign_side = "DIZ";
    qv7fixtures::capture_log();
    scene_ = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    qv7engine::g_pres_log.clear();
    qv7engine::g_pres_log_on = true;
  }
  void TearDown() override {
    qv7engine::g_pres_log_on = false;
    qv7engine::g_pres_log.clear();
    qv7engine::g_flash_buildings.clear();
    qv7engine::g_flash_units.clear();
    qv7engine::g_cameo_flash.clear();
  }

  void visual(int action, int value = 0, int waypoint = -1, std::string text = {}, std::string team = {}) {
    VisualRequest r;
    r.action = action;
    r.value = value;
    r.waypoint = waypoint;
    r.text = std::move(text);
    r.team = std::move(team);
    scene_->campaign_runtime()->visuals_.push_back(std::move(r));
  }
  void pump() { scene_->campaign_visuals_pump(); }
  // Trace lines carrying `text`.
  static int traced(const std::string& text) {
    return int(std::count_if(qv7engine::g_pres_log.begin(), qv7engine::g_pres_log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  auto& world_frame() { return scene_->world().ability_frame_; }

  std::unique_ptr<GameScene> scene_;
};

TEST_F(CampaignPumps, ALockWithoutUnlockIsReleasedAfterTwoMinutesOfGameTime) {
  visual(46);
  pump();
  EXPECT_TRUE(scene_->input_locked());
  EXPECT_EQ(traced("trigger LockInput"), 1);
  world_frame() += 1800;
  pump();
  EXPECT_TRUE(scene_->input_locked());
  world_frame() += 1;
  pump();
  EXPECT_FALSE(scene_->input_locked());
  EXPECT_EQ(traced("input lock released (safety)"), 1);
  // An unlock with nothing locked says nothing.
  visual(47);
  pump();
  EXPECT_EQ(traced("trigger UnlockInput"), 0);
}

TEST_F(CampaignPumps, ALockIsReleasedOnceTheOutcomeHasBeenSavoured) {
  qv7engine::CampaignRuntime& rt = *scene_->campaign_runtime();
  visual(46);
  pump();
  rt.end_.borrowed_frames = 90;
  rt.end_.outcome = 1;
  rt.end_.frame = 500;
  rt.frame_ = 589;
  pump();
  EXPECT_TRUE(scene_->input_locked());
  rt.frame_ = 590;
  pump();
  EXPECT_FALSE(scene_->input_locked());
}

TEST_F(CampaignPumps, AGlideReachesItsWaypointAtItsSpeedsRateAndAPlayerScrollStopsIt) {
  const qv7gamedata::StartCell to = qv7gamedata::kStarts[1];
  const qv7engine::Camera start = scene_->camera();
  // Speed 9 takes the fastest rate: 0.06 a step reaches the target on the 17th step after the
  // one that started the glide.
  visual(48, 9, 1);
  pump();
  EXPECT_TRUE(scene_->camera_gliding());
  EXPECT_EQ(scene_->camera().x, start.x);
  pump();
  EXPECT_NE(scene_->camera().x, start.x);
  for (int i = 0; i < 15; ++i) pump();
  EXPECT_TRUE(scene_->camera_gliding());
  pump();
  EXPECT_FALSE(scene_->camera_gliding());
  qv7engine::Camera there = scene_->camera();
  scene_->input().center_on_cell(to.x, to.y, 0);
  EXPECT_EQ(scene_->camera().x, there.x);
  EXPECT_EQ(scene_->camera().y, there.y);

  // A slow glide (speed -3 takes rate 0) that the player scrolls away from ends where he left it.
  visual(48, -3, 0);
  pump();
  pump();
  ASSERT_TRUE(scene_->camera_gliding());
  scene_->input().pan(40, 0);
  there = scene_->camera();
  pump();
  EXPECT_FALSE(scene_->camera_gliding());
  EXPECT_EQ(scene_->camera().x, there.x);

  // Under the lock the glide keeps the camera even when it was moved.
  visual(46);
  visual(48, 0, 0);
  pump();
  pump();
  scene_->input().pan(40, 0);
  pump();
  EXPECT_TRUE(scene_->camera_gliding());
  // CenterCamera stops the glide and centres at once.
  visual(112, 0, 1);
  pump();
  EXPECT_FALSE(scene_->camera_gliding());
}

TEST_F(CampaignPumps, AnExplosionTakesTheAnimationOfItsDamageFromTheWarheadsList) {
  // The folder's AP warhead lists FXLOOP, FXPONG and FXREV.
  const struct {
    int damage;
    const char* anim;
  } cases[] = {{0, "FXLOOP"}, {24, "FXLOOP"}, {25, "FXPONG"}, {-7, "FXLOOP"}, {1000000, "FXREV"}};
  for (const auto& c : cases) {
    qv7engine::g_pres_log.clear();
    visual(42, c.damage, 0, "AP");
    pump();
    EXPECT_EQ(traced(std::string("trigger explosion ") + c.anim), 1) << c.damage;
  }
  // No waypoint, no list: nothing.
  qv7engine::g_pres_log.clear();
  visual(42, 0, 12345, "AP");
  visual(42, 0, 0, "NoSuchWarhead");
  pump();
  EXPECT_EQ(traced("trigger explosion"), 0);
}

TEST_F(CampaignPumps, SetTabToOpensOnlyAnotherValidTab) {
  const int open = scene_->current_tab();
  visual(114, 4);
  visual(114, open);
  pump();
  EXPECT_EQ(scene_->current_tab(), open);
  visual(114, (open + 1) % 4);
  pump();
  EXPECT_EQ(scene_->current_tab(), (open + 1) % 4);
  EXPECT_EQ(scene_->tab_items(), scene_->tab_buildable((open + 1) % 4));
}

TEST_F(CampaignPumps, FlashesNameBuildingsByTheTriggersTypeListAndCameosByText) {
  qv7engine::CampaignRuntime& rt = *scene_->campaign_runtime();
  qv7engine::World& w = scene_->world();
  ASSERT_FALSE(w.building_types().empty());
  const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
  const int standing = w.add_building(0, at.x, at.y, 1, 1, 0, 100, 0, 0, true, 1, false);
  // A destroyed one of the same type does not flash.
  const int gone = w.add_building(0, at.x + 3, at.y, 1, 1, 0, 100, 0, 0, true, 1, false);
  qv7engine::kill_building(w.buildings_[std::size_t(gone)]);
  const std::string type = w.building_types()[std::size_t(w.buildings()[std::size_t(standing)].type)].name;
  rt.trigger_data_.building_types = {"NOSUCH", "nosuch2", "nosuch3", type};
  visual(131, 3);
  // Empty text and value 3: the building of campaign index 3, for 3 ticks.
  visual(115, 3);
  visual(115, 0, -1, "zzcameo");
  pump();
  EXPECT_EQ(qv7engine::g_flash_buildings.at(standing), std::int64_t(scene_->world().ability_frame_) + 60);
  EXPECT_EQ(qv7engine::g_flash_buildings.count(gone), 0u);
  std::string upper = type;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(qv7engine::g_cameo_flash.at(upper), qv7engine::g_pres_tick + 3);
  EXPECT_EQ(qv7engine::g_cameo_flash.at("ZZCAMEO"), qv7engine::g_pres_tick + 1);
}

TEST_F(CampaignPumps, ANamelessThemeRequestPlaysTheEntryAtItsPositionInTheThemeList) {
  qv7engine::PresAudio& audio = scene_->presentation().audio_;
  const auto request = [&](int value) {
    qv7engine::CampaignRuntime::AudioReq r;
    r.action = 20;
    r.value = value;
    scene_->campaign_runtime()->audio_.push_back(r);
    scene_->campaign_audio_pump();
  };
  audio.track_request_ = -1;
  request(2);
  ASSERT_GE(audio.track_request_, 0);
  EXPECT_EQ(audio.themes_.at(std::size_t(audio.track_request_)).id, qv7gamedata::theme_defs()[2].id);
  audio.track_request_ = -1;
  request(1000);
  EXPECT_EQ(audio.track_request_, -1);
  EXPECT_TRUE(scene_->campaign_runtime()->audio_.empty());
}

TEST_F(CampaignPumps, AKeySkipsACampaignMovieAndTheEarlierMusicReturns) {
  qv7fixtures::ScratchDir movies;
  qv7fixtures::write_file(movies.path() + "ingame.bik", qv7fixtures::bink_test_movie({.frames = 30, .audio_rate = 22050}));
  setenv("QV7_MOVIE_DIR", movies.path().c_str(), 1);
  qv7engine::AudioSystem& audio = scene_->audio_system();
  audio.mixer = std::make_unique<qv7engine::Mixer>(audio.bank, 5);
  ASSERT_TRUE(audio.output.open());
  auto before = std::make_shared<qv7engine::PcmMusic>(std::vector<int16_t>(64, 0));
  audio.mixer->set_music(before);
  qv7engine::CampaignRuntime::AudioReq r;
  r.action = 10;  // PlayMovie
  r.name = "InGame";
  scene_->campaign_runtime()->audio_.push_back(r);
  scene_->campaign_audio_pump();
  ASSERT_TRUE(scene_->movie().playing());
  EXPECT_NE(audio.mixer->music(), before);
  // While it plays, a mouse move is swallowed and the match stands still.
  qv7engine::InputEvent move;
  move.kind = qv7engine::kEvMouseMove;
  scene_->handle(move);
  EXPECT_TRUE(scene_->movie().playing());
  qv7engine::InputEvent key;
  key.kind = qv7engine::kEvKey;
  scene_->handle(key);
  EXPECT_FALSE(scene_->movie().playing());
  EXPECT_EQ(audio.mixer->music(), before);
  unsetenv("QV7_MOVIE_DIR");
  audio.output.close();
  scene_.reset();
  EXPECT_EQ(qv7engine::g_movie_mixer, nullptr);  // the scene's mixer goes with it
}

}  // namespace game_scene_campaign_pumps_test
