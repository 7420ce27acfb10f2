/*
 * Runs a placeholder page with a single button, and builds the skirmish setup page. Input only
 * sets a flag; next() turns that flag into a ShellScene on the return page. Drawing, hit tests and
 * script targets all take the button's place from the same layout constants.
 */
#include "game/frontend/front_end_stubs.h"

#include "app/platform.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

constexpr const char* kStubBackLabel = "Main Menu";

// The fields not set here keep ShellButton's own defaults.
ShellButton stub_back_button() {
  ShellButton b;
  b.x = kShellButtonX;
  b.y = kShellBackY;
  b.w = kShellButtonW;
  b.h = kShellButtonH;
  b.label = kStubBackLabel;
  return b;
}

}  // namespace

// `name` is kept as a bare pointer, so its text must outlive the scene; a string literal does.
StubPageScene::StubPageScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, std::string title,
                             int return_page, const char* name)
    : rules_(rules), no_audio_(no_audio), art_(art), title_(std::move(title)), return_page_(return_page),
      name_(name) {}

void StubPageScene::handle(const InputEvent& ev) {
  if (ev.kind == kEvMouseMove || ev.kind == kEvMouseDown || ev.kind == kEvMouseUp) {
    mouse_x_ = ev.x;
    mouse_y_ = ev.y;
  }
  if (ev.kind == kEvKey && ev.key == kKeyEscape) done_ = true;
  // The button acts on the press of button 0, without waiting for the release.
  if (ev.kind == kEvMouseDown && ev.button == 0 && point_in(kShellXform.hit(stub_back_button().x, kShellBackY,
                                                                              kShellButtonW, kShellButtonH),
                                                            ev.x, ev.y))
    done_ = true;
}

void StubPageScene::render(Platform& platform, TextureCache& cache) {
  const std::vector<ShellButton> buttons{stub_back_button()};
  // The list holds one button, so hover is index 0 or -1 for none. The mouse starts at -1, -1
  // until the first mouse event.
  const int hover = point_in(kShellXform.hit(buttons[0].x, buttons[0].y, buttons[0].w, buttons[0].h), mouse_x_,
                             mouse_y_)
                        ? 0
                        : -1;
  draw_shell(platform.renderer(), &cache, g_shell_art, kShellXform, buttons, hover, -1, title_, "", -1, nullptr, 1,
             nullptr);
}

std::unique_ptr<Scene> StubPageScene::next() {
  if (!done_) return nullptr;
  // Cleared so that one press yields one new scene, even if next() is called again.
  done_ = false;
  return std::make_unique<ShellScene>(rules_, no_audio_, art_, return_page_);
}

void StubPageScene::play_probe(qv7play::Probe& probe) {
  probe.scene = name_;
  probe.texts["title"] = title_;
  const SDL_Rect d = kShellXform.dev(kShellButtonX, kShellBackY, kShellButtonW, kShellButtonH);
  probe.targets[std::string("button:") + kStubBackLabel] = {d.x, d.y, d.w, d.h};
  // A second name for the same rectangle, so a script need not know the label.
  probe.targets["button:Back"] = {d.x, d.y, d.w, d.h};
}

// Gives the middle of the button for either of its two probe names. For another target it returns
// false and leaves x and y untouched.
bool StubPageScene::locate(const std::string& target, int& x, int& y) {
  if (target != std::string("button:") + kStubBackLabel && target != "button:Back") return false;
  const SDL_Rect d = kShellXform.dev(kShellButtonX, kShellBackY, kShellButtonW, kShellButtonH);
  x = d.x + d.w / 2;
  y = d.y + d.h / 2;
  return true;
}


std::unique_ptr<Scene> make_skirmish_setup_scene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art) {
  return std::make_unique<SkirmishSetupScene>(rules, no_audio, art);
}

}  // namespace qv7engine
