// The map catalog of an arbitrary map list over a fixed map archive and string table: only maps
// the archive holds, sorted by title without regard to case.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mp/map_catalog.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mix_writer.h"

namespace {

std::vector<uint8_t> catalog_fuzz_bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The cast to unsigned char matters: where char is signed, a byte of 128 or more is negative, and
// std::tolower is undefined for such a value.
std::string catalog_fuzz_lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the archive and strings are built on the first input only; nothing in them depends
  // on the fuzzed bytes.
  static const qv7assets::MixFile archive = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(
      {{"alpha.map", catalog_fuzz_bytes("[Map]\nTheater=TEMPERATE\n")},
       {"beta.map", catalog_fuzz_bytes("[Map]\nTheater=LUNAR\n")},
       {"xmp31s2.map", catalog_fuzz_bytes("[Map]\n")}}));
  // One title carries a letter above 127, which gives the ASCII check below something to catch,
  // and one is empty.
  static const std::vector<uint8_t> csf_bytes = qv7fixtures::write_csf(
      {{"MAP:Alpha", {u"Alpha \u00e9"}, ""}, {"MAP:Beta", {u""}, ""}, {"MAP:X", {u"x"}, ""}});
  static const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(csf_bytes.data(), csf_bytes.size());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& mode : {std::string("standard"), std::string()}) {
    const std::vector<qv7engine::MapEntry> maps = qv7engine::build_map_catalog(text, archive, &strings, mode);
    for (size_t i = 0; i < maps.size(); ++i) {
      if (!archive.find(maps[i].file)) __builtin_trap();
      // Only a strictly smaller neighbour traps, so titles equal but for case, such as "Alpha" and
      // "alpha", may stand in either order.
      if (i > 0 && catalog_fuzz_lower(maps[i].title) < catalog_fuzz_lower(maps[i - 1].title)) __builtin_trap();
      // Titles must be plain ASCII: an é let through as UTF-8 would be the bytes C3 A9, both 128
      // or more.
      for (char c : maps[i].title)
        if (static_cast<unsigned char>(c) >= 128) __builtin_trap();
    }
  }
  return 0;
}
