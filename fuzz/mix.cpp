// Archive headers and indexes from untrusted bytes: open, then read and open as nested
// archives the first entries.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/mix.h"
#include "fuzz/support/archive_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = (qv7fuzz::use_fixture_mix_key(), true);
  (void)keyed;
  try {
    qv7fuzz::walk_archive(qv7assets::MixFile::open_bytes(std::vector<uint8_t>(data, data + size)));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
