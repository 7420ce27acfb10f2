// The harvester cycle: find ore, load it bale by bale, return to a refinery of the owner and
// unload it there for credits. One call runs one logic frame of every harvester; the moves it
// needs and the events it raises come back in lists for the World to carry out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/world_records.h"

namespace qv7engine {

class OreField;
struct Occupancy;
struct Unit;

enum HarvestState : std::uint8_t {
  kHarvestNone = 0,
  kHarvestSeekOre = 1,
  kHarvestMoveToOre = 2,
  kHarvestHarvesting = 3,
  kHarvestReturnToRef = 4,
  kHarvestWaitDock = 5,
  kHarvestUnloading = 6,
};

enum HarvestEventKind : std::int32_t {
  kHarvestVanish = 0,
  kHarvestAppear = 1,
  kHarvestUnloadBegin = 2,
  kHarvestUnloadEnd = 3,
};

struct OreValues {
  std::int32_t ore = 0;
  std::int32_t gems = 0;
};

struct HarvestMove {
  std::int32_t unit = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const HarvestMove&, const HarvestMove&) = default;
};

using HarvestEvent = PendingHarvestEvent;

// Seconds a loaded harvester spends on one bale at the refinery: two frames.
inline constexpr double kUnloadBaleSeconds = 2.0 / 15.0;

// One frame of every harvester. `credits` holds one entry per house; an owner outside it is
// paid nothing. `purifiers`, when given, counts each house's ore purifiers, each adding
// `purifier_bonus` of a bale's value.
void step_harvest(std::vector<Unit>& units, const std::vector<Building>& buildings,
                  const std::vector<BuildingTypeDef>& types,
                  const std::vector<std::int32_t>& refinery_types, OreField& ore,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h, Occupancy& occ,
                  double dt, OreValues values, std::span<double> credits,
                  std::vector<HarvestMove>& moves, std::vector<HarvestEvent>& events,
                  const std::vector<std::int32_t>* purifiers, double purifier_bonus,
                  HarvestScan scan);

}  // namespace qv7engine
