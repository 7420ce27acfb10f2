#include "assets/bink_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "assets/bink_av.h"

namespace qv7assets {

struct BinkVideoDecoder::Impl {
  struct BvPlane {
    int w = 0, h = 0;          // pixels
    int stride = 0, rows = 0;  // whole 8 by 8 blocks
  };
  const BinkFile* file = nullptr;
  int width = 0, height = 0;
  BvPlane planes[3];
  std::vector<uint8_t> cur[3];
  std::unique_ptr<BinkDemuxer> demux;
  AVCodecContext* codec = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  int last = -1;
  int next_packet = 0;  // the frame whose video packet the demuxer hands out next
  bool fresh = true;    // the codec has decoded nothing since it was opened
  bool broken = false;  // a frame failed: the codec's state is no base for the next one

  ~Impl() {
    avcodec_free_context(&codec);
    av_packet_free(&pkt);
    av_frame_free(&frame);
  }

  [[noreturn]] void fail(int n, const std::string& why) const {
    throw std::runtime_error("bink: frame " + std::to_string(n) + ": " + why);
  }

  // A new codec: a movie decoded from a keyframe must not see the picture of before the jump.
  void open_codec() {
    avcodec_free_context(&codec);
    fresh = true;
    std::string why;
    codec = bink_av_open_codec(demux->format(), 0, why);
    if (!codec) throw std::runtime_error("bink: the movie's video: " + why);
  }

  // Moves the demuxer to frame `start`'s packet without decoding on the way.
  void reach(int start) {
    std::string why;
    if (next_packet > start) {
      if (!demux->rewind(why)) fail(start, why);
      next_packet = 0;
    }
    while (next_packet < start) {
      if (!demux->next(0, pkt, why)) fail(next_packet, why);
      ++next_packet;
    }
    av_packet_unref(pkt);
  }

  void decode_one(int n) {
    std::string why;
    bink_av_clear_reason();
    if (!demux->next(0, pkt, why)) fail(n, why);
    ++next_packet;
    // An empty packet would tell the codec that the movie has ended.
    if (pkt->size <= 0) fail(n, "no video data");
    int r = avcodec_send_packet(codec, pkt);
    av_packet_unref(pkt);
    if (r >= 0) r = avcodec_receive_frame(codec, frame);
    if (r < 0) fail(n, bink_av_reason(r));
    fresh = false;
    copy_planes();
    av_frame_unref(frame);
  }

  // The codec's picture into the block-sized planes, never past the codec's own buffers.
  void copy_planes() {
    for (int p = 0; p < 3; ++p) {
      const BvPlane& pl = planes[p];
      uint8_t* dst = cur[p].data();
      const uint8_t* src = frame->data[p];
      const AVBufferRef* buf = src ? av_frame_get_plane_buffer(frame, p) : nullptr;
      const int ls = frame->linesize[p];
      if (!src || !buf || ls <= 0) {
        std::fill(cur[p].begin(), cur[p].end(), p == 0 ? 0 : 128);  // a grey picture's chroma
        continue;
      }
      const size_t avail = static_cast<size_t>(buf->data + buf->size - src);
      const size_t row_bytes = static_cast<size_t>(std::min(pl.stride, ls));
      for (int r = 0; r < pl.rows; ++r) {
        const size_t at = static_cast<size_t>(r) * static_cast<size_t>(ls);
        if (at + row_bytes > avail) break;
        std::memcpy(dst + static_cast<size_t>(r) * static_cast<size_t>(pl.stride), src + at, row_bytes);
      }
    }
  }
};

BinkVideoDecoder::BinkVideoDecoder(const BinkFile& file) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.file = &file;
  m.width = file.width;
  m.height = file.height;
  const int w = std::max(file.width, 0), h = std::max(file.height, 0);
  m.planes[0] = {w, h, (w + 7) / 8 * 8, (h + 7) / 8 * 8};
  m.planes[1] = m.planes[2] = {(w + 1) / 2, (h + 1) / 2, (w + 15) / 16 * 8, (h + 15) / 16 * 8};
  for (int p = 0; p < 3; ++p) {
    m.cur[p].assign(static_cast<size_t>(m.planes[p].stride) * static_cast<size_t>(m.planes[p].rows), 0);
  }
  m.demux = std::make_unique<BinkDemuxer>(file);
  m.pkt = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (!m.pkt || !m.frame) throw std::bad_alloc();
  m.open_codec();
}

