/*
 * Renders short clips of known values through the mixer's stereo and mono passes and compares the
 * output sample by sample. A typical test adds clips to a bank, registers a sound over their
 * indices, plays it and renders. Rendering advances the voices, so a second call goes on where the
 * first stopped, and a voice left over from an earlier case would be mixed into the next one
 * unless it is stopped. Music comes from small sources written for the tests, which also show what
 * the mixer asks of them and when it lets go of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "audio/audio_mixer.h"
#include "audio/music_stream.h"
#include "tests/audio/mixer_fixture.h"

namespace {

using qv7audiotest::channel;
using qv7audiotest::flat_clip;
using qv7audiotest::loud;
using qv7audiotest::mono;
using qv7audiotest::ramp_clip;
using qv7audiotest::stereo;
using qv7engine::AudioBus;
using qv7engine::Mixer;
using qv7engine::MixerSound;
using qv7engine::MusicSource;
using qv7engine::PcmMusic;
using qv7engine::SoundBank;

TEST(AudioSoftClip, Table) {
  // Values up to 24576 on either side of zero pass unchanged; beyond that they are bent so that
  // they approach 32767 without passing it. Fractions round to the nearest integer and ties go to
  // the even one: 2.5 gives 2, 3.5 gives 4.
  const struct {
    float in;
    int out;
  } cases[] = {{0.0f, 0},        {24575.0f, 24575},  {24576.0f, 24576}, {30000.0f, 29325},
               {32767.0f, 30814}, {60000.0f, 32764}, {-60000.0f, -32764}, {-24576.0f, -24576},
               {1e9f, 32767},     {2.5f, 2},         {3.5f, 4},          {-2.5f, -2}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::soft_clip(c.in), c.out) << c.in;
}

class AudioMixerRender : public ::testing::Test {
 protected:
  // The bank is still empty here. Tests add clips afterwards, so the mixer has to see what is
  // added after it was built.
  AudioMixerRender() : mixer(bank, 3) {}
  SoundBank bank;
  Mixer mixer;
};

TEST_F(AudioMixerRender, PanSplitsTheVoice) {
  const int clip = bank.add(flat_clip(100, 1000));
  mixer.register_sound("s", loud({clip}));
  // Pan runs from 0 (left) to 16384 (right) with 8192 as centre, where both channels are at full
  // level. Off centre only the far channel drops, in proportion: at 4096 the right one gets 1000 x
  // 4096 / 8192 = 500.
  const struct {
    int pan, left, right;
  } cases[] = {{8192, 1000, 1000}, {0, 1000, 0}, {4096, 1000, 500}, {16384, 0, 1000}, {12288, 500, 1000}};
  for (const auto& c : cases) {
    // Without this the voice of the previous case, with 96 samples still to play, would be added
    // to the new one.
    mixer.stop("s");
    ASSERT_NE(mixer.play_at("s", 0.0, c.pan), 0u);
    const std::vector<int16_t> out = stereo(mixer, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(out[2 * i], c.left) << c.pan;
      EXPECT_EQ(out[2 * i + 1], c.right) << c.pan;
    }
  }
}

TEST_F(AudioMixerRender, MixedValuesAreSoftClipped) {
  const int high = bank.add(flat_clip(10, 30000));
  const int edge = bank.add(flat_clip(10, 24576));
  MixerSound s = loud({high});
  s.limit = 0;
  mixer.register_sound("high", s);
  mixer.register_sound("edge", loud({edge}));
  ASSERT_TRUE(mixer.play("high", 0.0));
  // One voice at 30000 is already above the 24576 knee, so it is bent even though it would fit in
  // 16 bits.
  EXPECT_EQ(stereo(mixer, 1)[0], 29325);
  mixer.stop("high");
  ASSERT_TRUE(mixer.play("high", 0.0));
  ASSERT_TRUE(mixer.play("high", 0.0));
  // Two voices add up to 60000 before clipping. Clipping each voice first would give 2 x 29325
  // instead, so the sum has to be clipped once, at the end.
  EXPECT_EQ(stereo(mixer, 1)[1], 32764);
  mixer.stop("high");
  ASSERT_TRUE(mixer.play("edge", 0.0));
  EXPECT_EQ(stereo(mixer, 1)[0], 24576);
}

TEST_F(AudioMixerRender, MonoRenderIsIntegerAndHardClipped) {
  const int high = bank.add(flat_clip(10, 30000));
  const int neg = bank.add(flat_clip(10, -1001));
  const int eva = bank.add(flat_clip(10, 333));
  MixerSound s = loud({high});
  s.limit = 0;
  mixer.register_sound("high", s);
  ASSERT_TRUE(mixer.play("high", 0.0));
  ASSERT_TRUE(mixer.play("high", 0.0));
  // The same 60000 that the stereo pass bends to 32764 is simply cut off at the largest 16-bit
  // value here.
  EXPECT_EQ(mono(mixer, 1)[0], 32767);
  mixer.stop("high");

  MixerSound quiet;
  quiet.clips = {neg};  // volume 80
  mixer.register_sound("neg", quiet);
  mixer.set_bus_gain(AudioBus::Sound, 700);
  mixer.set_bus_gain(AudioBus::Music, 500);
  // Two stereo frames. The mono pass averages left and right, (301 + 0) / 2 = 150, and loses the
  // half.
  mixer.set_music(std::make_shared<PcmMusic>(std::vector<int16_t>{301, 0, 301, 0}));
  ASSERT_TRUE(mixer.play("neg", 0.0));
  mixer.play_eva(eva);
  // -1001 x 80000 / 100000 = -800 (toward zero), x 700 / 1000 = -560; EVA 333; music 150 x 0.5.
  const std::vector<int16_t> out = mono(mixer, 3);
  EXPECT_EQ(out[0], -560 + 333 + 75);
  EXPECT_EQ(out[1], -560 + 333 + 75);
  // The music ran out after two frames, so the third sample holds only the voice and the
  // announcement.
  EXPECT_EQ(out[2], -560 + 333);
}

TEST_F(AudioMixerRender, EvaClipsFollowWithoutGap) {
  const int a = bank.add(flat_clip(3, 100));
  const int b = bank.add(flat_clip(2, 200));
  mixer.play_eva(a);
  mixer.play_eva(b);
  EXPECT_TRUE(mixer.eva_active());
  // The clip now playing is not counted as queued.
  EXPECT_EQ(mixer.eva_queued(), 1u);
  const std::vector<int16_t> left = channel(stereo(mixer, 6), 0);
  // The second clip starts inside the same buffer, right after the third sample of the first, and
  // the rest is filled with silence.
  EXPECT_EQ(left, (std::vector<int16_t>{100, 100, 100, 200, 200, 0}));
  EXPECT_FALSE(mixer.eva_active());

  mixer.set_bus_gain(AudioBus::Voice, 500);
  mixer.play_eva(a);
  mixer.play_eva(b);
  EXPECT_EQ(channel(stereo(mixer, 1), 1)[0], 50);
  // Drops both the clip being played and the one waiting behind it.
  mixer.stop_eva();
  EXPECT_FALSE(mixer.eva_active());
  EXPECT_EQ(mixer.eva_queued(), 0u);
  EXPECT_EQ(stereo(mixer, 4), std::vector<int16_t>(8, 0));
}

TEST_F(AudioMixerRender, PredelayLeavesGapsBetweenRepeats) {
  const int clip = bank.add(flat_clip(10, 1000));
  // Delays count samples at 22050 per second, rounded down: 33 ms is 727.65, so 727. A delay of 32
  // ms gives no gap at all rather than 705 samples.
  const struct {
    int ms;
    size_t gap;
  } cases[] = {{100, 2205}, {32, 0}, {33, 727}};
  for (const auto& c : cases) {
    MixerSound s = loud({clip});
    s.loop = true;
    s.predelay = true;
    s.delay_min = c.ms;
    // Equal bounds leave nothing to the random draw, so the gap length is known.
    s.delay_max = c.ms;
    mixer.register_sound("gap", s);
    mixer.stop("gap");
    ASSERT_TRUE(mixer.play("gap", 0.0));
    // Two whole cycles of gap and clip, because the delay has to come before the repeat as well as
    // before the first play.
    const std::vector<int16_t> out = mono(mixer, 2 * (c.gap + 10));
    for (size_t i = 0; i < out.size(); ++i) {
      const size_t in_cycle = i % (c.gap + 10);
      EXPECT_EQ(out[i], in_cycle < c.gap ? 0 : 1000) << c.ms << " ms, sample " << i;
      // Stops at the first wrong sample; a shifted gap would otherwise report thousands of them.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST_F(AudioMixerRender, FinishedVoiceIsGoneAfterThatBuffer) {
  // Starts at 1 so that no sample of the clip can be taken for silence.
  const int clip = bank.add(ramp_clip(5, 1));
  mixer.register_sound("short", loud({clip}));
  const unsigned h = mixer.play_at("short", 0.0, 8192);
  EXPECT_EQ(channel(stereo(mixer, 3), 0), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_TRUE(mixer.voice_alive(h));
  EXPECT_EQ(channel(stereo(mixer, 4), 0), (std::vector<int16_t>{4, 5, 0, 0}));
  // The voice ended two samples into that buffer and is retired by the same call, not by the next
  // one.
  EXPECT_FALSE(mixer.voice_alive(h));
  EXPECT_EQ(mixer.active_voices(), 0);
}

TEST_F(AudioMixerRender, DoubleStepSkipsEverySecondSample) {
  const int clip = bank.add(ramp_clip(10));
  MixerSound s = loud({clip});
  // The shift is a percentage added to the normal rate, so 100 doubles the step. Ten samples then
  // last for five.
  s.fshift_min = s.fshift_max = 100;
  mixer.register_sound("fast", s);
  ASSERT_TRUE(mixer.play("fast", 0.0));
  EXPECT_EQ(mono(mixer, 6), (std::vector<int16_t>{0, 2, 4, 6, 8, 0}));
  EXPECT_EQ(mixer.active_voices(), 0);
}

TEST_F(AudioMixerRender, LoopedPlaylistRestartsAfterTheIntro) {
  const int intro = bank.add(flat_clip(2, 1));
  const int body = bank.add(flat_clip(2, 2));
  const int outro = bank.add(flat_clip(2, 3));
  MixerSound s = loud({intro, body, outro});
  // The first clip becomes the intro and the last the outro. With loop and all both set, the outro
  // is left out of the playlist, since the body keeps repeating.
  s.attack = s.decay = s.loop = s.all = true;
  mixer.register_sound("all", s);
  ASSERT_TRUE(mixer.play("all", 0.0));
  EXPECT_EQ(mono(mixer, 8), (std::vector<int16_t>{1, 1, 2, 2, 2, 2, 2, 2}));
  s.all = false;
  mixer.register_sound("one", s);
  mixer.stop("all");
  ASSERT_TRUE(mixer.play("one", 0.0));
  // Without all, the list of intro, body and outro plays through once, and after that the body
  // clip alone repeats.
  EXPECT_EQ(mono(mixer, 10), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 2, 2, 2, 2}));
}

// The stereo pass mixes a voice a clip run at a time, the mono pass a sample at a time; at
// full volume and centre pan both must give every voice's samples unchanged, through delays,
// rate shifts, playlists, repeats and empty clips, whatever the buffer sizes.
class AudioMixerPasses : public ::testing::TestWithParam<bool> {};

TEST_P(AudioMixerPasses, StereoAndMonoAgreeSampleForSample) {
  const bool with_delays = GetParam();
  SoundBank bank;
  std::vector<int> clips;
  for (int i = 0; i < 6; ++i) {
    // Lengths run from 37 to 152 samples. The lowest value is -1500, so even sixteen voices add up
    // to no less than -24000, which soft clipping leaves unchanged; otherwise the two passes could
    // not be compared.
    clips.push_back(bank.add(ramp_clip(static_cast<size_t>(37 + 23 * i), static_cast<int16_t>(-300 * i))));
  }
  clips.push_back(bank.add({}));
  std::vector<MixerSound> sounds(6, loud({}));
  sounds[0].clips = {clips[0], clips[1]};
  sounds[0].loop = sounds[0].predelay = true;
  sounds[0].delay_min = 34;
  sounds[0].delay_max = 60;
  // The empty clip sits in the middle of the looped body, so both passes must step over it without
  // emitting a sample.
  sounds[1].clips = {clips[2], clips[6], clips[3], clips[4]};
  sounds[1].attack = sounds[1].decay = sounds[1].all = sounds[1].loop = true;
  sounds[2].clips = {clips[5]};
  sounds[2].fshift_min = -40;
  sounds[2].fshift_max = 70;
  sounds[2].loop = sounds[2].ambient = true;
  sounds[2].delay_max = 50;
  sounds[3].clips = {clips[1], clips[2], clips[3]};
  sounds[3].decay = true;
  // Five empty clips in a row have to be skipped before the first real sample appears.
  sounds[4].clips = {clips[6], clips[6], clips[6], clips[6], clips[6], clips[0]};
  sounds[4].all = true;
  sounds[5].clips = {clips[4], clips[5]};
  sounds[5].attack = sounds[5].loop = true;
  sounds[5].fshift_min = sounds[5].fshift_max = 100;
  if (!with_delays) {
    for (MixerSound& m : sounds) m.predelay = m.ambient = false;
  }

  // The same seed and the same order of plays give both mixers the same clips, delays and shifts.
  Mixer a(bank, 21);
  Mixer b(bank, 21);
  for (Mixer* m : {&a, &b}) {
    for (size_t i = 0; i < sounds.size(); ++i) m->register_sound("s" + std::to_string(i), sounds[i]);
  }
  std::vector<int16_t> left;
  std::vector<int16_t> mixed;
  // These add up to 3423 frames, as do the mono sizes below. Both mixers thus reach the next round
  // at the same position, while their buffer boundaries fall in different places.
  const uint64_t pieces[] = {1, 7, 300, 64, 1000, 3, 2048};
  for (int round = 0; round < 4; ++round) {
    for (size_t i = 0; i < sounds.size(); ++i) {
      // Results are ignored on purpose: looped voices pile up from round to round, and a refused
      // play only has to be refused by both mixers.
      a.play("s" + std::to_string(i), 0.0);
      b.play("s" + std::to_string(i), 0.0);
    }
    for (const uint64_t n : pieces) {
      const std::vector<int16_t> l = channel(stereo(a, n), 0);
      left.insert(left.end(), l.begin(), l.end());
    }
    for (const uint64_t n : {2048u, 1000u, 1u, 374u}) {
      const std::vector<int16_t> m = mono(b, n);
      mixed.insert(mixed.end(), m.begin(), m.end());
    }
  }
  ASSERT_EQ(left.size(), mixed.size());
  EXPECT_EQ(left, mixed);
  EXPECT_EQ(a.active_voices(), b.active_voices());
}

INSTANTIATE_TEST_SUITE_P(Delays, AudioMixerPasses, ::testing::Bool());

// A source that counts its reads and delivers `deliver` frames of (500, -500) each time.
class CountingSource : public MusicSource {
 public:
  explicit CountingSource(uint64_t deliver) : deliver_(deliver) {}
  uint64_t read(int16_t* out, uint64_t frames) override {
    ++reads;
    last_request = frames;
    // May deliver less than was asked for, as a source does when it runs short. The return value
    // alone tells the mixer how many frames are valid.
    const uint64_t n = std::min(frames, deliver_);
    for (uint64_t i = 0; i < n; ++i) {
      out[2 * i] = 500;
      out[2 * i + 1] = -500;
    }
    return n;
  }
  int reads = 0;
  // Starts at a value no test requests, so a read of 0 frames can be told from no read.
  uint64_t last_request = 99;

 private:
  uint64_t deliver_;
};

TEST_F(AudioMixerRender, ShortMusicLeavesTheRestToVoices) {
  const int clip = bank.add(flat_clip(5000, 100));
  mixer.register_sound("s", loud({clip}));
  auto source = std::make_shared<CountingSource>(1000);
  mixer.set_music(source);
  ASSERT_TRUE(mixer.play("s", 0.0));
  const std::vector<int16_t> out = stereo(mixer, 2048);
  EXPECT_EQ(source->last_request, 2048u);
  for (size_t i = 0; i < 2048; ++i) {
    // Left is 500 + 100 while the music lasts and right is -500 + 100. From frame 1000 on, only
    // the voice is left.
    ASSERT_EQ(out[2 * i], i < 1000 ? 600 : 100) << i;
    ASSERT_EQ(out[2 * i + 1], i < 1000 ? -400 : 100) << i;
  }
}

TEST_F(AudioMixerRender, EmptyRenderStillAsksMusicAndRetires) {
  const int clip = bank.add(flat_clip(50, 100));
  mixer.register_sound("s", loud({clip}));
  auto source = std::make_shared<CountingSource>(1000);
  mixer.set_music(source);
  const unsigned h = mixer.play_at("s", 0.0, 8192);
  mixer.stop_voice(h);
  Mixer::Voice v;
  int16_t guard = 77;
  // Zero frames must leave the buffer untouched, yet the stopped voice is dropped and the music is
  // read once, with a request of 0.
  mixer.render_stereo(&guard, 0);
  EXPECT_EQ(guard, 77);
  EXPECT_EQ(source->reads, 1);
  EXPECT_EQ(source->last_request, 0u);
  EXPECT_FALSE(mixer.voice_for_test(h, v));
  // Getting 0 frames for a request of 0 does not count as the end of the music.
  EXPECT_EQ(mixer.music(), source);
}

// A source whose release takes until the audio thread has rendered a buffer (or 3 s).
class SlowToRelease : public MusicSource {
 public:
  // Takes references because the results are read after the object itself has been destroyed.
  SlowToRelease(std::atomic<bool>& releasing, std::atomic<bool>& rendered, bool& rendered_meanwhile)
      : releasing_(releasing), rendered_(rendered), rendered_meanwhile_(rendered_meanwhile) {}
  ~SlowToRelease() override {
    releasing_ = true;
    // The time limit turns a stalled render into a failed check instead of a hang: a render
    // blocked by this destructor could never set the flag.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!rendered_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rendered_meanwhile_ = rendered_;
  }
  uint64_t read(int16_t*, uint64_t) override { return 0; }

 private:
  std::atomic<bool>& releasing_;
  std::atomic<bool>& rendered_;
  bool& rendered_meanwhile_;
};

// Releasing the old music (a stream joins its decoder thread) used to happen under the mixer
// lock, so the audio thread stalled behind it.
TEST_F(AudioMixerRender, OldMusicIsReleasedOutsideTheLock) {
  std::atomic<bool> releasing{false};
  std::atomic<bool> rendered{false};
  bool rendered_meanwhile = false;
  // The mixer gets the sole reference, so replacing the music below runs the destructor.
  mixer.set_music(std::make_shared<SlowToRelease>(releasing, rendered, rendered_meanwhile));
  std::thread audio_thread([&] {
    while (!releasing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int16_t> out(2048 * 2);
    mixer.render_stereo(out.data(), 2048);
    rendered = true;
  });
  // Runs the destructor on this thread while the other one tries to render. If the mixer lock were
  // held meanwhile, that render would have to wait and rendered_meanwhile would end up false.
  mixer.set_music(nullptr);
  audio_thread.join();
  EXPECT_TRUE(rendered_meanwhile);
  EXPECT_EQ(mixer.music(), nullptr);
}

}  // namespace
