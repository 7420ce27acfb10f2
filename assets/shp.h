// The game's sprite files: a canvas size and a list of frames, each a box inside the canvas
// holding palette indices (0 is transparent), stored raw or as length-prefixed scan lines,
// optionally with runs of transparent pixels packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

// File layout. All fields little-endian.
namespace shp_layout {
constexpr size_t kHeaderSize = 8;        // u16 zero, u16 canvas width, u16 canvas height, u16 frames
constexpr size_t kFrameHeaderSize = 24;  // u16 x, y, width, height; u32 flags; u32 colour; u32 0; u32 offset
constexpr size_t kFrameFlagsAt = 8;      // low byte of the flags is the frame's storage kind
constexpr size_t kFrameOffsetAt = 20;    // file offset of the frame's data; 0 for a frame without data
constexpr size_t kLineLengthSize = 2;    // kinds 2 and 3: each scan line starts with its u16 length
// Frame storage kinds.
constexpr uint8_t kRaw = 0;              // width * height bytes, as kind 1
constexpr uint8_t kRawAlt = 1;
constexpr uint8_t kLines = 2;            // per line: u16 length (counting itself), then raw pixels
constexpr uint8_t kLinesRle = 3;         // per line: u16 length, then bytes where 0, n is n clear pixels
}  // namespace shp_layout

// The box of one frame inside the sprite canvas. Width or height 0 means an empty frame.
struct ShpFrame {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class ShpFile {
 public:
  // No frame decodes to more pixels than this (a 4096 by 4096 picture).
  static constexpr uint64_t kMaxFramePixels = uint64_t(1) << 24;
  // All frames together decode to at most this many pixels per byte of the file: a packed
  // line spends two bytes on a run of up to 255 clear pixels, and a line may stop short.
  static constexpr uint64_t kMaxPixelsPerByte = 256;

  ShpFile() = default;  // the empty sprite: no frames, canvas 0 by 0

  // Checks every frame's data lies inside the file, so decoding cannot fail later. The work
  // stays within a multiple of the file's size: frames that share one line table have it
  // walked once, line tables may not overlap otherwise, and all frames' pixels together are
  // limited by kMaxPixelsPerByte.
  // Throws "shp: too small", "shp: truncated frame headers" and other "shp: " errors.
  static ShpFile load(const uint8_t* data, size_t size);
  static ShpFile load(std::vector<uint8_t> bytes);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int frame_count() const { return int(frames_.size()); }
  const std::vector<ShpFrame>& frames() const { return frames_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // Throws "shp: frame index out of range" for a bad index.
  const ShpFrame& frame_info(int frame) const;
  // width * height palette indices, row by row, 0 where the frame stores nothing.
  std::vector<uint8_t> decode_indexed(int frame) const;
  // The same into a caller's buffer of at least width * height bytes.
  void decode_indexed_into(int frame, uint8_t* out) const;

 private:
  struct Storage {
    uint8_t kind = shp_layout::kRaw;
    uint32_t offset = 0;
  };

  std::vector<uint8_t> bytes_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<ShpFrame> frames_;
  std::vector<Storage> storage_;
};

}  // namespace qv7assets
