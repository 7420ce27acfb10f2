#pragma once
// The repair and sell demo: click repair's interval, step heal and step cost, its stop at full
// health and when money runs out, the sell command's refusals, the sell mission with its flat
// refund and survivors, and the refinery's fixed refund.
#include <cstdint>
#include <vector>

#include "play/demo/demo_rules_bundle.h"

namespace qv7engine {

class World;

// The numbers the demo expects, worked out by the engine's own rule functions from the
// building bundle; each is 0 when its exemplar is missing.
struct RepairExpect {
  std::int32_t interval = 0;
  std::int32_t step_hp = 0;
  std::int32_t step_cost = 0;    // one step of the construction yard
  std::int32_t power_cost = 0;   // one step of the power plant
  std::int32_t refund = 0;       // the yard's sale
  std::int32_t survivors = 0;
  std::int32_t refn_refund = 0;  // the refinery's sale
  std::int32_t refn_surv = 0;
};

// `yard`, `power` and `refinery` are roster indices, -1 for a missing exemplar.
RepairExpect repair_expectations(const BuildingAssets& buildings, int yard, int power, int refinery);

// The phase test of recorded repair steps: consecutive steps `interval` frames apart, and every
// step on a multiple of the interval.
bool repair_steps_on_phase(const std::vector<std::uint64_t>& frames, std::int32_t interval);

// A sale in progress: marked and not yet carried out. A completed sale keeps its mark on the
// dead record, so the mark alone does not tell.
bool repair_sale_running(const Building& b);

// Every building (type, strength, repairing, selling, sell progress x 1000, sold, alive, state),
// every house's credits, the units (cell, owner, alive, type id) and the repair frame counter.
std::uint64_t repair_fold(std::uint64_t h, const World& world);

DemoRun simulate_repair(DemoRulesBundle& bundle, const DemoFrame& frame);

int run_demo_repair();

}  // namespace qv7engine
