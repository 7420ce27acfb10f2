/*
 * Loads and saves the user settings through an IniDoc. Reading goes from file to document to a
 * clamped Settings record. Saving goes through update_settings_file, which rereads the file under
 * a lock and changes only the keys its edit sets, so keys this code does not know survive. The
 * edit callback decides whether anything is written. The file's state, set while reading, decides
 * whether the old file may be replaced.
 */
#include "app/settings.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "assets/atomic_file.h"
#include "app/paths.h"
#include "app/setting_values.h"

namespace qv7engine {

// No function here sets this pointer: load_user_settings returns a value, and the caller has to
// install it. engine_ini_set refuses to work while it is null, and settings_data_dir then reads
// the file instead.
Settings* g_user_settings = nullptr;

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kVideo = "Video";
constexpr const char* kAudio = "Audio";
constexpr const char* kEngine = "Engine";
constexpr const char* kNet = "Net";
constexpr const char* kDataDirKey = "DataDir";

// The fallback serves twice, for an absent key and for text that hb_parse_int cannot read. The
// caller does the range check.
int get_int(const IniDoc& doc, const char* section, const char* key, int fallback) {
  auto v = doc.get(section, key);
  return v ? hb_parse_int(*v, fallback) : fallback;
}
bool get_bool(const IniDoc& doc, const char* section, const char* key, bool fallback) {
  auto v = doc.get(section, key);
  return v ? hb_parse_bool(*v, fallback) : fallback;
}
float get_volume(const IniDoc& doc, const char* key, float fallback) {
  auto v = doc.get(kAudio, key);
  // hb_parse_float lets neither NaN nor infinity through from the file, so the clamp gets an
  // ordinary number: "1.5" becomes 1.0.
  return v ? std::clamp(hb_parse_float(*v, fallback), 0.0f, 1.0f) : fallback;
}

}  // namespace

IniDoc read_settings_doc(const std::string& path, SettingsFileState* state) {
  SettingsFileState ignored;
  SettingsFileState& st = state ? *state : ignored;
  // Set first, so that the early returns for an empty path and for a missing file already report
  // the right state.
  st = SettingsFileState::missing;
  if (path.empty()) return {};
  std::string text;
  switch (qv7assets::read_small_file(path, kMaxSettingsFileBytes, text)) {
    case qv7assets::ReadStatus::missing:
      return {};
    case qv7assets::ReadStatus::unreadable:
      st = SettingsFileState::unreadable;
      SDL_Log("[settings] cannot read %s: using the defaults", path.c_str());
      return {};
    case qv7assets::ReadStatus::not_regular:
      // Reported as unreadable and not as damaged, because update_settings_file replaces a damaged
      // file but leaves an unreadable one alone.
      st = SettingsFileState::unreadable;
      SDL_Log("[settings] %s is not a regular file: refused, using the defaults", path.c_str());
      return {};
    case qv7assets::ReadStatus::too_large:
      st = SettingsFileState::damaged;
      SDL_Log("[settings] %s is damaged (larger than %zu bytes): using the defaults", path.c_str(),
              kMaxSettingsFileBytes);
      return {};
    case qv7assets::ReadStatus::ok:
      break;
  }
  // Checked before parsing, so that binary data never reaches the parser and the caller learns
  // that the file is damaged.
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
    st = SettingsFileState::damaged;
    SDL_Log("[settings] %s is damaged (binary data): using the defaults", path.c_str());
    return {};
  }
  st = SettingsFileState::ok;
  return IniDoc::parse(text);
}

