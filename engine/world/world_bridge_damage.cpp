// Damage to bridges of both kinds: explosions with their roll on the bridge stream, a
// scenario's forced break, and the count of broken bridge cells.
#include <algorithm>
#include <cmath>

#include "engine/world/bridges.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The height band of a deck above its cell's ground: more than two levels up, at most five.
constexpr int kDeckBandLow = 2 * kLeptonsPerLevel;
constexpr int kDeckBandHigh = 5 * kLeptonsPerLevel;

// Nearest integer, halves away from zero; anything outside the 32-bit range (or not a number)
// counts as 0.
int round_cell(double v) {
  const double r = std::round(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
  return static_cast<int>(r);
}

// The section a hit at (x, y) damages: the three cells across the bridge around the centre of
// the section the cell belongs to. False when the centre's piece has no axis.
bool low_bridge_section(const World& w, int x, int y, int* xs, int* ys) {
  const LowAxis axis = low_bridge_axis(w.bridge_overlay_at(x, y));
  const int dx = axis == LowAxis::Two ? 1 : 0;
  const int dy = axis == LowAxis::One ? 1 : 0;
  auto piece = [&](int cx, int cy) { return is_low_bridge_overlay(w.bridge_overlay_at(cx, cy)); };
  int cx = x + dx, cy = y + dy;
  if (piece(x - dx, y - dy)) {
    const bool two_before = piece(x - 2 * dx, y - 2 * dy);
    cx = two_before ? x - dx : x;
    cy = two_before ? y - dy : y;
  }
  const LowAxis centre_axis = low_bridge_axis(w.bridge_overlay_at(cx, cy));
  if (centre_axis == LowAxis::None) return false;
  low_bridge_section_cells(cx, cy, centre_axis, xs, ys);
  return true;
}

}  // namespace

int World::bridge_explosion(int x, int y, int damage, bool hits_bridges, int z) {
  if (bridge_ovl_.empty() && hbridge_.empty()) return 0;
  if (!hits_bridges || !depth_rules_.armed || !depth_rules_.destroyable_bridges) return 0;
  auto roll_breaks = [&] {
    ProjRng rng{bridge_rng_};
    const int r = rng.random(1, std::max(1, depth_rules_.bridge_strength));
    bridge_rng_ = rng.state;
    return r < damage;
  };
  const int id = bridge_overlay_at(x, y);
  if (is_low_bridge_overlay(id) && !low_bridge_destroyed(id)) {
    if (!roll_breaks()) return 0;
    return force_bridge_break(x, y);
  }
  if (!high_bridge_cell(x, y) || high_bridge_destroyed(x, y)) return 0;
  const int ground = cell_level(x, y) * kLeptonsPerLevel;
  if (!(z > ground + kDeckBandLow && z <= ground + kDeckBandHigh)) return 0;
  return roll_breaks() ? break_high_bridge(x, y) : 0;
}

int World::bridge_area_roll(double x, double y, int damage, int flags, int z) {
  if (bridge_ovl_.empty() && hbridge_.empty()) return 0;
  const int cx = round_cell(x), cy = round_cell(y);
  if (!on_map(cx, cy)) return 0;
  return bridge_explosion(cx, cy, damage, (flags & 1) != 0, z);
}

int World::force_bridge_break(int x, int y) {
  const int id = bridge_overlay_at(x, y);
  if (!is_low_bridge_overlay(id) || low_bridge_destroyed(id)) return break_high_bridge(x, y);
  int xs[3], ys[3];
  if (!low_bridge_section(*this, x, y, xs, ys)) return 0;
  int changed = 0;
  for (int k = 0; k < 3; ++k) {
    const int piece = bridge_overlay_at(xs[k], ys[k]);
    if (!is_low_bridge_overlay(piece)) continue;
    const int next = low_bridge_next_stage(piece);
    if (next == piece) continue;
    set_bridge_cell(xs[k], ys[k], next);
    ++changed;
  }
  return changed;
}

int World::bridge_cells_destroyed() const {
  int n = 0;
  // Most cells hold no piece: those skip the piece table.
  for (const std::int16_t id : bridge_ovl_) n += id >= 0 && low_bridge_destroyed(id) ? 1 : 0;
  for (const std::uint8_t cell : hbridge_) n += deck_broken(cell) ? 1 : 0;
  return n;
}

}  // namespace qv7engine
