#pragma once
// A headless drawing target for tests: an RGBA surface with SDL's software renderer on it.
#include <SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv7test {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// SDL_Rect has no == and no printed form; the checks of where something was drawn need both.
inline bool same(SDL_Rect a, SDL_Rect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
inline std::string str(SDL_Rect r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

class SoftCanvas {
 public:
  SoftCanvas(int w, int h) : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    clear(0, 0, 0);
  }
  ~SoftCanvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SoftCanvas(const SoftCanvas&) = delete;
  SoftCanvas& operator=(const SoftCanvas&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return w_; }
  int height() const { return h_; }

  void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
  }

  Rgb at(int x, int y) const {
    SDL_RenderFlush(renderer_);
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0};
    auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t px;
    SDL_memcpy(&px, row + 4 * x, 4);
    Rgb c;
    SDL_GetRGB(px, surface_->format, &c.r, &c.g, &c.b);
    return c;
  }

  // Pixels in the rectangle that have exactly the colour c.
  int count(SDL_Rect r, Rgb c) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += at(x, y) == c;
    return n;
  }

  // Bounding box of the pixels of colour c, {0,0,0,0} when there are none.
  SDL_Rect bounds(Rgb c) const {
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) == c) {
          x0 = x < x0 ? x : x0, y0 = y < y0 ? y : y0;
          x1 = x > x1 ? x : x1, y1 = y > y1 ? y : y1;
        }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace qv7test
