// Base64 decoding of arbitrary text: only the decoder's own error may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "assets/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto out = qv7assets::base64_decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (out.size() > size) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
