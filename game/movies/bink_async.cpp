#include "game/movies/bink_async.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "assets/bink_video.h"

namespace qv7engine {

BinkAsync::BinkAsync(qv7assets::BinkVideoDecoder* d, int frame_count) : decoder(d), frames(frame_count) {
  worker = std::thread([this] { run(); });
}

BinkAsync::~BinkAsync() { shutdown(); }

void BinkAsync::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mu);
    stop = true;
  }
  want_cv.notify_all();
  if (worker.joinable()) worker.join();
}

void BinkAsync::want(int frame) {
  {
    std::lock_guard<std::mutex> lock(mu);
    wanted = frame;
  }
  want_cv.notify_all();
  if (!blocking) return;
  std::unique_lock<std::mutex> lock(mu);
  ready_cv.wait(lock, [this] { return ready == wanted || failed || stop; });
}

void BinkAsync::run() {
  int produced = -1;
  for (;;) {
    int target = -1;
    {
      std::unique_lock<std::mutex> lock(mu);
      want_cv.wait(lock, [&] { return stop || (wanted >= 0 && wanted != produced && !failed); });
      if (stop) return;
      target = wanted;
    }
    // Forward one frame at a time, so that every frame on the way is shown once it is done;
    // backwards and the first frame go straight there (the decoder starts from a keyframe).
    if (produced >= 0 && produced < target && target < frames) target = produced + 1;
    std::vector<uint8_t> image;
    try {
      if (before_decode) before_decode(target);
      if (!decoder) throw std::runtime_error("bink: no decoder");
      decoder->decode_frame(target);
      image = decoder->rgba();
    } catch (const std::exception& e) {
      {
        std::lock_guard<std::mutex> lock(mu);
        failed = true;
        error = e.what();
      }
      ready_cv.notify_all();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mu);
      back.swap(image);
      ready = target;
    }
    image = {};  // the old picture goes outside the lock
    ready_cv.notify_all();
    produced = target;
  }
}

}  // namespace qv7engine