namespace {

// Gives the damaged file a second name beside it, so that the replacement leaves it on disk;
// the file stays in place under its own name until the new one is renamed over it. Empty when no
// name could be made.
std::string keep_damaged_beside(const std::string& path) {
  for (int n = 1; n <= 99; ++n) {
    std::string kept = path + ".damaged";
    if (n > 1) kept.append(".").append(std::to_string(n));
    // link() fails with EEXIST when the name is taken and never overwrites, so earlier kept copies
    // survive. The names run from ".damaged" through ".damaged.2" to ".damaged.99"; any other
    // error would recur for the next name, so the loop stops.
    if (::link(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

bool update_settings_file(const std::string& path, const SettingsEdit& edit) {
  if (path.empty()) return false;
  // Taken before the read and held through the write. If the file were read first, another process
  // could save in between and its change would be lost.
  qv7assets::FileLock lock(path + ".lock");
  if (!lock.held()) {
    SDL_Log("[settings] not saved: cannot lock %s.lock", path.c_str());
    return false;
  }
  SettingsFileState state;
  IniDoc doc = read_settings_doc(path, &state);
  // The document is empty in this state, so writing it back would wipe out a file that may be
  // intact. This has to come before the edit, which may also change the loaded settings.
  if (state == SettingsFileState::unreadable) {
    SDL_Log("[settings] not saved: %s exists but cannot be read; it is left as it is", path.c_str());
    return false;
  }
  // An answer ends the call with the file untouched; only std::nullopt goes on to the write.
  if (std::optional<bool> answer = edit(doc)) return *answer;
  // Writers killed mid-write leave their temporary files; nobody else ever removes them.
  if (const int stale = qv7assets::remove_stale_temps(path); stale > 0)
    SDL_Log("[settings] removed %d temporary file(s) left by writers that did not finish", stale);
  if (state == SettingsFileState::damaged) {
    // Must precede the write: the rename takes the old name away, and without a second link the
    // damaged contents would be gone.
    std::string kept = keep_damaged_beside(path);
    if (kept.empty()) {
      SDL_Log("[settings] not saved: %s is damaged and cannot be kept beside the new file", path.c_str());
      return false;
    }
    SDL_Log("[settings] the damaged %s is kept as %s", path.c_str(), kept.c_str());
  }
  return write_settings_doc(path, doc);
}

// Takes no lock and does not look at the old file. To change a file that other processes may also
// save, go through update_settings_file.
bool write_settings_doc(const std::string& path, const IniDoc& doc) {
  return !path.empty() && qv7assets::write_file_atomic(path, doc.serialize());
}

bool data_dir_value_ok(const std::string& value) {
  // An empty value passes, since it means that no folder is chosen. With a ";" inside, "games;old"
  // would read back as "games".
  return value.find_first_of("\r\n;") == std::string::npos;
}

Settings settings_from_doc(const IniDoc& doc) {
  // Starts from the defaults, and each field is its own fallback, so the default values are stated
  // only in the struct.
  Settings s;
  // Out-of-range numbers move to the nearest bound and do not return to the default: GameSpeed 9
  // becomes 6, not 3.
  s.GameSpeed = std::clamp(get_int(doc, kOptions, "GameSpeed", s.GameSpeed), 0, 6);
  s.Difficulty = std::clamp(get_int(doc, kOptions, "Difficulty", s.Difficulty), 0, 4);
  s.ScrollRate = std::clamp(get_int(doc, kOptions, "ScrollRate", s.ScrollRate), 0, 9);
  s.DetailLevel = std::clamp(get_int(doc, kOptions, "DetailLevel", s.DetailLevel), 0, 2);
  s.ToolTips = get_bool(doc, kOptions, "ToolTips", s.ToolTips);
  s.UnitActionLines = get_bool(doc, kOptions, "UnitActionLines", s.UnitActionLines);
  s.ShowHidden = get_bool(doc, kOptions, "ShowHidden", s.ShowHidden);
  // The screen size is not clamped, because -1 is a valid value that stands for the default window
  // size.
  s.ScreenWidth = get_int(doc, kVideo, "ScreenWidth", s.ScreenWidth);
  s.ScreenHeight = get_int(doc, kVideo, "ScreenHeight", s.ScreenHeight);
  s.SoundVolume = get_volume(doc, "SoundVolume", s.SoundVolume);
  s.VoiceVolume = get_volume(doc, "VoiceVolume", s.VoiceVolume);
  s.ScoreVolume = get_volume(doc, "ScoreVolume", s.ScoreVolume);
  s.IsScoreRepeat = get_bool(doc, kAudio, "IsScoreRepeat", s.IsScoreRepeat);
  s.IsScoreShuffle = get_bool(doc, kAudio, "IsScoreShuffle", s.IsScoreShuffle);
  // get() already cuts at ";", so only a value the reader can see whole is taken.
  if (auto dir = doc.get(kEngine, kDataDirKey)) s.DataDir = *dir;
  return s;
}

// Section and key names must match those in settings_from_doc, or a saved value will not be found
// again. DataDir is left out on purpose of this set: engine_ini_set writes it, so saving the
// options does not touch the folder in the file.
void store_settings(const Settings& s, IniDoc& doc) {
  doc.set(kOptions, "GameSpeed", hb_format_int(s.GameSpeed));
  doc.set(kOptions, "Difficulty", hb_format_int(s.Difficulty));
  doc.set(kOptions, "ScrollRate", hb_format_int(s.ScrollRate));
  doc.set(kOptions, "DetailLevel", hb_format_int(s.DetailLevel));
  doc.set(kOptions, "ToolTips", hb_format_bool(s.ToolTips));
  doc.set(kOptions, "UnitActionLines", hb_format_bool(s.UnitActionLines));
  doc.set(kOptions, "ShowHidden", hb_format_bool(s.ShowHidden));
  doc.set(kVideo, "ScreenWidth", hb_format_int(s.ScreenWidth));
  doc.set(kVideo, "ScreenHeight", hb_format_int(s.ScreenHeight));
  doc.set(kAudio, "SoundVolume", hb_format_float(s.SoundVolume));
  doc.set(kAudio, "VoiceVolume", hb_format_float(s.VoiceVolume));
  doc.set(kAudio, "ScoreVolume", hb_format_float(s.ScoreVolume));
  doc.set(kAudio, "IsScoreRepeat", hb_format_bool(s.IsScoreRepeat));
  doc.set(kAudio, "IsScoreShuffle", hb_format_bool(s.IsScoreShuffle));
}

Settings load_user_settings() {
  std::string path = data_dir_ini_path();
  // An empty path needs no check here: it reads as a missing file, which gives an empty document
  // and so the defaults.
  Settings s = settings_from_doc(read_settings_doc(path));
  SDL_Log("[settings] loaded %s", path.empty() ? "(no preference folder)" : path.c_str());
  return s;
}

bool save_user_settings(const Settings& s) {
  std::string path = data_dir_ini_path();
  if (path.empty()) {
    SDL_Log("[settings] not saved: no preference folder");
    return false;
  }
  bool ok = update_settings_file(path, [&s](IniDoc& doc) -> std::optional<bool> {
    store_settings(s, doc);
    // No answer means write, so a save rewrites the file even when no value has changed.
    return std::nullopt;
  });
  if (ok) SDL_Log("[settings] saved %s", path.c_str());
  else SDL_Log("[settings] could not save %s", path.c_str());
  return ok;
}

bool engine_ini_set(const std::string& key, const std::string& value) {
  if (!g_user_settings) return false;
  std::string path = data_dir_ini_path();
  if (path.empty()) return false;
  if (key == kDataDirKey && !data_dir_value_ok(value)) {
    SDL_Log("[settings] refused a game folder with a line break or \";\"");
    return false;
  }
  return update_settings_file(path, [&](IniDoc& doc) -> std::optional<bool> {
    auto old = doc.get(kEngine, key);
    // These tests run inside the edit, under the lock, so they compare with what the file holds
    // now and not with what was loaded at the start.
    if (old && *old == value) return false;
    if (!old && value.empty()) return true;
    if (!doc.set(kEngine, key, value)) return false;
    // The loaded settings take the new folder before the write, so it applies to this run even if
    // the write then fails.
    if (key == kDataDirKey) g_user_settings->DataDir = value;
    return std::nullopt;
  });
}

// Reads the file afresh on each call and does not need the loaded settings. Without a settings
// path it returns the fallback.
int net_ini_int(const std::string& key, int fallback) {
  auto v = read_settings_doc(data_dir_ini_path()).get(kNet, key);
  return v ? hb_parse_int(*v, fallback) : fallback;
}

std::string settings_data_dir() {
  // Loaded settings win even when their DataDir is empty; the file is consulted only when none are
  // loaded.
  std::string dir = g_user_settings ? g_user_settings->DataDir
                                    : settings_from_doc(read_settings_doc(data_dir_ini_path())).DataDir;
  return data_dir_value_ok(dir) ? dir : std::string();
}

}  // namespace qv7engine
