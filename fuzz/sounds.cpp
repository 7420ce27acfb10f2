// The sound INI on arbitrary text: every section's entry, built over the defaults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/ini.h"
#include "assets/sounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const qv7assets::Sounds sounds = qv7assets::Sounds::load(ini);
  for (const std::string& name : ini.section_names()) {
    const qv7assets::SoundEntry e = sounds.entry(name);
    for (const std::string& clip : e.sounds)
      if (clip.empty()) __builtin_trap();
  }
  (void)sounds.entry("");
  (void)sounds.entry("NoSuchSound");
  return 0;
}
