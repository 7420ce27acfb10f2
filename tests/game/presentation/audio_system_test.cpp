/*
 * Checks how sound names from the INIs become mixer sounds, how a whole audio bundle is filled
 * from a game folder, and how volume settings become bus gains. One bank of five short clips, one
 * of them cut short, feeds both fixtures: the first resolves single names against it in memory,
 * the second writes it into archives on disk and runs init_audio over them. Expected clip numbers
 * follow from the order in which sounds are resolved, so editing the INI strings or the clip list
 * shifts numbers in several tests.
 */
#include "game/presentation/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings.h"
#include "assets/audio_bag.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "assets/sounds.h"
#include "tests/fixtures/audio_writer.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/test_folder.h"

namespace {

using qv7engine::AudioBus;
using qv7engine::AudioSystem;
using qv7fixtures::BagClipSource;
using qv7fixtures::MixMember;

using qv7gametest::text;

// Letter case matters here: Select pairs a refused "Interrupt" with an accepted "global", and Shot
// does the reverse with "interrupt" and "Global". The name "gone" has no clip in the bag, and
// "broken" has one that cannot be decoded.
constexpr const char* kSoundIni =
    "[Defaults]\nVolume=80\nLimit=5\n"
    "[Select]\nSounds=sel1 gone sel2\nVolume=60\nPriority=high\nLimit=3\nRange=12\nMinVolume=20\n"
    "Control=Interrupt\nType=global\n"
    "[Shot]\nSounds=shot\nControl=loop,interrupt\nType=Global\n"
    "[Broken]\nSounds=good broken\n"
    "[Board]\nSounds=good\n";

// Four keys of three types name Select, which must still be resolved once. Nowhere has no section
// in the sound INI and has to end as a sound without clips. HTK's empty EnterTransportSound must
// not displace the Board of [AudioVisual].
constexpr const char* kRulesIni =
    "[E1]\nVoiceSelect=Select\nDieSound=Broken\nPrimary=Gun\n"
    "[E2]\nVoiceSelect=Select\nPrimary=Gun\n"
    "[HTNK]\nVoiceSelect=Select\nVoiceMove=Select\n"
    "[Gun]\nReport=Shot\n"
    "[CMIN]\nChronoOutSound=Board\n"
    "[HTK]\nEnterTransportSound=\n"
    "[AudioVisual]\nEnterTransportSound=Board\nLeaveTransportSound=Nowhere\n";

// The bag of the tests. The clip "broken" comes last and its data is cut off the bag, so the
// index names it but it does not decode.
qv7fixtures::AudioBank test_bank() {
  std::vector<BagClipSource> clips;
  const char* names[] = {"sel1", "sel2", "shot", "good", "broken"};
  uint32_t seed = 1;
  for (const char* name : names) {
    BagClipSource c;
    c.name = name;
    // The seed differs for each clip, so a comparison of samples can tell sel2 from its
    // neighbours.
    c.samples = qv7fixtures::test_waveform(600, 1, seed++);
    clips.push_back(c);
  }
  qv7fixtures::AudioBank bank = qv7fixtures::make_audio_bank(clips);
  // The index was built for the full bag and is left as it is, so the entry of the last clip now
  // points past the end. A clip appended after "broken" would take the damage in its place.
  bank.bag.resize(bank.bag.size() - 200);
  return bank;
}

// Members are initialised in the order they are declared: sounds reads sound_ini and idx reads
// bank, so neither pair may be swapped.
class AudioBundle : public ::testing::Test {
 protected:
  AudioBundle()
      : sound_ini(qv7assets::Ini::parse(kSoundIni)),
        sounds(qv7assets::Sounds::load(sound_ini)),
        bank(test_bank()),
        idx(qv7assets::AudioIdx::load(bank.idx.data(), bank.idx.size())) {}

  // Replaces the text in log but keeps adding clips to audio.bank, so clip numbers run on when a
  // test resolves a second key.
  qv7engine::MixerSound resolve(const std::string& key, std::string& log) {
    qv7fixtures::capture_log();
    qv7engine::MixerSound s = qv7engine::resolve_sound_event(audio, sounds, idx, bank.bag, key);
    log = qv7fixtures::captured_log();
    return s;
  }

