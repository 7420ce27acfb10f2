// stable: the declarations below stay as they are; the video decoder builds on them.
// Bink movie files of the first generation (signature "BIK"): the header, the audio tracks
// and the frame index, and the cut of each frame into its audio packets and video payload.
// Nothing here decodes: the video payload goes to the video decoder, the packets to
// BinkAudioDecoder (assets/bink_audio.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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
// A picture larger than this on either side is refused: the decoder sizes its planes from it.
constexpr int32_t kMaxSide = 4096;
}  // namespace bink_layout

struct BinkAudioTrack {
  int rate = 0;   // sample rate in Hz
  int flags = 0;  // kTrackStereo, kTrackDct
  int id = 0;
};

// A view into BinkFile::bytes; empty is {nullptr, 0}.
using BinkBytes = std::span<const uint8_t>;

// One movie file held whole in memory. Views handed out point into `bytes`; a video decoder
// keeps a pointer to the record itself, so owners keep it in place (on the heap).
struct BinkFile {
  int32_t width = 0;
  int32_t height = 0;
  int32_t frames = 0;
  int32_t fps_num = 0;
  int32_t fps_den = 0;
  std::vector<uint32_t> offsets;  // frames + 1 entries as stored, keyframe bits included
  std::vector<uint8_t> bytes;     // the whole file
  std::vector<BinkAudioTrack> tracks;

  // Checks and reads the header, tracks and frame index; takes the bytes over. Throws
  // std::runtime_error "bink: ..." for a short file, a bad signature, a truncated index or a
  // picture side outside 1..kMaxSide ("bink: picture size out of range").
  static BinkFile parse(std::vector<uint8_t> data);

  // Bit 0 of index entry i, for i in 0..frames (the end entry included); std::out_of_range
  // "bink: frame index out of range" otherwise.
  bool is_keyframe(int i) const;

  // Frame i's video payload (audio packets stripped), possibly empty. Throws
  // std::out_of_range for i outside 0..frames-1, std::runtime_error for a frame range outside
  // the file or an audio packet outside its frame.
  BinkBytes frame(int i) const;

  // Track `track`'s packet in frame `frame`, without its length word; empty when anything is
  // out of range or inconsistent, or the packet has length 0. Never throws.
  BinkBytes audio_packet(int frame, int track) const noexcept;
};

}  // namespace qv7assets
