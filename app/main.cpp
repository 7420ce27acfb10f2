// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include <memory>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/scene_factories.h"
#include "game/startup_load.h"

int main(int argc, char** argv) {
  // The first scene opens the game data; no menu exists yet, so the placeholder that says what
  // loaded follows it.
  qv7engine::g_scene_factories.startup = [](bool no_audio) {
    return qv7engine::make_startup_scene([no_audio](const qv7engine::GameData& data) -> std::unique_ptr<qv7engine::Scene> {
      if (auto first = qv7engine::make_first_scene(no_audio)) return first;
      return std::make_unique<qv7engine::BootScene>(qv7engine::describe_game_data(data));
    });
  };
  return qv7engine::app_main(argc, argv);
}
