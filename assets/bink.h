// Bink movie files of the first generation (signature "BIK"): the header values the movie
// lookup and the player go by, the audio tracks and the frame index with its keyframe bits,
// from which the video decoder starts a seek. Nothing here decodes or cuts frames: libavformat's
// demuxer does that for the decoders (assets/bink_video.h, assets/bink_audio.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7assets {

namespace bink_layout {
constexpr size_t kHeaderSize = 44;
constexpr size_t kFramesAt = 8;
constexpr size_t kWidthAt = 20;
constexpr size_t kHeightAt = 24;
constexpr size_t kFpsNumAt = 28;
constexpr size_t kFpsDenAt = 32;
constexpr size_t kTracksAt = 40;
constexpr uint32_t kKeyframeBit = 1;      // bit 0 of a frame-index entry
constexpr int kTrackStereo = 0x2000;      // track flag: two channels
constexpr int kTrackDct = 0x1000;         // track flag: the DCT variant of the audio codec
// A picture larger than this on either side is refused: the decoder sizes its planes, the
// player its RGBA copy and its texture from it, and 4096 is what every renderer takes.
constexpr int32_t kMaxSide = 4096;
// A frame time longer than this is refused: the picture would stand still for minutes.
constexpr double kMaxFrameSeconds = 10.0;
}  // namespace bink_layout

struct BinkAudioTrack {
  int rate = 0;   // sample rate in Hz
  int flags = 0;  // kTrackStereo, kTrackDct
  int id = 0;
};

// The frame time the player shows a movie at: fps_den / fps_num seconds, a numerator below 1
// counting as 15 and a divider below 1 as 1.
double bink_frame_seconds(int32_t fps_num, int32_t fps_den);

// How many leading bytes of a file of `file_size` bytes `parse` looks at, from the file's first
// kHeaderSize bytes: the header, the track table and the frame index, or the header alone when
// the file cannot hold the rest (parse then fails on those bytes as on the whole file). A caller
// that only asks whether a movie would open reads that much, not the frames.
uint64_t bink_head_bytes(const uint8_t* header, uint64_t file_size);

// One movie file held whole in memory. The decoders read `bytes` and keep a pointer to the
// record itself, so owners keep it in place (on the heap).
struct BinkFile {
  int32_t width = 0;
  int32_t height = 0;
  int32_t frames = 0;
  int32_t fps_num = 0;
  int32_t fps_den = 0;
  std::vector<uint32_t> offsets;  // frames + 1 entries as stored, keyframe bits included
  std::vector<uint8_t> bytes;     // the whole file
  std::vector<BinkAudioTrack> tracks;

  // Checks and reads the header, tracks and frame index before anything is sized from them;
  // takes the bytes over. Throws std::runtime_error "bink: ..." for a short file, a bad
  // signature, a frame index the file cannot hold ("bink: truncated frame index"), a picture
  // without pixels or larger than kMaxSide on a side, and a frame time over kMaxFrameSeconds.
  static BinkFile parse(std::vector<uint8_t> data);

  // Bit 0 of index entry i, for i in 0..frames (the end entry included); std::out_of_range
  // "bink: frame index out of range" otherwise.
  bool is_keyframe(int i) const;
};

}  // namespace qv7assets
