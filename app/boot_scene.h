#pragma once
// The first scene while no main menu is registered: a placeholder that says what the start-up
// loaded and that Escape quits, and a marker where the pointer is. Escape or closing the window
// ends the run.
#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"

namespace qv7engine {

inline constexpr unsigned char kBootBackground[3] = {16, 24, 40};
inline constexpr unsigned char kBootPointer[3] = {255, 200, 0};
inline constexpr unsigned char kBootInk[3] = {230, 200, 120};
inline constexpr unsigned char kBootText[3] = {220, 220, 220};
inline constexpr int kBootPointerSize = 8;
inline constexpr const char* kBootTitle = "GAME DATA LOADED";
inline constexpr const char* kBootNoMenu = "NO MAIN MENU IN THIS PROGRAM. PRESS ESCAPE TO QUIT.";
// Where the placeholder's text goes: the title at scale 4, then lines at scale 2.
inline constexpr int kBootMargin = 100;
inline constexpr int kBootTitleY = 80;
inline constexpr int kBootFirstLineY = 160;
inline constexpr int kBootLineH = 24;

class BootScene : public Scene {
 public:
  // `loaded`: what the start-up loaded, one line each (empty: nothing is listed).
  explicit BootScene(std::vector<std::string> loaded = {});
  // Holds a scene prepared before the loop starts (a match behind its loading screen) and hands
  // it over on the first frame, drawing nothing itself.
  explicit BootScene(std::unique_ptr<Scene> prepared);

  std::unique_ptr<Scene> next() override { return std::move(prepared_); }

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  bool wants_quit() const override { return quit_; }
  const char* name() const override { return "boot"; }

  const std::vector<std::string>& loaded() const { return loaded_; }

 private:
  std::vector<std::string> loaded_;
  std::unique_ptr<Scene> prepared_;
  bool holding_ = false;
  int pointer_x_ = -1, pointer_y_ = -1;
  bool quit_pending_ = false;
  bool quit_ = false;
};

}  // namespace qv7engine
