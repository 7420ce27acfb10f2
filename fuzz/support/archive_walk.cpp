#include "fuzz/support/archive_walk.h"

#include <cstddef>
#include <stdexcept>

#include "assets/mix_keyderiv.h"

namespace qv7fuzz {

namespace {

const qv7assets::MixPublicKey kFixtureKey = {
    {0x49, 0xf3, 0xaa, 0x4a, 0x20, 0x4f, 0x1a, 0xf1, 0xfb, 0xf6, 0xed, 0x23, 0xbd, 0x0c,
     0x79, 0xfb, 0x6d, 0xf2, 0xde, 0x4d, 0xb2, 0x1e, 0x4a, 0x48, 0x09, 0x7e, 0xfe, 0xb9,
     0xad, 0xba, 0xed, 0xe6, 0x36, 0x8e, 0xd6, 0xff, 0x0b, 0x4d, 0x14, 0xac},
    0x10001,
};

// Reading every entry of a large index would spend the run on copies: a few show the reader.
constexpr size_t kEntriesTried = 16;
// A header's worth, as a reader that checks a file before it reads it whole asks for.
constexpr size_t kHeadBytes = 64;

}  // namespace

void use_fixture_mix_key() { qv7assets::set_mix_public_key(kFixtureKey); }

void walk_archive(const qv7assets::MixFile& mix) {
  size_t tried = 0;
  for (const auto& entry : mix.entries()) {
    if (++tried > kEntriesTried) break;
    if (mix.find(entry.id) == nullptr) __builtin_trap();
    try {
      (void)mix.read_head(entry, kHeadBytes);
      (void)mix.read(entry);
      const qv7assets::MixFile nested = mix.open_nested(entry);
      for (const auto& inner : nested.entries()) (void)nested.read(inner);
    } catch (const std::runtime_error&) {
    }
  }
}

}  // namespace qv7fuzz
