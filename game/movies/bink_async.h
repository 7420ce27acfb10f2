// A decode-ahead movie as the menu's background uses it: the last decoded frame's pixels
// (4 bytes a pixel) under a mutex, and requests for the next frame. Until the movie player
// exists the frames are solid colours made at once; the menu code is the same either way.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace qv7engine {

class BinkAsync {
 public:
  BinkAsync(int frame_count, int width, int height);

  // Asks for a frame; here it is ready at once.
  void want(int frame);

  std::mutex mu;
  int decoded = -1;             // last decoded frame, -1 none
  std::vector<uint8_t> pixels;  // width * height * 4 bytes of that frame
  int width = 0, height = 0, frame_count = 0;
  bool synchronous = false;
};

}  // namespace qv7engine
