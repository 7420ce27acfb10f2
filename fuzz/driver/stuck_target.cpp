// A target that never returns on an input starting with "stuck": the replay driver's own test
// runs it to show that a hang fails the replay and names its input.
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 5 && std::memcmp(data, "stuck", 5) == 0) {
    for (volatile bool spin = true; spin;) {
    }
  }
  return 0;
}
