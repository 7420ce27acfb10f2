// The movie video decoder: each frame's video packet, as libavformat's Bink demuxer cuts it from
// the movie's bytes, decoded by libavcodec into three 8-bit planes (luma, then the blue and the
// red difference at half resolution) and, on request, an RGBA picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/bink.h"

namespace qv7assets {

class BinkVideoDecoder {
 public:
  // Keeps `file` by reference: it must outlive the decoder and stay in place. Opens the
  // demuxer and the codec at once; throws std::runtime_error "bink: ..." with libavformat's or
  // libavcodec's reason when either refuses the movie.
  explicit BinkVideoDecoder(const BinkFile& file);
  ~BinkVideoDecoder();
  BinkVideoDecoder(BinkVideoDecoder&&) noexcept;
  BinkVideoDecoder& operator=(BinkVideoDecoder&&) noexcept;
  BinkVideoDecoder(const BinkVideoDecoder&) = delete;
  BinkVideoDecoder& operator=(const BinkVideoDecoder&) = delete;

  // Makes frame n the current picture, starting at the nearest keyframe at or before it unless
  // n follows the last decoded frame. Throws std::out_of_range "bink: frame index out of range"
  // for n outside the movie and std::runtime_error "bink: frame N: <libavcodec's reason>" for a
  // frame that does not decode.
  void decode_frame(int n);
  // width * height * 4 bytes, R, G, B, A; empty before the first frame.
  std::vector<uint8_t> rgba() const;
  // The same into a caller's buffer of width * height * 4 bytes; false (nothing written) before
  // the first frame.
  bool rgba_into(uint8_t* out) const;

  // The planes in whole 8-pixel blocks: luma (width + 7) / 8 * 8 wide and (height + 7) / 8 * 8
  // rows, chroma (width + 15) / 16 * 8 by (height + 15) / 16 * 8.
  const uint8_t* y() const;
  const uint8_t* u() const;
  const uint8_t* v() const;
  int y_w() const;
  int y_h() const;
  int y_stride() const;
  int uv_w() const;
  int uv_h() const;
  int uv_stride() const;
  int y_rows() const;
  int uv_rows() const;
  int last_frame() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv7assets
