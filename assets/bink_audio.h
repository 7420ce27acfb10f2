// Bink audio: a transform codec in two variants chosen per track. In the DCT variant each
// channel is its own transform; in the FFT variant (an inverse real DFT) the two channels of a
// stereo track are coded interleaved as one transform. Also the movie player's sound
// conversion: a file's first track decoded and brought to 22050 Hz stereo.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/bink.h"

namespace qv7assets {

// The bit cursor over one packet: least significant bit first; bits at or past bit_count read
// as 0 while pos still advances.
struct BinkAudioBits {
  const uint8_t* data = nullptr;
  uint64_t bit_count = 0;
  uint64_t pos = 0;

  uint32_t read(int bits);  // 0..32 bits, the first read bit in the least significant place
  bool read_bit() { return read(1) != 0; }
  float read_float32() { return as_float(read(32)); }
  static float as_float(uint32_t bits);
};

namespace bink_audio_tables {
extern const std::array<int, 25> kCriticalFreqs;  // band edges in Hz
extern const std::array<int, 16> kRleLength;      // coefficient runs in units of 8
constexpr int kQuantEntries = 96;
constexpr float kQuantStep = 0.15289165f;  // quant_table[i] = root * e^(kQuantStep * i)
}  // namespace bink_audio_tables

class BinkAudioDecoder {
 public:
  // `channels` of 2 or more decode as stereo. `dct` picks the variant; `version_b` is a file
  // of revision 'b'. The sample rate should be at least 1; any rate gives a usable decoder.
  BinkAudioDecoder(int sample_rate, int channels, bool dct, bool version_b);

  // Decodes one packet (as BinkFile::audio_packet hands it out) and appends its samples to
  // `out`, interleaved when stereo. A packet shorter than 8 bytes appends nothing.
  void decode_packet(const uint8_t* data, size_t size, std::vector<int16_t>& out);
  // One block of every coded channel; appends frame_len - overlap_len samples per channel.
  void decode_block(BinkAudioBits& bits, std::vector<int16_t>& out);

  int channels = 1;
  int sample_rate = 0;
  int tchannels = 1;
  bool dct = true;
  bool version_b = false;
  int frame_len = 0;
  int overlap_len = 0;
  int num_bands = 0;
  float root = 0.0f;
  std::array<float, bink_audio_tables::kQuantEntries> quant_table{};
  std::vector<int> bands;
  std::vector<std::vector<float>> previous;
  bool first = true;
  // The DCT is computed through a complex FFT of frame_len points; false computes the direct
  // sum over the cosine table instead (the reference the fast path stays within 1 of).
  bool fast_dct = true;
  // decode_packet starts no further block once `out` holds this many samples: a single huge
  // packet of hostile data could otherwise ask for billions.
  size_t max_output = SIZE_MAX;

  // The direct DCT sum of one block's coefficients (frame_len of them) into `out`, over this
  // decoder's own cosine table (built on first use, 4 * frame_len entries).
  void inverse_dct_direct(const float* coeffs, float* out);
  void inverse_dct_fast(const float* coeffs, float* out);
  void inverse_fft(const float* coeffs, float* out);

 private:
  void read_coefficients(BinkAudioBits& bits, float* coeffs);
  void fft_in_place(std::complex<double>* data) const;  // unnormalised, positive exponent

  std::vector<float> table_;                      // cos(pi j / (2N)), j < 4N; direct path only
  std::vector<std::complex<double>> twiddle_;     // e^(2 pi i k / N), k < N / 2
  std::vector<std::complex<double>> dct_shift_;   // e^(i pi k / (2N)), k < N
  std::vector<uint32_t> bit_reverse_;             // N entries
  std::vector<std::complex<double>> work_;        // N entries
  std::vector<float> coeffs_;                     // N per coded channel
  std::vector<float> output_;                     // N per coded channel
};

// The movie player's sound: the first track decoded and converted to interleaved 16-bit
// stereo at 22050 Hz, picking the nearest earlier source frame. Empty when the file has no
// track, the track's rate is below 1 or decodes to nothing. A rate below kBinkMinRate is
// refused (empty, and `refused` gets the one line to log); decoding stops once the sound is
// one second longer than the movie's pictures last, and never runs past kBinkMaxSoundSeconds.
constexpr int kBinkMinRate = 4000;
constexpr double kBinkMaxSoundSeconds = 3600.0;
constexpr int kBinkOutputRate = 22050;
std::vector<int16_t> bink_sound_22050_stereo(const BinkFile& file, std::string* refused = nullptr);

}  // namespace qv7assets