BinkVideoDecoder::~BinkVideoDecoder() = default;
BinkVideoDecoder::BinkVideoDecoder(BinkVideoDecoder&&) noexcept = default;
BinkVideoDecoder& BinkVideoDecoder::operator=(BinkVideoDecoder&&) noexcept = default;

void BinkVideoDecoder::decode_frame(int n) {
  Impl& m = *impl_;
  if (n < 0 || n >= m.file->frames) throw std::out_of_range("bink: frame index out of range");
  if (n == m.last) return;
  int start = n;
  if (m.last >= 0 && n == m.last + 1 && m.next_packet == n && !m.broken) {
    start = n;
  } else {
    start = 0;
    for (int k = n; k >= 1; --k) {
      if (m.file->is_keyframe(k)) {
        start = k;
        break;
      }
    }
    if (!m.fresh) m.open_codec();
    m.broken = true;  // until the frames from the keyframe on have decoded
    m.reach(start);
  }
  for (int k = start; k <= n; ++k) {
    try {
      m.decode_one(k);
    } catch (...) {
      // Whatever the codec holds now is no base for the next frame: the next call starts over.
      m.broken = true;
      m.fresh = false;
      throw;
    }
  }
  m.broken = false;
  m.last = n;
}

bool BinkVideoDecoder::rgba_into(uint8_t* out) const {
  const Impl& m = *impl_;
  if (m.last < 0 || m.width <= 0 || m.height <= 0) return false;
  const int ys = m.planes[0].stride, cs = m.planes[1].stride;
  const uint8_t* yp = m.cur[0].data();
  const uint8_t* up = m.cur[1].data();
  const uint8_t* vp = m.cur[2].data();
  auto clamp = [](int x) { return static_cast<uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x); };
  for (int r = 0; r < m.height; ++r) {
    const uint8_t* yrow = yp + static_cast<ptrdiff_t>(r) * ys;
    const uint8_t* urow = up + static_cast<ptrdiff_t>(r / 2) * cs;
    const uint8_t* vrow = vp + static_cast<ptrdiff_t>(r / 2) * cs;
    uint8_t* o = out + static_cast<size_t>(r) * static_cast<size_t>(m.width) * 4;
    for (int c = 0; c < m.width; ++c) {
      const int l = 298 * (yrow[c] - 16);
      const int u = urow[c >> 1] - 128, v = vrow[c >> 1] - 128;
      o[0] = clamp((l + 409 * v) >> 8);
      o[1] = clamp((l - 100 * u - 208 * v) >> 8);
      o[2] = clamp((l + 516 * u) >> 8);
      o[3] = 255;
      o += 4;
    }
  }
  return true;
}

std::vector<uint8_t> BinkVideoDecoder::rgba() const {
  const Impl& m = *impl_;
  if (m.last < 0 || m.width <= 0 || m.height <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 4);
  rgba_into(out.data());
  return out;
}

const uint8_t* BinkVideoDecoder::y() const { return impl_->cur[0].data(); }
const uint8_t* BinkVideoDecoder::u() const { return impl_->cur[1].data(); }
const uint8_t* BinkVideoDecoder::v() const { return impl_->cur[2].data(); }
int BinkVideoDecoder::y_w() const { return impl_->planes[0].w; }
int BinkVideoDecoder::y_h() const { return impl_->planes[0].h; }
int BinkVideoDecoder::y_stride() const { return impl_->planes[0].stride; }
int BinkVideoDecoder::uv_w() const { return impl_->planes[1].w; }
int BinkVideoDecoder::uv_h() const { return impl_->planes[1].h; }
int BinkVideoDecoder::uv_stride() const { return impl_->planes[1].stride; }
int BinkVideoDecoder::y_rows() const { return impl_->planes[0].rows; }
int BinkVideoDecoder::uv_rows() const { return impl_->planes[1].rows; }
int BinkVideoDecoder::last_frame() const { return impl_->last; }

}  // namespace qv7assets
