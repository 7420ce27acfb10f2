/*
 * Loads the game data in stages behind a deferred scene: archives, rules, art, string tables, then
 * the default map and its theater. An exception from a stage ends the load. Whichever way it ends,
 * a guard object in the scene's build function tries to start the optional quit timer, whose
 * callback posts a quit event to the SDL queue.
 */
#include "game/startup_load.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "app/deferred_scene.h"
#include "app/paths.h"
#include "assets/mix.h"
#include "game/game_data_access.h"

namespace qv7engine {

namespace {

// Nine digits reach at most 999999999, which fits in 32 bits; a tenth could pass 4294967295 and
// wrap.
constexpr size_t kMaxQuitDigits = 9;

// SDL runs timer callbacks on a thread of its own, so this only pushes an event, which SDL allows
// from other threads.
Uint32 post_quit(Uint32 /*interval*/, void* /*param*/) {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  return 0;  // once
}

void load_string_tables(const qv7assets::AssetFS& fs, GameData& data) {
  std::string tried;
  for (const char* name : kStringTableNames) {
    std::vector<uint8_t> bytes;
    if (!fs.read(name, bytes)) {
      SDL_Log("[load] strings %s: not found", name);
      tried += tried.empty() ? name : std::string(", ") + name;
      continue;
    }
    qv7assets::CsfStrings table = qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    SDL_Log("[load] strings %s: %zu labels", name, table.size());
    data.strings.emplace_back(name, std::move(table));
  }
  // One table is enough to go on; a missing one is only logged. The names tried are collected for
  // this message.
  if (data.strings.empty()) throw std::runtime_error("string tables not found in the game archives: " + tried);
}

}  // namespace

GameData load_game_data() {
  const std::string dir = env_install_dir();
  GameData data;

  load_progress("ARCHIVES");
  const qv7assets::AssetFS& fs = asset_fs();
  for (size_t i = 0; i < fs.size(); ++i) {
    data.archives.push_back(fs.archive_name(i));
    SDL_Log("[load] archive %s: %zu entries", fs.archive_name(i).c_str(), fs.archive(i).entries().size());
  }

  load_progress("RULES");
  data.rules = load_ini_from_qv7md(dir, kRulesIniName);
  SDL_Log("[load] rules %s: %zu sections", kRulesIniName, data.rules.section_names().size());

  load_progress("ART");
  data.art = load_ini_from_qv7md(dir, kArtIniName);
  SDL_Log("[load] art %s: %zu sections", kArtIniName, data.art.section_names().size());

  load_progress("STRINGS");
  load_string_tables(fs, data);

  const qv7assets::MixFile main_archive = qv7assets::MixFile::open_path(game_file_path(dir, kBaseMainArchive));
  const MapSelection selection{kDefaultMapArchive, kDefaultMapId, ""};
  data.assets.emplace(load_assets(dir, main_archive, selection));
  const Assets& a = *data.assets;
  SDL_Log("[load] map %s id 0x%08x: %dx%d, %zu cells, theater %s, %zu templates", selection.archive.c_str(),
          static_cast<unsigned>(selection.id), a.map.width, a.map.height, a.map.cells.size(), a.map.theater.c_str(),
          a.theater.templates().size());

  SDL_Log("[load] game data ready: %zu archives, map %dx%d theater %s", data.archives.size(), a.map.width,
          a.map.height, std::string(a.chain->name).c_str());
  return data;
}

std::unique_ptr<Scene> make_startup_scene(std::function<std::unique_ptr<Scene>()> next) {
  return defer_scene(kStartupLoadTitle, [next = std::move(next)]() -> std::unique_ptr<Scene> {
    // Armed however the load ends, so that an automated run never waits on an error page.
    struct ArmQuit {
      // Runs after next() has built its scene, or while an exception unwinds, so the countdown
      // does not include the loading itself.
      ~ArmQuit() { arm_quit_after_load(); }
    } arm;
    load_game_data();
    return next ? next() : nullptr;
  });
}

std::optional<uint32_t> quit_after_load_ms(const char* value) {
  if (!value || !*value) return std::nullopt;
  uint32_t ms = 0;
  size_t digits = 0;
  for (const char* p = value; *p; ++p, ++digits) {
    // A sign, a blank or a tenth digit rejects the whole value, and leading zeros count as digits.
    // "250" builds up as 2, 25, 250.
    if (*p < '0' || *p > '9' || digits == kMaxQuitDigits) return std::nullopt;
    ms = ms * 10 + static_cast<uint32_t>(*p - '0');
  }
  return ms;
}

bool arm_quit_after_load() {
  static bool armed = false;
  const char* raw = std::getenv(kQuitAfterLoadVar);
  if (armed || !raw) return false;
  const std::optional<uint32_t> ms = quit_after_load_ms(raw);
  if (!ms) {
    SDL_Log("[load] %s ignored: not a number of milliseconds: %s", kQuitAfterLoadVar, raw);
    return false;
  }
  // Set before the timer is tried, so a later call does not retry a failed one. A malformed value
  // returns earlier and leaves this unset.
  armed = true;
  // Zero is accepted but becomes a delay of 1 ms; the log line below still shows 0.
  if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0 || SDL_AddTimer(*ms > 0 ? *ms : 1, post_quit, nullptr) == 0) {
    SDL_Log("[load] %s: no timer: %s", kQuitAfterLoadVar, SDL_GetError());
    return false;
  }
  SDL_Log("[load] quitting in %u ms (%s)", static_cast<unsigned>(*ms), kQuitAfterLoadVar);
  return true;
}

}  // namespace qv7engine
