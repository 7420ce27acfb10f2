/*
 * Loads the demo map together with the rules, art and building tables into one heap-held bundle,
 * and reports on stderr when the building assets are unavailable.
 */
#include "play/demo/demo_rules_bundle.h"

#include <cstdio>

#include "assets/mix.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

std::unique_ptr<DemoRulesBundle> load_demo_rules_bundle(const MapSelection& map) {
  auto b = std::make_unique<DemoRulesBundle>(load_demo_data(map));
  const std::string& dir = b->data.data_dir;
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(dir, "language.mix"));
  // Each document is stored before its view is loaded from it, and the building tables come after
  // both views because they are read from them.
  b->rules_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "rulesmd.ini"));
  b->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*b->rules_ini));
  b->art_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "artmd.ini"));
  b->art = std::make_unique<qv7assets::Art>(qv7assets::Art::load(*b->art_ini));
  b->buildings = load_building_assets(*b->data.main, language, *b->rules, *b->art);
  load_demo_dressing(b->data, *b->rules_ini, *b->art_ini);
  return b;
}

void demo_report_no_buildings(const char* tag) {
  std::fprintf(stderr, "[%s] FAILED: building assets unavailable\n", tag);
  std::fflush(stderr);
}

}  // namespace qv7engine
