/*
 * Runs the PCX decoder on arbitrary bytes, tolerating std::runtime_error as its refusal.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    qv7assets::decode_pcx(data, size);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
