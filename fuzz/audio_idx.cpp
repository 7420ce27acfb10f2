// The sound index, and every clip it names decoded from the same bytes taken as the bag.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/audio_bag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto idx = qv7assets::AudioIdx::load(data, size);
    for (const auto& clip : idx.clips()) {
      idx.find(clip.name);
      try {
        qv7assets::AudioClipInfo info;
        qv7assets::decode_bag_clip(data, size, clip, info);
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
