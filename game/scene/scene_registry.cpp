/*
 * Fills the slots of g_scene_factories with lambdas, so that the application layer can start the
 * game's scenes through that table without naming them. Registering builds no scene: each lambda
 * does its work when its slot is called. The slots must therefore be filled before the application
 * layer uses them.
 */
#include "game/scene/scene_registry.h"

#include <memory>
#include <string>

#include "app/boot_scene.h"
#include "app/scene_factories.h"
#include "engine/input/touch_gestures.h"
#include "game/assets/startup_load.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/resume_scene.h"
#include "game/scene/command_log_replay.h"
#include "game/scene/net_lobby_cli.h"
#include "game/scene/net_match_cli.h"

namespace qv7engine {

void register_game_scenes() {
  // The first scene opens the game data; the front end starts on it and the main menu follows.
  g_scene_factories.startup = [](bool no_audio) {
    // The inner lambda keeps its own copy of `no_audio`, so it does not depend on the outer call's
    // parameter still being alive when the data arrives.
    return make_startup_scene([no_audio](const GameData& data) -> std::unique_ptr<Scene> {
      start_front_end(data.rules, no_audio);
      // A null first scene is no error: the start then falls through to a BootScene made from the
      // description of the loaded data.
      if (auto first = make_first_scene(no_audio)) return first;
      return std::make_unique<BootScene>(describe_game_data(data));
    });
  };
  g_scene_factories.main_menu = [](bool no_audio) { return make_main_menu_scene(no_audio); };
  g_scene_factories.resume = [](bool no_audio) { return make_resume_scene(no_audio); };
  g_scene_factories.campaign = [](const std::string& map, bool no_audio) {
    return make_command_line_campaign_scene(no_audio, map);
  };
  g_scene_factories.replay_hidden = [](const std::string& path) { return run_hidden_replay(path); };
  g_scene_factories.replay_scene = [](const std::string& path, bool no_audio) {
    return make_replay_scene(path, no_audio);
  };
  // Plays the whole match inside the call and hands back the process exit code, not a scene.
  g_scene_factories.net_match = [](const Options& o) { return run_net_match_line(o); };
  g_scene_factories.net_lobby = [](const Options& o) { return run_net_lobby_line(o); };
  g_scene_factories.gestures = [] { return std::make_unique<TouchGestures>(); };
}

}  // namespace qv7engine
