/*
 * Loads the rules from the install folder, derives the default skirmish from them and wraps the
 * deferred match in a BootScene.
 */
#include "game/scene/quick_skirmish.h"

#include "app/boot_scene.h"
#include "app/paths.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/assets/startup_load.h"
#include "game/scene/defer_game_scene.h"
#include "game/skirmish/skirmish.h"

namespace qv7engine {

std::unique_ptr<Scene> make_quick_skirmish_scene(bool no_audio) {
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(with_trailing_slash(env_install_dir()), kRulesIniName);
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  // The set-up is worked out here, while `rules` is alive; only the scene's build waits.
  return std::make_unique<BootScene>(defer_game_scene(no_audio, default_skirmish_config(rules)));
}

}  // namespace qv7engine
