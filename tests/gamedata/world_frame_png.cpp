// world_frame_png FILE [WIDTH HEIGHT]: draws the showcase frame of the synthetic game folder
// with the world painter on the software renderer and writes it to FILE as a PNG, so that a
// person can look at what the painter draws. The size is 1280 by 720 unless given.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/texture_cache.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_png.h"

namespace {

int size_arg(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  return *end == '\0' && v > 0 && v <= 8192 ? static_cast<int>(v) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int w = qv7gamedata::kShowcaseW, h = qv7gamedata::kShowcaseH;
  if (argc == 4) w = size_arg(argv[2]), h = size_arg(argv[3]);
  if ((argc != 2 && argc != 4) || argv[1][0] == '-' || w == 0 || h == 0) {
    std::fprintf(stderr, "usage: world_frame_png FILE [WIDTH HEIGHT]\n");
    return 2;
  }
  try {
    qv7fixtures::ScratchDir folder;
    qv7gamedata::write_game_folder(folder.path());
    qv7gamedata::ShowcaseFrame frame(folder.path());
    qv7test::SoftCanvas canvas(w, h);
    qv7engine::TextureCache cache(canvas.renderer());
    frame.render(canvas.renderer(), cache, w, h);
    qv7gamedata::write_png(argv[1], qv7gamedata::read_frame(canvas.renderer(), w, h));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "world_frame_png: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
