// Bink movie files: the engine's header and index checks, then libavformat's demuxer over the
// same bytes, every packet of every stream read to the end; and that the head of a file alone
// is opened or refused as the whole file is.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
}

#include "assets/bink.h"
#include "assets/bink_av.h"

namespace {

// Whether the engine opens the movie (its checks, then libavformat's open), and why not.
std::string bink_fuzz_verdict(std::vector<uint8_t> bytes) {
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::move(bytes));
    const qv7assets::BinkDemuxer demux(file);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A check that reads only the head of a movie (the movies page's) comes to what the whole
  // file does.
  if (size >= qv7assets::bink_layout::kHeaderSize) {
    const size_t head = static_cast<size_t>(qv7assets::bink_head_bytes(data, size));
    if (head > size) __builtin_trap();
    if (bink_fuzz_verdict(std::vector<uint8_t>(data, data + head)) !=
        bink_fuzz_verdict(std::vector<uint8_t>(data, data + size)))
      __builtin_trap();
  }
  try {
    const qv7assets::BinkFile file = qv7assets::BinkFile::parse(std::vector<uint8_t>(data, data + size));
    for (int f = 0; f <= file.frames; ++f) file.is_keyframe(f);
    qv7assets::BinkDemuxer demux(file);
    AVPacket* pkt = av_packet_alloc();
    std::string why;
    size_t bytes = 0;
    for (int streams = 0; streams < 3; ++streams) {
      // The video, the first track and the second, each from the start.
      if (!demux.rewind(why)) break;
      while (demux.next(streams, pkt, why)) {
        bytes += size_t(pkt->size);
        if (bytes > size * 4 + 4096) __builtin_trap();  // packets are cut from the input only
      }
      bytes = 0;
    }
    av_packet_free(&pkt);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
