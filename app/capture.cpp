/*
 * Copies rendered pixels back from SDL and stores them as PNG files. dev_autoshot turns a tag into
 * a file name, asks the platform for the output size and goes through capture_png, whose
 * exceptions it turns into log lines. capture_png may end the platform's frame, so it belongs
 * after the drawing.
 */
#include "app/capture.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/paths.h"
#include "app/platform.h"

namespace qv7engine {

void capture_png(SDL_Renderer* renderer, const std::string& path, int w, int h, std::vector<unsigned char>* rgba) {
  if (w <= 0 || h <= 0) throw std::runtime_error("RenderReadPixels: empty size");
  // A capture reads the window's pixels: a frame still on the canvas texture goes there first.
  if (g_platform != nullptr && g_platform->renderer() == renderer) g_platform->end_frame();
  // Widened before multiplying, so the byte count is not computed in int; 1280 by 720 needs
  // 3686400 bytes.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_Rect rect{0, 0, w, h};
  // ABGR8888 is R, G, B, A in memory on a little-endian machine, as the PNG writer wants.
  if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0)
    throw std::runtime_error(std::string("RenderReadPixels: ") + SDL_GetError());
  if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4))
    throw std::runtime_error("stbi_write_png failed: " + path);
  // Moved out last, since the PNG writer needs the buffer; a failed capture leaves the caller's
  // vector untouched.
  if (rgba != nullptr) *rgba = std::move(pixels);
}

void capture_png(SDL_Renderer* renderer, const std::string& path) {
  capture_png(renderer, path, kCanvasW, kCanvasH);
}

void dev_autoshot(Platform& platform, const std::string& tag) {
  const char* dir = std::getenv("QV7_AUTOSHOT_DIR");
  if (!dir || !*dir || !platform.renderer()) return;
  std::string name;
  for (char c : tag) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
  // Keeps the name from being empty or a hidden file: an empty tag gives _.png, and .a gives
  // _.a.png.
  if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
  std::string path = with_trailing_slash(dir) + name + ".png";
  int w = 0, h = 0;
  platform.output_size(w, h);
  try {
    capture_png(platform.renderer(), path, w, h);
    SDL_Log("[autoshot] %s", path.c_str());
  } catch (const std::exception& e) {
    SDL_Log("[autoshot] %s", e.what());
  }
}

}  // namespace qv7engine
