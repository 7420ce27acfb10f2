// The pure decisions of a computer player's base building: the plan of buildings it intends to
// have, the next building to produce from it, and where to put a building. They see the World
// only through a `BaseView` and change nothing but the plan and the random state handed to them,
// so lockstep peers that hold the same state take the same decisions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/ai_house_config.h"
#include "engine/world/cellxy.h"

namespace qv7engine {

// One building of the plan. Type -1 marks a dropped node that is never built; cell (0, 0)
// means none chosen yet.
struct PlannedNode {
  std::int32_t id = 0;
  std::int32_t type = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t building = -1;  // index in the World's buildings filling it
  bool rebuild = false;        // its building was lost: build it again at its cell
  friend bool operator==(const PlannedNode&, const PlannedNode&) = default;
};

// The base-building state a computer house carries from frame to frame.
struct AiBaseState {
  std::int32_t difficulty = 1;
  double think_timer = 0;     // seconds since the last think
  double think_interval = 0;  // seconds between thinks
  std::vector<PlannedNode> nodes;
  std::uint32_t rng = 0x2545F491u;
  double repair_timer = 0;  // frames since the last repair decision
  std::array<std::int32_t, 2> queue_node = {-1, -1};  // plan node in the structure, defense queue
  std::int32_t next_node_id = 0;
  std::int32_t money_building = -1;  // a refinery the money step wants first
  std::int32_t money_unit = -1;      // a harvester the money step wants first
  friend bool operator==(const AiBaseState&, const AiBaseState&) = default;
};

struct BaseBuilding {
  std::int32_t type = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 1;
  std::int32_t h = 1;
  bool active = false;  // fully built
};

// What base planning sees of the World for one house.
struct BaseView {
  std::vector<BaseBuilding> buildings;  // own, alive and not dying, in World order
  std::int32_t base_x = 0;
  std::int32_t base_y = 0;
  std::int32_t enemy_x = 0;
  std::int32_t enemy_y = 0;
  double credits = 0;
  std::int32_t power_output = 0;
  std::int32_t power_drain = 0;
  std::int32_t harvesters = 0;
  std::int32_t rival_buildings = 0;  // most buildings of any one hostile house
};

struct BuildChoice {
  std::int32_t type = -1;   // building type to produce now
  std::int32_t index = -1;  // plan position of the node it fills
  bool waiting = false;     // due, but not affordable yet
  std::int32_t waiting_type = -1;
  friend bool operator==(const BuildChoice&, const BuildChoice&) = default;
};

namespace ai_base_limits {
// A rules number that repeats a plan entry (refinery limit, defence count, extra refineries)
// repeats it at most this often: the rules come from the game folder.
inline constexpr std::int32_t kMaxRepeats = 100;
// Rings searched around the base centre for a building's cell.
inline constexpr std::int32_t kLocationRings = 40;
}  // namespace ai_base_limits

// The xorshift32 step (13, 17, 5) behind every draw of a computer player. Zero stays zero.
// Inline: the quarry picks draw once for each of thousands of candidates.
inline std::uint32_t ai_rand(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// The state after `n` draws from `state`, as `n` calls of ai_rand leave it, in time that grows
// with the bits of `n`, not with `n`: the step is linear over bits, so its powers are tables.
std::uint32_t ai_rand_skip(std::uint32_t state, std::uint32_t n);

// The nearest integer, halves away from zero, as the decisions round; false, with `out`
// untouched, when it does not fit in 32 bits.
bool ai_round32(double v, std::int32_t& out);

// Whether every prerequisite of the type is covered by the plan so far.
bool prereqs_in_plan(std::int32_t type, const std::vector<PlannedNode>& plan,
                     const std::vector<BuildingTypeDef>& types, const AiCatalog& catalog);

// A fresh plan. Variation (extra refineries, defences spread through the plan) needs a random
// state and `extra_refineries` of 0 or more.
std::vector<PlannedNode> build_base_plan(const BaseView& view, const AiCatalog& catalog,
                                         const std::vector<BuildingTypeDef>& types, const AiRules& rules,
                                         const DifficultyMods& mods, std::uint32_t* rng);

// The next building to produce; may make the plan, insert power plants and append refineries
// and war factories.
BuildChoice next_build(AiBaseState& state, const BaseView& view, const AiCatalog& catalog,
                       const std::vector<BuildingTypeDef>& types, const AiRules& rules,
                       const DifficultyMods& mods);

// The first cell, ring by ring around the base centre, that `accept` takes; a defence's ring
// is offered nearest to the enemy centre first. (-1, -1) when none within 40 rings.
Cellxy find_build_location(const BaseView& view, bool defense,
                           const std::function<bool(std::int32_t, std::int32_t)>& accept);

}  // namespace qv7engine
