#pragma once
// The rules values the vehicle drawing keeps per rules section (jumpjet sway, turret variants).
namespace qv7engine {

// Forgets every section read so far; reset_vehicle_draw_caches calls it.
void reset_vehicle_rule_caches();

}  // namespace qv7engine
