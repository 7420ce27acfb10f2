#include <gtest/gtest.h>

#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/presentation/pres_audio_folder.h"

namespace qv7engine {
namespace pres_audio_play_test {

class PresAudioPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7gametest::write_folder(qv7gametest::audio_front_folder(), dir_.path());
    audio_ = qv7gametest::silent_audio();
    qv7fixtures::capture_log();
    front_.open(dir_.path(), audio_.get(), true);
    qv7fixtures::captured_log();
    front_.view_w_ = 1280;
    front_.view_h_ = 720;
    g_pres_audio_counts.clear();
    g_pres_log.clear();
    g_pres_log_on = true;
  }
  void TearDown() override {
    g_pres_log_on = false;
    g_pres_log.clear();
    g_pres_audio_counts.clear();
  }
  Mixer& mixer() { return *audio_->mixer; }

  qv7fixtures::ScratchDir dir_;
  std::unique_ptr<AudioSystem> audio_;
  PresAudio front_;
};

// The view is 1280 by 720. The point (11.5, 11.5) projects to (30, 360), so with the camera
// at (610 + sx, sy) it lies sx pixels right of and sy pixels below the view centre.
TEST_F(PresAudioPlay, PlacementOfPoints) {
  front_.ensure_sound("Shot");
  front_.ensure_sound("Near");
  struct Case {
    const char* sound;
    double x, y;
    int view_x, view_y;
    double distance;
    int pan;
  };
  const Case cases[] = {
      {"Shot", 21.5, 10.5, 0, 0, 0, 6400},               // sx = -280, on screen
      {"Shot", 11.5, 11.5, 610 + 760, 0, 2, 13056},      // 120 px right of the right edge
      {"Shot", 11.5, 11.5, 610, 420, 2, 8192},           // 60 px below the bottom edge
      {"Shot", 11.5, 11.5, 610 + 600, 300, 0, 12032},    // inside the view: no distance
      {"Near", 11.5, 11.5, 610, 0, 0, 8192},             // a local sound at the view centre
      {"Near", 11.5, 11.5, 610 + 640, 0, 640.0 / 60, 12288},
      {"Near", 11.5, 11.5, 610, -90, 3, 8192},           // 90 px above: counts twice
      {"Shot", 11.5, 11.5, 610 - 1920, 0, 1280.0 / 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sound << " " << c.view_x << "," << c.view_y);
    front_.view_x_ = c.view_x;
    front_.view_y_ = c.view_y;
    double distance = 0;
    int pan = 8192;
    ASSERT_TRUE(front_.place(c.sound, c.x, c.y, distance, pan));
    EXPECT_DOUBLE_EQ(distance, c.distance);
    EXPECT_EQ(pan, c.pan);
  }
  front_.view_w_ = 0;  // w = 1: one pixel right of the centre pans fully right
  front_.view_x_ = -29;
  front_.view_y_ = 0;
  double distance = 0;
  int pan = 8192;
  front_.place("Shot", 11.5, 11.5, distance, pan);
  EXPECT_EQ(pan, 16384);
}

TEST_F(PresAudioPlay, PositionalShotsFollowTheViewUntilTheyEnd) {
  front_.play_at("Shot", 21.5, 10.5, "gun 1");
  ASSERT_EQ(front_.shots_.size(), 1u);
  Mixer::Voice v;
  ASSERT_TRUE(mixer().voice_for_test(front_.shots_[0].handle, v));
  EXPECT_EQ(v.pan, 6400);
  front_.view_x_ = 280;  // the camera moves: the point is now at the view centre
  front_.refresh_shots();
  ASSERT_TRUE(mixer().voice_for_test(front_.shots_[0].handle, v));
  EXPECT_EQ(v.pan, 8192);
  front_.view_x_ = 280 + 640 + 600;  // 10 tiles right of the view: out of range, the voice ends
  front_.refresh_shots();
  EXPECT_TRUE(front_.shots_.empty());
  EXPECT_EQ(g_pres_log, (std::vector<std::string>{"[pres] f=0 sound Shot (gun 1)"}));
  EXPECT_EQ(g_pres_audio_counts["why(gun_)"], 1);
}

