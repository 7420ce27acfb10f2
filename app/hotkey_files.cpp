/*
 * Collects the hotkey texts of the game folder and the preference folder, and writes the player's
 * own text back to the latter. Both directions treat an empty preference folder as having no file.
 */
#include "app/hotkey_files.h"

#include <SDL.h>

#include "assets/file_ci.h"

#include "assets/atomic_file.h"
#include "app/paths.h"

namespace qv7engine {

namespace {

bool read_text(const std::string& path, std::string& out) {
  if (path.empty()) return false;
  const qv7assets::ReadStatus status = qv7assets::read_small_file(path, kMaxHotkeyFileBytes, out);
  if (status == qv7assets::ReadStatus::not_regular)
    SDL_Log("[hotkeys] %s is not a regular file: refused", path.c_str());
  return status == qv7assets::ReadStatus::ok;
}

}  // namespace

std::vector<std::string> hotkey_ini_texts(const std::string& game_dir, const std::string& pref_dir) {
  std::vector<std::string> texts;
  std::string text;
  // The || stops at the first file that can be read, so the game folder gives at most one text.
  if (read_text(qv7assets::find_file_ci(game_dir, kHotkeyFileName), text) ||
      read_text(qv7assets::find_file_ci(game_dir, kHotkeyFileNameExpansion), text))
    texts.push_back(std::move(text));
  // Pushed last, so it is applied after the game's text. The name is appended directly, so
  // pref_dir has to end with a separator.
  if (!pref_dir.empty() && read_text(pref_dir + kHotkeyFileName, text)) texts.push_back(std::move(text));
  return texts;
}

bool save_hotkey_text(const std::string& pref_dir, const std::string& text) {
  if (pref_dir.empty()) return false;
  // Writers killed mid-write leave their temporary files; nobody else ever removes them.
  qv7assets::remove_stale_temps(pref_dir + kHotkeyFileName);
  return qv7assets::write_file_atomic(pref_dir + kHotkeyFileName, text);
}

}  // namespace qv7engine
