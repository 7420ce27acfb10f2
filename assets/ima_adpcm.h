// IMA-ADPCM block decoding shared by the WAV reader and the sound bag reader.
//
// Both store the same block layout: per channel a 4-byte header (the first sample as a
// little-endian int16, the step index, one reserved byte), then the nibbles in 4-byte groups
// that alternate between the channels, low nibble first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7assets::ima {

inline constexpr int kMaxStepIndex = 88;
inline constexpr size_t kHeaderBytesPerChannel = 4;

// Frames (samples per channel) held by `bytes` bytes of one block; 0 when the bytes do not
// even hold the block header. Trailing bytes that do not fill a nibble group are ignored.
size_t frames_in_block(size_t bytes, int channels);

// Decodes the first `frames` frames of one block (1 or 2 channels) into `out`, interleaved.
// `frames` must not exceed frames_in_block(block_bytes). Returns false, leaving `out`
// partly written, when a channel header holds a step index above kMaxStepIndex.
bool decode_block(const uint8_t* block, int channels, size_t frames, int16_t* out);

// One channel's decoder state, for encoders that must track what the decoder will see.
struct State {
  int predictor = 0;   // -32768..32767
  int step_index = 0;  // 0..kMaxStepIndex
};

int step_size(int step_index);
// Applies one 4-bit code to the state exactly as decode_block does.
void advance(State& state, int nibble);

}  // namespace qv7assets::ima
