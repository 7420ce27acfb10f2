// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include <memory>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/scene_factories.h"
#include "game/startup_load.h"

int main(int argc, char** argv) {
  // No menu exists yet: the first scene opens the game data and then shows the boot scene.
  qv7engine::g_scene_factories.main_menu = [](bool /*no_audio*/) {
    return qv7engine::make_startup_scene([] { return std::make_unique<qv7engine::BootScene>(); });
  };
  return qv7engine::app_main(argc, argv);
}
