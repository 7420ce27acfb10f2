// Bink audio packets through both codec variants, then a movie's sound conversion. An input
// that parses as a movie file is converted as the player would; any input is also cut into
// packets (a length byte before each) for decoders picked by its first byte.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::vector<uint8_t>(data, data + size));
    const auto sound = qv7assets::bink_sound_22050_stereo(file);
    if (sound.size() % 2 != 0) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  if (size < 1) return 0;
  static constexpr int kRates[] = {1, 4000, 8000, 11025, 22050, 44099, 44100, 65535};
  const uint8_t pick = data[0];
  const int rate = kRates[pick & 7];
  const int channels = (pick & 8) ? 2 : 1;
  const bool version_b = (pick & 16) != 0;
  for (bool dct : {true, false}) {
    qv7assets::BinkAudioDecoder decoder(rate, channels, dct, version_b);
    decoder.max_output = size_t(1) << 20;
    std::vector<int16_t> out;
    size_t at = 1;
    while (at < size && out.size() < decoder.max_output) {
      const size_t length = data[at] * 4u;
      ++at;
      const size_t take = length < size - at ? length : size - at;
      decoder.decode_packet(data + at, take, out);
      at += take;
    }
  }
  return 0;
}
