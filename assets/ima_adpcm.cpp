/*
 * Decodes IMA-ADPCM blocks and steps one channel's state for encoders. Both paths look up the same
 * compile-time tables by step index and 4-bit code and clamp the predictor to 16 bits, which keeps
 * advance in step with decode_block. The decoder is not told the block's size, so its caller has
 * to bound the frame count.
 */
#include "assets/ima_adpcm.h"

#include <algorithm>
#include <array>

namespace qv7assets::ima {
namespace {

constexpr std::array<int, kMaxStepIndex + 1> kStepSize = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr std::array<int, 8> kIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8};

// Every (step index, nibble) pair resolved ahead: the signed difference to add to the
// predictor and the next step index. The difference is the sum of shifted steps, not a
// multiplication, because that is how encoders round and decoders must match them bit for bit.
struct Tables {
  int32_t diff[kMaxStepIndex + 1][16];
  uint8_t next[kMaxStepIndex + 1][16];
};

constexpr Tables make_tables() {
  Tables t{};
  for (int i = 0; i <= kMaxStepIndex; ++i) {
    const int step = kStepSize[i];
    for (int n = 0; n < 16; ++n) {
      // Each shift drops its fraction separately: step 7 with code 7 gives 0 + 7 + 3 + 1 = 11,
      // where 7 * 15 / 8 would give 13.
      int d = step >> 3;
      if (n & 4) d += step;
      if (n & 2) d += step >> 1;
      if (n & 1) d += step >> 2;
      t.diff[i][n] = (n & 8) ? -d : d;
      // Clamping here keeps each stored index valid for the next lookup: 88 + 8 stays 88, and 0 -
      // 1 stays 0.
      t.next[i][n] = static_cast<uint8_t>(std::clamp(i + kIndexAdjust[n & 7], 0, kMaxStepIndex));
    }
  }
  return t;
}

constexpr Tables kTables = make_tables();

// Decodes `count` nibbles of channel `c` into out[0], out[Ch], out[2 * Ch], ...
template <int Ch>
void decode_channel(const uint8_t* data, int c, size_t count, int pred, int index, int16_t* out) {
  for (size_t k = 0; k < count; ++k) {
    // In stereo, eight nibbles of a channel fill 4 bytes of each 8-byte group: k = 9, c = 1 reads
    // byte 8 + 4 + 0 = 12, high nibble.
    const size_t byte = Ch == 1 ? (k >> 1) : ((k >> 3) * 8 + static_cast<size_t>(c) * 4 + ((k & 7) >> 1));
    const int n = (data[byte] >> ((k & 1) * 4)) & 15;
    pred = std::clamp(pred + kTables.diff[index][n], -32768, 32767);
    index = kTables.next[index][n];
    out[k * Ch] = static_cast<int16_t>(pred);
  }
}

}  // namespace

size_t frames_in_block(size_t bytes, int channels) {
  const size_t header = kHeaderBytesPerChannel * static_cast<size_t>(channels);
  if (bytes < header) return 0;
  // The header's own sample is the extra frame: 2048 stereo bytes hold 2040 / 8 = 255 groups, so
  // 2041 frames. The channel count must not be zero, as it scales the divisor.
  const size_t groups = (bytes - header) / header;  // 4 bytes per channel: 8 nibbles each
  return groups * 8 + 1;
}

int step_size(int step_index) { return kStepSize[static_cast<size_t>(std::clamp(step_index, 0, kMaxStepIndex))]; }

void advance(State& state, int nibble) {
  // Callers can set the state's fields freely, so the index is brought into the table's range
  // first.
  const int i = std::clamp(state.step_index, 0, kMaxStepIndex);
  const int n = nibble & 15;
  state.predictor = std::clamp(state.predictor + kTables.diff[i][n], -32768, 32767);
  state.step_index = kTables.next[i][n];
}

bool decode_block(const uint8_t* block, int channels, size_t frames, int16_t* out) {
  // Also keeps frames - 1 below from wrapping around.
  if (frames == 0) return true;
  const uint8_t* data = block + kHeaderBytesPerChannel * static_cast<size_t>(channels);
  for (int c = 0; c < channels; ++c) {
    const uint8_t* h = block + kHeaderBytesPerChannel * static_cast<size_t>(c);
    // The cast restores the sign: bytes FF FF make 65535, then -1.
    const int pred = static_cast<int16_t>(h[0] | (h[1] << 8));
    const int index = h[2];
    // Checked before decode_channel, which indexes the tables unchecked.
    if (index > kMaxStepIndex) return false;
    out[c] = static_cast<int16_t>(pred);
    if (channels == 1)
      decode_channel<1>(data, c, frames - 1, pred, index, out + 1);
    else
      decode_channel<2>(data, c, frames - 1, pred, index, out + 2 + c);
  }
  return true;
}

}  // namespace qv7assets::ima