  qv7assets::Ini sound_ini;
  qv7assets::Sounds sounds;
  qv7fixtures::AudioBank bank;
  qv7assets::AudioIdx idx;
  AudioSystem audio;
};

TEST_F(AudioBundle, ResolvingLogsMissingClipsAndKeepsTheRest) {
  std::string log;
  const qv7engine::MixerSound s = resolve("Select", log);
  EXPECT_EQ(log, "[audio] missing clip gone (key Select)\n");
  // These are positions in audio.bank, not in the bag index. The missing "gone" takes no slot, so
  // sel2 gets 1 and not 2.
  ASSERT_EQ(s.clips, (std::vector<int>{0, 1}));
  qv7assets::AudioClipInfo info;
  EXPECT_EQ(audio.bank.pcm(1),
            qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), *idx.find("sel2"), info));
  EXPECT_EQ(s.volume, 60);
  EXPECT_EQ(s.priority, 3);
  EXPECT_EQ(s.limit, 3);
  EXPECT_DOUBLE_EQ(s.range, 12.0);
  EXPECT_EQ(s.min_volume, 20);
  EXPECT_FALSE(s.interrupt);  // "Interrupt" is not the word
  EXPECT_TRUE(s.global);
  EXPECT_FALSE(s.loop);  // control words other than "interrupt" are not taken over
  EXPECT_EQ(s.bus, static_cast<int>(AudioBus::Sound));

  // The comma separates control words as the space does elsewhere. Shot has no Priority key, and 2
  // is what it gets without one.
  const qv7engine::MixerSound shot = resolve("Shot", log);
  EXPECT_TRUE(shot.interrupt);
  EXPECT_FALSE(shot.global);
  EXPECT_FALSE(shot.loop);
  EXPECT_EQ(shot.priority, 2);
}

// A clip that did not decode used to end the whole set-up.
TEST_F(AudioBundle, ClipThatDoesNotDecodeCountsAsMissing) {
  std::string log;
  qv7engine::MixerSound s;
  ASSERT_NO_THROW(s = resolve("Broken", log));
  EXPECT_EQ(s.clips.size(), 1u);
  // rfind with start 0 can match at the front alone, which makes this a prefix test; the reason
  // for the failure may follow the prefix. The count of line ends then proves that nothing else
  // was logged.
  EXPECT_EQ(log.rfind("[audio] missing clip broken (key Broken)", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_EQ(audio.bank.count(), 1);
}

// A game folder with the sound INI and rules in the expansion archive and the bank in
// language.mix/audio.mix.
class AudioBundleFolder : public ::testing::Test {
 protected:
  // The last argument 0 keeps a driver already chosen in the environment; "dummy" applies when
  // there is none.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }

  // The flags damage the folder in one way each: with_idx false leaves audio.idx out of audio.mix,
  // and eva_ok false cuts the EVA recording to 20 bytes.
  void write(bool with_idx = true, bool eva_ok = true) {
    const qv7fixtures::AudioBank b = test_bank();
    qv7gametest::TestFolder f;
    f.members["qv7md.mix"] = {MixMember("soundmd.ini", text(kSoundIni)),
                              MixMember("rulesmd.ini", text(kRulesIni))};
    qv7gametest::Members audio_members = {MixMember("audio.bag", b.bag)};
    if (with_idx) audio_members.emplace_back("audio.idx", b.idx);
    qv7fixtures::WavImaOptions wav;
    std::vector<uint8_t> eva = qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(900, 1, 42), wav);
    if (!eva_ok) eva.resize(20);
    audio_members.emplace_back("ceva064.wav", eva);
    f.members["language.mix"] = {};
    f.nested["language.mix"]["audio.mix"] = audio_members;
    qv7gametest::write_folder(f, dir.path());
  }

  std::string init(AudioSystem& audio) {
    qv7fixtures::capture_log();
    try {
      qv7engine::init_audio(audio, dir.path(), rules);
    } catch (...) {
      // Ends the capture before the exception leaves, so that log output is not still being
      // captured when the caller's handler runs. The bare rethrow keeps the exception type, which
      // MissingIndexIsFatal catches.
      qv7fixtures::captured_log();
      throw;
    }
    return qv7fixtures::captured_log();
  }

  qv7fixtures::ScratchDir dir;
  qv7assets::Ini rules_ini = qv7assets::Ini::parse(kRulesIni);
  // Loaded from rules_ini, which therefore has to be declared first.
  qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
};

TEST_F(AudioBundleFolder, FillsTheBundle) {
  write();
  AudioSystem audio;
  const std::string log = init(audio);
  // Select (sel1, sel2) once for all three types, Broken (good), Shot (shot), Board (good
  // again: clips are per sound), then the EVA clip.
  EXPECT_EQ(audio.bank.count(), 6);
  // The resolved sounds bring 2 + 1 + 1 + 1 = 5 clips, numbered 0 to 4, so the EVA clip added
  // after them is number 5.
  EXPECT_EQ(audio.eva_clip, 5);
  EXPECT_EQ(audio.chrono_out_sound, "Board");
  EXPECT_EQ(audio.chrono_in_sound, "");
  EXPECT_EQ(audio.enter_transport_sound, "Board");
  EXPECT_EQ(audio.leave_transport_sound, "Nowhere");
  ASSERT_TRUE(audio.mixer);
  // PlaceBuilding stands in neither INI of this folder, so the set-up itself has to register it.
  // Nowhere is registered too, though it has no clips.
  for (const char* name : {"Select", "Broken", "Shot", "Board", "Nowhere", "PlaceBuilding"}) {
    EXPECT_NE(audio.mixer->sound(name), nullptr) << name;
  }
  EXPECT_EQ(audio.mixer->sound("Select")->clips, (std::vector<int>{0, 1}));
  EXPECT_TRUE(audio.mixer->sound("Nowhere")->clips.empty());
  EXPECT_TRUE(audio.ok);
  EXPECT_NE(log.find("[audio] missing clip gone (key Select)\n"), std::string::npos);
  // The second search starts one character past the first hit, so it finds nothing exactly when
  // the name was logged once.
  EXPECT_EQ(log.find("gone", log.find("gone") + 1), std::string::npos) << "Select resolved once";
  EXPECT_NE(log.find("[audio] missing clip broken (key Broken)"), std::string::npos);
  EXPECT_NE(log.find("[audio] device=ok clips=6\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[audio] game handle ok: sdl_devices=1 handles=1"), std::string::npos);
  EXPECT_TRUE(audio.mixer->play("Select", 0.0));
}

TEST_F(AudioBundleFolder, FillingAgainWithdrawsThePlayingMixerFirst) {
  write();
  AudioSystem audio;
  init(audio);
  ASSERT_TRUE(audio.ok);
  // Until a mixer is pumped the callback has nothing to render. Pumping the first one here gives
  // the second fill an old mixer that it must withdraw.
  audio.output.pump(*audio.mixer);
  ASSERT_TRUE(audio.mixer->play("Select", 0.0));
  // The second fill replaces the mixer; the callback must not reach the old one any more (under
  // the sanitizers a render into it would be a use after free) and renders silence until the
  // new one is pumped.
  init(audio);
  // Filled with 0x55 so that zeros can come from the callback alone; a buffer left untouched would
  // fail the count.
  std::vector<uint8_t> buffer(256 * 4, 0x55);
  qv7engine::AudioOutput::callback(nullptr, buffer.data(), int(buffer.size()));
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), uint8_t(0)), std::ptrdiff_t(buffer.size()));
  audio.output.pump(*audio.mixer);
  qv7engine::AudioOutput::callback(nullptr, buffer.data(), int(buffer.size()));
  audio.output.detach();
}

