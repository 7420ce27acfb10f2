#pragma once
// The infantry combat demo: five infantry of house 0 fight five of house 1 until one side is
// gone or 120 s have passed, once drawn and once headless; the two logs must match.
#include <cstdint>
#include <string>
#include <vector>

#include "game/demo_harness.h"

namespace qv7engine {

struct CombatRun {
  std::vector<std::string> lines;
  std::int32_t hits = 0;
  std::int32_t deaths = 0;
  std::int32_t survivors0 = 0;
  std::int32_t survivors1 = 0;
  double sim_time = 0;
  bool overlap = false;   // two active units in one cell at the end
  bool dangling = false;  // an attack target index out of the table
};

CombatRun simulate_combat(DemoData& data, const DemoFrame& frame);

// Exit code 0 when both runs saw a death, their logs match and neither found a fault.
int run_demo_combat();

}  // namespace qv7engine
