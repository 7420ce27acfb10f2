// IMA-ADPCM WAV files, decoded whole and as a stream.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    qv7assets::WavInfo info;
    qv7assets::load_wav_ima(data, size, info);
  } catch (const std::runtime_error&) {
  }
  // A try of its own, so that input the whole-file decoder rejects still reaches the stream.
  try {
    qv7assets::WavImaStream stream;
    stream.open(std::vector<uint8_t>(data, data + size));
    std::vector<int16_t> block;
    // Stops only when next_block returns false; the samples themselves are not compared.
    while (stream.next_block(block)) {
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
