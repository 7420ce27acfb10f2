// Map-pack unpacking of arbitrary bytes with either codec (picked by the first byte).
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/mappack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto codec = (data[0] & 1) ? qv7assets::MapPackCodec::Lzo1x : qv7assets::MapPackCodec::Lcw;
  try {
    qv7assets::decompress_mappack(data + 1, size - 1, codec, size_t(1) << 20);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
