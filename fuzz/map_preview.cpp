// A map's preview picture from arbitrary text: never throws, and a picture it gives has exactly
// four bytes a pixel of a size it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mp/lobby_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  qv7engine::skp::decode_preview(std::string_view(reinterpret_cast<const char*>(data), size), w, h, px);
  if (!px.empty()) {
    if (w <= 0 || h <= 0 || w > qv7engine::skp::kPreviewMaxSide || h > qv7engine::skp::kPreviewMaxSide) __builtin_trap();
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
    for (size_t i = 3; i < px.size(); i += 4)
      if (px[i] != 255) __builtin_trap();
  }
  return 0;
}
