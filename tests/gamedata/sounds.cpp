#include "tests/gamedata/sounds.h"

#include <algorithm>
#include <cstdlib>

#include "tests/fixtures/audio_writer.h"
#include "tests/gamedata/audio_front_data.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

namespace {

constexpr int kRate = 22050;

// Two mono parts as one stereo file's interleaved samples; the shorter one sets the length.
std::vector<int16_t> interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right) {
  std::vector<int16_t> out;
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    out.push_back(left[i]);
    out.push_back(right[i]);
  }
  return out;
}

// A RIFF WAVE file that passes the header test of the music lookup but is no IMA-ADPCM sound.
std::vector<uint8_t> damaged_wav() {
  const char head[] = "RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0";
  std::vector<uint8_t> out(head, head + sizeof head - 1);
  out.resize(36, 0x5a);
  return out;
}

}  // namespace

// A triangle wave of `hz` for `ms`, faded in and out; integer arithmetic only, so every build
// makes the same samples.
std::vector<int16_t> tone(int hz, int ms, int amplitude, int rate) {
  const int n = rate * ms / 1000;
  const int fade = std::max(1, std::min(n / 4, rate / 100));
  std::vector<int16_t> out(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    const int phase = int((int64_t(i) * hz * 4096 / rate) % 4096);  // 0..4095 per period
    const int tri = phase < 2048 ? phase * 2 - 2048 : (4096 - phase) * 2 - 2048;  // -2048..2048
    const int env = std::min({i, n - 1 - i, fade}) * 1024 / fade;  // 0..1024
    out[size_t(i)] = int16_t(tri * amplitude / 2048 * env / 1024);
  }
  return out;
}

SoundBank sound_bank() {
  std::vector<qv7fixtures::BagClipSource> clips;
  for (const SoundDef& s : sound_defs()) {
    qv7fixtures::BagClipSource c;
    c.name = std::string(s.clip);
    c.samples = tone(s.hz, s.ms, 12000);
    c.sample_rate = kRate;
    clips.push_back(std::move(c));
  }
  append_front_clips(clips);
  qv7fixtures::AudioBank bank = qv7fixtures::make_audio_bank(clips);
  damage_front_clip(clips, bank.idx);
  return {std::move(bank.idx), std::move(bank.bag)};
}

std::vector<NamedFile> theme_files(bool expansion) {
  std::vector<NamedFile> out;
  for (const ThemeDef& t : theme_defs()) {
    if (t.expansion != expansion) continue;
    if (t.damaged) {
      out.push_back({std::string(t.file), damaged_wav()});
      continue;
    }
    // A slow arpeggio of the theme's note, its fifth and its octave; the right channel of a
    // stereo theme plays the same a fifth higher.
    std::vector<int16_t> left, right;
    const int notes[3] = {t.hz, t.hz * 3 / 2, t.hz * 2};
    for (int i = 0; i < 6; ++i) {
      const std::vector<int16_t> part = tone(notes[i % 3], t.ms / 6, 9000, t.rate);
      left.insert(left.end(), part.begin(), part.end());
      const std::vector<int16_t> high = tone(notes[i % 3] * 3 / 2, t.ms / 6, 7000, t.rate);
      right.insert(right.end(), high.begin(), high.end());
    }
    qv7fixtures::WavImaOptions options;
    options.sample_rate = t.rate;
    options.channels = t.channels;
    options.block_align = t.channels == 2 ? 1024 : 512;
    out.push_back({std::string(t.file), qv7fixtures::make_wav_ima(t.channels == 2 ? interleave(left, right) : left,
                                                                  options)});
  }
  return out;
}

}  // namespace qv7gamedata
