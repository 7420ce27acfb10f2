#pragma once
// Where the hotkey table is read from and written to. The table itself belongs to the input
// layer; it only needs `defaults()`, `load_ini_text(text)` and `to_ini_text()`.
#include <string>
#include <vector>

#include "app/paths.h"

namespace qv7engine {

inline constexpr const char* kHotkeyFileName = "Keyboard.ini";
inline constexpr const char* kHotkeyFileNameExpansion = "KeyboardMD.ini";
inline constexpr size_t kMaxHotkeyFileBytes = 1u << 20;

// The hotkey texts to apply over the defaults, in order: "Keyboard.ini" of the game folder, or
// "KeyboardMD.ini" there when that cannot be read; then "Keyboard.ini" of the preference folder.
// Missing or unreadable files are skipped without a word.
std::vector<std::string> hotkey_ini_texts(const std::string& game_dir, const std::string& pref_dir);
// Replaces "Keyboard.ini" in the preference folder with `text`; false without a preference
// folder or when the file cannot be written.
bool save_hotkey_text(const std::string& pref_dir, const std::string& text);

template <class Table>
Table load_hotkey_table() {
  Table table = Table::defaults();
  for (const std::string& text : hotkey_ini_texts(env_install_dir(), pref_dir_path())) table.load_ini_text(text);
  return table;
}

template <class Table>
bool save_hotkey_table(const Table& table) {
  return save_hotkey_text(pref_dir_path(), table.to_ini_text());
}

}  // namespace qv7engine
