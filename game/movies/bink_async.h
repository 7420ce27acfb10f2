// The decode-ahead worker of one movie: a thread of its own decodes the frame its owner last
// asked for (stepping forward one frame at a time) and converts it to RGBA, so that decoding
// never holds up the main loop. The owner reads `ready`, `back` and `failed` under `mu`.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv7assets {
class BinkVideoDecoder;
}

namespace qv7engine {

class BinkAsync {
 public:
  // `decoder` is not owned and must outlive this worker; the thread starts at once and waits
  // for a wanted frame.
  BinkAsync(qv7assets::BinkVideoDecoder* decoder, int frames);
  // Stops the worker and waits for the frame it is decoding, if any.
  ~BinkAsync();
  BinkAsync(const BinkAsync&) = delete;
  BinkAsync& operator=(const BinkAsync&) = delete;

  // Asks for a frame. In blocking mode it returns once that frame is ready, or the worker has
  // failed or is stopping.
  void want(int frame);
  // Sets `stop`, wakes the worker and joins it; a second call does nothing.
  void shutdown();

  qv7assets::BinkVideoDecoder* decoder = nullptr;
  int frames = 0;
  std::mutex mu;
  std::condition_variable want_cv;
  std::condition_variable ready_cv;
  std::thread worker;
  std::vector<uint8_t> back;  // RGBA of frame `ready`
  int wanted = -1;
  int ready = -1;
  bool stop = false;
  bool failed = false;
  std::string error;  // why the decode failed, when `failed`
  // Owner's thread only: want() waits for its frame (reproducible pictures in scripted runs).
  bool blocking = false;
  // Called on the worker, outside the lock, with each frame it is about to decode; tests watch
  // the worker's steps with it. Set it before the first want().
  std::function<void(int)> before_decode;

 private:
  void run();
};

}  // namespace qv7engine
