// Bink movies through FFmpeg: libavformat's Bink demuxer reading a movie's bytes where they
// already lie in memory (a loose file or an archive entry, BinkFile::bytes), and the wording of
// the libraries' failures as "bink: ..." texts. The video and the audio decoders build on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace qv7assets {

struct BinkFile;

// The text of an FFmpeg failure code, led by the last error the libraries logged on this
// thread (their own reason, such as a value out of range), when they logged one since the
// last call of bink_av_clear_reason.
std::string bink_av_reason(int code);
void bink_av_clear_reason();

// A decoder of stream `stream`'s codec, on the caller's thread only; null with the reason in
// `why` when libavcodec has none or refuses the stream's parameters.
AVCodecContext* bink_av_open_codec(const AVFormatContext* fmt, int stream, std::string& why);

// One demuxer over one movie's bytes. Stream 0 is the video, stream 1 + k audio track k.
class BinkDemuxer {
 public:
  // Reads the header and index through libavformat; throws std::runtime_error "bink: ..."
  // with the library's reason when it refuses them. `file` must outlive the demuxer.
  explicit BinkDemuxer(const BinkFile& file);
  ~BinkDemuxer();
  BinkDemuxer(const BinkDemuxer&) = delete;
  BinkDemuxer& operator=(const BinkDemuxer&) = delete;

  // The next packet of `stream` into `pkt` (unreferenced first); false at the end of the file,
  // and on a failure with its reason in `error`.
  bool next(int stream, AVPacket* pkt, std::string& error);
  // Back to the first frame; false with the reason in `error` when the library refuses.
  bool rewind(std::string& error);

  AVFormatContext* format() const { return fmt_; }

  // The reader's state: the movie's bytes and where the demuxer reads.
  struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    uint8_t fps[8] = {};  // the frame-rate words as the demuxer sees them (offsets 28 to 35)
  };

 private:
  Source src_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* fmt_ = nullptr;
};

}  // namespace qv7assets
