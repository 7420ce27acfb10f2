// A scripted scene through the in-game audio front on the synthetic game folder, rendered for
// ten seconds and compared with its recorded samples. Set QV7_UPDATE_GOLDEN=1 to record them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace qv7engine {
namespace {

constexpr int kFps = 15;
constexpr int kFrames = 10 * kFps;
constexpr uint64_t kSamplesPerFrame = kAudioRate / kFps;
constexpr uint64_t kDecimate = 2205;  // one kept frame every 0.1 s

const std::string kGoldenPath = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/audio_front_scene.golden";

// A new music stream has its header read and, the tracks being shorter than its ring, its whole
// track decoded before the scene renders on: what the render takes from it is then the same
// whatever the decoder thread's timing.
void settle_music(const std::shared_ptr<MusicStream>& stream) {
  if (!stream) return;
  stream->wait_ready(60000);
  stream->wait_decoded(60000);
}

std::string render_scene(std::map<std::string, int32_t>& counts) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  AudioSystem audio;
  audio.mixer = std::make_unique<Mixer>(audio.bank, kAudioMixerSeed);
  audio.ok = true;  // rendered here, never published to the device
  g_pres_audio_counts.clear();
  std::string golden;
  {
    PresAudio front;
    qv7fixtures::capture_log();
    front.open(dir.path(), &audio, true);
    front.side_ = 0;
    front.view_w_ = 1280;
    front.view_h_ = 720;
    front.music_on_ = false;
    front.jukebox_play("holdfast");

    std::vector<int16_t> out;
    std::vector<int16_t> block(2 * kSamplesPerFrame);
    uint32_t engine = 0;
    for (int f = 0; f < kFrames; ++f) {
      const double now = double(f) / kFps;
      front.log_frame_ = f;
      if (f == 5) front.play_at("FrontShot", 21.5, 10.5, "shot 1");
      if (f == 20) front.play_at("FrontShot", 33, 4, "shot 2");
      if (f == 40) front.play_at("FrontBurst", 15, 15, "burst");
      if (f == 45) front.play_at("FrontDamaged", 12, 9, "damaged");
      if (f == 10) engine = front.loop_at("FrontEngine", 10, 20);
      if (f > 10 && f < 90) front.update_loop(engine, 10 + f * 0.125, 20 - f * 0.0625);
      if (f == 90) front.stop_loop(engine);
      if (f == 30) front.eva("EVA_UnitReady");
      if (f == 70) front.eva("EVA_LowPower");
      if (f == 100) front.view_x_ = -300;
      front.refresh_shots();
      front.eva_pump(now);
      const std::shared_ptr<MusicStream> before = front.music_;
      front.music_step(now);
      if (front.music_ != before) settle_music(front.music_);
      audio.mixer->render_stereo(block.data(), kSamplesPerFrame);
      out.insert(out.end(), block.begin(), block.end());
    }
    qv7fixtures::captured_log();

    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the samples' bytes
    for (int16_t s : out) {
      for (int b = 0; b < 2; ++b) {
        hash ^= uint8_t(uint16_t(s) >> (8 * b));
        hash *= 1099511628211ull;
      }
    }
    std::ostringstream text;
    text << "fnv1a64 " << std::hex << hash << std::dec << "\n";
    for (size_t i = 0; i < out.size() / 2; i += kDecimate)
      text << out[2 * i] << " " << out[2 * i + 1] << "\n";
    golden = text.str();
  }
  counts = g_pres_audio_counts;
  return golden;
}

TEST(AudioFrontScene, RendersItsRecordedSamples) {
  std::map<std::string, int32_t> counts;
  const std::string got = render_scene(counts);
  if (const char* update = std::getenv("QV7_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(kGoldenPath, std::ios::binary) << got;
    GTEST_SKIP() << "recorded " << kGoldenPath;
  }
  std::ifstream in(kGoldenPath, std::ios::binary);
  ASSERT_TRUE(in) << kGoldenPath;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str());

  EXPECT_EQ(counts["snd(FrontShot)"], 2);
  EXPECT_EQ(counts["why(shot_)"], 2);
  EXPECT_EQ(counts["snd(FrontDamaged)"], 1);
  EXPECT_EQ(counts["evareq(EVA_UnitReady)"], 1);
  EXPECT_EQ(counts["eva(EVA_UnitReady)"], 1);
  EXPECT_EQ(counts["eva(EVA_LowPower)"], 1);
}

}  // namespace
}  // namespace qv7engine
