/*
 * Turns the sound bank's index into a list of clips, and one clip's bytes from the bag into 16-bit
 * samples. Loading checks the header and the clip count before it reads an entry, then records
 * each clip and its lower-cased name for lookup. Decoding takes a clip record with the bag's
 * bytes, picks the storage kind from the flags and checks the clip's range before touching its
 * data. Both steps report bad input by throwing.
 */
#include "assets/audio_bag.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "assets/ima_adpcm.h"
#include "assets/ini_text.h"
#include "assets/media_read.h"

namespace qv7assets {
namespace {

constexpr char kIdxMagic[4] = {'G', 'A', 'B', 'A'};
constexpr uint32_t kIdxVersion = 2;
constexpr size_t kIdxHeaderBytes = 12;  // magic, version, clip count
constexpr size_t kIdxNameBytes = 16;
constexpr size_t kIdxEntryBytes = kIdxNameBytes + 5 * 4;  // name, offset, size, rate, flags, chunk

[[noreturn]] void bag_fail(const BagClip& clip, const std::string& what) {
  throw std::runtime_error("audio.bag: " + what + " (clip " + clip.name + ")");
}

}  // namespace

AudioIdx AudioIdx::load(const uint8_t* data, size_t size) {
  if (size < kIdxHeaderBytes) throw std::runtime_error("audio.idx: truncated header");
  if (std::memcmp(data, kIdxMagic, sizeof kIdxMagic) != 0) throw std::runtime_error("audio.idx: bad magic");
  const uint32_t version = media::rd32(data + 4);
  if (version != kIdxVersion)
    throw std::runtime_error("audio.idx: unsupported version " + std::to_string(version));
  const uint32_t count = media::rd32(data + 8);
  // Dividing the space left, rather than multiplying the count, cannot overflow. An 84-byte file
  // leaves 72 bytes after the header, so a count of 2 passes and 3 throws; bytes past the last
  // entry are ignored.
  if (count > (size - kIdxHeaderBytes) / kIdxEntryBytes)
    throw std::runtime_error("audio.idx: clip count " + std::to_string(count) + " exceeds the file");

  AudioIdx idx;
  idx.clips_.reserve(count);
  idx.by_name_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kIdxHeaderBytes + static_cast<size_t>(i) * kIdxEntryBytes;
    const auto* name = reinterpret_cast<const char*>(e);
    BagClip clip;
    // A name that fills all 16 bytes has no terminator, so the length is bounded by the field.
    clip.name.assign(name, strnlen(name, kIdxNameBytes));
    clip.offset = media::rd32(e + 16);
    clip.size = media::rd32(e + 20);
    clip.sample_rate = media::rd32(e + 24);
    clip.flags = media::rd32(e + 28);
    clip.chunk_size = media::rd32(e + 32);
    // The index is taken before the push, so it is the position this clip is about to get; emplace
    // keeps the earlier clip when a name repeats.
    idx.by_name_.emplace(to_lower(clip.name), idx.clips_.size());
    idx.clips_.push_back(std::move(clip));
  }
  return idx;
}

const BagClip* AudioIdx::find(std::string_view name) const {
  const auto it = by_name_.find(to_lower(name));
  return it == by_name_.end() ? nullptr : &clips_[it->second];
}

BagClipKind bag_clip_kind(const BagClip& clip) {
  if (clip.flags & kBagClipImaAdpcm) return BagClipKind::ImaAdpcm;
  if (clip.flags & kBagClipPcm) return (clip.flags & kBagClip16Bit) ? BagClipKind::Pcm16 : BagClipKind::Pcm8;
  return BagClipKind::Unknown;
}

std::vector<int16_t> decode_bag_clip(const uint8_t* bag, size_t bag_size, const BagClip& clip,
                                     AudioClipInfo& info) {
  const BagClipKind kind = bag_clip_kind(clip);
  if (kind == BagClipKind::Unknown) bag_fail(clip, "unsupported format flags " + std::to_string(clip.flags));
  // Comparing the size with what remains after the offset avoids the 32-bit wrap that offset +
  // size could have.
  if (clip.offset > bag_size || clip.size > bag_size - clip.offset) bag_fail(clip, "clip outside the bag");
  const uint8_t* data = bag + clip.offset;
  const int channels = (clip.flags & kBagClipStereo) ? 2 : 1;
  std::vector<int16_t> samples;

  if (kind == BagClipKind::ImaAdpcm) {
    const size_t block = clip.chunk_size;
    if (block < ima::kHeaderBytesPerChannel * static_cast<size_t>(channels))
      bag_fail(clip, "bad chunk size " + std::to_string(block));
    const size_t per_block = ima::frames_in_block(block, channels);
    // The remainder counts as a shorter last block: 2500 bytes in blocks of 1024 are two full
    // blocks and one of 452. The loop below sizes its blocks the same way, so its writes fit the
    // buffer.
    const size_t frames = clip.size / block * per_block + ima::frames_in_block(clip.size % block, channels);
    samples.resize(frames * static_cast<size_t>(channels));
    size_t done = 0;
    for (size_t offset = 0; offset < clip.size; offset += block) {
      const size_t n = ima::frames_in_block(std::min<size_t>(block, clip.size - offset), channels);
      if (!ima::decode_block(data + offset, channels, n, samples.data() + done * static_cast<size_t>(channels)))
        bag_fail(clip, "step index out of range");
      done += n;
    }
  } else if (kind == BagClipKind::Pcm16) {
    // A trailing odd byte, or half a stereo frame, is not a sample.
    const size_t frame_bytes = 2 * static_cast<size_t>(channels);
    // Dividing first drops the partial frame: 7 stereo bytes give 7 / 4 * 2 = 2 samples.
    samples.resize(clip.size / frame_bytes * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  } else {
    // Unsigned 8-bit samples widened to the 16-bit range; half a stereo frame is not a sample.
    samples.resize(clip.size / static_cast<size_t>(channels) * static_cast<size_t>(channels));
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
  }

  // Capped so that a huge rate in the index cannot turn negative in the signed field.
  info.sample_rate = static_cast<int32_t>(std::min<uint32_t>(clip.sample_rate, INT32_MAX));
  info.channels = channels;
  return samples;
}

}  // namespace qv7assets
