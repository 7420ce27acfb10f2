#pragma once
// Frames as RGBA pixels: read back from a renderer's target, and kept in PNG files.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv7gamedata {

struct RgbaImage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;  // R, G, B, A of each pixel, row by row
  bool operator==(const RgbaImage&) const = default;
};

// The w by h pixels of the renderer's current target. Throws std::runtime_error when SDL
// cannot read them.
RgbaImage read_frame(SDL_Renderer* r, int w, int h);

// Throws std::runtime_error naming the path when the file cannot be written.
void write_png(const std::string& path, const RgbaImage& image);

// The picture of a PNG file; empty (0 by 0) when the file is missing or does not decode.
RgbaImage read_png(const std::string& path);

}  // namespace qv7gamedata
