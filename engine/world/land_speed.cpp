// The speed factor of the cell a vehicle is about to enter: its land class under the unit's
// speed type, the slope from the unit's cell, and the unit's damage.
#include <algorithm>

#include "engine/world/bridges.h"
#include "engine/world/occupancy_cost.h"
#include "engine/world/world_loco.h"

namespace qv7engine {
namespace {

constexpr int kVoraniteClass = 5;
constexpr int kRoadRow = 1;
constexpr int kTrackColumn = 1;
constexpr int kFloatColumn = 5;
constexpr double kDamagedFactor = 0.75;

// Decides whether damage can slow the unit: kinds 0 and 3 count, 1 and 2 do not, and any other
// kind counts only for a vehicle or naval unit.
bool track_kind(const Unit& u) {
  const int kind = u.loco.loco.kind;
  if (kind >= 0 && kind <= 3) return kind == 0 || kind == 3;
  return u.naval || u.vehicle;
}

double terrain_factor(const MoveSpeedCtx& ctx, const Unit& unit, int width, int height, int x,
                      int y) {
  if (unit.flier || !unit.terrain_speed) return 1.0;
  if (x < 0 || y < 0 || x >= width || y >= height) return 1.0;
  const std::size_t cell =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  const std::vector<std::uint8_t>& land = *ctx.speed_land;
  if (cell >= land.size()) return 1.0;
  int cls = land[cell];
  // Ore replaces the cell's own class, except where the ramp value is above 4 or the ore or ramp
  // data is absent.
  if (ctx.ore != nullptr && ctx.ramps != nullptr && cell < ctx.ramps->size() &&
      ctx.ore->has_ore(x, y) && (*ctx.ramps)[cell] <= 4)
    cls = kVoraniteClass;
  int row = cls < 12 ? cls : 0;
  if (ctx.bridge_overlay != nullptr && cell < ctx.bridge_overlay->size()) {
    // Tested after land class and ore, so a standing bridge overrides whatever lies beneath it.
    const int id = (*ctx.bridge_overlay)[cell];
    if (id >= 0 && !low_bridge_destroyed(id))
      row = kRoadRow;  // a standing bridge drives like a road
  }
  int column = unit.speed_type;
  if (column < 0 || column > 7) column = unit.naval ? kFloatColumn : kTrackColumn;
  // The cap comes before the slope factors, so a slope factor above 1 can still take the result
  // past 1.0.
  double g = std::min(static_cast<double>(ctx.land_speed[row][column]), 1.0);
  // A factor of 0 in the table means half speed; passability is decided elsewhere.
  if (ctx.levels == nullptr || unit.naval) return g == 0 ? 0.5 : g;
  if (unit.cell_x < 0 || unit.cell_y < 0 || unit.cell_x >= width || unit.cell_y >= height)
    return 1.0;
  const std::size_t own = static_cast<std::size_t>(unit.cell_y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(unit.cell_x);
  const std::vector<std::uint8_t>& levels = *ctx.levels;
  if (own < levels.size() && cell < levels.size()) {
    // The bytes are read as signed levels: 255 means -1. Compared unsigned, a climb from -1 to 0
    // would look like a descent.
    const int o = static_cast<std::int8_t>(levels[own]);
    const int t = static_cast<std::int8_t>(levels[cell]);
    const bool tracked = column == kTrackColumn;
    if (o < t) g *= tracked ? ctx.tracked_uphill : ctx.wheeled_uphill;
    if (t < o) g *= tracked ? ctx.tracked_downhill : ctx.wheeled_downhill;
  }
  return g == 0 ? 0.5 : g;
}

}  // namespace

double land_speed_mult(const MoveSpeedCtx& ctx, const Unit& unit, int width, int height, int x,
                       int y) {
  double r = 1.0;
  // terrain_factor dereferences speed_land without a test of its own, so the null check has to
  // stay here.
  if (ctx.armed && ctx.speed_land != nullptr) {
    if (!unit.vehicle && !unit.naval) {
      if (unit.loco.loco.kind != 0 && unit.loco.loco.kind != 3) return 1.0;
    } else {
      r = terrain_factor(ctx, unit, width, height, x, y);
    }
  }
  // Testing max_strength first avoids a division by zero. The threshold is inclusive: with
  // condition_yellow at 0.5, a unit with 100 of 200 points is already slowed to 0.75.
  if (track_kind(unit) && unit.max_strength > 0 &&
      ctx.rules.condition_yellow >=
          static_cast<double>(unit.strength) / static_cast<double>(unit.max_strength))
    r *= kDamagedFactor;
  return r;
}

}  // namespace qv7engine
