#pragma once
// What the tests that look at frames share: one hidden window per canvas size, kept for the
// test program's life (SDL's video set-up is costly and tests draw many frames), and the
// comparison of a frame with its kept picture in tests/gamedata/golden/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "app/platform.h"
#include "app/texture_cache.h"
#include "tests/gamedata/showcase_png.h"

namespace qv7gamedata {

inline const std::string kKeptPictureDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

// A hidden window of the canvas size. Main thread.
inline qv7engine::Platform& hidden_platform(int w, int h) {
  // Never freed: the windows outlive the tests, and the leak checker sees them through this.
  static auto* made = new std::map<std::pair<int, int>, qv7engine::Platform*>;
  qv7engine::Platform*& p = (*made)[{w, h}];
  if (p == nullptr) {
    p = new qv7engine::Platform;
    p->create("test frames", w, h, true);
  }
  return *p;
}

// The frame as drawn into the platform's window, read back.
template <typename Drawable>
RgbaImage draw_frame(qv7engine::Platform& p, Drawable& scene) {
  qv7engine::TextureCache cache(p.renderer());
  p.begin_frame();
  scene.render(p, cache);
  return read_frame(p.renderer(), p.width(), p.height());
}

// Compares with the kept picture, or writes it when QV7_UPDATE_GOLDEN is 1 (look at it then).
inline void expect_kept(const RgbaImage& img, const std::string& name) {
  const std::string path = kKeptPictureDir + name;
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    write_png(path, img);
    return;
  }
  const RgbaImage kept = read_png(path);
  ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
  EXPECT_EQ(img, kept) << name;
}

}  // namespace qv7gamedata
