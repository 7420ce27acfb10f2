#include "assets/bink_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "assets/bink_av.h"

namespace qv7assets {

namespace {

struct BaCodec {
  AVCodecContext* ctx = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  ~BaCodec() {
    avcodec_free_context(&ctx);
    av_packet_free(&pkt);
    av_frame_free(&frame);
  }
};

int16_t ba_sample(float x) {
  if (std::isnan(x)) return 0;  // damaged data can decode to one; it converts to no integer
  const float v = std::clamp(x * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrintf(v));  // the nearest value, ties to even
}

// Appends the frame's first two channels (one for mono) interleaved; false for a sample format
// the conversion does not know.
bool ba_append(const AVFrame* f, size_t c, std::vector<int16_t>& out) {
  const size_t n = static_cast<size_t>(std::max(f->nb_samples, 0));
  const size_t all = static_cast<size_t>(std::max(f->ch_layout.nb_channels, 0));
  if (all < c) return false;
  if (f->format == AV_SAMPLE_FMT_FLTP) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t ch = 0; ch < c; ++ch) out.push_back(ba_sample(reinterpret_cast<const float*>(f->extended_data[ch])[i]));
    }
    return true;
  }
  if (f->format == AV_SAMPLE_FMT_FLT) {
    const float* s = reinterpret_cast<const float*>(f->extended_data[0]);
    for (size_t i = 0; i < n; ++i) {
      for (size_t ch = 0; ch < c; ++ch) out.push_back(ba_sample(s[i * all + ch]));
    }
    return true;
  }
  return false;
}

}  // namespace

std::vector<int16_t> bink_sound_22050_stereo(const BinkFile& file, std::string* refused) {
  auto refuse = [&](const std::string& why) {
    if (refused != nullptr) *refused = why;
  };
  if (file.tracks.empty()) return {};
  const BinkAudioTrack& track = file.tracks[0];
  if (track.rate < 1) return {};
  if (track.rate < kBinkMinRate) {
    // Each decoded frame becomes 22050 / rate output frames: a rate of 1 would ask for gigabytes.
    refuse("bink: audio rate " + std::to_string(track.rate) + " Hz below " + std::to_string(kBinkMinRate) +
           ", the movie plays silent");
    return {};
  }
  std::unique_ptr<BinkDemuxer> demux;
  BaCodec codec;
  if (!codec.pkt || !codec.frame) throw std::bad_alloc();
  try {
    demux = std::make_unique<BinkDemuxer>(file);
  } catch (const std::runtime_error& e) {
    refuse(e.what());
    return {};
  }
  AVFormatContext* fmt = demux->format();
  if (fmt->nb_streams < 2 || fmt->streams[1]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) return {};
  std::string why;
  codec.ctx = bink_av_open_codec(fmt, 1, why);
  if (!codec.ctx) {
    refuse("bink: the movie's sound: " + why);
    return {};
  }
  const size_t c = codec.ctx->ch_layout.nb_channels >= 2 ? 2 : 1;

  // No more sound than the pictures last plus one second, at the player's frame time.
  const double fps_num = file.fps_num < 1 ? 15.0 : double(file.fps_num);
  const double fps_den = file.fps_den < 1 ? 1.0 : double(file.fps_den);
  // A frame time of years (a hostile divider) is no reason to hold gigabytes: an hour at most.
  const double seconds = std::min(double(file.frames) * fps_den / fps_num + 1.0, kBinkMaxSoundSeconds);
  const double cap = std::ceil(seconds * double(track.rate));
  const uint64_t cap_frames = cap >= 9.0e15 ? uint64_t(9.0e15) : uint64_t(cap);
  const uint64_t cap_samples = cap_frames * c;

  std::vector<int16_t> decoded;
  bink_av_clear_reason();
  int r = 0;
  while (decoded.size() < cap_samples && demux->next(1, codec.pkt, why)) {
    r = avcodec_send_packet(codec.ctx, codec.pkt);
    av_packet_unref(codec.pkt);
    while (r >= 0) {
      r = avcodec_receive_frame(codec.ctx, codec.frame);
      if (r < 0) break;
      const bool known = ba_append(codec.frame, c, decoded);
      av_frame_unref(codec.frame);
      if (!known) {
        refuse("bink: the sound comes in a sample layout the player does not convert");
        return {};
      }
      // One packet may hold many blocks: the bound holds inside it too.
      if (decoded.size() >= cap_samples) break;
    }
    if (r != AVERROR(EAGAIN) && r != AVERROR_EOF && r < 0) {
      refuse("bink: the sound stops early: " + bink_av_reason(r));
      why.clear();
      break;
    }
  }
  if (!why.empty() && why != "end of the movie") refuse("bink: the sound stops early: " + why);
  const uint64_t source_frames = std::min<uint64_t>(decoded.size() / c, cap_frames);
  if (source_frames == 0) return {};

  const double step = double(track.rate) / double(kBinkOutputRate);
  const uint64_t n = static_cast<uint64_t>(double(source_frames) / step);
  std::vector<int16_t> stereo(size_t(n) * 2, 0);
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t s = std::min<uint64_t>(static_cast<uint64_t>(double(i) * step), source_frames - 1);
    const int16_t left = decoded[size_t(s * c)];
    stereo[size_t(2 * i)] = left;
    stereo[size_t(2 * i + 1)] = c == 2 ? decoded[size_t(s * c + 1)] : left;
  }
  return stereo;
}

}  // namespace qv7assets
