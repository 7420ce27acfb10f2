#pragma once
// The second roster demo: the buildings appended to the building roster and the second unit
// roster are audited line by line, then one World builds a wall line, splits the unit factories
// into naval and land ones, puts a shipyard on water and produces a destroyer from it, and two
// aircraft fly one sortie each from the Allied airfield.
#include <memory>
#include <string>
#include <vector>

#include "app/demo_report.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/air_pads.h"
#include "game/assets/building_assets.h"
#include "game/assets/unit_roster.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

// Event names by the code `step_sortie` returns.
inline constexpr const char* kEv[] = {"None",          "TookOff", "ReachedCruise", "Fired",
                                      "StartedReturn", "Landed",  "Reloaded"};

// What both runs read. The rules and art views point into their documents, so the bundle stays
// put; the roster's vehicle art is the art the renderer may draw.
struct Roster2Bundle {
  explicit Roster2Bundle(DemoData loaded) : data(std::move(loaded)) {}

  DemoData data;
  std::unique_ptr<qv7assets::Ini> rules_ini;
  std::unique_ptr<qv7assets::Ini> art_ini;
  std::unique_ptr<qv7assets::Rules> rules;
  std::unique_ptr<qv7assets::Art> art;
  BuildingAssets buildings;
  UnitRoster roster;
};

// Loads the demo map, the infantry, the rules, the art and the building tables; the unit
// roster only when `with_roster`. Loading errors are thrown.
std::unique_ptr<Roster2Bundle> load_roster2_bundle(bool with_roster);

// A rules speed as leptons per frame: 255 from 100 up, 0 at 0 or below, else trunc(S x 256 / 100).
double roster2_speed_lpf(int rules_speed);

// A docked sortie of aircraft `id` on pad `pad` at `pad_point`, ordered against `target`, with
// the aircraft's ammunition ("Ammo", -1 without it), speed, range and the rules' flight level.
Sortie roster2_make_sortie(const qv7assets::Rules& rules, const std::string& id, LeptonXY pad_point,
                           LeptonXY target);

// One run; the headless run has render false and empty image paths.
DemoRun simulate_roster2(Roster2Bundle& bundle, const DemoFrame& frame);

int run_demo_roster2();

}  // namespace qv7engine
