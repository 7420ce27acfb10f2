#pragma once
// The hidden window in which a demo's first run draws its frames and captures its images.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/texture_cache.h"

namespace qv7engine {

// Starts SDL's video, opens a hidden centred w by h window titled `title` with the first
// renderer that works (accelerated or not, so that the offscreen driver serves), and a texture
// cache on it. Throws std::runtime_error with SDL's message when any step fails. Closing tears
// down the cache, the renderer and the window, in that order, and shuts SDL down.
class DemoWindow {
 public:
  DemoWindow(const std::string& title, int w, int h);
  ~DemoWindow();
  DemoWindow(const DemoWindow&) = delete;
  DemoWindow& operator=(const DemoWindow&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& cache() { return *cache_; }

 private:
  void close();

  bool sdl_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextureCache> cache_;
};

}  // namespace qv7engine
