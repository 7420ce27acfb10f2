// A replay program of one target linked in under libFuzzer's own names: the driver's tests use
// it for the targets that exist only to test the driver.
#include "fuzz/driver/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  return replay_inputs(argc, argv, LLVMFuzzerTestOneInput, LLVMFuzzerInitialize);
}
