// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/boot_scene.h"
#include "app/demo_scan.h"
#include "app/scene_factories.h"
#include "game/scene/command_log_replay.h"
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
#include "engine/input/touch_gestures.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/scene/net_match_cli.h"
#include "game/frontend/resume_scene.h"
#include "game/assets/startup_load.h"

int main(int argc, char** argv) {
  // The first scene opens the game data; the front end starts on it and the main menu follows.
  qv7engine::g_scene_factories.startup = [](bool no_audio) {
    return qv7engine::make_startup_scene([no_audio](const qv7engine::GameData& data) -> std::unique_ptr<qv7engine::Scene> {
      qv7engine::start_front_end(data.rules, no_audio);
      if (auto first = qv7engine::make_first_scene(no_audio)) return first;
      return std::make_unique<qv7engine::BootScene>(qv7engine::describe_game_data(data));
    });
  };
  qv7engine::g_scene_factories.main_menu = [](bool no_audio) { return qv7engine::make_main_menu_scene(no_audio); };
  qv7engine::g_scene_factories.resume = [](bool no_audio) { return qv7engine::make_resume_scene(no_audio); };
  qv7engine::g_scene_factories.campaign = [](const std::string& map, bool no_audio) {
    return qv7engine::make_command_line_campaign_scene(no_audio, map);
  };
  qv7engine::g_scene_factories.replay_hidden = [](const std::string& path) { return qv7engine::run_hidden_replay(path); };
  qv7engine::g_scene_factories.replay_scene = [](const std::string& path, bool no_audio) {
    return qv7engine::make_replay_scene(path, no_audio);
  };
  qv7engine::g_scene_factories.net_match = [](const qv7engine::Options& o) { return qv7engine::run_net_match_line(o); };
  qv7engine::g_scene_factories.gestures = [] { return std::make_unique<qv7engine::TouchGestures>(); };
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
