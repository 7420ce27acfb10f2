#include "tests/gamedata/sounds.h"

#include <algorithm>
#include <cstdlib>

#include "tests/fixtures/audio_writer.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

namespace {

constexpr int kRate = 22050;

// A triangle wave of `hz` for `ms`, faded in and out; integer arithmetic only, so every build
// makes the same samples.
std::vector<int16_t> tone(int hz, int ms, int amplitude) {
  const int n = kRate * ms / 1000;
  const int fade = std::max(1, std::min(n / 4, kRate / 100));
  std::vector<int16_t> out(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    const int phase = int((int64_t(i) * hz * 4096 / kRate) % 4096);  // 0..4095 per period
    const int tri = phase < 2048 ? phase * 2 - 2048 : (4096 - phase) * 2 - 2048;  // -2048..2048
    const int env = std::min({i, n - 1 - i, fade}) * 1024 / fade;  // 0..1024
    out[size_t(i)] = int16_t(tri * amplitude / 2048 * env / 1024);
  }
  return out;
}

}  // namespace

SoundBank sound_bank() {
  std::vector<qv7fixtures::BagClipSource> clips;
  for (const SoundDef& s : sound_defs()) {
    qv7fixtures::BagClipSource c;
    c.name = std::string(s.clip);
    c.samples = tone(s.hz, s.ms, 12000);
    c.sample_rate = kRate;
    clips.push_back(std::move(c));
  }
  qv7fixtures::AudioBank bank = qv7fixtures::make_audio_bank(clips);
  return {std::move(bank.idx), std::move(bank.bag)};
}

std::vector<NamedFile> theme_files() {
  std::vector<NamedFile> out;
  qv7fixtures::WavImaOptions options;
  options.sample_rate = kRate;
  for (const ThemeDef& t : theme_defs()) {
    // A slow arpeggio of the theme's note, its fifth and its octave.
    std::vector<int16_t> samples;
    const int notes[3] = {t.hz, t.hz * 3 / 2, t.hz * 2};
    for (int i = 0; i < 6; ++i) {
      const std::vector<int16_t> part = tone(notes[i % 3], t.ms / 6, 9000);
      samples.insert(samples.end(), part.begin(), part.end());
    }
    out.push_back({std::string(t.file), qv7fixtures::make_wav_ima(samples, options)});
  }
  return out;
}

}  // namespace qv7gamedata
