// Parses arbitrary bytes as INI text and reads every section back through the document and
// the typed views, so that the indexes and the number readers see what the parser stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini ini = qv7assets::Ini::parse(text);
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  const qv7assets::Art art = qv7assets::Art::load(ini);
  for (const std::string& name : ini.section_names()) {
    for (const auto& [key, value] : ini.section(name)) {
      (void)ini.get(name, key, "");
      (void)ini.get_int(name, key, 0);
      (void)rules.section_double(name, key, 0.0);
      (void)rules.general_double(key, 0.0);
      (void)rules.is_infantry(value);
    }
    (void)rules.verses(name);
    (void)rules.prerequisite(name);
    (void)rules.explosion_first(name);
    (void)art.entry(name, "Ready");
    int width = 0;
    int height = 0;
    art.foundation(name, width, height);
    std::array<int, 3> out{};
    art.fire_flh(name, out);
    art.docking_offset(name, 0, out);
  }
  return 0;
}
