/*
 * Checks how the audio front opens over a folder of game archives and how it hands sounds to the
 * mixer. Each test gets a fixture folder, possibly altered, which is written to a scratch
 * directory before the front opens it. The opening tests read the front's own tables and its log
 * text. The sound tests then call ensure_sound and look at the result from the other side, through
 * the mixer and the clip bank of the same AudioSystem. That system therefore has to exist before
 * the front opens and has to stay alive while the front uses it.
 */
#include <gtest/gtest.h>

#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/presentation/pres_audio_folder.h"

namespace qv7engine {
namespace {

using qv7gametest::audio_front_folder;
using qv7gametest::silent_audio;

// Members are destroyed in reverse order: first the front, then the audio system it points to,
// then the scratch directory. Reordering them would break that chain.
class PresAudioSetup : public ::testing::Test {
 protected:
  // Opens a front over the folder and returns what it wrote to the standard error stream.
  std::string open(const qv7gametest::TestFolder& folder, AudioSystem* system, bool load_banks) {
    // The files must be on disk before the front looks for them. Capture starts after the writing,
    // so the returned text covers the opening alone.
    qv7gametest::write_folder(folder, dir_.path());
    qv7fixtures::capture_log();
    front_.open(dir_.path(), system, load_banks);
    return qv7fixtures::captured_log();
  }

