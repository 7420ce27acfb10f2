/*
 * Loads a font from arbitrary bytes and asks for each glyph from first() through last(), accepting
 * std::runtime_error as a refusal.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/fnt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::Font font = qv7assets::Font::load(data, size);
    for (int code = font.first(); code <= font.last(); ++code) font.glyph(code);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
