#include "app/run_menu.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "app/boot_scene.h"
#include "app/data_files.h"
#include "app/error_scene.h"
#include "app/folder_picker.h"
#include "app/missing_files_scene.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/quit_after_load.h"
#include "app/scene_driver.h"
#include "app/scene_factories.h"
#include "app/settings.h"
#include "app/texture_cache.h"

namespace qv7engine {

namespace {

constexpr const char* kWindowTitle = "qv7engine";

// Points g_user_settings at the settings for as long as the menu runs.
struct SettingsScope {
  explicit SettingsScope(Settings& s) { g_user_settings = &s; }
  ~SettingsScope() { g_user_settings = nullptr; }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;
};

std::unique_ptr<Scene> menu_or_boot(bool no_audio) {
  if (auto s = make_first_scene(no_audio)) return s;
  return std::make_unique<BootScene>();
}

// The start-up load when one is registered, else the first page.
std::unique_ptr<Scene> start_scene(bool no_audio) {
  if (g_scene_factories.startup)
    if (auto s = g_scene_factories.startup(no_audio)) return s;
  return menu_or_boot(no_audio);
}

std::unique_ptr<Scene> first_scene(bool no_audio) {
  DataCheck check = preflight_data_files(env_install_dir());
  for (const std::string& name : check.missing_optional) SDL_Log("[data] optional file missing: %s", name.c_str());
  if (!check.ok()) {
    for (const std::string& name : check.missing_required) SDL_Log("[data] required file missing: %s", name.c_str());
    // A folder that is not there is the problem to name, not the files it cannot hold.
    if (check.folder == FolderState::present)
      SDL_Log("[data] %s",
              describe_load_failure("cannot open file: " + check.missing_required.front(), check.dir).c_str());
    MissingFilesScene::Hooks hooks;
    hooks.next = [no_audio] { return start_scene(no_audio); };
    // An automated run without game data ends by itself too.
    arm_quit_after_load();
    return std::make_unique<MissingFilesScene>(std::move(check), std::make_unique<ProcessFolderPicker>(),
                                               std::move(hooks));
  }
  return start_scene(no_audio);
}

}  // namespace

namespace {

int run_in_window(bool no_audio, bool hidden, EventSource* input, std::unique_ptr<Scene> (*make_first)(bool),
                  std::unique_ptr<Scene> given) {
  g_session_no_audio = no_audio;
  Settings settings = load_user_settings();
  SettingsScope settings_scope(settings);
  Platform platform;
  platform.create(kWindowTitle, kCanvasW, kCanvasH, hidden);
  // Fingers reach the scenes through the gesture recogniser instead of SDL's mouse emulation.
  if (g_scene_factories.gestures) platform.set_gesture_model(g_scene_factories.gestures());
  int frames = 0;
  int code = 0;
  {
    TextureCache cache(platform.renderer());
    std::unique_ptr<Scene> first = given ? std::move(given) : make_first(no_audio);
    frames = run_scene_driver(platform, cache, std::move(first), input, 0.0, nullptr, &code);
  }
  SDL_Log("[menu] ended after %d frames (exit code %d)", frames, code);
  return code;
}

}  // namespace

int run_menu(bool no_audio, bool hidden, EventSource* input) {
  return run_in_window(no_audio, hidden, input, first_scene, nullptr);
}

int run_first_scene(bool no_audio, bool hidden, std::unique_ptr<Scene> first) {
  return run_in_window(no_audio, hidden, nullptr, nullptr, std::move(first));
}

}  // namespace qv7engine
