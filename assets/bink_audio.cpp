#include "assets/bink_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace qv7assets {

namespace bink_audio_tables {
const std::array<int, 25> kCriticalFreqs = {100,  200,  300,  400,  510,  630,  770,  920,  1080,
                                            1270, 1480, 1720, 2000, 2320, 2700, 3150, 3700, 4400,
                                            5300, 6400, 7700, 9500, 12000, 15500, 24500};
const std::array<int, 16> kRleLength = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32, 64};
}  // namespace bink_audio_tables

namespace {

using bink_audio_tables::kCriticalFreqs;
using bink_audio_tables::kRleLength;

int16_t bink_audio_to_pcm(float x) {
  float v = x * 32768.0f;
  // Raw floats of a damaged packet can be NaN; converting one to an integer is undefined.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::nearbyint(v));
}

}  // namespace

float BinkAudioBits::as_float(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t BinkAudioBits::read(int bits) {
  if (bits <= 0) return 0;
  const uint64_t byte = pos >> 3;
  const int shift = static_cast<int>(pos & 7);
  const uint64_t bytes = bit_count >> 3;
  uint64_t window = 0;
  if (byte < bytes) {
    const uint64_t have = std::min<uint64_t>(5, bytes - byte);
    for (uint64_t b = 0; b < have; ++b) window |= uint64_t(data[byte + b]) << (8 * b);
  }
  pos += static_cast<uint64_t>(bits);
  const uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((uint64_t(1) << bits) - 1);
  return static_cast<uint32_t>((window >> shift) & mask);
}

BinkAudioDecoder::BinkAudioDecoder(int rate, int channel_count, bool dct_variant, bool b)
    : channels(channel_count >= 2 ? 2 : 1), sample_rate(rate), dct(dct_variant), version_b(b) {
  int exponent = rate < 22050 ? 9 : rate < 44100 ? 10 : 11;
  int64_t half_rate;
  if (dct) {
    frame_len = 1 << exponent;
    tchannels = channels;
    half_rate = (int64_t(rate) + 1) / 2;
    root = static_cast<float>(std::sqrt(double(frame_len)) / 32768.0);
  } else {
    if (channels == 2 && !version_b) ++exponent;
    frame_len = 1 << exponent;
    tchannels = 1;
    half_rate = (int64_t(rate) * channels + 1) / 2;
    root = static_cast<float>(2.0 / (std::sqrt(double(frame_len)) * 32768.0));
  }
  // A rate below 1 would divide by zero in the band edges; such a decoder gives noise only.
  if (half_rate < 1) half_rate = 1;
  overlap_len = frame_len / 16;
  for (int i = 0; i < bink_audio_tables::kQuantEntries; ++i) {
    quant_table[size_t(i)] = root * std::exp(bink_audio_tables::kQuantStep * float(i));
  }
  num_bands = 25;
  for (int b = 1; b <= 24; ++b) {
    if (half_rate <= kCriticalFreqs[size_t(b - 1)]) {
      num_bands = b;
      break;
    }
  }
  bands.assign(size_t(num_bands) + 1, 0);
  bands[0] = 2;
  for (int b = 1; b < num_bands; ++b) {
    bands[size_t(b)] =
        static_cast<int>((int64_t(frame_len) * kCriticalFreqs[size_t(b - 1)] / half_rate) & ~int64_t(1));
  }
  bands[size_t(num_bands)] = frame_len;
  previous.assign(size_t(tchannels), std::vector<float>(size_t(overlap_len), 0.0f));

  const size_t n = size_t(frame_len);
  int log2n = 0;
  while ((size_t(1) << log2n) < n) ++log2n;
  bit_reverse_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t r = 0;
    for (int bit = 0; bit < log2n; ++bit) r |= uint32_t((i >> bit) & 1) << (log2n - 1 - bit);
    bit_reverse_[i] = r;
  }
  twiddle_.resize(n / 2);
  for (size_t k = 0; k < n / 2; ++k) {
    const double a = 2.0 * std::numbers::pi * double(k) / double(n);
    twiddle_[k] = {std::cos(a), std::sin(a)};
  }
  if (dct) {
    dct_shift_.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const double a = std::numbers::pi * double(k) / (2.0 * double(n));
      dct_shift_[k] = {std::cos(a), std::sin(a)};
    }
  }
  work_.resize(n);
  coeffs_.assign(n * size_t(tchannels), 0.0f);
  output_.assign(n * size_t(tchannels), 0.0f);
}

void BinkAudioDecoder::decode_packet(const uint8_t* data, size_t size, std::vector<int16_t>& out) {
  if (data == nullptr || size < 8) return;
  BinkAudioBits bits;
  bits.data = data;
  bits.bit_count = uint64_t(size) * 8;
  bits.pos = 32;  // the decoded-size word
  do {
    if (out.size() >= max_output) return;
    decode_block(bits, out);
  } while (bits.pos + 32 <= bits.bit_count);
}

