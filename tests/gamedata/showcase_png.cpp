#include "tests/gamedata/showcase_png.h"

#include <cstdlib>
#include <stdexcept>

// The writer's code comes with the platform layer's captures; only the reader is built here.
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#undef STBI_ONLY_PNG
#undef STB_IMAGE_IMPLEMENTATION

namespace qv7gamedata {

RgbaImage read_frame(SDL_Renderer* r, int w, int h) {
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  RgbaImage out{w, h, std::vector<std::uint8_t>(bytes)};
  const SDL_Rect rect{0, 0, w, h};
  // ABGR8888 is R, G, B, A in memory on a little-endian machine.
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ABGR8888, out.px.data(), w * 4) != 0)
    throw std::runtime_error(std::string("RenderReadPixels: ") + SDL_GetError());
  return out;
}

void write_png(const std::string& path, const RgbaImage& image) {
  if (!stbi_write_png(path.c_str(), image.w, image.h, 4, image.px.data(), image.w * 4))
    throw std::runtime_error("cannot write " + path);
}

RgbaImage read_png(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!px) return {};
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  RgbaImage out{w, h, std::vector<std::uint8_t>(px, px + bytes)};
  stbi_image_free(px);
  return out;
}

}  // namespace qv7gamedata
