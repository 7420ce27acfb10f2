// A building type read from arbitrary bytes as a saved World holds it.
#include <cstddef>
#include <cstdint>

#include "engine/save/record_fields.h"
#include "fuzz/support/save_record_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::save_record_round_trip<qv7engine::BuildingTypeDef>(data, size);
  return 0;
}
