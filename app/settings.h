#pragma once
// The user settings: the record the scenes share, and the settings file "QV7.INI" that holds it.
#include <functional>
#include <optional>
#include <string>

#include "app/ini_doc.h"

namespace qv7engine {

inline constexpr const char* kSettingsFileName = "QV7.INI";
// A settings file is a few hundred bytes; anything far larger or holding NUL bytes is damage.
inline constexpr size_t kMaxSettingsFileBytes = 1u << 20;

// Field names are the settings file's key names. Defaults are the values a missing key gives.
struct Settings {
  // [Options]
  int GameSpeed = 3;         // 0..6
  int Difficulty = 1;        // 0..4
  int ScrollRate = 3;        // 0..9
  int DetailLevel = 2;       // 0..2
  bool ToolTips = true;
  bool UnitActionLines = true;
  bool ShowHidden = false;
  // [Video]
  int ScreenWidth = -1;      // -1: the default window size
  int ScreenHeight = -1;
  // [Audio]
  float SoundVolume = 0.7f;  // 0..1
  float VoiceVolume = 1.0f;
  float ScoreVolume = 0.5f;
  bool IsScoreRepeat = false;
  bool IsScoreShuffle = false;
  // [Engine]
  std::string DataDir;       // the game folder chosen by the player; empty: search for it
};

// The settings the program runs with; null until they are loaded.
extern Settings* g_user_settings;

enum class SettingsFileState { ok, missing, unreadable, damaged };

// Reads a settings file into a document. A missing file gives an empty document; an unreadable
// or damaged one (too large, NUL bytes) an empty document and a log line. `state`, when given,
// receives which of these it was.
IniDoc read_settings_doc(const std::string& path, SettingsFileState* state = nullptr);
// Writes the document to `path` through a temporary file. False on failure.
bool write_settings_doc(const std::string& path, const IniDoc& doc);

// What an edit of the settings file decided: nothing to write the document back (std::nullopt), or
// the answer to give without writing.
using SettingsEdit = std::function<std::optional<bool>(IniDoc&)>;
// The one read-modify-write of the settings file at `path`: under an exclusive lock on
// `path` + ".lock" (another process saving at the same time waits), reads the file, lets `edit`
// change the document and writes it back. Never drops what the file held: a file that exists but
// cannot be read is left as it is and nothing is written (false, logged); a damaged one is first
// kept beside it as `path` + ".damaged" (".damaged.2" and on when taken), and false when that
// cannot be done. False as well when the lock cannot be taken or the write fails.
bool update_settings_file(const std::string& path, const SettingsEdit& edit);

// The settings a document holds, defaults for what it lacks, values clamped to their ranges.
Settings settings_from_doc(const IniDoc& doc);
// Writes the [Options], [Video] and [Audio] keys of `s` into `doc`.
void store_settings(const Settings& s, IniDoc& doc);

// Settings from "QV7.INI" in the preference folder (the defaults when there is none).
Settings load_user_settings();
// Writes `s` into "QV7.INI", keeping every other line of the file; logs the outcome.
bool save_user_settings(const Settings& s);

// Sets a key of [Engine] and rewrites the settings file. False without writing when no settings
// are loaded, there is no settings path, the key already holds this value, or the value cannot be
// stored; true without writing when the key is absent and the value empty; else whether the
// write succeeded.
bool engine_ini_set(const std::string& key, const std::string& value);
// The integer of `key` in [Net] of the settings file, `fallback` when absent.
int net_ini_int(const std::string& key, int fallback);

// A game-folder value is written into the settings file as one line: a line break or ";" in it
// would change the file instead of the value.
bool data_dir_value_ok(const std::string& value);
// [Engine] DataDir of the loaded settings, or of the settings file when none are loaded; empty
// when unset or refused.
std::string settings_data_dir();

}  // namespace qv7engine
