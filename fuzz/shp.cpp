/*
 * Loads arbitrary bytes as an SHP file and decodes its frames in turn until one throws
 * std::runtime_error.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/shp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::ShpFile shp = qv7assets::ShpFile::load(data, size);
    for (int i = 0; i < shp.frame_count(); ++i) shp.decode_indexed(i);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
