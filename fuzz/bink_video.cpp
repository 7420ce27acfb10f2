// Movie video: every frame of a movie file cut by libavformat, decoded by libavcodec in order and
// converted to RGBA, then a few seeks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::vector<uint8_t>(data, data + size));
    qv7assets::BinkVideoDecoder d(file);
    // A damaged movie's later frames all restart from its keyframe: stop at the first failure.
    const int frames = file.frames < 48 ? file.frames : 48;
    int good = 0;
    try {
      for (int f = 0; f < frames; ++f) {
        d.decode_frame(f);
        const std::vector<uint8_t> px = d.rgba();
        if (px.size() != size_t(file.width) * size_t(file.height) * 4) __builtin_trap();
        ++good;
      }
    } catch (const std::runtime_error&) {
    }
    for (int f : {good - 1, good / 2, 0, good}) {
      if (f < 0 || f >= file.frames) continue;
      try {
        d.decode_frame(f);
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
