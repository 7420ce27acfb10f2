#include "app/demo_window.h"

#include <stdexcept>
#include <string_view>

namespace qv7engine {

DemoWindow::DemoWindow(const std::string& title, int w, int h) {
  try {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    sdl_started_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(SDL_GetError());
    // Without a display every renderer draws on the CPU, and SDL's own software renderer does it
    // about ten times faster than GL emulated there. SDL_RENDER_DRIVER, when set, still decides.
    const std::string_view video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (video == "offscreen" || video == "dummy")
      SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    cache_ = std::make_unique<TextureCache>(renderer_);
  } catch (...) {
    close();
    throw;
  }
}

DemoWindow::~DemoWindow() { close(); }

void DemoWindow::close() {
  cache_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (sdl_started_) SDL_Quit();
  sdl_started_ = false;
}

}  // namespace qv7engine
