#include "assets/bink.h"

#include <stdexcept>
#include <utility>

#include "assets/media_read.h"

namespace qv7assets {

namespace {

using media::rd16;
using media::rd32;

// The offset proper of an index entry: bit 0 is the keyframe bit.
uint32_t bink_entry_offset(uint32_t entry) { return entry & ~bink_layout::kKeyframeBit; }

}  // namespace

BinkFile BinkFile::parse(std::vector<uint8_t> data) {
  using namespace bink_layout;
  if (data.size() < kHeaderSize) throw std::runtime_error("bink: shorter than header");
  if (data[0] != 'B' || data[1] != 'I' || data[2] != 'K') {
    throw std::runtime_error("bink: bad magic (not \"BIK\")");
  }
  const uint8_t* p = data.data();
  BinkFile file;
  const uint32_t frames = rd32(p + kFramesAt);
  file.frames = static_cast<int32_t>(frames);
  file.width = static_cast<int32_t>(rd32(p + kWidthAt));
  file.height = static_cast<int32_t>(rd32(p + kHeightAt));
  file.fps_num = static_cast<int32_t>(rd32(p + kFpsNumAt));
  file.fps_den = static_cast<int32_t>(rd32(p + kFpsDenAt));
  const uint64_t track_count = rd32(p + kTracksAt);

  const uint64_t size = data.size();
  const uint64_t index_at = kHeaderSize + 12 * track_count;
  const uint64_t index_len = uint64_t(frames) + 1;
  if (size < index_at || (size - index_at) / 4 < index_len) {
    throw std::runtime_error("bink: truncated frame index");
  }
  // A frame count past the signed range cannot be addressed by the int frame numbers.
  if (file.frames < 0) throw std::runtime_error("bink: truncated frame index");
  // The decoder sizes its planes from these: a negative or huge side would ask for gigabytes.
  if (file.width < 1 || file.width > kMaxSide || file.height < 1 || file.height > kMaxSide) {
    throw std::runtime_error("bink: picture size out of range");
  }

  const uint64_t n = track_count;
  file.tracks.reserve(n);
  for (uint64_t k = 0; k < n; ++k) {
    BinkAudioTrack track;
    track.rate = rd16(p + kHeaderSize + 4 * n + 4 * k);
    track.flags = rd16(p + kHeaderSize + 2 + 4 * n + 4 * k);
    track.id = static_cast<int>(rd32(p + kHeaderSize + 8 * n + 4 * k));
    file.tracks.push_back(track);
  }
  file.offsets.resize(index_len);
  for (uint64_t i = 0; i < index_len; ++i) file.offsets[i] = rd32(p + index_at + 4 * i);
  file.bytes = std::move(data);
  return file;
}

bool BinkFile::is_keyframe(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= offsets.size()) {
    throw std::out_of_range("bink: frame index out of range");
  }
  return (offsets[static_cast<size_t>(i)] & bink_layout::kKeyframeBit) != 0;
}

BinkBytes BinkFile::frame(int i) const {
  if (i < 0 || i >= frames) throw std::out_of_range("bink: frame index out of range");
  // A record whose index is shorter than its frame count was not made by parse.
  if (static_cast<size_t>(i) + 1 >= offsets.size()) {
    throw std::runtime_error("bink: frame range outside file");
  }
  uint64_t start = bink_entry_offset(offsets[static_cast<size_t>(i)]);
  const uint64_t end = bink_entry_offset(offsets[static_cast<size_t>(i) + 1]);
  if (end < start || end > bytes.size()) throw std::runtime_error("bink: frame range outside file");
  for (size_t t = 0; t < tracks.size(); ++t) {
    if (start + 4 > end) throw std::runtime_error("bink: audio packet outside frame");
    const uint64_t length = rd32(bytes.data() + start);
    if (length > end - start - 4) throw std::runtime_error("bink: audio packet outside frame");
    start += 4 + length;
  }
  if (start == end) return {};
  return BinkBytes(bytes.data() + start, static_cast<size_t>(end - start));
}

BinkBytes BinkFile::audio_packet(int frame, int track) const noexcept {
  if (frame < 0 || track < 0 || frame >= frames) return {};
  if (static_cast<size_t>(track) >= tracks.size()) return {};
  if (static_cast<size_t>(frame) + 1 >= offsets.size()) return {};
  uint64_t start = bink_entry_offset(offsets[static_cast<size_t>(frame)]);
  const uint64_t end = bink_entry_offset(offsets[static_cast<size_t>(frame) + 1]);
  if (end < start || end > bytes.size()) return {};
  for (int t = 0;; ++t) {
    if (start + 4 > end) return {};
    const uint64_t length = rd32(bytes.data() + start);
    if (length > end - start - 4) return {};
    if (t == track) {
      if (length == 0) return {};
      return BinkBytes(bytes.data() + start + 4, static_cast<size_t>(length));
    }
    start += 4 + length;
  }
}

}  // namespace qv7assets
