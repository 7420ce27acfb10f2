// A map's placed objects read from any text: short lines are left out, never read past.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scenario/map_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<qv7engine::MapObjectRec> objects =
      qv7engine::parse_map_objects(qv7assets::Ini::parse(std::string_view(text)));
  for (const qv7engine::MapObjectRec& o : objects) {
    if (o.kind < 0 || o.kind > 3) __builtin_trap();
  }
  return 0;
}
