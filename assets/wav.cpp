#include "assets/wav.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "assets/ima_adpcm.h"
#include "assets/media_read.h"

namespace qv7assets {
namespace {

constexpr uint16_t kFormatImaAdpcm = 0x0011;
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFmtBaseBytes = 16;      // up to and including bits per sample
constexpr size_t kFmtSamplesPerBlockAt = 18;  // after the 2-byte extra size

[[noreturn]] void wav_fail(const std::string& what) { throw std::runtime_error("wav: " + what); }


// Frames held by `bytes` bytes of data: whole blocks, then what the last, short block holds.
uint64_t frames_in_data(size_t bytes, size_t block_align, size_t frames_per_block, int channels) {
  const uint64_t whole = static_cast<uint64_t>(bytes / block_align) * frames_per_block;
  const size_t tail = std::min(ima::frames_in_block(bytes % block_align, channels), frames_per_block);
  return whole + tail;
}

// Frames to decode from the block at `offset` (relative to the data chunk) when `done` frames
// of the sound have been decoded already; 0 at the end.
size_t block_frames(const WavImaLayout& l, size_t offset, uint64_t done) {
  if (done >= l.frames || offset >= l.data_size) return 0;
  const size_t bytes = std::min(l.block_align, l.data_size - offset);
  const size_t in_block = std::min(ima::frames_in_block(bytes, l.channels), l.frames_per_block);
  return static_cast<size_t>(std::min<uint64_t>(in_block, l.frames - done));
}

[[noreturn]] void bad_step_index(const WavImaLayout& l, size_t offset) {
  wav_fail("step index out of range in the block at byte " + std::to_string(l.data_offset + offset));
}

}  // namespace

WavImaLayout parse_wav_ima(const uint8_t* data, size_t size) {
  if (size < kRiffHeaderBytes) wav_fail("truncated header");
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    wav_fail("not a RIFF WAVE file");

  const uint8_t* fmt = nullptr;
  size_t fmt_size = 0;
  bool have_data = false;
  WavImaLayout l;

  size_t pos = kRiffHeaderBytes;
  while (!have_data) {
    if (size - pos < kChunkHeaderBytes) wav_fail("no data chunk");
    const uint8_t* id = data + pos;
    const size_t chunk = media::rd32(data + pos + 4);
    const size_t body = pos + kChunkHeaderBytes;
    if (std::memcmp(id, "data", 4) == 0) {
      if (chunk > size - body) wav_fail("truncated data chunk");
      l.data_offset = body;
      l.data_size = chunk;
      have_data = true;
      break;
    }
    if (chunk > size - body) wav_fail("truncated chunk");
    if (std::memcmp(id, "fmt ", 4) == 0) {
      fmt = data + body;
      fmt_size = chunk;
    }
    pos = body + chunk + (chunk & 1);  // chunks are padded to an even size
    if (pos > size) wav_fail("truncated chunk");
  }

  if (fmt == nullptr) wav_fail("no fmt chunk before the data");
  if (fmt_size < kFmtBaseBytes) wav_fail("truncated fmt chunk");
  if (media::rd16(fmt) != kFormatImaAdpcm) wav_fail("not IMA-ADPCM (format " + std::to_string(media::rd16(fmt)) + ")");
  l.channels = media::rd16(fmt + 2);
  if (l.channels != 1 && l.channels != 2) wav_fail("unsupported channel count " + std::to_string(l.channels));
  l.sample_rate = static_cast<int>(std::min<uint32_t>(media::rd32(fmt + 4), INT32_MAX));
  l.block_align = media::rd16(fmt + 12);
  const int bits = media::rd16(fmt + 14);
  if (bits != 4) wav_fail("unsupported bits per sample " + std::to_string(bits));
  if (l.block_align < ima::kHeaderBytesPerChannel * static_cast<size_t>(l.channels))
    wav_fail("bad block align " + std::to_string(l.block_align));

  // A full block's capacity; the fmt chunk may ask for fewer (never for more).
  l.frames_per_block = ima::frames_in_block(l.block_align, l.channels);
  if (fmt_size >= kFmtSamplesPerBlockAt + 2) {
    const size_t asked = media::rd16(fmt + kFmtSamplesPerBlockAt);
    if (asked == 0 || asked > l.frames_per_block) wav_fail("bad samples per block " + std::to_string(asked));
    l.frames_per_block = asked;
  }

  // Every coded frame is sound, as other decoders play it: the frame count of a "fact" chunk
  // would cut off the encoder's padding in the last block, but players hear that padding too.
  l.frames = frames_in_data(l.data_size, l.block_align, l.frames_per_block, l.channels);
  return l;
}

std::vector<int16_t> load_wav_ima(const uint8_t* data, size_t size, WavInfo& info) {
  const WavImaLayout l = parse_wav_ima(data, size);
  const size_t channels = static_cast<size_t>(l.channels);
  // frames is bounded by the data chunk's size, so this allocation is too.
  std::vector<int16_t> samples(static_cast<size_t>(l.frames) * channels);
  size_t done = 0;
  for (size_t offset = 0; done < l.frames; offset += l.block_align) {
    const size_t frames = block_frames(l, offset, done);
    if (frames == 0) break;
    if (!ima::decode_block(data + l.data_offset + offset, l.channels, frames, samples.data() + done * channels))
      bad_step_index(l, offset);
    done += frames;
  }
  info.sample_rate = l.sample_rate;
  info.channels = l.channels;
  return samples;
}

void WavImaStream::open(std::vector<uint8_t> bytes) {
  const WavImaLayout layout = parse_wav_ima(bytes.data(), bytes.size());
  bytes_ = std::move(bytes);
  layout_ = layout;
  next_offset_ = 0;
  frames_done_ = 0;
}

bool WavImaStream::next_block(std::vector<int16_t>& out) {
  out.clear();
  const size_t frames = block_frames(layout_, next_offset_, frames_done_);
  if (frames == 0) return false;
  out.resize(frames * static_cast<size_t>(layout_.channels));
  if (!ima::decode_block(bytes_.data() + layout_.data_offset + next_offset_, layout_.channels, frames,
                         out.data()))
    bad_step_index(layout_, next_offset_);
  next_offset_ += layout_.block_align;
  frames_done_ += frames;
  return true;
}

}  // namespace qv7assets
