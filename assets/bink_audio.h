// The movie player's sound: a movie's first audio track decoded by libavcodec (either Bink audio
// codec) and converted to interleaved 16-bit stereo at the mixer's 22050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/bink.h"

namespace qv7assets {

// Empty when the file has no track, the track's rate is below 1 or it decodes to nothing. A
// rate below kBinkMinRate is refused (empty, and `refused` gets the one line to log); decoding
// stops once the sound is one second longer than the movie's pictures last, and never runs past
// kBinkMaxSoundSeconds. Where the sound cannot be decoded to its end, what came before is kept
// and `refused` gets libavcodec's reason. The rate change picks the nearest earlier source
// frame; a mono track plays on both sides.
constexpr int kBinkMinRate = 4000;
constexpr double kBinkMaxSoundSeconds = 3600.0;
constexpr int kBinkOutputRate = 22050;
std::vector<int16_t> bink_sound_22050_stereo(const BinkFile& file, std::string* refused = nullptr);

}  // namespace qv7assets