  qv7fixtures::ScratchDir dir_;
  std::unique_ptr<AudioSystem> audio_;  // outlives the front, which lets go of it last
  PresAudio front_;
};

TEST_F(PresAudioSetup, ReadsTablesAndOpensBanksAndThemeArchives) {
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  const std::string log = open(audio_front_folder(), audio, true);
  // Comparing the whole text, rather than searching it, also proves that a complete folder causes
  // no warnings.
  EXPECT_EQ(log, "[pres-audio] eva=10 themes=4 bags=2\n");
  EXPECT_EQ(front_.theme_mix_, "theme.mix");
  EXPECT_EQ(front_.theme_mixes_.size(), 2u);
  EXPECT_EQ(front_.bank_mixes_.size(), 2u);
  EXPECT_TRUE(front_.banks_[0].bag.empty());  // langmd.mix/audiomd.mix holds no bank
  EXPECT_FALSE(front_.banks_[1].bag.empty());

  ASSERT_EQ(front_.evas_.count("Long"), 1u);  // the comment after the name is cut
  EXPECT_EQ(front_.evas_.count("NoSection"), 0u);
  const EvaDef& lng = front_.evas_.at("Long");
  // The two names differ in case, so this fails if opening the tables changes the case of file
  // names. A slot without a file stays an empty string.
  EXPECT_EQ(lng.files[0], "EVLONG");
  EXPECT_EQ(lng.files[1], "evlong");
  EXPECT_EQ(lng.files[2], "");
  struct Want {
    const char* name;
    int priority, type;
  };
  for (const Want& w : {Want{"Short", 1, 0}, Want{"Gone", 0, 0}, Want{"Crit", 3, 0}, Want{"Intr", 1, 2},
                        Want{"QB", 1, 1}, Want{"High", 2, 0}, Want{"Qi", 1, 3}, Want{"Low", 0, 0}}) {
    // Names the failing entry in the output, since all rows share the same two checks.
    SCOPED_TRACE(w.name);
    EXPECT_EQ(front_.evas_.at(w.name).priority, w.priority);
    EXPECT_EQ(front_.evas_.at(w.name).type, w.type);
  }

  // An assertion, because the checks below index up to t[3] and must not run on a shorter list.
  ASSERT_EQ(front_.themes_.size(), 4u);  // NoSound has no Sound, Missing no section
  const auto& t = front_.themes_;
  EXPECT_EQ(t[0].id, "One");
  EXPECT_EQ(t[0].sound, "one");
  EXPECT_EQ(t[0].name, "First");
  EXPECT_EQ(t[0].scenario, 7);
  EXPECT_EQ(t[1].sound, "two");
  EXPECT_EQ(t[1].side, "-1");
  EXPECT_FALSE(t[1].repeat);
  EXPECT_TRUE(t[2].normal);
  EXPECT_EQ(t[3].id, "Quiet");
  EXPECT_FALSE(t[3].normal);
  for (const auto& theme : t) EXPECT_EQ(theme.available, -1);
}

TEST_F(PresAudioSetup, BaseArchivesOnly) {
  qv7gametest::TestFolder folder = audio_front_folder();
  // Without these two archives the sound and EVA tables cannot be found, yet the themes and both
  // banks still load. Each absent table costs one line in the log and opening carries on.
  folder.members.erase("qv7md.mix");
  folder.members.erase("thememd.mix");
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  const std::string log = open(folder, audio, true);
  EXPECT_NE(log.find("[pres-audio] soundmd.ini unavailable: "), std::string::npos) << log;
  EXPECT_NE(log.find("[pres-audio] evamd.ini unavailable: "), std::string::npos) << log;
  EXPECT_NE(log.find("[pres-audio] eva=0 themes=4 bags=2\n"), std::string::npos) << log;
  EXPECT_EQ(front_.theme_mix_, "theme.mix");
  EXPECT_EQ(front_.theme_mixes_.size(), 1u);  // thememd.mix skipped without a word
  EXPECT_EQ(log.find("thememd.mix"), std::string::npos);
  front_.ensure_sound("Shot");  // no sound INI: nothing is registered
  EXPECT_EQ(audio->mixer->sound("Shot"), nullptr);
}

TEST_F(PresAudioSetup, ExpansionThemesWhenTheBaseListIsEmpty) {
  qv7gametest::TestFolder folder = audio_front_folder();
  // The characters spell a [Themes] header and a line break, so the base list exists but has no
  // entries. That, rather than a missing file, is what sends the front to the expansion's list.
  folder.nested["qv7.mix"]["local.mix"] = {{"theme.ini", {'[', 'T', 'h', 'e', 'm', 'e', 's', ']', '\n'}}};
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  open(folder, audio, true);
  ASSERT_EQ(front_.themes_.size(), 1u);
  EXPECT_EQ(front_.themes_[0].id, "Md");
  EXPECT_EQ(front_.theme_mix_, "thememd.mix");
  ASSERT_EQ(front_.theme_mixes_.size(), 2u);
  EXPECT_NE(front_.theme_mixes_[0].find("three.wav"), nullptr);  // thememd.mix searched first
}

TEST_F(PresAudioSetup, WithoutBanksTheTablesStillLoad) {
  // With no audio system and no banks wanted, even the summary line is left out, so the log must
  // be empty.
  const std::string log = open(audio_front_folder(), nullptr, false);
  EXPECT_EQ(log, "");
  EXPECT_TRUE(front_.banks_.empty());
  EXPECT_TRUE(front_.theme_mixes_.empty());
  EXPECT_EQ(front_.evas_.size(), 10u);
  EXPECT_EQ(front_.themes_.size(), 4u);
}

TEST_F(PresAudioSetup, EvaFallbackAddsOnlyUnknownLines) {
  open(audio_front_folder(), nullptr, false);
  // Short is already in the table and must keep its file evshort, while Extra is new and must be
  // added. Its priority word critical becomes 3.
  const qv7assets::Ini other = qv7assets::Ini::parse(
      "[DialogList]\n1=Short\n2=Extra\n[Short]\nAllied=other\n[Extra]\nAllied=x\nPriority=critical\n");
  front_.add_eva_fallback(other);
  EXPECT_EQ(front_.evas_.at("Short").files[0], "evshort");
  EXPECT_EQ(front_.evas_.at("Extra").priority, 3);
}

TEST_F(PresAudioSetup, SoundsBecomeMonoAtTheOutputRate) {
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  open(audio_front_folder(), audio, true);
  // Sounds are not registered by opening the front. Each needs its own ensure_sound call before
  // the mixer can find it.
  front_.ensure_sound("Stereo44");
  front_.ensure_sound("Pcm11");
  const MixerSound* st = audio->mixer->sound("Stereo44");
  const MixerSound* p11 = audio->mixer->sound("Pcm11");
  ASSERT_TRUE(st && p11);
  ASSERT_EQ(st->clips.size(), 1u);
  // Frames (100, 300), (-100, -301), (1000, 2000), (5, 6) at 44100 Hz.
  EXPECT_EQ(audio->bank.pcm(st->clips[0]), (std::vector<int16_t>{200, 1500}));
  // Going up in rate, the values between are midpoints, such as 50 between 0 and 100. The last
  // sample has no successor, so it is repeated.
  EXPECT_EQ(audio->bank.pcm(p11->clips[0]), (std::vector<int16_t>{0, 50, 100, 150, 200, 200}));
  // At 22050 Hz nothing is resampled and only the channels are averaged, rounding towards zero:
  // (-3 + 0) / 2 gives -1 and (3 + 4) / 2 gives 3.
  EXPECT_EQ(pres_mixer_pcm({-3, 0, 3, 4}, 22050, 2), (std::vector<int16_t>{-1, 3}));
  // A rate of 0 leaves the samples as they are instead of being used as a divisor.
  EXPECT_EQ(pres_mixer_pcm({7, 8}, 0, 1), (std::vector<int16_t>{7, 8}));
  EXPECT_EQ(st->volume, 70);  // from [Defaults]
  EXPECT_EQ(st->limit, 3);
}

// A clip that does not decode is left out like a missing one, with one line, and the sound's
// other clips still play: missing audio data never ends a match.
TEST_F(PresAudioSetup, DamagedAndMissingClipsAreLeftOut) {
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  open(audio_front_folder(), audio, true);
  // Starts a new capture so that the summary line from opening does not count towards the two
  // lines expected below.
  qv7fixtures::capture_log();
  EXPECT_NO_THROW(front_.ensure_sound("Mixed"));
  const std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[pres-audio] missing clip nothere (key Mixed)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[pres-audio] bad clip bad (key Mixed): audio.bag: "), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  const MixerSound* s = audio->mixer->sound("Mixed");
  ASSERT_NE(s, nullptr);
  // Left-out clips leave no gaps: the surviving ones sit at indices 0 and 1.
  ASSERT_EQ(s->clips.size(), 2u);
  EXPECT_EQ(audio->bank.pcm(s->clips[0]).size(), 2205u);
  EXPECT_TRUE(audio->mixer->play("Mixed", 0));
}

TEST_F(PresAudioSetup, ControlAndTypeWordsAreExact) {
  audio_ = silent_audio();
  AudioSystem* audio = audio_.get();
  open(audio_front_folder(), audio, true);
  front_.ensure_sound("Words");
  front_.ensure_sound("Caps");
  front_.ensure_sound("NoSuchSection");
  const MixerSound& w = *audio->mixer->sound("Words");
  EXPECT_TRUE(w.loop && w.all && w.attack && w.decay && w.predelay && w.ambient && w.interrupt);
  EXPECT_TRUE(w.global && w.local && w.shroud);
  EXPECT_EQ(w.attack_count, 1);
  EXPECT_EQ(w.decay_count, 2);
  EXPECT_EQ(w.delay_min, 40);
  EXPECT_EQ(w.delay_max, 80);
  EXPECT_EQ(w.fshift_min, -5);
  EXPECT_EQ(w.fshift_max, 7);
  EXPECT_EQ(w.vshift, 10);
  EXPECT_EQ(w.range, 14.0);
  EXPECT_EQ(w.min_volume, 20);
  EXPECT_EQ(w.priority, 3);
  EXPECT_EQ(w.bus, 0);
  const MixerSound& c = *audio->mixer->sound("Caps");
  // Control and type words that do not match exactly are ignored, so these flags keep their unset
  // state.
  EXPECT_FALSE(c.interrupt || c.loop || c.global);
  const MixerSound* none = audio->mixer->sound("NoSuchSection");
  ASSERT_NE(none, nullptr);  // registered silently with the defaults' clips (none)
  EXPECT_TRUE(none->clips.empty());
}

TEST_F(PresAudioSetup, EachSoundIsDecodedOnceAndRetriedOnlyWhileNoMixer) {
  // Passing false gives a system without a mixer, which the test adds later by hand.
  audio_ = silent_audio(false);
  AudioSystem* audio = audio_.get();
  open(audio_front_folder(), audio, true);
  front_.ensure_sound("Shot");
  // The name must not be remembered here. If it were, the next call would take the sound as done
  // and it would never reach the mixer.
  EXPECT_TRUE(front_.registered_.empty());
  // The mixer is built over the system's own bank, because its sounds refer to clips by their
  // place in that bank.
  audio->mixer = std::make_unique<Mixer>(audio->bank, kAudioMixerSeed);
  front_.ensure_sound("Shot");
  front_.ensure_sound("Shot");
  // Three calls leave one clip: the first had no mixer to register with, the second did the work
  // and the third found the name in registered_.
  EXPECT_EQ(audio->bank.count(), 1);
  EXPECT_EQ(front_.registered_.count("Shot"), 1u);
}

}  // namespace
}  // namespace qv7engine
