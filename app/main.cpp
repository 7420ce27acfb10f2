// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/demo_scan.h"
#include "game/scene/scene_registry.h"
#include "play/demo/demo_abilities.h"
#include "play/demo/demo_aircraft.h"
#include "play/demo/demo_capture.h"
#include "play/demo/demo_combat.h"
#include "play/demo/demo_move.h"
#include "play/demo/demo_multihouse.h"
#include "play/demo/demo_naval.h"
#include "play/demo/demo_projectile.h"
#include "play/demo/demo_shroud.h"
#include "play/demo/demo_superweapon.h"
#include "play/demo/demo_transport.h"
#include "play/demo/demo_veterancy.h"

int main(int argc, char** argv) {
  qv7engine::register_game_scenes();
  auto& demos = qv7engine::g_demo_drivers;
  demos["--demo-move"] = [](const qv7engine::DemoChoice& c) { return qv7engine::run_demo_move(c.numbers[0], c.numbers[1]); };
  demos["--demo-group"] = [](const qv7engine::DemoChoice& c) {
    return qv7engine::run_demo_group(c.numbers[0], c.numbers[1], c.numbers[2]);
  };
  demos["--demo-retarget"] = [](const qv7engine::DemoChoice& c) {
    return qv7engine::run_demo_retarget(c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3]);
  };
  demos["--demo-combat"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_combat(); };
  demos["--demo-shroud"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_shroud(); };
  demos["--demo-multihouse"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_multihouse(); };
  demos["--demo-tank"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_tank(); };
  demos["--demo-aircraft"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_aircraft(); };
  demos["--demo-naval"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_naval(); };
  demos["--demo-abilities"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_abilities(); };
  demos["--demo-capture"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_capture(); };
  demos["--demo-projectile"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_projectile(); };
  demos["--demo-veterancy"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_veterancy(); };
  demos["--demo-superweapon"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_superweapon(); };
  demos["--demo-transport"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_transport(); };
  return qv7engine::app_main(argc, argv);
}
