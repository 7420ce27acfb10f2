/*
 * Answers who may board a transport, who leaves next and onto which cell. The functions only read
 * the unit table, so the caller carries out the loading or unloading itself.
 */
#include "engine/world/cargo.h"

#include <cmath>
#include <cstdlib>

#include "engine/world/facing.h"

namespace qv7engine {

namespace {

constexpr double kFullTurn = 65536.0;
constexpr double kQuarterTurn = 16384.0;

bool valid(const std::vector<Unit>& units, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < units.size();
}

// The shorter way round the circle: 65000 and 500 differ by 64500, which becomes 1036.
double circular_gap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), kFullTurn);
  return d > kFullTurn / 2 ? kFullTurn - d : d;
}

}  // namespace

std::int32_t cargo_total_size(const std::vector<Unit>& units, int transport) {
  if (!valid(units, transport)) return 0;
  std::int32_t total = 0;
  for (const std::int32_t p : units[static_cast<std::size_t>(transport)].cargo)
    if (valid(units, p)) total += units[static_cast<std::size_t>(p)].size;
  return total;
}

bool can_load(const std::vector<Unit>& units, int transport, int passenger,
              const CargoAllied& allied) {
  if (!valid(units, transport) || !valid(units, passenger) || transport == passenger) return false;
  const Unit& t = units[static_cast<std::size_t>(transport)];
  const Unit& p = units[static_cast<std::size_t>(passenger)];
  if (t.passengers <= 0 || !t.alive_not_dying() || !p.alive_not_dying()) return false;
  if (t.house != p.house && (!allied || !allied(t.house, p.house))) return false;
  // Transports do not nest: neither side may be carried already, and the passenger must be empty.
  if (p.carrier >= 0 || !p.cargo.empty() || t.carrier >= 0) return false;
  // A unit that others are bound to (a controller of captives) does not board.
  if (!p.w7.controlled.empty() || t.warp_remaining > 0) return false;
  if (p.size > t.size_limit) return false;
  // Fliers count heads, other transports sizes: with 5 places and size 3 aboard, a passenger of
  // size 2 still fits, one of size 3 does not.
  if (t.flier) return static_cast<std::int32_t>(t.cargo.size()) < t.passengers;
  return cargo_total_size(units, transport) + p.size <= t.passengers;
}

int next_eject(const Unit& transport) {
  return transport.cargo.empty() ? -1 : transport.cargo.back();
}

Cellxy eject_cell(int x, int y, double facing, int eject_count, const CargoFree& free) {
  constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const double turn = eject_count % 2 == 0 ? kQuarterTurn : -kQuarterTurn;
  double side = std::fmod(facing + turn, kFullTurn);
  // fmod keeps the sign: facing 0 with an odd count gives -16384, which becomes 49152.
  if (side < 0) side += kFullTurn;
  int first = 0;
  double best = kFullTurn;
  for (int k = 0; k < 8; ++k) {
    const double gap = circular_gap(facing_u16_from_delta(kDx[k], kDy[k]), side);
    // Of two equally close neighbours the earlier in the tables wins.
    if (gap < best) {
      best = gap;
      first = k;
    }
  }
  if (free && free(x + kDx[first], y + kDy[first])) return {x + kDx[first], y + kDy[first]};
  for (int r = 1; r <= 2; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, so that only cells at distance r are asked.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (free && free(x + dx, y + dy)) return {x + dx, y + dy};
      }
    }
  }
  // An empty free function also ends here, since no cell can then be confirmed.
  return {-1, -1};
}

}  // namespace qv7engine
