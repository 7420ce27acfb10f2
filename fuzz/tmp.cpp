// Theater templates: the header and index, then every cell's header and images.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/tmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto t = qv7assets::TmpFile::load(data, size);
    for (int i = 0; i < t.cell_count(); ++i) {
      t.image_header(i);
      t.decode(i);
      t.decode_extra(i);
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