void BinkAudioDecoder::read_coefficients(BinkAudioBits& bits, float* coeffs) {
  const int n = frame_len;
  std::fill(coeffs, coeffs + n, 0.0f);
  for (int c = 0; c < 2; ++c) {
    float value;
    if (version_b) {
      value = bits.read_float32();
    } else {
      const int e = static_cast<int>(bits.read(5));
      const uint32_t m = bits.read(23);
      value = std::ldexp(static_cast<float>(m), e - 23);
      if (bits.read_bit()) value = -value;
    }
    coeffs[c] = value * root;
  }
  float quants[25];
  for (int b = 0; b < num_bands; ++b) {
    const uint32_t v = bits.read(8);
    quants[b] = quant_table[std::min<uint32_t>(v, bink_audio_tables::kQuantEntries - 1)];
  }
  int k = 0;
  float q = quants[0];
  int i = 2;
  while (i < n) {
    int end;
    if (version_b) {
      end = i + 16;
    } else if (bits.read_bit()) {
      end = i + kRleLength[bits.read(4)] * 8;
    } else {
      end = i + 8;
    }
    end = std::min(end, n);
    const int width = static_cast<int>(bits.read(4));
    if (width == 0) {
      std::fill(coeffs + i, coeffs + end, 0.0f);
      i = end;
      while (k < num_bands && bands[size_t(k)] < i) q = quants[k++];
    } else {
      for (; i < end; ++i) {
        if (k < num_bands && i == bands[size_t(k)]) q = quants[k++];
        const uint32_t v = bits.read(width);
        if (v == 0) {
          coeffs[i] = 0.0f;
        } else {
          const float magnitude = q * static_cast<float>(v);
          coeffs[i] = bits.read_bit() ? -magnitude : magnitude;
        }
      }
    }
  }
}

void BinkAudioDecoder::fft_in_place(std::complex<double>* data) const {
  const size_t n = size_t(frame_len);
  for (size_t half = 1, stride = n / 2; half < n; half *= 2, stride /= 2) {
    for (size_t start = 0; start < n; start += 2 * half) {
      for (size_t j = 0; j < half; ++j) {
        const std::complex<double> t = twiddle_[j * stride] * data[start + j + half];
        data[start + j + half] = data[start + j] - t;
        data[start + j] += t;
      }
    }
  }
}

void BinkAudioDecoder::inverse_dct_direct(const float* coeffs, float* out) {
  const size_t n = size_t(frame_len);
  if (table_.size() != 4 * n) {
    table_.resize(4 * n);
    for (size_t j = 0; j < 4 * n; ++j) {
      table_[j] = static_cast<float>(std::cos(std::numbers::pi * double(j) / (2.0 * double(n))));
    }
  }
  const float scale = 2.0f / static_cast<float>(n);
  for (size_t k = 0; k < n; ++k) {
    double s = coeffs[0];
    const size_t step = 2 * k + 1;
    size_t index = step;
    for (size_t m = 1; m < n; ++m) {
      s += double(coeffs[m]) * double(table_[index]);
      index += step;
      index &= 4 * n - 1;  // n is a power of two
    }
    out[k] = static_cast<float>(s) * scale;
  }
}

// s[k] = c[0] + sum c[m] cos(pi m (2k + 1) / 2N) is the real part of
// sum c[m] e^(i pi m / 2N) e^(2 pi i m (4k + 1) / 4N): one inverse FFT of N points gives the
// even outputs in order and the odd ones backwards.
void BinkAudioDecoder::inverse_dct_fast(const float* coeffs, float* out) {
  const size_t n = size_t(frame_len);
  for (size_t m = 0; m < n; ++m) work_[bit_reverse_[m]] = dct_shift_[m] * double(coeffs[m]);
  fft_in_place(work_.data());
  const float scale = 2.0f / static_cast<float>(n);
  for (size_t j = 0; j < n / 2; ++j) {
    out[2 * j] = static_cast<float>(work_[j].real()) * scale;
    out[2 * j + 1] = static_cast<float>(work_[n - 1 - j].real()) * scale;
  }
}

void BinkAudioDecoder::inverse_fft(const float* coeffs, float* out) {
  const size_t n = size_t(frame_len);
  work_[bit_reverse_[0]] = {coeffs[0], 0.0};
  work_[bit_reverse_[n / 2]] = {coeffs[1], 0.0};
  for (size_t k = 1; k < n / 2; ++k) {
    const std::complex<double> x(coeffs[2 * k], -double(coeffs[2 * k + 1]));
    work_[bit_reverse_[k]] = x;
    work_[bit_reverse_[n - k]] = std::conj(x);
  }
  fft_in_place(work_.data());
  for (size_t j = 0; j < n; ++j) out[j] = static_cast<float>(0.5 * work_[j].real());
}

