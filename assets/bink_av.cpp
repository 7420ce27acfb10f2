#include "assets/bink_av.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "assets/bink.h"

namespace qv7assets {

namespace {

// The libraries' last error message on this thread: their own reason for a refusal, which the
// returned code alone (mostly "Invalid data found when processing input") does not tell.
thread_local std::string t_bink_av_logged;

void bink_av_log(void* avcl, int level, const char* fmt, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int prefix = 0;
  av_log_format_line2(avcl, level, fmt, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // The context's bracketed name ("[bink @ 0x...] ") says nothing a movie's log line needs.
  if (const size_t at = text.find("] "); text.starts_with("[") && at != std::string::npos) text.erase(0, at + 2);
  if (!text.empty()) t_bink_av_logged = text;
}

// The libraries print to the error stream unless told otherwise; the engine words their
// failures itself, once, where a movie fails.
void bink_av_quiet() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(bink_av_log); });
}

int bink_av_read(void* opaque, uint8_t* buf, int size) {
  auto& s = *static_cast<BinkDemuxer::Source*>(opaque);
  if (s.pos >= s.size) return AVERROR_EOF;
  const size_t n = std::min(s.size - s.pos, static_cast<size_t>(size > 0 ? size : 0));
  std::memcpy(buf, s.data + s.pos, n);
  // The frame-rate words: the demuxer refuses a zero, which the player reads as its default.
  constexpr size_t kFps = bink_layout::kFpsNumAt;
  for (size_t i = 0; i < 8; ++i) {
    if (kFps + i >= s.pos && kFps + i < s.pos + n) buf[kFps + i - s.pos] = s.fps[i];
  }
  s.pos += n;
  return static_cast<int>(n);
}

int64_t bink_av_seek(void* opaque, int64_t offset, int whence) {
  auto& s = *static_cast<BinkDemuxer::Source*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return static_cast<int64_t>(s.size);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<int64_t>(s.pos);
  } else if (whence == SEEK_END) {
    base = static_cast<int64_t>(s.size);
  } else if (whence != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  if (offset > static_cast<int64_t>(s.size) - base || offset < -base) return AVERROR(EINVAL);
  s.pos = static_cast<size_t>(base + offset);
  return static_cast<int64_t>(s.pos);
}

void bink_av_put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::string bink_av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  std::string out = t_bink_av_logged.empty() ? std::string(text) : t_bink_av_logged + " (" + text + ")";
  t_bink_av_logged.clear();
  return out;
}

void bink_av_clear_reason() { t_bink_av_logged.clear(); }

AVCodecContext* bink_av_open_codec(const AVFormatContext* fmt, int stream, std::string& why) {
  const AVCodecParameters* par = fmt->streams[stream]->codecpar;
  const AVCodec* dec = avcodec_find_decoder(par->codec_id);
  if (!dec) {
    why = "libavcodec has no decoder for it";
    return nullptr;
  }
  AVCodecContext* ctx = avcodec_alloc_context3(dec);
  if (!ctx) throw std::bad_alloc();
  ctx->thread_count = 1;  // the caller's thread is the movie's: the worker, or the player's start
  int r = avcodec_parameters_to_context(ctx, par);
  if (r >= 0) r = avcodec_open2(ctx, dec, nullptr);
  if (r < 0) {
    why = "libavcodec refused it: " + bink_av_reason(r);
    avcodec_free_context(&ctx);
  }
  return ctx;
}

BinkDemuxer::BinkDemuxer(const BinkFile& file) {
  bink_av_quiet();
  bink_av_clear_reason();
  src_.data = file.bytes.data();
  src_.size = file.bytes.size();
  bink_av_put32(src_.fps, static_cast<uint32_t>(file.fps_num == 0 ? 15 : file.fps_num));
  bink_av_put32(src_.fps + 4, static_cast<uint32_t>(file.fps_den == 0 ? 1 : file.fps_den));
  constexpr int kBuffer = 1 << 14;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
  if (!buffer) throw std::bad_alloc();
  io_ = avio_alloc_context(buffer, kBuffer, 0, &src_, bink_av_read, nullptr, bink_av_seek);
  if (!io_) {
    av_free(buffer);
    throw std::bad_alloc();
  }
  fmt_ = avformat_alloc_context();
  if (!fmt_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
    throw std::bad_alloc();
  }
  fmt_->pb = io_;
  const AVInputFormat* bink = av_find_input_format("bink");
  const int r = bink ? avformat_open_input(&fmt_, nullptr, bink, nullptr) : AVERROR_DEMUXER_NOT_FOUND;
  if (r < 0 || fmt_->nb_streams < 1 || fmt_->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
    const std::string why = r < 0 ? bink_av_reason(r) : "no video stream";
    if (r >= 0) avformat_close_input(&fmt_);
    avformat_free_context(fmt_);  // null after a failed open, which frees it itself
    av_freep(&io_->buffer);
    avio_context_free(&io_);
    throw std::runtime_error("bink: libavformat refused the movie: " + why);
  }
}

BinkDemuxer::~BinkDemuxer() {
  avformat_close_input(&fmt_);
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

bool BinkDemuxer::next(int stream, AVPacket* pkt, std::string& error) {
  for (;;) {
    av_packet_unref(pkt);
    const int r = av_read_frame(fmt_, pkt);
    if (r == AVERROR_EOF) {
      error = "end of the movie";
      return false;
    }
    if (r < 0) {
      error = bink_av_reason(r);
      return false;
    }
    if (pkt->stream_index == stream) return true;
  }
}

bool BinkDemuxer::rewind(std::string& error) {
  // The demuxer goes back to its first index entry without asking whether there is one.
  if (avformat_index_get_entries_count(fmt_->streams[0]) < 1) {
    error = "the movie has no frames";
    return false;
  }
  const int r = av_seek_frame(fmt_, 0, 0, AVSEEK_FLAG_BACKWARD);
  if (r < 0) {
    error = bink_av_reason(r);
    return false;
  }
  return true;
}

}  // namespace qv7assets
