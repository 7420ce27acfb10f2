// String tables from untrusted bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "assets/csf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A std::runtime_error counts as a refusal and is swallowed; an exception of another type
  // escapes and ends the run.
  try {
    auto table = qv7assets::CsfStrings::load(data, size);
    (void)table.find("TXT_OK");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
