/*
 * Serves menu texts from the game's string tables and builds the main menu scene. gf_csf loads the
 * tables on first use, keeps them in one shared record and reloads them when the install folder
 * changes.
 */
#include "game/front_end.h"

#include <SDL.h>

#include <exception>
#include <mutex>
#include <vector>

#include "app/paths.h"
#include "assets/csf.h"
#include "game/game_data_access.h"
#include "game/menu_art.h"
#include "game/shell_scene.h"

namespace qv7engine {

// These pointers are not owned here. Both must be set before make_main_menu_scene, which otherwise
// returns null, and it hands what they point at to the scene by reference.
const qv7assets::Rules* g_menu_rules = nullptr;
const MenuArt* g_menu_art = nullptr;
bool g_play_leave_band = false;

namespace {

// The string tables of the game folder, read once: the expansion's first, then the base game's.
struct FrontEndStrings {
  std::string dir;
  bool loaded = false;
  std::vector<qv7assets::CsfStrings> tables;
};

FrontEndStrings& front_end_strings() {
  static FrontEndStrings s;
  return s;
}

void front_end_load_strings(FrontEndStrings& s) {
  s.tables.clear();
  s.dir = env_install_dir();
  // Set before reading, so a missing or damaged table is not tried again on each lookup.
  s.loaded = true;
  for (const char* name : {"qv7md.csf", "qv7.csf"}) {
    try {
      std::vector<uint8_t> bytes;
      if (!asset_fs().read(name, bytes)) continue;
      s.tables.push_back(qv7assets::CsfStrings::load(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
      // A damaged table only means its keys show their English texts.
      SDL_Log("[menu] string table %s: %s", name, e.what());
    }
  }
}

}  // namespace

std::string gf_csf(std::string_view key, std::string_view fallback) {
  FrontEndStrings& s = front_end_strings();
  if (!s.loaded || s.dir != env_install_dir()) front_end_load_strings(s);
  // Tables are searched in load order, so a key in both takes the text of the first.
  for (const qv7assets::CsfStrings& t : s.tables) {
    if (const std::u16string* text = t.find(key)) {
      std::string out;
      out.reserve(text->size());
      // Newlines and printable ASCII are kept and any other UTF-16 unit becomes one space, so
      // "Größe" comes out as "Gr  e".
      for (char16_t c : *text) out += c == u'\n' || (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : ' ';
      return out;
    }
  }
  return std::string(fallback);
}

// Clears the loaded flag too, so the next gf_csf call reads the tables again.
void gf_csf_reset() { front_end_strings() = FrontEndStrings{}; }

std::unique_ptr<Scene> make_main_menu_scene(bool no_audio) {
  if (!g_menu_rules || !g_menu_art) return nullptr;
  return std::make_unique<ShellScene>(*g_menu_rules, no_audio, *g_menu_art, kPageMain);
}

}  // namespace qv7engine
