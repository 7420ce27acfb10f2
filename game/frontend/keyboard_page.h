// The keyboard page: pick a category and a command, see its description and key, capture a new
// key, assign it, or reset every binding; the bindings are written to Keyboard.ini in the
// preference folder when the page is left after a change.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_list.h"
#include "engine/input/hot_command_list.h"
#include "engine/input/hotkeys.h"
#include "engine/input/input_event.h"

namespace qv7play {
struct Probe;
}

namespace qv7engine {

class TextureCache;
struct ShellPageButton;

// Counts successful writes of Keyboard.ini; a running match reloads its bindings when it moves.
extern int g_hotkeys_version;

class KeyboardPage {
 public:
  static constexpr SDL_Rect kCatBox{12, 81, 207, 22};
  static constexpr SDL_Rect kEdit{13, 344, 186, 22};
  static constexpr SDL_Rect kAssign{231, 344, 124, 24};

  void open_page();
  void rebuild();
  void handle(const InputEvent& ev);
  void render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms) const;
  void play_probe(qv7play::Probe& probe) const;
  std::vector<ShellPageButton> buttons() const;
  // The text of a category key; the built-in English name, else the key.
  static std::string cat_name(const std::string& key);
  // A command's row text: its name, with its slot number when that tells numbered rows apart.
  static std::string display_name(const HotCommandInfo& c);
  // The command row selected, or null.
  const HotCommandInfo* selected_command() const;
  void leave();

  bool open = false;
  HotkeyTable table;
  ShellList categories;
  ShellList commands;
  std::vector<size_t> shown;
  std::vector<std::string> category_keys;  // parallel to the category rows after "All"
  int category = 0;
  bool choosing_category = false;
  bool capturing = false;
  bool assigned = false;
  bool reset = false;
  bool pressed = false;
  int key = 0;
  int mouse_x = -1, mouse_y = -1;

 private:
  // A table whose write failed: the next opening offers it again instead of the file's.
  std::optional<HotkeyTable> unsaved_;
};

}  // namespace qv7engine
