#include "assets/bink.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "assets/media_read.h"

namespace qv7assets {

namespace {

using media::rd16;
using media::rd32;

std::string bink_picture(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

double bink_frame_seconds(int32_t fps_num, int32_t fps_den) {
  const int32_t n = fps_num < 1 ? 15 : fps_num;
  const int32_t d = fps_den < 1 ? 1 : fps_den;
  return static_cast<double>(d) / n;
}

uint64_t bink_head_bytes(const uint8_t* header, uint64_t file_size) {
  using namespace bink_layout;
  const uint64_t tracks = rd32(header + kTracksAt), frames = rd32(header + kFramesAt);
  const uint64_t need = kHeaderSize + 12 * tracks + 4 * (frames + 1);
  return need <= file_size ? need : std::min<uint64_t>(file_size, kHeaderSize);
}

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
  if (file.width < 1 || file.height < 1) {
    throw std::runtime_error("bink: picture " + bink_picture(file.width, file.height) + " has no pixels");
  }
  if (file.width > kMaxSide || file.height > kMaxSide) {
    throw std::runtime_error("bink: picture " + bink_picture(file.width, file.height) + " larger than the " +
                             bink_picture(kMaxSide, kMaxSide) + " a movie may show");
  }
  if (bink_frame_seconds(file.fps_num, file.fps_den) > kMaxFrameSeconds) {
    throw std::runtime_error("bink: frame rate " + std::to_string(uint32_t(file.fps_num)) + "/" +
                             std::to_string(uint32_t(file.fps_den)) +
                             " holds each picture longer than 10 s");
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

}  // namespace qv7assets
