/*
 * Checks how the mixer starts, refuses, replaces and ends voices, and which values it fixes for a
 * voice when it starts. Tests register a sound, start it with play_at and use the returned handle
 * to copy out the voice's state, mostly without rendering anything. A handle of 0 means the play
 * was refused. Gains are in permille, and a voice's amp is its volume times that gain, so 100 x
 * 1000 is full level. Random choices come from the seed given to the mixer, which makes a run
 * repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "audio/audio_mixer.h"
#include "tests/audio/mixer_fixture.h"

namespace {

using qv7audiotest::flat_clip;
using qv7audiotest::loud;
using qv7engine::AudioBus;
using qv7engine::Mixer;
using qv7engine::MixerSound;
using qv7engine::SoundBank;

TEST(AudioPriority, WordsAreExactAndCaseSensitive) {
  // A word that does not match exactly, letter case included, gets 2, the same as normal.
  const struct {
    const char* word;
    int priority;
  } cases[] = {{"lowest", 0}, {"low", 1}, {"normal", 2}, {"high", 3}, {"critical", 4},
               {"Critical", 2}, {"LOW", 2}, {"", 2}, {"urgent", 2}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::priority_from_string(c.word), c.priority) << c.word;
}

TEST(AudioSoundBank, IndicesAreAppendOrderAndPcmIsRangeChecked) {
  SoundBank bank;
  EXPECT_EQ(bank.add(flat_clip(3, 1)), 0);
  EXPECT_EQ(bank.add(flat_clip(5, 2)), 1);
  EXPECT_EQ(bank.count(), 2);
  EXPECT_EQ(bank.pcm(1).size(), 5u);
  // One past the last index; the lookup throws instead of reading beyond the clips.
  EXPECT_THROW(bank.pcm(2), std::out_of_range);
  EXPECT_THROW(bank.pcm(-1), std::out_of_range);
}

TEST(AudioMixerGain, DistanceGainTable) {
  MixerSound plain;
  MixerSound global;
  global.global = true;
  // The gain falls in a straight line from 1000 at distance 0 to 0 at the range, and a range of 0
  // means no falloff. Only a global sound uses min_volume, as a floor of ten times its value,
  // which may exceed 1000. A result below 50 becomes 0: at 9.6 of 10 the line gives 40, so
  // silence, while 9.5 gives 50 and is kept.
  const struct {
    const char* what;
    bool global;
    int min_volume;
    double range;
    double distance;
    int gain;
  } cases[] = {
      {"at range, not global", false, 50, 10.0, 10.0, 0},
      {"at range, global 5", true, 5, 10.0, 10.0, 50},
      {"at range, global 4 is below the threshold", true, 4, 10.0, 10.0, 0},
      {"beyond range, global 30", true, 30, 10.0, 25.0, 300},
      {"distance 0", false, 50, 10.0, 0.0, 1000},
      {"distance below 0", false, 50, 10.0, -3.0, 1000},
      {"range 0", false, 50, 0.0, 99.0, 1000},
      {"global 150 at distance 0", true, 150, 10.0, 0.0, 1500},
      {"half way", false, 50, 10.0, 5.0, 500},
      {"half way, global floor 70", true, 70, 10.0, 5.0, 700},
      {"9.6 of 10 gives 40, silent", false, 50, 10.0, 9.6, 0},
      {"9.5 of 10 gives 50", false, 50, 10.0, 9.5, 50},
  };
  for (const auto& c : cases) {
    MixerSound s;
    s.global = c.global;
    s.min_volume = c.min_volume;
    s.range = c.range;
    EXPECT_EQ(Mixer::gain_permille(s, c.distance), c.gain) << c.what;
  }
}

class AudioMixerVoices : public ::testing::Test {
 protected:
  AudioMixerVoices() : mixer(bank, 7) {
    // Indices 0 to 3 hold 100, 200, 300 and 400. The tests use these indices as plain numbers. A
    // thousand samples keep the voices alive, as hardly anything is rendered.
    for (int i = 0; i < 4; ++i) bank.add(flat_clip(1000, static_cast<int16_t>(100 * (i + 1))));
  }
  // Returns a copy of the voice's state. The check is EXPECT because the ASSERT macros need a
  // function returning void; for an unknown handle the test fails but goes on with a default
  // voice.
  Mixer::Voice voice(unsigned handle) {
    Mixer::Voice v;
    EXPECT_TRUE(mixer.voice_for_test(handle, v));
    return v;
  }

  SoundBank bank;
  Mixer mixer;
};

TEST_F(AudioMixerVoices, GlobalSoundAtRangeStartsAtFiftyPermille) {
  MixerSound s = loud({0});
  s.global = true;
  s.min_volume = 5;
  mixer.register_sound("far", s);
  s.min_volume = 4;
  mixer.register_sound("too_far", s);
  const unsigned h = mixer.play_at("far", 10.0, 8192);
  ASSERT_NE(h, 0u);
  // The floor of 5 gives 50 permille, just enough to start. The floor of 4 gives 40, which counts
  // as silent, so both ways of playing refuse.
  EXPECT_EQ(voice(h).amp, 100 * 50);
  EXPECT_EQ(mixer.play_at("too_far", 10.0, 8192), 0u);
  EXPECT_FALSE(mixer.play("too_far", 10.0));
}

TEST_F(AudioMixerVoices, ScaleOnlyLowersTheGain) {
  mixer.register_sound("s", loud({0}));
  // The scale is turned into permille and capped at 1000. The cut at 50 permille does not apply
  // here: 0.001 still plays with a gain of 1, while 0.0004 comes to 0 and is refused. NaN plays at
  // full gain.
  const struct {
    double scale;
    int amp;  // 0: refused
  } cases[] = {{1.5, 100 * 1000}, {1.0, 100 * 1000}, {0.5, 100 * 500}, {0.001, 100 * 1},
               {0.0, 0}, {-2.0, 0}, {0.0004, 0}, {std::nan(""), 100 * 1000}};
  for (const auto& c : cases) {
    mixer.stop("s");
    // play_scaled only reports success, so the handle is fixed beforehand to find the voice
    // afterwards.
    mixer.set_next_handle_for_test(900);
    const bool started = mixer.play_scaled("s", c.scale);
    EXPECT_EQ(started, c.amp != 0) << c.scale;
    if (!started) continue;
    Mixer::Voice v;
    ASSERT_TRUE(mixer.voice_for_test(900, v));
    EXPECT_EQ(v.amp, c.amp) << c.scale;
  }
}

TEST_F(AudioMixerVoices, SeventeenthVoiceIsRefused) {
  MixerSound s = loud({0});
  // A limit of 0 lifts the cap per sound, so the mixer's total of sixteen voices is what refuses
  // the next one.
  s.limit = 0;
  mixer.register_sound("many", s);
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(mixer.play("many", 0.0)) << i;
  EXPECT_EQ(mixer.active_voices(), 16);
  EXPECT_FALSE(mixer.play("many", 0.0));
  EXPECT_EQ(mixer.play_at("many", 0.0, 0), 0u);
  EXPECT_EQ(mixer.active_voices(), 16);
}

TEST_F(AudioMixerVoices, StoppedVoicesFreeTheBudget) {
  MixerSound s = loud({0});
  s.limit = 0;
  mixer.register_sound("many", s);
  unsigned first = 0;
  for (int i = 0; i < 16; ++i) {
    const unsigned h = mixer.play_at("many", 0.0, 8192);
    if (i == 0) first = h;
  }
  // The place is free at once; no render is needed between stopping a voice and starting another.
  mixer.stop_voice(first);
  EXPECT_FALSE(mixer.voice_alive(first));
  EXPECT_EQ(mixer.active_voices(), 15);
  EXPECT_TRUE(mixer.play("many", 0.0));
}

TEST_F(AudioMixerVoices, InterruptReplacesOldestEvenWithSixteenLive) {
  MixerSound filler = loud({0});
  filler.limit = 0;
  mixer.register_sound("filler", filler);
  MixerSound s = loud({1});
  s.limit = 2;
  // At its limit the sound gives up its own oldest voice instead of refusing the new one.
  s.interrupt = true;
  mixer.register_sound("cut", s);
  const unsigned oldest = mixer.play_at("cut", 0.0, 8192);
  const unsigned newer = mixer.play_at("cut", 0.0, 8192);
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(mixer.play("filler", 0.0));
  ASSERT_EQ(mixer.active_voices(), 16);
  // Both the limit of 2 and the total of 16 are reached here. The old voice has to go before the
  // total is checked, or this play would be refused.
  const unsigned third = mixer.play_at("cut", 0.0, 8192);
  EXPECT_NE(third, 0u);
  EXPECT_FALSE(mixer.voice_alive(oldest));
  EXPECT_TRUE(mixer.voice_alive(newer));
  EXPECT_TRUE(mixer.voice_alive(third));
  EXPECT_EQ(mixer.active_voices(), 16);
}

TEST_F(AudioMixerVoices, DefaultLimitRefusesTheSixth) {
  mixer.register_sound("five", loud({0}));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(mixer.play("five", 0.0));
  EXPECT_FALSE(mixer.play("five", 0.0));
  EXPECT_TRUE(mixer.playing("five"));
  // Stopping by name ends all five voices at once.
  mixer.stop("five");
  EXPECT_FALSE(mixer.playing("five"));
  EXPECT_EQ(mixer.active_voices(), 0);
}

TEST_F(AudioMixerVoices, RefusalsGiveZeroOrFalse) {
  // Registered but without clips, so it is refused just like a name nobody registered.
  mixer.register_sound("empty", MixerSound{});
  EXPECT_FALSE(mixer.play("absent", 0.0));
  EXPECT_FALSE(mixer.play("empty", 0.0));
  EXPECT_EQ(mixer.play_at("absent", 0.0, 8192), 0u);
  EXPECT_FALSE(mixer.update_voice(12345, 0.0, 8192));
  // An unknown handle is ignored. Callers may hold one for a voice that has already finished.
  mixer.stop_voice(12345);
  EXPECT_FALSE(mixer.voice_alive(12345));
}

TEST_F(AudioMixerVoices, PlaylistWithAttackAndDecay) {
  MixerSound one = loud({2});
  one.attack = true;
  mixer.register_sound("one", one);
  const unsigned h1 = mixer.play_at("one", 0.0, 8192);
  // With a single clip the intro leaves nothing for a body, and the clip is listed once, not
  // twice.
  EXPECT_EQ(voice(h1).playlist, (std::vector<int>{2}));

  MixerSound three = loud({0, 1, 2});
  three.attack = true;
  // The first two clips are possible intros, one of which is drawn for each play. That leaves clip
  // 2 as the only body.
  three.attack_count = 2;
  mixer.register_sound("three", three);
  std::set<int> intros;
  // Enough plays for both intros to turn up; the fixed seed keeps the outcome the same from run to
  // run.
  for (int i = 0; i < 40; ++i) {
    mixer.stop("three");
    const Mixer::Voice v = voice(mixer.play_at("three", 0.0, 8192));
    ASSERT_EQ(v.playlist.size(), 2u);
    EXPECT_LT(v.playlist[0], 2);
    EXPECT_EQ(v.playlist[1], 2);
    // Repeats begin after the intro, at the second entry.
    EXPECT_EQ(v.loop_start, 1u);
    intros.insert(v.playlist[0]);
  }
  EXPECT_EQ(intros.size(), 2u);

  MixerSound looped = loud({0, 1, 2, 3});
  looped.attack = true;
  looped.decay = true;
  looped.loop = true;
  looped.all = true;
  mixer.register_sound("all", looped);
  const Mixer::Voice all = voice(mixer.play_at("all", 0.0, 8192));
  EXPECT_EQ(all.playlist, (std::vector<int>{0, 1, 2}));  // no outro with loop and all
  // When the whole body repeats, this holds -2 instead of the index of a clip.
  EXPECT_EQ(all.loop_clip, -2);

  looped.all = false;
  mixer.register_sound("body", looped);
  const Mixer::Voice body = voice(mixer.play_at("body", 0.0, 8192));
  ASSERT_EQ(body.playlist.size(), 3u);
  EXPECT_EQ(body.playlist[2], 3);
  // Without all, one body clip is drawn at the start, and that same clip is the one to repeat.
  EXPECT_EQ(body.loop_clip, body.playlist[1]);
}

TEST_F(AudioMixerVoices, RateShiftSteps) {
  const struct {
    int lo, hi;
    // A step of 65536 is the normal rate, and the shift adds a percentage to it: 65536 x 50 / 100
    // = 32768. The rate is held at a tenth or more, so -95 gives 6553 and not 3276, as does -200.
    uint32_t step;
  } cases[] = {{-95, -95, 6553}, {-50, -50, 32768}, {0, 0, 65536}, {100, 100, 131072}, {-200, -200, 6553}};
  for (const auto& c : cases) {
    MixerSound s = loud({0});
    s.fshift_min = c.lo;
    s.fshift_max = c.hi;
    mixer.register_sound("shift", s);
    mixer.stop("shift");
    EXPECT_EQ(voice(mixer.play_at("shift", 0.0, 8192)).step, c.step) << c.lo;
  }
}

// The draw of a value between the widest int bounds took its modulus from hi - lo + 1, which
// is zero in 32 bits there.
TEST_F(AudioMixerVoices, WidestDrawBoundsDoNotDivideByZero) {
  MixerSound s = loud({0});
  s.fshift_min = INT_MIN;
  s.fshift_max = INT_MAX;
  s.predelay = true;
  s.delay_min = INT_MIN;
  s.delay_max = INT_MAX;
  mixer.register_sound("wide", s);
  // Draws repeatedly, since one play could miss an extreme value. Whatever comes out, the step
  // must not fall below its minimum of 6553.
  for (int i = 0; i < 20; ++i) {
    mixer.stop("wide");
    const unsigned h = mixer.play_at("wide", 0.0, 8192);
    ASSERT_NE(h, 0u);
    EXPECT_GE(voice(h).step, 6553u);
  }
  std::vector<int16_t> out(64);
  // Lets the drawn delay, however extreme, go through one short render.
  mixer.render_stereo(out.data(), 32);
}

TEST_F(AudioMixerVoices, PanIsClampedOnStartAndMove) {
  MixerSound s = loud({0});
  s.range = 100.0;
  mixer.register_sound("pan", s);
  const unsigned h = mixer.play_at("pan", 0.0, -5);
  // Pan is held within 0..16384 both here and in the update below.
  EXPECT_EQ(voice(h).pan, 0);
  EXPECT_TRUE(mixer.update_voice(h, 50.0, 20000));
  EXPECT_EQ(voice(h).pan, 16384);
  // Moving the voice recomputes its gain too: 50 of 100 is half way, so 500 permille.
  EXPECT_EQ(voice(h).amp, 100 * 500);
  EXPECT_FALSE(mixer.update_voice(h, 100.0, 8192));  // out of range: the voice ends
  EXPECT_FALSE(mixer.voice_alive(h));
}

TEST_F(AudioMixerVoices, HandleAfterTheLargestIsOne) {
  MixerSound s = loud({0});
  s.limit = 0;
  mixer.register_sound("h", s);
  mixer.set_next_handle_for_test(4294967295u);
  EXPECT_EQ(mixer.play_at("h", 0.0, 8192), 4294967295u);
  // The counter skips 0 when it wraps, because 0 is the answer for a refused play.
  EXPECT_EQ(mixer.play_at("h", 0.0, 8192), 1u);
  EXPECT_EQ(mixer.play_at("h", 0.0, 8192), 2u);
}

TEST_F(AudioMixerVoices, RegisteringTwiceKeepsTheSecond) {
  mixer.register_sound("twice", loud({0}));
  MixerSound second = loud({1});
  second.volume = 33;
  mixer.register_sound("twice", second);
  const MixerSound* s = mixer.sound("twice");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->volume, 33);
  // The second registration replaces the sound as a whole; clips are not merged.
  EXPECT_EQ(s->clips, (std::vector<int>{1}));
  EXPECT_EQ(mixer.sound("Twice"), nullptr);
}

TEST_F(AudioMixerVoices, BusGainsAreClamped) {
  mixer.set_bus_gain(AudioBus::Music, 1500);
  mixer.set_bus_gain(AudioBus::Voice, -4);
  mixer.set_bus_gain(AudioBus::Sound, 640);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Music), 1000);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Voice), 0);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Sound), 640);
  // A bus number from outside (a save, a setting) that names no bus changes nothing.
  for (const int bad : {-1, 3, 1 << 20}) {
    mixer.set_bus_gain(static_cast<AudioBus>(bad), 5);
    EXPECT_EQ(mixer.bus_gain(static_cast<AudioBus>(bad)), 0) << bad;
  }
  // The valid buses are read again to show that a bad number did not write into a neighbouring
  // gain.
  EXPECT_EQ(mixer.bus_gain(AudioBus::Music), 1000);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Voice), 0);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Sound), 640);
}

TEST_F(AudioMixerVoices, VolumeShiftOnlyLowers) {
  MixerSound s = loud({0});
  s.vshift = 40;
  s.limit = 0;
  mixer.register_sound("v", s);
  std::set<int> volumes;
  for (int i = 0; i < 200; ++i) {
    mixer.stop("v");
    const Mixer::Voice v = voice(mixer.play_at("v", 0.0, 8192));
    // The shift is taken off the volume and never added, so a volume of 100 with a shift of 40
    // ends up within 60..100.
    EXPECT_GE(v.volume, 60);
    EXPECT_LE(v.volume, 100);
    EXPECT_EQ(v.amp, v.volume * 1000);
    volumes.insert(v.volume);
  }
  // More than ten different volumes show that the value is drawn anew for each play.
  EXPECT_GT(volumes.size(), 10u);
}

// A clip index the bank does not hold used to reach the audio thread, where the range-checked
// lookup threw and ended the process.
TEST_F(AudioMixerVoices, BadClipIndicesAreDroppedAtRegistration) {
  mixer.register_sound("bad", loud({0, 99, -1, 3}));
  // The valid indices stay, in their original order.
  EXPECT_EQ(mixer.sound("bad")->clips, (std::vector<int>{0, 3}));
  // The bank holds indices 0 to 3, so 4 is the first bad one. The sound stays registered with no
  // clips, and playing it is refused.
  mixer.register_sound("all_bad", loud({4}));
  EXPECT_TRUE(mixer.sound("all_bad")->clips.empty());
  EXPECT_FALSE(mixer.play("all_bad", 0.0));
  mixer.play_eva(4);
  EXPECT_FALSE(mixer.eva_active());
  // Room for 2048 stereo frames; the mono render below uses only the first half.
  std::vector<int16_t> out(2048 * 2);
  EXPECT_NO_THROW(mixer.render_stereo(out.data(), 2048));
  EXPECT_NO_THROW(mixer.render(out.data(), 2048));
}

TEST_F(AudioMixerVoices, SameSeedSameChoices) {
  SoundBank other_bank;
  for (int i = 0; i < 4; ++i) other_bank.add(flat_clip(10, 1));
  Mixer a(other_bank, 99);
  Mixer b(other_bank, 99);
  MixerSound s = loud({0, 1, 2, 3});
  s.vshift = 50;
  s.fshift_min = -20;
  s.fshift_max = 20;
  s.limit = 0;
  for (Mixer* m : {&a, &b}) m->register_sound("r", s);
  // Both mixers get the same plays in the same order. The choices follow from the seed and that
  // order, so an extra play on one of them could make the two drift apart. Sixteen is also as many
  // voices as a mixer takes.
  for (int i = 0; i < 16; ++i) {
    Mixer::Voice va, vb;
    ASSERT_TRUE(a.voice_for_test(a.play_at("r", 0.0, 8192), va));
    ASSERT_TRUE(b.voice_for_test(b.play_at("r", 0.0, 8192), vb));
    EXPECT_EQ(va.playlist, vb.playlist);
    EXPECT_EQ(va.volume, vb.volume);
    EXPECT_EQ(va.step, vb.step);
  }
}

}  // namespace
