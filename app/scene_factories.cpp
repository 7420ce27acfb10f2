/*
 * Scenes are chosen by fallback: an unset resume builder and one returning null both lead to the
 * main menu, which may be null too.
 */
#include "app/scene_factories.h"

namespace qv7engine {

SceneFactories g_scene_factories;
bool g_session_no_audio = false;

std::unique_ptr<Scene> make_first_scene(bool no_audio) {
  if (g_scene_factories.resume)
    if (auto s = g_scene_factories.resume(no_audio)) return s;
  return make_menu_scene(no_audio);
}

std::unique_ptr<Scene> make_menu_scene(bool no_audio) {
  return g_scene_factories.main_menu ? g_scene_factories.main_menu(no_audio) : nullptr;
}

}  // namespace qv7engine
