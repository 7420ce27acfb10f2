// IMA-ADPCM RIFF WAVE files (speech, music): whole-file decoding and a block-by-block stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

// The format of decoded sound. Callers preset it (rate 0, 1 channel, 16 bits); the readers
// fill in the file's rate and channel count. Samples are always decoded to 16 bits.
struct WavInfo {
  int32_t sample_rate = 0;
  int32_t channels = 1;
  int32_t bits_per_sample = 16;
};

// Where the sound of an IMA-ADPCM WAV lies and how it is cut into blocks.
struct WavImaLayout {
  int channels = 0;
  int sample_rate = 0;
  size_t block_align = 0;        // bytes per block
  size_t frames_per_block = 0;   // samples per channel in a full block
  size_t data_offset = 0;        // first byte of the data chunk
  size_t data_size = 0;          // bytes of the data chunk
  uint64_t frames = 0;           // samples per channel that the data chunk codes
};

// Reads the RIFF header of an IMA-ADPCM WAV; throws "wav: ..." for anything else or damage.
WavImaLayout parse_wav_ima(const uint8_t* data, size_t size);

// Decodes a whole IMA-ADPCM WAV to 16-bit samples, interleaved when it has two channels, and
// fills `info` with its rate and channel count. Throws "wav: ..." on a bad or truncated file.
std::vector<int16_t> load_wav_ima(const uint8_t* data, size_t size, WavInfo& info);

// Decodes an IMA-ADPCM WAV one block at a time (music tracks are long; decoding them whole
// would hold minutes of samples).
class WavImaStream {
 public:
  // Takes the file's bytes; throws "wav: ..." when they are not a valid IMA-ADPCM WAV.
  void open(std::vector<uint8_t> bytes);

  int channels() const { return layout_.channels; }
  int sample_rate() const { return layout_.sample_rate; }
  uint64_t frame_count() const { return layout_.frames; }

  // Replaces `out` with the next block's samples (interleaved when stereo) and returns true;
  // at the end of the sound empties `out` and returns false. Throws "wav: ..." on a damaged
  // block.
  bool next_block(std::vector<int16_t>& out);

 private:
  std::vector<uint8_t> bytes_;
  WavImaLayout layout_;
  size_t next_offset_ = 0;   // of the next block, relative to the data chunk
  uint64_t frames_done_ = 0;
};

}  // namespace qv7assets
