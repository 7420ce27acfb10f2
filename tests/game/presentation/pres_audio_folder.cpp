/*
 * Builds in memory the game folder and the silent bundle that the tests of the audio front run on.
 * Three INI tables name the sounds, spoken lines and tracks, and audio_front_folder puts them into
 * archives beside generated recordings that answer most of those names. The gaps are deliberate,
 * and tests rely on the exact lengths and clip order, so a change here has to be checked against
 * them.
 */
#include "tests/game/presentation/pres_audio_folder.h"

#include "assets/audio_bag.h"

namespace qv7gametest {

namespace {

// Stores the clip uncompressed, so its samples are not altered by ADPCM coding.
qv7fixtures::BagClipSource pcm_clip(const char* name, std::vector<int16_t> samples, int rate, int channels) {
  qv7fixtures::BagClipSource c;
  c.name = name;
  c.samples = std::move(samples);
  c.sample_rate = uint32_t(rate);
  c.channels = channels;
  c.adpcm = false;
  return c;
}

// Mixed names a22 twice around one clip that is not in the bag and one that does not decode. Words
// and Caps hold control and type words in lower case and in capitals.
constexpr const char* kSoundIni =
    "[Defaults]\nVolume=70\nLimit=3\nRange=10\nMinVolume=0\n"
    "[Stereo44]\nSounds=st44\n"
    "[Pcm11]\nSounds=p11\n"
    "[Mixed]\nSounds=a22 nothere bad a22\n"
    "[Words]\nSounds=a22\nControl=loop all attack decay predelay ambient interrupt\n"
    "Type=global local shroud\nAttack=1\nDecay=2\nDelay=40 80\nFShift=-5 7\nVShift=10\nRange=14\n"
    "MinVolume=20\nPriority=high\n"
    "[Caps]\nSounds=a22\nControl=Interrupt Loop\nType=Global\n"
    "[Shot]\nSounds=a22\n"
    "[Near]\nSounds=a22\nType=local\n"
    "[Hidden]\nSounds=a22\nType=shroud\n"
    "[Engine]\nSounds=a22\nControl=loop\nType=shroud\n";

constexpr const char* kEvaIni =
    "[DialogList]\n1=Short\n2=Long ; the long line\n3=Gone\n4=NoSection\n5=Crit\n6=Intr\n7=QA\n8=QB\n"
    "9=High\n10=Qi\n11=Low\n"
    "[Short]\nAllied=evshort\nRussian=\nDrem=\nPriority=normal\nType=standard\n"
    "[Long]\nAllied=EVLONG ; upper case in the table\nRussian=evlong\nDrem=\nPriority=Normal\n"
    "[Gone]\nAllied=evgone\nPriority=low\n"
    "[Crit]\nAllied=evshort\nPriority=critical\nType=Standard\n"
    "[Intr]\nAllied=evshort\nType=Interrupt\n"
    "[QA]\nAllied=evlong\nType=queue\n"
    "[QB]\nAllied=evshort\nType=QUEUE\n"
    "[High]\nAllied=evshort\nPriority=IMPORTANT\n"
    "[Qi]\nAllied=evshort\nPriority=high\nType=queued_interrupt\n"
    "[Low]\nAllied=evlong\nPriority=LOW\n";

// NoSound has no Sound key and Missing has no section. The "$" and "#" before a sound name are not
// part of the file name: the members are one.wav and two.wav.
constexpr const char* kThemeIni =
    "[Themes]\n1=One\n2=Two ; second\n3=Three\n4=Quiet\n5=NoSound\n6=Missing\n"
    "[One]\nSound=$one\nName=First\nScenario=7\n"
    "[Two]\nSound=#two\nRepeat=no\nSide=-1\n"
    "[Three]\nSound=three\nNormal=yes\n"
    "[Quiet]\nSound=quiet\nNormal=No\n"
    "[NoSound]\nName=Nothing\n";

}  // namespace

std::vector<uint8_t> eva_recording(int frames) {
  std::vector<int16_t> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = int16_t((i % 50) * 200 - 5000);
  qv7fixtures::WavImaOptions o;
  // A mono IMA block of 4096 bytes holds (4096 - 4) * 2 + 1 = 8185 frames, so 6617 frames fit into
  // one block and 22049 need three.
  o.block_align = 4096;
  return qv7fixtures::make_wav_ima(s, o);
}

std::vector<uint8_t> theme_track(int frames, int rate, int channels) {
  // One value per channel and frame, interleaved; the ramp below runs over the values, not the
  // frames.
  std::vector<int16_t> s(size_t(frames) * size_t(channels));
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(int(i % 64) * 100 - 3200);
  qv7fixtures::WavImaOptions o;
  o.sample_rate = rate;
  o.channels = channels;
  return qv7fixtures::make_wav_ima(s, o);
}

TestFolder audio_front_folder() {
  TestFolder f;
  f.members["qv7md.mix"] = {{"soundmd.ini", text(kSoundIni)}, {"evamd.ini", text(kEvaIni)},
                            {"thememd.ini", text("[Themes]\n1=Md\n[Md]\nSound=md\n")}};
  // The outer archives are entered without members of their own; their content is added through
  // nested.
  for (const char* outer : {"qv7.mix", "language.mix", "langmd.mix"}) f.members[outer] = {};
  f.nested["qv7.mix"]["local.mix"] = {{"theme.ini", text(kThemeIni)}};

  std::vector<qv7fixtures::BagClipSource> clips;
  clips.push_back(pcm_clip("st44", {100, 300, -100, -301, 1000, 2000, 5, 6}, 44100, 2));
  clips.push_back(pcm_clip("p11", {0, 100, 200}, 11025, 1));
  std::vector<int16_t> a22(2205);
  for (size_t i = 0; i < a22.size(); ++i) a22[i] = int16_t(int(i % 40) * 500 - 10000);
  clips.push_back(pcm_clip("a22", a22, 22050, 1));
  qv7fixtures::BagClipSource bad;
  bad.name = "bad";
  bad.samples = a22;
  // Must stay the fourth clip: the patch below writes to bytes 12 + 36 * 3 + 32 = 152 and 153 of
  // the index. A clip pushed before it would move "bad" out of reach and damage a22.
  clips.push_back(bad);
  qv7fixtures::AudioBank bank = qv7fixtures::make_audio_bank(clips);
  // The ADPCM block size of "bad" becomes 3, which no decoder takes.
  bank.idx[12 + 36 * 3 + 32] = 3;
  bank.idx[12 + 36 * 3 + 33] = 0;
  // 6617 frames: 0.30 s; 22049 frames: 1.00 s.
  f.nested["language.mix"]["audio.mix"] = {{"audio.idx", bank.idx},
                                           {"audio.bag", bank.bag},
                                           {"evshort.wav", eva_recording(6617)},
                                           {"evlong.wav", eva_recording(22049)}};
  f.nested["langmd.mix"]["audiomd.mix"] = {};
  // Length is frames over rate: one and two last 1 s, quiet about 0.18 s, and three, in the other
  // archive, 33075 / 22050 = 1.5 s. The rotation test counts on these.
  f.members["theme.mix"] = {{"one.wav", theme_track(22050, 22050, 1)},
                            {"two.wav", theme_track(44100, 44100, 2)},
                            {"quiet.wav", theme_track(2000, 11025, 1)}};
  f.members["thememd.mix"] = {{"three.wav", theme_track(33075, 22050, 2)}};
  return f;
}

std::unique_ptr<qv7engine::AudioSystem> silent_audio(bool with_mixer) {
  auto a = std::make_unique<qv7engine::AudioSystem>();
  // The mixer is built on the bank inside the heap object, so handing the pointer to the caller
  // moves neither of them.
  if (with_mixer) a->mixer = std::make_unique<qv7engine::Mixer>(a->bank, qv7engine::kAudioMixerSeed);
  a->ok = true;
  return a;
}

}  // namespace qv7gametest
