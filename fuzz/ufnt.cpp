/*
 * Feeds the same arbitrary bytes to the font code as UTF-8 text and as a font file, then measures
 * and reads pixels.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "assets/ufnt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text half of the work: arbitrary bytes as UTF-8.
  const std::string_view text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  // Outside the try, so an exception from malformed UTF-8 ends the run.
  qv7assets::UFont::decode_utf8(text);
  try {
    const qv7assets::UFont font = qv7assets::UFont::load(data, size);
    font.text_width(text);
    for (uint32_t cp : {0x20u, 0x41u, 0xE9u, 0x4E2Du, 0xFFFFu})
      for (int y = 0; y < font.cell_height(); ++y)
        for (int x = 0; x < font.bytes_per_row() * 8; ++x) font.pixel(cp, x, y);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
