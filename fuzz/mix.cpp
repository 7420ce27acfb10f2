// Archive headers and indexes from untrusted bytes: open, then read and open as nested
// archives the first entries.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/mix.h"
#include "assets/mix_keyderiv.h"

namespace {

// The public half of the test fixtures' key pair (the one of test_mix_key_pair), under which
// the encrypted seeds were written, so that the fuzzer reaches the decrypted index.
const qv7assets::MixPublicKey kSeedKey = {
    {0x49, 0xf3, 0xaa, 0x4a, 0x20, 0x4f, 0x1a, 0xf1, 0xfb, 0xf6, 0xed, 0x23, 0xbd, 0x0c,
     0x79, 0xfb, 0x6d, 0xf2, 0xde, 0x4d, 0xb2, 0x1e, 0x4a, 0x48, 0x09, 0x7e, 0xfe, 0xb9,
     0xad, 0xba, 0xed, 0xe6, 0x36, 0x8e, 0xd6, 0xff, 0x0b, 0x4d, 0x14, 0xac},
    0x10001,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = [] {
    qv7assets::set_mix_public_key(kSeedKey);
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
