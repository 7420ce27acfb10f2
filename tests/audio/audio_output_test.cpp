/*
 * Checks that output handles share one device, that the device callback renders the mixer
 * published last, and that the focus gain scales its samples. The device, the counts, the pause
 * and the gain belong to AudioOutput as a whole, so the handles share them and they can outlive a
 * test. Sample tests open a handle, pause the device, publish a mixer with pump and then fetch
 * frames with pull, which calls the callback by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/audio_sdl.h"

namespace {

using qv7engine::AudioOutput;
using qv7engine::Mixer;
using qv7engine::SoundBank;

class AudioOutputTest : public ::testing::Test {
 protected:
  // The last argument 0 keeps a driver already chosen in the environment; dummy is set only when
  // there is none.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void TearDown() override { AudioOutput::set_focus_gain(1.0f); }

  // Calls the device callback by hand for `frames` frames of a buffer filled with junk first.
  static std::vector<int16_t> pull(int frames) {
    // Two samples per frame. The junk is nonzero, so a zero in the result proves that the callback
    // wrote silence.
    std::vector<int16_t> buf(static_cast<size_t>(frames) * 2, 0x5555);
    AudioOutput::callback(nullptr, reinterpret_cast<uint8_t*>(buf.data()), frames * 4);
    return buf;
  }
};

// A mixer whose announcement line says `samples` (both channels).
struct SpeakingMixer {
  explicit SpeakingMixer(std::vector<int16_t> samples) : mixer(bank, 1) {
    clip = bank.add(std::move(samples));
    mixer.play_eva(clip);
  }
  // Declared before mixer because members are built in this order and the mixer is built on the
  // bank.
  SoundBank bank;
  Mixer mixer;
  int clip = -1;
};

TEST_F(AudioOutputTest, HandlesShareOneDevice) {
  AudioOutput a;
  AudioOutput b;
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(b.open());
  EXPECT_EQ(AudioOutput::open_device_count(), 1);
  EXPECT_EQ(AudioOutput::handle_count(), 2);
  EXPECT_TRUE(a.open());
  EXPECT_EQ(AudioOutput::handle_count(), 2);
  a.close();
  EXPECT_EQ(AudioOutput::open_device_count(), 1);
  EXPECT_EQ(AudioOutput::handle_count(), 1);
  b.close();
  EXPECT_EQ(AudioOutput::open_device_count(), 0);
  EXPECT_EQ(AudioOutput::handle_count(), 0);
  b.close();
  EXPECT_EQ(AudioOutput::handle_count(), 0);
}

TEST_F(AudioOutputTest, NoDeviceLeavesTheHandleClosed) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SpeakingMixer speaking({1000, 1000});
  AudioOutput silent;
  EXPECT_FALSE(silent.open());
  EXPECT_EQ(AudioOutput::handle_count(), 0);
  EXPECT_EQ(AudioOutput::open_device_count(), 0);
  // A handle that failed to open must not publish the mixer: the later pull stays silent and the
  // line is still waiting.
  silent.pump(speaking.mixer);
  setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);

  AudioOutput working;
  ASSERT_TRUE(working.open());
  AudioOutput::set_paused(true);
  EXPECT_EQ(pull(2), std::vector<int16_t>(4, 0));
  EXPECT_TRUE(speaking.mixer.eva_active());
}

TEST_F(AudioOutputTest, CallbackRendersThePublishedMixer) {
  SpeakingMixer speaking({1000, -1});
  AudioOutput out;
  ASSERT_TRUE(out.open());
  AudioOutput::set_paused(true);
  EXPECT_EQ(pull(8), std::vector<int16_t>(16, 0));
  out.pump(speaking.mixer);
  EXPECT_EQ(pull(3), (std::vector<int16_t>{1000, 1000, -1, -1, 0, 0}));
  out.detach();
  speaking.mixer.play_eva(speaking.clip);
  EXPECT_EQ(pull(2), std::vector<int16_t>(4, 0));
  EXPECT_TRUE(speaking.mixer.eva_active());
}

TEST_F(AudioOutputTest, ClosingAReplacedHandleLeavesTheOtherMixer) {
  // The mixers outlive the handles that publish them, as in an audio bundle.
  SpeakingMixer menu({111, 111});
  SpeakingMixer game({222, 222});
  AudioOutput shell;
  AudioOutput match;
  ASSERT_TRUE(shell.open());
  ASSERT_TRUE(match.open());
  AudioOutput::set_paused(true);
  shell.pump(menu.mixer);
  match.pump(game.mixer);
  // game replaced menu as the published mixer, so closing shell must not withdraw what match
  // published.
  shell.close();
  EXPECT_EQ(pull(1), (std::vector<int16_t>{222, 222}));
}

TEST_F(AudioOutputTest, FocusGainScalesTheBuffer) {
  // The gain is clamped to 0..1 and held in steps of 1/256: 0.25 gives 64, and 1000 x 64 / 256 =
  // 250. Negative samples round down, so -1 x 128 / 256 stays -1.
  const struct {
    float gain;
    int raw;
    int16_t loud, minus_one;
  } cases[] = {{0.5f, 128, 500, -1}, {1.0f, 256, 1000, -1}, {2.0f, 256, 1000, -1}, {-1.0f, 0, 0, 0},
               {0.25f, 64, 250, -1}};
  AudioOutput out;
  ASSERT_TRUE(out.open());
  AudioOutput::set_paused(true);
  for (const auto& c : cases) {
    AudioOutput::set_focus_gain(c.gain);
    EXPECT_EQ(AudioOutput::focus_gain_raw(), c.raw) << c.gain;
    EXPECT_FLOAT_EQ(AudioOutput::focus_gain(), c.raw / 256.0f);
    SpeakingMixer speaking({1000, -1});
    out.pump(speaking.mixer);
    EXPECT_EQ(pull(2), (std::vector<int16_t>{c.loud, c.loud, c.minus_one, c.minus_one})) << c.gain;
    // The mixer dies at the end of this pass of the loop, so it is withdrawn first.
    out.detach();
  }
}

}  // namespace
