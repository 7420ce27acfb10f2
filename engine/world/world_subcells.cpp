// Infantry sub-cell spots: who takes them, moving a unit between them, and the in-cell offset
// each spot gives its unit.
#include "engine/world/world.h"

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Each spot index picks one column from both tables, so spot 0 sits at (64, -64), spot 1 at (-64,
// 64) and spot 2 at (64, 64), in leptons from the unit's cell position.
constexpr double kSpotOffsetX[3] = {64, -64, 64};
constexpr double kSpotOffsetY[3] = {-64, 64, 64};

// The spot index (0 to 2) the unit sits in on the cell, ground first, then deck; -1 when none.
int spot_index_of(const Occupancy& occ, int unit, int x, int y) {
  // An empty spot table means sub-cells are not enabled. The bounds test has to come before
  // cell_index, whose result is used unchecked below.
  if (!occ.inside(x, y) || occ.spots.empty()) return -1;
  const std::size_t c = occ.cell_index(x, y);
  // A cell owns three consecutive entries, so cell 10 uses entries 30 to 32. The deck table has
  // the same layout.
  for (std::size_t k = 0; k < 3; ++k)
    if (occ.spots[3 * c + k] == unit) return static_cast<int>(k);
  if (!occ.deck_spots.empty())
    for (std::size_t k = 0; k < 3; ++k)
      if (occ.deck_spots[3 * c + k] == unit) return static_cast<int>(k);
  return -1;
}

}  // namespace

// Refreshes whether the unit uses spots. A unit already on the grid is also taken off and set down
// again, so that its entry matches the new flag; a unit not on the grid just gets the flag.
void World::subcell_register(int unit) {
  if (occ_.spots.empty() || !valid_unit(unit)) return;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const bool user = u.infantry && !u.vehicle && !u.flier && !u.naval;
  const auto idx = static_cast<std::size_t>(unit);
  // Has to be read before anything is removed. The unit may be the cell's holder or sit in one of
  // its spots, and either counts as placed.
  const bool placed = occ_.at(u.cell_x, u.cell_y) == unit ||
                      spot_index_of(occ_, unit, u.cell_x, u.cell_y) >= 0;
  if (occ_.spot_user.size() < idx + 1) occ_.spot_user.resize(idx + 1, 0);
  if (!placed) {
    occ_.spot_user[idx] = user ? 1 : 0;
    return;
  }
  // The flag changes between removal and setting down: the unit leaves the cell under the flag it
  // was placed with and comes back under the new one.
  occ_.remove_from_cell(unit, u.cell_x, u.cell_y);
  occ_.forget_claim(unit, u.cell_x, u.cell_y);
  occ_.spot_user[idx] = user ? 1 : 0;
  occ_.set(u.cell_x, u.cell_y, unit, -1);
}

void World::enable_subcells() {
  // A filled table means this has already run, so a second call leaves the current spots alone.
  if (!occ_.spots.empty()) return;
  const std::size_t cells = static_cast<std::size_t>(occ_.w) * static_cast<std::size_t>(occ_.h);
  // The tables must exist before the loop below, because subcell_register returns at once while
  // spots is empty.
  occ_.spots.assign(3 * cells, Occupancy::kEmpty);
  if (!occ_.deck_holder.empty() && occ_.deck_spots.empty())
    occ_.deck_spots.assign(3 * cells, Occupancy::kEmpty);
  for (std::size_t i = 0; i < units_.size(); ++i) subcell_register(static_cast<int>(i));
  update_sub_offsets();
}

// Moves a unit to a chosen spot of its own cell. Spots are numbered 2 to 4 here, as in sub_spot,
// and map to table indexes 0 to 2. A refusal changes nothing, since all checks come before the
// first removal.
void World::place_in_spot(int unit, int spot) {
  if (occ_.spots.empty() || !valid_unit(unit) || !occ_.is_spot_user(unit)) return;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!occ_.inside(u.cell_x, u.cell_y) || spot < 2 || spot > 4) return;
  const std::size_t k = 3 * occ_.cell_index(u.cell_x, u.cell_y) + static_cast<std::size_t>(spot - 2);
  auto other = [unit](std::int32_t s) { return s != Occupancy::kEmpty && s != unit; };
  // Another unit in this spot blocks the move on either layer, whichever layer the unit itself is
  // on.
  if (other(occ_.spots[k])) return;
  if (!occ_.deck_spots.empty() && other(occ_.deck_spots[k])) return;
  occ_.remove_from_cell(unit, u.cell_x, u.cell_y);
  occ_.forget_claim(unit, u.cell_x, u.cell_y);
  const auto idx = static_cast<std::size_t>(unit);
  const bool deck = idx < occ_.unit_layer.size() && occ_.unit_layer[idx] == 1;
  // The deck table may still be empty at this point, so it is grown before the write below indexes
  // it.
  if (deck) occ_.grow_deck();
  (deck ? occ_.deck_spots : occ_.spots)[k] = unit;
  occ_.note_claim(unit, u.cell_x, u.cell_y);
  update_sub_offsets();
}

// Recomputes the offsets of all units from the spot tables, so it has to run after spots change.
// Units that use no spots are centred with sub_spot 0.
void World::update_sub_offsets() {
  if (occ_.spots.empty()) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    const int unit = static_cast<int>(i);
    if (!occ_.is_spot_user(unit)) {
      u.sub_spot = 0;
      u.offset_x = u.offset_y = 0;
      continue;
    }
    const int k = spot_index_of(occ_, unit, u.cell_x, u.cell_y);
    double ox = k >= 0 ? kSpotOffsetX[k] : 0;
    double oy = k >= 0 ? kSpotOffsetY[k] : 0;
    u.sub_spot = k >= 0 ? k + 2 : 0;
    const auto n = static_cast<std::int64_t>(u.path.size());
    // While the position differs from the cell, the unit is between cells and its offset slides
    // from the spot here towards the spot it holds in the next cell.
    if (u.path_step < n && (u.pos_x != u.cell_x || u.pos_y != u.cell_y)) {
      // Path entries equal to the current cell are skipped, as they would give a zero distance and
      // no direction.
      const Cellxy* next = nullptr;
      for (std::int64_t p = u.path_step; p < n; ++p) {
        const Cellxy& c = u.path[static_cast<std::size_t>(p)];
        if (c.x != u.cell_x || c.y != u.cell_y) {
          next = &c;
          break;
        }
      }
      const int nk = next ? spot_index_of(occ_, unit, next->x, next->y) : -1;
      if (nk >= 0) {
        const double dx = next->x - u.cell_x, dy = next->y - u.cell_y;
        const double rx = next->x - u.pos_x, ry = next->y - u.pos_y;
        const double d = om::sqrt(dx * dx + dy * dy);
        const double r = om::sqrt(rx * rx + ry * ry);
        // Share of the way covered. With d = 1 and r = 0.25, f is 0.75, and an offset going from
        // 64 to -64 becomes 64 + 0.75 * -128 = -32. A negative f, when the unit is farther from
        // the next cell than its own cell is, leaves the offset at the current spot.
        double f = d <= 0 ? 1.0 : 1.0 - r / d;
        if (f > 1.0) f = 1.0;
        if (f >= 0) {
          ox = ox + f * (kSpotOffsetX[nk] - ox);
          oy = oy + f * (kSpotOffsetY[nk] - oy);
        }
      }
    }
    u.offset_x = ox;
    u.offset_y = oy;
  }
}

}  // namespace qv7engine