TEST_F(PresAudioPlay, ShroudHidesShotsAndLoops) {
  bool seen = false;
  std::vector<std::pair<int, int>> asked;
  front_.audible_ = [&](int x, int y) {
    asked.emplace_back(x, y);
    return seen;
  };
  front_.play_at("Hidden", 21.5, 10.4, "x");
  EXPECT_TRUE(front_.shots_.empty());
  EXPECT_EQ(asked.back(), (std::pair<int, int>{22, 10}));
  EXPECT_EQ(front_.loop_at("Engine", 20, 10), 0u);
  seen = true;
  const uint32_t loop = front_.loop_at("Engine", 20, 10);
  ASSERT_NE(loop, 0u);
  EXPECT_TRUE(front_.update_loop(loop, 20.5, 10));
  seen = false;
  EXPECT_FALSE(front_.update_loop(loop, 21, 10));
  EXPECT_EQ(front_.loops_.count(loop), 0u);
  EXPECT_FALSE(mixer().voice_alive(loop));
  front_.play_at("Shot", 21.5, 10.5, "not shroud");  // the test holds only for shroud sounds
  EXPECT_EQ(front_.shots_.size(), 1u);
}

TEST_F(PresAudioPlay, LoopsStartMoveAndStop) {
  const uint32_t loop = front_.loop_at("Engine", 21.5, 10.5);
  ASSERT_NE(loop, 0u);
  EXPECT_EQ(front_.loops_.at(loop), "Engine");
  Mixer::Voice v;
  front_.view_x_ = 610 + 760;
  ASSERT_TRUE(front_.update_loop(loop, 11.5, 11.5));
  ASSERT_TRUE(mixer().voice_for_test(loop, v));
  EXPECT_EQ(v.pan, 13056);
  EXPECT_EQ(v.amp, 70 * 800);  // distance 2 of range 10
  front_.stop_loop(loop);
  EXPECT_FALSE(mixer().voice_alive(loop));
  EXPECT_TRUE(front_.loops_.empty());
  // A voice the front did not start still follows its source, by the on-screen rule.
  front_.ensure_sound("Near");
  const unsigned other = mixer().play_at("Near", 0, 8192);
  front_.view_x_ = 0;
  EXPECT_TRUE(front_.update_loop(other, 21.5, 10.5));
  ASSERT_TRUE(mixer().voice_for_test(other, v));
  EXPECT_EQ(v.pan, 6400);
  EXPECT_EQ(v.amp, 70 * 1000);  // distance 0 although the sound is local
  front_.loops_[0] = "x";
  front_.stop_loop(0);
  EXPECT_TRUE(front_.loops_.empty());
  EXPECT_TRUE(g_pres_log.empty());  // loops leave no trace lines
}

TEST_F(PresAudioPlay, WithoutAudioOnlyTheTraceRemains) {
  audio_->ok = false;
  front_.play("Shot", "a");
  front_.play_scaled("Shot", 0.5, "b");
  front_.play_at("Shot", 1, 1, "c");
  front_.play("", "d");
  EXPECT_EQ(front_.loop_at("Shot", 1, 1), 0u);
  EXPECT_FALSE(front_.update_loop(5, 1, 1));
  EXPECT_EQ(mixer().active_voices(), 0);
  EXPECT_TRUE(front_.registered_.empty());
  EXPECT_EQ(g_pres_log.size(), 3u);
  EXPECT_EQ(g_pres_log[1], "[pres] f=0 sound Shot (b)");
  audio_->ok = true;
  front_.play_scaled("Shot", 0.5, "e");
  EXPECT_EQ(mixer().active_voices(), 1);
}

}  // namespace pres_audio_play_test
}  // namespace qv7engine
