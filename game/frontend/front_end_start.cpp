/*
 * Builds a complete new front-end state, stores it in a process-wide slot, and only then points
 * the shared globals into it.
 */
#include "game/frontend/front_end_start.h"

#include <memory>

#include "app/paths.h"
#include "app/shell_ui.h"
#include "assets/rules.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/menu_shell_art.h"

namespace qv7engine {

namespace {

// Members are destroyed in reverse order, so shell_art goes before the store it was built from.
struct FrontEndState {
  qv7assets::Ini rules_ini;
  qv7assets::Rules rules;
  MenuArtStore store;
  std::unique_ptr<MenuShellArt> shell_art;
};

std::unique_ptr<FrontEndState>& front_end_slot() {
  static std::unique_ptr<FrontEndState> slot;
  return slot;
}

}  // namespace

void start_front_end(const qv7assets::Ini& rules, bool no_audio) {
  // Cleared first, because filling the slot below destroys the state these pointers may still aim
  // at.
  g_menu_rules = nullptr;
  g_menu_art = nullptr;
  g_shell_art = nullptr;
  auto fe = std::make_unique<FrontEndState>();
  fe->rules_ini = rules;
  fe->rules = qv7assets::Rules::load(fe->rules_ini);
  load_menu_art(env_install_dir(), no_audio, fe->store);
  fe->shell_art = std::make_unique<MenuShellArt>(fe->store.art);
  front_end_slot() = std::move(fe);
  FrontEndState& f = *front_end_slot();
  g_menu_rules = &f.rules;
  g_menu_art = &f.store.art;
  g_shell_art = f.shell_art.get();
}

}  // namespace qv7engine
