/*
 * Finds a cell where a unit can stand and fire at a structure. The search walks rings around the
 * aim point from the outermost inwards, trying angles near the unit's own side first, and takes
 * the first cell that passes both the occupancy test and the weapon range test. Cells handed out
 * earlier in the pass count as taken through the claims map, which the search only reads: a claim
 * has to be entered separately with claim_standoff_cell.
 */
#include "engine/world/combat_standoff.h"

#include <array>

#include "engine/world/combat_target.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr std::int32_t kMinRing = 205;  // leptons: closer than this the search is not worth it

// In 256ths of a turn: straight on first, then alternating sides, widening.
constexpr std::array<int, 25> kAngleOffsets = {0,  1,   -1, 2,   -2, 3,   -3, 4,   -4,
                                               5,  -5,  6,  -6,  8,  -8,  16, -16, 24,
                                               -24, 32, -32, 48, -48, 64, -64};

constexpr std::array<Cellxy, 8> kStandoffNeighbours = {
    Cellxy{0, -1}, Cellxy{1, -1}, Cellxy{1, 0},  Cellxy{1, 1},
    Cellxy{0, 1},  Cellxy{-1, 1}, Cellxy{-1, 0}, Cellxy{-1, -1}};

std::uint64_t cell_number(const World& w, int x, int y) {
  return static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(w.grid_w_) +
         static_cast<std::uint64_t>(x);
}

bool other_unit(std::int32_t holder, int i) {
  return holder != Occupancy::kEmpty && holder != i;
}

// Step 3 and 4 of the free-cell test: what the cell's sub-cell spots allow.
bool spots_allow(const Occupancy& occ, int i, std::size_t c) {
  // Either table may be empty, and that layer then puts no limit on the cell.
  const bool ground = !occ.spots.empty();
  const bool deck = !occ.deck_spots.empty();
  if (!occ.is_spot_user(i)) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (ground && other_unit(occ.spots[3 * c + k], i)) return false;
      if (deck && other_unit(occ.deck_spots[3 * c + k], i)) return false;
    }
    return true;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (ground && occ.spots[3 * c + k] == i) return true;
    if (deck && occ.deck_spots[3 * c + k] == i) return true;
  }
  // A spot user not yet in this cell needs it free of any whole-cell holder, and then one spot
  // index free on ground and deck together: ground spot 0 and deck spot 1 taken leaves only 2.
  if (occ.holder[c] != Occupancy::kEmpty) return false;
  if (!occ.deck_holder.empty() && occ.deck_holder[c] != Occupancy::kEmpty) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    const bool free_ground = !ground || occ.spots[3 * c + k] == Occupancy::kEmpty;
    const bool free_deck = !deck || occ.deck_spots[3 * c + k] == Occupancy::kEmpty;
    if (free_ground && free_deck) return true;
  }
  return false;
}

}  // namespace

void claim_standoff_cell(const World& w, CellClaims& claims, int x, int y) {
  ++claims[cell_number(w, x, y)];
}

std::int32_t standoff_start(std::int64_t d) {
  if (d <= kMinRing - 1) return -1;
  // A reach of 1280 leptons starts at 1152, half a cell inside the limit, and the rings follow at
  // 896, 640 and 384; a reach of 300 is used as it stands.
  return static_cast<std::int32_t>(d > 511 ? d - 128 : d);
}

bool standoff_cell_free(const World& w, const Occupancy& occ, const Unit& u, int i, int x,
                        int y, const CellClaims& claims) {
  if (!w.on_map(x, y) || (x == u.cell_x && y == u.cell_y)) return false;
  const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) +
                        static_cast<std::size_t>(x);
  if (p >= w.passable_.size() || w.passable_[p] == 0 || !occ.inside(x, y)) return false;
  const std::size_t c = occ.cell_index(x, y);
  if (c >= occ.holder.size() || other_unit(occ.holder[c], i)) return false;
  if (!occ.deck_holder.empty() && other_unit(occ.deck_holder[c], i)) return false;
  if (!spots_allow(occ, i, c)) return false;
  const auto it = claims.find(cell_number(w, x, y));
  const std::int32_t taken = it == claims.end() ? 0 : it->second;
  // Claims are not kept by kind, so a single one from any unit shuts a vehicle out.
  return taken < (u.vehicle ? 1 : 3);
}

bool find_standoff_cell(const World& w, const Occupancy& occ, const Unit& u, int i,
                        std::int32_t ax, std::int32_t ay, std::int32_t az, std::int32_t slack,
                        const CellClaims& claims, Cellxy& out) {
  std::int32_t d = standoff_start(om::ftol(u.range * 256.0) + slack);
  if (d < 0) return false;
  const double px = unit_lept_x(u), py = unit_lept_y(u);
  // The side of the structure the unit comes from, in 256ths of a turn.
  const std::int64_t f = om::ftol(facing_u16_from_delta(px - ax, py - ay));
  // Rounds to the nearest 256th; a result of 256 is wrapped to 0 by the mask below.
  const std::int64_t side = ((f >> 7) + 1) >> 1;
  auto in_reach = [&](int x, int y) {
    return w.on_map(x, y) &&
           weapon_in_range_from(w, u, x * 256, y * 256, w.cell_level(x, y) * kLeptonsPerLevel,
                                ax, ay, az, slack);
  };
  for (; d >= kMinRing; d -= 256) {
    for (const int k : kAngleOffsets) {
      const std::int64_t a = (side + k) & 255;
      const double theta = static_cast<double>(a << 8) * om::kTwoPi / 65536.0;
      // Angle 0 lies toward smaller y and angle 64 toward larger x.
      const std::int64_t x = ax + om::ftol(om::sin(theta) * d);
      const std::int64_t y = ay - om::ftol(om::cos(theta) * d);
      // Cell centres sit on multiples of 256, so adding half a cell before the shift picks the
      // nearest cell: 700 becomes 3.
      const int cx = static_cast<int>((x + 128) >> 8);
      const int cy = static_cast<int>((y + 128) >> 8);
      // A ring cell out of reach also rules out its neighbours for this angle.
      if (!in_reach(cx, cy)) continue;
      if (standoff_cell_free(w, occ, u, i, cx, cy, claims)) {
        out = {cx, cy};
        return true;
      }
      for (const Cellxy& n : kStandoffNeighbours) {
        const int nx = cx + n.x, ny = cy + n.y;
        if (standoff_cell_free(w, occ, u, i, nx, ny, claims) && in_reach(nx, ny)) {
          out = {nx, ny};
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace qv7engine
