// Archive headers and indexes from untrusted bytes: open, then read and open as nested
// archives the first entries. Encrypted seeds are written under the fixtures' test key.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/mix.h"
#include "assets/mix_keyderiv.h"
#include "tests/fixtures/mix_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = [] {
    qv7assets::set_mix_public_key(qv7fixtures::test_mix_key_pair().public_key);
    return true;
  }();
  (void)keyed;
  try {
    auto mix = qv7assets::MixFile::open_bytes(std::vector<uint8_t>(data, data + size));
    size_t tried = 0;
    for (const auto& entry : mix.entries()) {
      if (++tried > 16) break;
      mix.find(entry.id);
      try {
        (void)mix.read(entry);
        auto nested = mix.open_nested(entry);
        for (const auto& inner : nested.entries()) (void)nested.read(inner);
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
