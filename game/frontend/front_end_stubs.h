// Pages of the front end whose subsystems are not built yet, under the names the menu builds:
// each shows the shell frame with its title and a button back to the page it came from.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/scene.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

class StubPageScene : public Scene {
 public:
  StubPageScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, std::string title,
                int return_page, const char* name);

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return name_; }
  bool locate(const std::string& target, int& x, int& y) override;

  const std::string& title() const { return title_; }
  int return_page() const { return return_page_; }

 protected:
  const qv7assets::Rules& rules_;
  bool no_audio_;
  const MenuArt& art_;

 private:
  std::string title_;
  int return_page_;
  const char* name_;
  bool done_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
};

// The skirmish setup page (SkirmishSetupScene); it returns to Single Player.
std::unique_ptr<Scene> make_skirmish_setup_scene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);

}  // namespace qv7engine
