// The theater of an arbitrary map text: upper case, without the blanks and comment around it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mp/map_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string theater =
      qv7engine::map_theater_of(std::string_view(reinterpret_cast<const char*>(data), size));
  for (char c : theater)
    if (std::islower(static_cast<unsigned char>(c)) || c == ';' || c == '\n') __builtin_trap();
  if (!theater.empty() && (theater.front() == ' ' || theater.back() == ' ')) __builtin_trap();
  (void)qv7engine::lobby_theater_supported(theater);
  return 0;
}
