#include "game/tools/menu_shot.h"

#include <cstdio>
#include <memory>

#include "app/capture.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/menu_shell_art.h"
#include "game/frontend/shell_scene.h"
#include "game/skirmish/skirmish_setup_scene.h"

namespace qv7engine {

namespace {

// The shell's widgets draw through the global shell art; the tool lends its own for the run
// and puts back what was there.
class MenuShotShellArt {
 public:
  explicit MenuShotShellArt(const ShellArt* art) : saved_(g_shell_art) { g_shell_art = art; }
  ~MenuShotShellArt() { g_shell_art = saved_; }
  MenuShotShellArt(const MenuShotShellArt&) = delete;
  MenuShotShellArt& operator=(const MenuShotShellArt&) = delete;

 private:
  const ShellArt* saved_;
};

}  // namespace

std::string menu_shot_path(std::string_view prefix, std::string_view suffix) {
  // A dot in a folder name ("old.shots/menu") is no extension: only the file name's last dot is.
  const std::size_t slash = prefix.find_last_of("/\\");
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = prefix.rfind('.');
  std::string path;
  if (dot == std::string_view::npos || dot < name_start) {
    path.assign(prefix);
    path += suffix;
    return path;
  }
  path.assign(prefix.substr(0, dot));
  path += suffix;
  path += prefix.substr(dot);
  return path;
}

void menu_shot_settle_and_capture(Scene& page, Platform& platform, TextureCache& cache, const std::string& path) {
  for (int i = 0; i < kMenuShotSettleSteps; ++i) page.update(kMenuShotStep);
  // As the scene loop does before each frame: the page's canvas is the one it lays out on.
  g_ui_w = page.logical_width();
  g_ui_h = page.logical_height();
  platform.set_logical_size(g_ui_w, g_ui_h);
  for (int pass = 0; pass < 2; ++pass) {
    platform.begin_frame();
    page.render(platform, cache);
    platform.present();
  }
  capture_png(platform.renderer(), path, kCanvasW, kCanvasH);
  std::fprintf(stderr, "[menu-shot] wrote %s\n", path.c_str());
}

void run_menu_shot(const std::string& prefix) {
  const std::string dir = env_install_dir();
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(dir, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  Platform platform;
  platform.create("QV7 Engine (menu-shot)", kCanvasW, kCanvasH, false);
  TextureCache cache(platform.renderer());
  // Without sound: the pages play nothing and no audio device is opened.
  MenuArtStore store;
  load_menu_art(dir, true, store);
  const MenuShellArt shell_art(store.art);
  const MenuShotShellArt lent(&shell_art);
  struct ShellShot {
    ShellPage page;
    const char* suffix;
  };
  constexpr ShellShot kShellShots[] = {
      {kPageMain, ""}, {kPageSingle, "_single"}, {kPageMovies, "_movies"}, {kPageOptions, "_options"}};
  for (const ShellShot& s : kShellShots) {
    ShellScene page(rules, true, store.art, s.page);
    menu_shot_settle_and_capture(page, platform, cache, menu_shot_path(prefix, s.suffix));
  }
  // The set-up page starts from the lobby choices the settings file keeps.
  SkirmishSetupScene setup(rules, true, store.art);
  menu_shot_settle_and_capture(setup, platform, cache, menu_shot_path(prefix, "_setup"));
}

}  // namespace qv7engine
