#pragma once
// Frame captures as PNG files: screenshots, the developer auto-shots and the tests' pixel checks.
#include <SDL.h>

#include <string>
#include <vector>

namespace qv7engine {

class Platform;

// Reads w by h pixels of the renderer's current target as RGBA and writes them as a PNG file.
// Throws std::runtime_error "RenderReadPixels: <SDL error>" when the read fails and
// "stbi_write_png failed: <path>" when the file cannot be written.
// When `rgba` is given it receives the pixels as written, four bytes a pixel, row by row.
void capture_png(SDL_Renderer* renderer, const std::string& path, int w, int h,
                 std::vector<unsigned char>* rgba = nullptr);
// The same for the whole 1280 by 720 canvas.
void capture_png(SDL_Renderer* renderer, const std::string& path);

// When QV7_AUTOSHOT_DIR is set, saves the frame being drawn as "<dir>/<tag>.png" (characters of
// the tag other than letters, digits, "-", "_" and "." become "_"); otherwise does nothing.
// A failed capture is logged, not thrown: it is a developer aid.
void dev_autoshot(Platform& platform, const std::string& tag);

}  // namespace qv7engine
