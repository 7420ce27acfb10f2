#pragma once
// The veterancy demo: a rookie hero kills a row of harmless victims until he is elite, a
// veteran victim counts double, the elite's armour cuts what he takes and he heals himself;
// then crates are switched on and a picker collects ten of given kinds, and an expired crate
// moves.
#include <cstdint>
#include <optional>

#include "assets/rules.h"
#include "engine/world/cellxy.h"
#include "engine/world/unit_combat.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// The first walkable cell without a unit in the square rings of radius 0 to 10 around
// (x, y): ring by ring, each ring row by row from the top and each row from the left.
std::optional<Cellxy> ring_free_cell(const World& world, int x, int y);

// Each unit's cell, life, strength, weapon, veterancy and crate multipliers; houses 0 to 2's
// credits; every crate lying; every building's strength.
std::uint64_t veterancy_fold(std::uint64_t h, const World& world);

// What the veterancy phases leave for the crate phases: the World, the frames stepped, the
// running fold, the start cell and the hero's profile.
struct VetDemoState {
  World& world;
  DemoData& data;
  const DemoFrame& frame;
  long counter = 0;
  std::uint64_t h = 0;
  int sx = 0, sy = 0;
  const UnitCombat& hero;

  void step();
};

// The crate phases: they log, fold into state.h and append their failed checks to `checks`
// (checked after the veterancy checks, in order).
struct CrateDemoChecks {
  bool enabled_one = false;
  bool collected_all = false;
  bool typed = false;
  bool base_healed = false;
  bool relocated = false;
};
CrateDemoChecks run_crate_phases(DemoRun& run, VetDemoState& state, const qv7assets::Rules& rules);

DemoRun simulate_veterancy(DemoData& data, const qv7assets::Rules& rules, const DemoFrame& frame);

int run_demo_veterancy();

}  // namespace qv7engine
