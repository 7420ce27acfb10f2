// Movie sound: an input that parses as a movie file is converted as the player would; any
// input is also cut into audio packets (a length byte before each) of a movie made around
// them, whose one track's rate, channels, codec variant and revision the first byte picks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_audio.h"

namespace {

void bink_audio_fuzz_put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A movie of one 16 x 16 frame per packet, each frame the packet and no picture.
std::vector<uint8_t> bink_audio_fuzz_movie(const uint8_t* data, size_t size) {
  static constexpr uint16_t kRates[] = {4000, 8000, 11025, 22050, 44099, 44100, 48000, 65535};
  const uint8_t pick = data[0];
  std::vector<std::vector<uint8_t>> packets;
  for (size_t at = 1; at < size && packets.size() < 64;) {
    const size_t length = data[at] * 4u;
    ++at;
    const size_t take = length < size - at ? length : size - at;
    packets.emplace_back(data + at, data + at + take);
    at += take;
  }
  const uint32_t frames = uint32_t(packets.size());
  std::vector<uint8_t> out = {'B', 'I', 'K', uint8_t((pick & 16) ? 'b' : 'i')};
  bink_audio_fuzz_put32(out, 0);
  bink_audio_fuzz_put32(out, frames);
  bink_audio_fuzz_put32(out, 0);
  bink_audio_fuzz_put32(out, frames);
  bink_audio_fuzz_put32(out, 16);
  bink_audio_fuzz_put32(out, 16);
  bink_audio_fuzz_put32(out, 15);
  bink_audio_fuzz_put32(out, 1);
  bink_audio_fuzz_put32(out, 0);
  bink_audio_fuzz_put32(out, 1);
  bink_audio_fuzz_put32(out, 0);
  const uint16_t rate = kRates[pick & 7];
  const uint16_t flags = uint16_t(((pick & 8) ? 0x2000 : 0) | ((pick & 32) ? 0x1000 : 0));
  out.push_back(uint8_t(rate));
  out.push_back(uint8_t(rate >> 8));
  out.push_back(uint8_t(flags));
  out.push_back(uint8_t(flags >> 8));
  bink_audio_fuzz_put32(out, 0);
  size_t at = out.size() + 4 * (size_t(frames) + 1);
  for (const auto& p : packets) {
    bink_audio_fuzz_put32(out, uint32_t(at));
    at += (4 + p.size() + 1) & ~size_t(1);
  }
  bink_audio_fuzz_put32(out, uint32_t(at));
  for (const auto& p : packets) {
    bink_audio_fuzz_put32(out, uint32_t(p.size()));
    out.insert(out.end(), p.begin(), p.end());
    if (p.size() % 2) out.push_back(0);
  }
  for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t((out.size() - 8) >> (8 * i));
  return out;
}

void bink_audio_fuzz_convert(std::vector<uint8_t> bytes) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::move(bytes));
    const auto sound = qv7assets::bink_sound_22050_stereo(file);
    if (sound.size() % 2 != 0) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bink_audio_fuzz_convert(std::vector<uint8_t>(data, data + size));
  if (size >= 1) bink_audio_fuzz_convert(bink_audio_fuzz_movie(data, size));
  return 0;
}
