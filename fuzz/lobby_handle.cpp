// A player's name as the settings file stores it, from arbitrary text: at most 19 bytes, no
// byte 0, and encoding then decoding gives it back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mp/lobby_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string handle = qv7engine::lobby_handle_decode(text);
  if (handle.size() > 19 || handle.find('\0') != std::string::npos) __builtin_trap();
  if (qv7engine::lobby_handle_decode(qv7engine::lobby_handle_encode(handle)) != handle) __builtin_trap();
  return 0;
}
