// Map parsing of arbitrary text: only the map reader's and the unpackers' errors may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "assets/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto map = qv7assets::MapFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& c : map.cells) {
      if (map.at(c.x, c.y) == nullptr) __builtin_trap();
      map.overlay_data_at(c.x, c.y);
    }
    map.start_waypoints();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
