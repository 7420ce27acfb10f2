#include "game/movies/bink_async.h"

namespace qv7engine {

BinkAsync::BinkAsync(int frames, int w, int h) : width(w), height(h), frame_count(frames) {}

void BinkAsync::want(int frame) {
  std::lock_guard<std::mutex> lock(mu);
  if (frame < 0 || frame >= frame_count || width <= 0 || height <= 0) return;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  const uint8_t shade = static_cast<uint8_t>(frame * 37);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = shade;
    pixels[i + 1] = static_cast<uint8_t>(255 - shade);
    pixels[i + 2] = 96;
    pixels[i + 3] = 255;
  }
  decoded = frame;
}

}  // namespace qv7engine
