#pragma once
// The scenes of higher layers that the application layer must be able to start (the main menu,
// the resume page, the front end's error page), registered by the entry point at start-up.
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/scene.h"
#include "engine/input/touch_gesture_model.h"

namespace qv7engine {

struct SceneFactories {
  // The scene that opens the game data and then shows the first page (the resume page, the
  // main menu or the placeholder); null: the first page at once.
  std::function<std::unique_ptr<Scene>(bool no_audio)> startup;
  // The main menu; null when it cannot be built (no menu art, say).
  std::function<std::unique_ptr<Scene>(bool no_audio)> main_menu;
  // The page that offers to resume an interrupted game; null when there is nothing to resume.
  std::function<std::unique_ptr<Scene>(bool no_audio)> resume;
  // An error page with a title and a text, whose successor is the main menu.
  std::function<std::unique_ptr<Scene>(const std::string& title, const std::string& text)> error;
  // A command log played without a window; returns the process exit code (non-zero when the
  // replayed state differs from the recorded one).
  std::function<int(const std::string& path)> replay_hidden;
  // The scene that builds a command log's match and shows it replaying.
  std::function<std::unique_ptr<Scene>(const std::string& path, bool no_audio)> replay_scene;
  // A network match of the command line (--net-peer); returns the process exit code.
  std::function<int(const Options& options)> net_match;
  // A network match of the command line through the pages and the lobby (--net-lobby); returns
  // the process exit code.
  std::function<int(const Options& options)> net_lobby;
  // The loading screen of the campaign mission of a map named on the command line.
  std::function<std::unique_ptr<Scene>(const std::string& map, bool no_audio)> campaign;
  // The touch gesture recogniser the platform feeds fingers to; null: fingers are ignored.
  std::function<std::unique_ptr<TouchGestureModel>()> gestures;
};

extern SceneFactories g_scene_factories;
// Audio was switched off for this run.
extern bool g_session_no_audio;

// The resume page when one is registered and has something to resume, else the main menu, else
// null.
std::unique_ptr<Scene> make_first_scene(bool no_audio);
// The menu to go back to after an error; null without one.
std::unique_ptr<Scene> make_menu_scene(bool no_audio);

}  // namespace qv7engine
