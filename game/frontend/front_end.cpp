/*
 * Holds the pointers the front-end pages share, and small helpers for their pointer input, time
 * display and string lookup.
 */
#include "game/frontend/front_end.h"

#include <cstdio>

#include "app/paths.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"

namespace qv7engine {

const qv7assets::Rules* g_menu_rules = nullptr;
const MenuArt* g_menu_art = nullptr;
bool g_play_leave_band = false;

bool page_pointer_event(const InputEvent& ev, int& x, int& y, bool& down, bool& left_press) {
  left_press = false;
  if (ev.kind != kEvMouseDown && ev.kind != kEvMouseUp && ev.kind != kEvMouseMove) return false;
  x = ev.x;
  y = ev.y;
  // `down` keeps its old value here, so a left button held through a right click still counts as
  // held.
  if (ev.button == 1) return true;
  if (ev.kind == kEvMouseUp) down = false;
  if (ev.kind == kEvMouseDown) down = left_press = true;
  return true;
}

// Works at 15 frames a second: 900 frames are a minute and 54000 an hour, so 54930 frames give
// 01:01:02.
std::string play_time_text(std::int64_t frames) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %02ld:%02ld:%02ld", gf_csf("GUI:Time", "Time").c_str(), long(frames / 54000),
                long((frames / 900) % 60), long((frames / 15) % 60));
  return buf;
}

std::string gf_csf(std::string_view key, std::string_view fallback) {
  std::string text = camp::csf_text(env_install_dir(), key);
  // A text equal to its key is no translation: the caller's fallback reads better.
  if (text != key) return text;
  return std::string(fallback);
}

void gf_csf_reset() { camp::csf_forget(); }

// The page is built from references, so both pointers must be set before they are followed.
std::unique_ptr<Scene> make_main_menu_scene(bool no_audio) {
  if (!g_menu_rules || !g_menu_art) return nullptr;
  return std::make_unique<ShellScene>(*g_menu_rules, no_audio, *g_menu_art, kPageMain);
}

}  // namespace qv7engine
