#pragma once
// What the structure-side demos (roster, repair, skirmish, maps) load besides the map and the
// infantry: the rules and art of the game folder and the building bundle made from them. Both
// runs of a demo read the same bundle.
#include <memory>
#include <utility>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/building_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

struct DemoRulesBundle {
  explicit DemoRulesBundle(DemoData loaded) : data(std::move(loaded)) {}

  DemoData data;
  // The Rules view reads its document, so the document lives beside it.
  std::unique_ptr<qv7assets::Ini> rules_ini;
  std::unique_ptr<qv7assets::Rules> rules;
  std::unique_ptr<qv7assets::Ini> art_ini;
  std::unique_ptr<qv7assets::Art> art;
  BuildingAssets buildings;

  // At least one roster building's art loaded.
  bool art_loaded() const { return buildings.loaded; }
  // The art and the sidebar chrome loaded.
  bool available() const { return buildings.loaded && buildings.sidebar_ok; }
};

// Loads the map of `map`, the infantry, "rulesmd.ini", "artmd.ini" and the building bundle from
// the data folder; loading errors are thrown.
std::unique_ptr<DemoRulesBundle> load_demo_rules_bundle(const MapSelection& map = demo_map_selection());

// The mode's failure line when the building bundle did not load: "[<tag>] FAILED: building
// assets unavailable" and a newline, to the error stream.
void demo_report_no_buildings(const char* tag);

}  // namespace qv7engine
