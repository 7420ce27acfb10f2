// The credits page: the game's own credits text scrolling up through the shell's left panel.
#pragma once

#include <memory>
#include <vector>

#include "app/scene.h"
#include "game/frontend/credits_text.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

inline constexpr double kCreditsSpeed = 30.0;  // canvas units a second
inline constexpr int kCreditsLineH = 18;
inline constexpr int kCreditsPanelH = 448;

class CreditsScene : public Scene {
 public:
  // `to_main`: back to the main menu when done (after the campaign), else to Movies & Credits.
  CreditsScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, bool to_main);

  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "credits"; }

  const std::vector<CreditLine>& lines() const { return lines_; }
  double scroll() const { return scroll_; }
  bool done() const { return done_; }

 private:
  const qv7assets::Rules& rules_;
  bool no_audio_;
  const MenuArt& art_;
  std::vector<CreditLine> lines_;
  double scroll_ = 0.0;
  bool done_ = false;
  bool to_main_;
};

}  // namespace qv7engine
