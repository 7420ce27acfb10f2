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
// "grinder.wav" and the other themes, IMA-ADPCM.
std::vector<NamedFile> theme_files();

}  // namespace qv7gamedata