void BinkAudioDecoder::decode_block(BinkAudioBits& bits, std::vector<int16_t>& out) {
  const size_t n = size_t(frame_len);
  const size_t ov = size_t(overlap_len);
  if (dct) bits.read(2);
  for (int c = 0; c < tchannels; ++c) {
    float* coeffs = coeffs_.data() + n * size_t(c);
    float* output = output_.data() + n * size_t(c);
    read_coefficients(bits, coeffs);
    if (!dct) {
      inverse_fft(coeffs, output);
    } else if (fast_dct) {
      inverse_dct_fast(coeffs, output);
    } else {
      inverse_dct_direct(coeffs, output);
    }
  }
  for (int c = 0; c < tchannels; ++c) {
    float* output = output_.data() + n * size_t(c);
    std::vector<float>& tail = previous[size_t(c)];
    if (!first) {
      const int total = tchannels * overlap_len;
      for (size_t j = 0; j < ov; ++j) {
        const int f = c + int(j) * tchannels;
        output[j] = (tail[j] * float(total - f) + output[j] * float(f)) / float(total);
      }
    }
    std::copy(output + n - ov, output + n, tail.begin());
  }
  first = false;
  bits.pos = (bits.pos + 31) & ~uint64_t(31);

  const size_t emit = n - ov;
  const size_t at = out.size();
  out.resize(at + emit * size_t(tchannels));
  int16_t* dst = out.data() + at;
  if (tchannels == 1) {
    for (size_t j = 0; j < emit; ++j) dst[j] = bink_audio_to_pcm(output_[j]);
  } else {
    const float* left = output_.data();
    const float* right = output_.data() + n;
    for (size_t j = 0; j < emit; ++j) {
      dst[2 * j] = bink_audio_to_pcm(left[j]);
      dst[2 * j + 1] = bink_audio_to_pcm(right[j]);
    }
  }
}

std::vector<int16_t> bink_sound_22050_stereo(const BinkFile& file, std::string* refused) {
  if (file.tracks.empty()) return {};
  const BinkAudioTrack& track = file.tracks[0];
  if (track.rate < 1) return {};
  if (track.rate < kBinkMinRate) {
    // Each decoded frame becomes 22050 / rate output frames: a rate of 1 would ask for gigabytes.
    if (refused != nullptr) {
      *refused = "bink: audio rate " + std::to_string(track.rate) + " Hz below " +
                 std::to_string(kBinkMinRate) + ", the movie plays silent";
    }
    return {};
  }
  const bool version_b = file.bytes.size() > 3 && file.bytes[3] == 'b';
  BinkAudioDecoder decoder(track.rate, (track.flags & bink_layout::kTrackStereo) ? 2 : 1,
                           (track.flags & bink_layout::kTrackDct) != 0, version_b);
  const size_t c = size_t(decoder.channels);

  // No more sound than the pictures last plus one second, at the player's frame time.
  const double fps_num = file.fps_num < 1 ? 15.0 : double(file.fps_num);
  const double fps_den = file.fps_den < 1 ? 1.0 : double(file.fps_den);
  // A frame time of years (a hostile divider) is no reason to hold gigabytes: an hour at most.
  const double seconds = std::min(double(file.frames) * fps_den / fps_num + 1.0, kBinkMaxSoundSeconds);
  const double cap = std::ceil(seconds * double(track.rate));
  const uint64_t cap_frames = cap >= 9.0e15 ? uint64_t(9.0e15) : uint64_t(cap);
  const uint64_t cap_samples = cap_frames * c;
  decoder.max_output = cap_samples >= SIZE_MAX ? SIZE_MAX : size_t(cap_samples);

  std::vector<int16_t> decoded;
  for (int f = 0; f < file.frames; ++f) {
    if (decoded.size() >= decoder.max_output) break;
    const BinkBytes packet = file.audio_packet(f, 0);
    if (packet.empty()) continue;
    decoder.decode_packet(packet.data(), packet.size(), decoded);
  }
  const uint64_t source_frames = std::min<uint64_t>(decoded.size() / c, cap_frames);
  if (source_frames == 0) return {};

  const double step = double(track.rate) / double(kBinkOutputRate);
  const uint64_t n = static_cast<uint64_t>(double(source_frames) / step);
  std::vector<int16_t> stereo(size_t(n) * 2, 0);
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t s = std::min<uint64_t>(static_cast<uint64_t>(double(i) * step), source_frames - 1);
    const int16_t left = decoded[size_t(s * c)];
    stereo[size_t(2 * i)] = left;
    stereo[size_t(2 * i + 1)] = c == 2 ? decoded[size_t(s * c + 1)] : left;
  }
  return stereo;
}

}  // namespace qv7assets
