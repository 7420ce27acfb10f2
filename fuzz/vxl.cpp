/*
 * Loads arbitrary bytes as a VXL model; a runtime_error counts as a normal rejection.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/vxl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    qv7assets::load_vxl(data, size);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
