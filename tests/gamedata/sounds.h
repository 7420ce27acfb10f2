#pragma once
// The sounds of the synthetic game: short tones in the audio index and bag, and the music
// files of the theme archive.

#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

struct SoundBank {
  std::vector<uint8_t> idx;  // audio.idx
  std::vector<uint8_t> bag;  // audio.bag
};
SoundBank sound_bank();
// "grinder.wav" and the other themes of theme.mix, or those of thememd.mix, IMA-ADPCM.
std::vector<NamedFile> theme_files(bool expansion = false);

// A triangle wave of `hz` for `ms` at `rate`, faded in and out; the same in every build.
std::vector<int16_t> tone(int hz, int ms, int amplitude, int rate = 22050);

}  // namespace qv7gamedata
