// The map list on arbitrary text: every entry's fields, and the mode lookup on its own modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/pkt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qv7assets::PktFile pkt = qv7assets::PktFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const qv7assets::PktMapEntry& e : pkt.entries) {
    // Every mode the list gives must be found again, and none is stored empty.
    for (const std::string& mode : e.modes)
      if (mode.empty() || !e.has_mode(mode)) __builtin_trap();
    (void)e.has_mode("");
    (void)e.has_mode(" Standard ");
  }
  return 0;
}