TEST_F(AudioBundleFolder, NoDeviceRunsSilent) {
  write();
  // The value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. A variable that was unset comes back as "dummy".
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "dummy";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioSystem audio;
  const std::string log = init(audio);
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_FALSE(audio.ok);
  // The clips are loaded with no device open as well, so the count is the same 6 as in
  // FillsTheBundle.
  EXPECT_NE(log.find("[audio] device=none clips=6\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[audio] game handle none: sdl_devices=0 handles=0"), std::string::npos);
}

TEST_F(AudioBundleFolder, BrokenEvaSampleIsLoggedAndSkipped) {
  write(true, false);
  AudioSystem audio;
  const std::string log = init(audio);
  EXPECT_EQ(audio.eva_clip, -1);
  // The five clips of the sound events stay usable, and -1 marks that there is no EVA clip.
  EXPECT_EQ(audio.bank.count(), 5);
  EXPECT_NE(log.find("[audio] EVA unavailable: "), std::string::npos) << log;
}

TEST_F(AudioBundleFolder, MissingIndexIsFatal) {
  write(false);
  AudioSystem audio;
  try {
    init(audio);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "audio.idx not found in language.mix/audio.mix");
  }
}

TEST(AudioSettings, VolumesBecomeBusGains) {
  // A gain is the setting times 1000, limited to 0 to 1000 and rounded to nearest. So 1.5 gives
  // 1000, -0.2 gives 0, 0.3333 gives 333 and 0.9996 gives 1000, where cutting off the fraction
  // would give 999.
  const struct {
    float sound, voice, score;
    int sound_gain, voice_gain, music_gain;
  } cases[] = {{0.7f, 1.0f, 0.5f, 700, 1000, 500},
               {0.0f, 1.5f, -0.2f, 0, 1000, 0},
               {0.3333f, 0.0005f, 0.9996f, 333, 1, 1000}};
  qv7engine::SoundBank bank;
  qv7engine::Mixer mixer(bank, 1);
  for (const auto& c : cases) {
    qv7engine::Settings settings;
    settings.SoundVolume = c.sound;
    settings.VoiceVolume = c.voice;
    settings.ScoreVolume = c.score;
    qv7engine::apply_audio_settings(mixer, settings);
    EXPECT_EQ(mixer.bus_gain(AudioBus::Sound), c.sound_gain);
    EXPECT_EQ(mixer.bus_gain(AudioBus::Voice), c.voice_gain);
    EXPECT_EQ(mixer.bus_gain(AudioBus::Music), c.music_gain);
  }
  // The mixer still holds 333, 1 and 1000 from the last row, so these values can only come from
  // the default settings.
  qv7engine::apply_audio_settings(mixer, qv7engine::Settings{});
  EXPECT_EQ(mixer.bus_gain(AudioBus::Sound), 700);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Voice), 1000);
  EXPECT_EQ(mixer.bus_gain(AudioBus::Music), 500);
}

}  // namespace
