// Bink movie files: the header and index, then every frame's cut and every track's packets.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::vector<uint8_t>(data, data + size));
    for (int f = 0; f <= file.frames; ++f) file.is_keyframe(f);
    for (int f = 0; f < file.frames; ++f) {
      try {
        const qv7assets::BinkBytes video = file.frame(f);
        if (!video.empty() && (video.data() < file.bytes.data() ||
                               video.data() + video.size() > file.bytes.data() + file.bytes.size())) {
          __builtin_trap();
        }
      } catch (const std::runtime_error&) {
      }
      for (int t = 0; t <= int(file.tracks.size()); ++t) {
        const qv7assets::BinkBytes p = file.audio_packet(f, t);
        if (!p.empty() && p.data() + p.size() > file.bytes.data() + file.bytes.size()) __builtin_trap();
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
