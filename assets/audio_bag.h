// The sound bank: an index ("audio.idx") naming the clips that lie in a bag ("audio.bag").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv7assets {

// Bits of BagClip::flags. A PCM clip without the 16-bit bit holds unsigned 8-bit samples; a clip
// that is neither PCM nor IMA-ADPCM is of a kind this reader does not know.
inline constexpr uint32_t kBagClipStereo = 0x1;
inline constexpr uint32_t kBagClipPcm = 0x2;       // plain PCM samples
inline constexpr uint32_t kBagClip16Bit = 0x4;     // 16-bit samples (set on ADPCM clips too)
inline constexpr uint32_t kBagClipImaAdpcm = 0x8;  // IMA-ADPCM blocks of chunk_size bytes

// One clip of the index: where it lies in the bag and how it is stored.
struct BagClip {
  std::string name;  // as the index spells it
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t sample_rate = 0;
  uint32_t flags = 0;
  uint32_t chunk_size = 0;  // bytes per ADPCM block
};

// How a clip's samples are stored, as its flags say.
enum class BagClipKind {
  ImaAdpcm,
  Pcm16,
  Pcm8,     // unsigned, 128 is silence
  Unknown,  // neither PCM nor IMA-ADPCM: decode_bag_clip refuses it
};
BagClipKind bag_clip_kind(const BagClip& clip);

// The clip's format as decoded. Callers preset it (rate 0, 1 channel, 16 bits).
struct AudioClipInfo {
  int32_t sample_rate = 0;
  int32_t channels = 1;
  int32_t bits_per_sample = 16;
};

class AudioIdx {
 public:
  // Parses the bytes of "audio.idx"; throws "audio.idx: ..." for a bad header or entry table.
  static AudioIdx load(const uint8_t* data, size_t size);

  // The clip of that name, compared without regard to ASCII case (the first one when the
  // index names a clip twice); null when absent.
  const BagClip* find(std::string_view name) const;

  const std::vector<BagClip>& clips() const { return clips_; }

 private:
  std::vector<BagClip> clips_;
  std::unordered_map<std::string, size_t> by_name_;  // lower-cased name -> index in clips_
};

// Decodes one clip of the bag to 16-bit samples, interleaved when stereo, at the clip's own
// rate, and fills `info` with that rate and the channel count. Throws "audio.bag: ..." naming
// the clip when it lies outside the bag, its data is damaged or its kind is Unknown; the error
// concerns that clip alone, so a caller playing many skips it (bag_clip_kind tells up front).
std::vector<int16_t> decode_bag_clip(const uint8_t* bag, size_t bag_size, const BagClip& clip,
                                     AudioClipInfo& info);

}  // namespace qv7assets
