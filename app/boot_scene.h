#pragma once
// The first scene while no main menu is registered: the background, and a marker where the
// pointer is. Escape or closing the window ends the run.
#include "app/scene.h"

namespace qv7engine {

inline constexpr unsigned char kBootBackground[3] = {16, 24, 40};
inline constexpr unsigned char kBootPointer[3] = {255, 200, 0};
inline constexpr int kBootPointerSize = 8;

class BootScene : public Scene {
 public:
  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  bool wants_quit() const override { return quit_; }
  const char* name() const override { return "boot"; }

 private:
  int pointer_x_ = -1, pointer_y_ = -1;
  bool quit_pending_ = false;
  bool quit_ = false;
};

}  // namespace qv7engine
