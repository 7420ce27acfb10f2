// The score screen that follows a skirmish or network match: who won, how long it lasted and a
// row per house. Continue, Enter or Escape leaves it: after a network game to the page it came
// from, otherwise to the main menu.
#pragma once

#include <memory>
#include <string>

#include "app/scene.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/gf_skirmish_stats.h"

namespace qv7engine {

class GfSkirmishResultScene : public Scene {
 public:
  static constexpr int kActionContinue = 2;

  GfSkirmishResultScene(bool no_audio, int result, int frames, GfSkirmishStats stats);
  ~GfSkirmishResultScene() override;

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit; }
  void play_probe(qv7play::Probe& probe) override;

  // "Time HH:MM:SS" of a match `frames` logic frames long.
  static std::string time_text(int frames);
  // The Continue button's tip while the pointer is over it, else empty.
  std::string status_text() const;

  bool no_audio;
  int result;
  int frames;
  GfSkirmishStats stats;
  std::string title;
  int action = 0;  // 0 nothing requested, kActionContinue
  bool quit = false;
  bool pressed = false;
  int mouse_x = 0, mouse_y = 0;
};

// `result`: 1 or more won, else lost; `frames`: the logic frames the match lasted.
std::unique_ptr<Scene> gf_make_skirmish_result_scene(bool no_audio, const SkirmishConfig& cfg, int result,
                                                     int frames, GfSkirmishStats stats);

}  // namespace qv7engine
