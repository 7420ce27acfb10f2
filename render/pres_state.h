#pragma once
// The presentation's clock, its per-unit walk stages, its power warning and its map dressing as
// the shared drawing code reads them. The presentation owns and advances them; drawing only
// reads. Main thread.
#include <cstdint>
#include <vector>

namespace qv7engine {

// The map dressing of a match (its objects, bridge decks and mirage cache); only its presence is
// read here.
class PresMap;

// Logic ticks since the presentation was set up, 15 a second.
extern std::int64_t g_pres_tick;
// Walk animation stage of each unit, by unit index.
extern std::vector<std::int32_t> g_walk_stage;
// True while the local house is short of power.
extern bool g_pres_low_power;
// The match's map dressing; null when none is loaded (modes without a presentation).
extern const PresMap* g_map_dressing;
// One byte per unit index, set while the unit is being crushed.
extern std::vector<std::uint8_t> g_pres_crushed;

}  // namespace qv7engine
