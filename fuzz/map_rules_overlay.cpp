// A map of any text merged over a small rules document: the rules' own list entries survive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/camp_map_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini rules = qv7assets::Ini::parse("[InfantryTypes]\n1=E1\n[E1]\nStrength=125\n");
  const qv7assets::Ini merged = qv7engine::camp::overlay_map_rules(rules, qv7assets::Ini::parse(std::string_view(text)));
  if (merged.get("InfantryTypes", "1") != "E1") __builtin_trap();
  return 0;
}
