/*
 * Works out which folder holds the game and where the engine keeps its own files. The game folder
 * is resolved lazily: the first env_install_dir call gathers the candidates, picks one and caches
 * it under a mutex, and set_install_dir can overwrite that cache later.
 */
#include "app/paths.h"

#include "assets/file_ci.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/platform_os.h"
#include "app/settings.h"

namespace qv7engine {

// Must be filled in before the first env_install_dir call; once the folder is cached, a change
// here has no effect.
std::string g_data_dir_cli;

namespace {

constexpr const char* kPrefOrg = "qv7";
constexpr const char* kPrefApp = "qv7engine";

// An unset variable and one set to nothing look the same to callers.
std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string with_trailing_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string pref_dir_path() {
  std::string env = env_or_empty("QV7_PREF_DIR");
  if (!env.empty()) return with_trailing_slash(env);
  char* p = SDL_GetPrefPath(kPrefOrg, kPrefApp);
  if (!p) return {};
  std::string dir = with_trailing_slash(p);
  // SDL allocates this string and leaves it to the caller to free with SDL_free.
  SDL_free(p);
  return dir;
}

std::string save_games_dir() {
  std::string pref = pref_dir_path();
  if (pref.empty()) return {};
  std::string dir = pref + "Saved Games";
  return make_dirs(dir) ? dir : std::string();
}

std::string data_dir_ini_path() {
  std::string pref = pref_dir_path();
  return pref.empty() ? std::string() : pref + kSettingsFileName;
}

InstallDirCandidates install_dir_candidates() {
  InstallDirCandidates c;
  c.cli = g_data_dir_cli;
  c.env = env_or_empty("QV7_INSTALL_DIR");
  c.settings = settings_data_dir();
  if (char* base = SDL_GetBasePath()) {
    c.program = base;
    SDL_free(base);
  }
  c.registry = os_registry_install_dir();
  c.fixed = kFixedInstallDir;
  return c;
}

std::string choose_install_dir(const InstallDirCandidates& c) {
  // These three are taken without looking for the marker file, so a mistyped --data is returned as
  // it stands instead of falling through to the next candidate.
  for (const std::string* set : {&c.cli, &c.env, &c.settings})
    if (!set->empty()) return with_trailing_slash(*set);
  for (const std::string* dir : {&c.program, &c.registry, &c.fixed})
    if (!dir->empty() && !qv7assets::find_file_ci(*dir, kInstallMarkerFile).empty()) return with_trailing_slash(*dir);
  return with_trailing_slash(c.fixed);
}

namespace {
std::mutex g_install_dir_mu;
std::string g_install_dir;  // empty until resolved
}  // namespace

std::string env_install_dir() {
  // Held during the whole resolution, so threads racing for the first call wait and share one
  // result. The mutex is not recursive: nothing called from here may call env_install_dir or
  // set_install_dir.
  std::lock_guard<std::mutex> lock(g_install_dir_mu);
  if (g_install_dir.empty()) {
    g_install_dir = choose_install_dir(install_dir_candidates());
    SDL_Log("[data] game folder: %s", g_install_dir.c_str());
  }
  return g_install_dir;
}

void set_install_dir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_install_dir_mu);
  // An empty `dir` leaves the cache empty, which makes the next env_install_dir search again.
  g_install_dir = with_trailing_slash(dir);
  SDL_Log("[data] game folder: %s", g_install_dir.c_str());
}

}  // namespace qv7engine
