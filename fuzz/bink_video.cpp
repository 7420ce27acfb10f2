// Movie video: every frame of a movie file decoded in order and converted to RGBA, with the
// engine's tables and with the complete stand-in set (which reaches the run blocks, every
// quantiser and every code table), then a few seeks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "tests/fixtures/bink_standin_tables.h"

namespace {

void bink_video_fuzz_run(const qv7assets::BinkFile& file, const qv7assets::BinkTables* tables) {
  qv7assets::BinkVideoDecoder d(file, tables);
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
  for (int f : {good - 1, good / 2, 0}) {
    if (f < 0 || f >= file.frames) continue;
    try {
      d.decode_frame(f);
    } catch (const std::runtime_error&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::vector<uint8_t>(data, data + size));
    bink_video_fuzz_run(file, &qv7assets::bink_builtin_tables());
    bink_video_fuzz_run(file, &qv7fixtures::bink_standin_tables());
  } catch (const std::runtime_error&) {
  }
  return 0;
}
