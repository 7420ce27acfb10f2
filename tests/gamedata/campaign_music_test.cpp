// What a mission of the synthetic game folder starts with on the speakers: the theme its map
// names plays through the mixer, "No theme" keeps the music off, and the base game's
// announcement table fills in the announcements the expansion's table lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/paths.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace campaign_music_test {

using qv7engine::GameScene;

class CampaignMusic : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }
  void TearDown() override {
    qv7engine::g_pres_log_on = false;
    qv7engine::g_pres_log.clear();
  }

  static std::unique_ptr<GameScene> mission(int side, bool no_audio) {
    qv7engine::SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[side];
    cfg.campaign_side = side == 0 ? "DIZ" : "VUV";
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(no_audio, cfg);
    qv7fixtures::captured_log();
    return scene;
  }
};

TEST_F(CampaignMusic, AMissionStartsTheThemeItsMapNames) {
  struct Case {
    int side;
    const char* track;  // empty: the music stays off
  };
  for (const Case c : {Case{1, "Outpost"}, Case{0, ""}}) {
    SCOPED_TRACE(qv7gamedata::kCampaignThemes[c.side]);
    const std::unique_ptr<GameScene> scene = mission(c.side, false);
    const qv7engine::PresAudio& audio = scene->presentation().audio_;
    ASSERT_NE(audio.system_, nullptr);
    ASSERT_NE(audio.system_->mixer, nullptr);
    for (int i = 0; i < 3; ++i) scene->update(1.0 / 15);
    EXPECT_EQ(audio.track_id_, c.track);
    EXPECT_EQ(audio.music_on_, *c.track != '\0');
    if (*c.track != '\0') {
      ASSERT_NE(audio.music_, nullptr);
      EXPECT_EQ(audio.system_->mixer->music(), audio.music_);
    } else {
      EXPECT_EQ(audio.system_->mixer->music(), nullptr);
    }
  }
}

TEST_F(CampaignMusic, TheBaseGamesAnnouncementsFillInWhatTheExpansionLacks) {
  const std::unique_ptr<GameScene> scene = mission(1, true);
  const qv7engine::PresAudio& audio = scene->presentation().audio_;
  // Known from the base game's table only.
  ASSERT_EQ(audio.evas_.count("Speech01"), 1u);
  EXPECT_EQ(audio.evas_.at("Speech01").files[1], "ceva065");
  EXPECT_EQ(audio.evas_.at("Speech01").priority, 2);
  // The expansion's own definition stands.
  ASSERT_EQ(audio.evas_.count("EVA_UnitReady"), 1u);
  EXPECT_EQ(audio.evas_.at("EVA_UnitReady").files[0], "ceva064");
  EXPECT_EQ(audio.evas_.at("EVA_UnitReady").type, qv7engine::kEvaStandard);

  // The mission's speech request is announced, not reported unknown.
  qv7engine::g_pres_log.clear();
  qv7engine::g_pres_log_on = true;
  qv7engine::CampaignRuntime::AudioReq speech;
  speech.action = 21;
  speech.name = "Speech01";
  scene->campaign_runtime()->audio_.push_back(speech);
  scene->campaign_audio_pump();
  const auto said = [](const std::string& text) {
    return std::any_of(qv7engine::g_pres_log.begin(), qv7engine::g_pres_log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(said("eva-request Speech01"));
  EXPECT_FALSE(said("eva-unknown Speech01"));

  // A skirmish keeps to the expansion's table.
  qv7engine::SkirmishConfig skirmish;
  qv7fixtures::capture_log();
  GameScene match(true, skirmish);
  qv7fixtures::captured_log();
  EXPECT_EQ(match.presentation().audio_.evas_.count("Speech01"), 0u);
}

}  // namespace campaign_music_test
