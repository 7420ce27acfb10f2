// The formation planners read the occupancy as it will be once the members have left their
// cells, without copying it. Against the plain plan, which copies the occupancy, empties the
// members' cells (a vehicle group) or takes each infantry member out of its own cell, and plans
// on the copy: the same destinations on random crowded occupancies with spots and decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/cell_ring.h"
#include "engine/world/group_move.h"
#include "engine/world/random.h"

namespace qv7engine {
namespace {

bool enterable(const std::vector<std::uint8_t>& grid, int w, int h, Cellxy c) {
  return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h &&
         grid[static_cast<std::size_t>(c.y * w + c.x)] != 0;
}

// Each target in order to the nearest member not yet served; ties to the earlier member.
std::vector<Cellxy> assign_nearest(const std::vector<Cellxy>& targets,
                                   const std::vector<Cellxy>& cells) {
  // Starting from the members' own cells means that a member left without a target stays where it
  // is.
  std::vector<Cellxy> out = cells;
  std::vector<char> served(cells.size(), 0);
  std::size_t left = cells.size();
  for (const Cellxy& t : targets) {
    if (left == 0) break;
    // The choice is greedy, in target order: with members at (0, 0) and (3, 0), the target (1, 0)
    // takes the first, and a following target (0, 0) goes to the second although the first stands
    // on it.
    std::size_t best = cells.size();
    double best_d = 0;
    for (std::size_t m = 0; m < cells.size(); ++m) {
      if (served[m]) continue;
      const double dx = static_cast<double>(cells[m].x) - t.x;
      const double dy = static_cast<double>(cells[m].y) - t.y;
      // The strict comparison keeps the earlier member on a tie. best equal to cells.size() means
      // none chosen yet, so the first unserved member is taken at whatever distance.
      if (best == cells.size() || dx * dx + dy * dy < best_d) {
        best = m;
        best_d = dx * dx + dy * dy;
      }
    }
    served[best] = 1;
    out[best] = t;
    --left;
  }
  return out;
}

// Free here means wholly empty: no holder and none of the three spots taken, on the ground or on
// the deck. A layer whose vector is empty is skipped, since it does not exist in this occupancy.
// Cell i owns the spot entries 3 * i to 3 * i + 2.
bool cell_free(const Occupancy& o, Cellxy c) {
  if (!o.inside(c.x, c.y)) return false;
  const std::size_t i = o.cell_index(c.x, c.y);
  if (o.holder[i] != Occupancy::kEmpty) return false;
  if (!o.deck_holder.empty() && o.deck_holder[i] != Occupancy::kEmpty) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!o.spots.empty() && o.spots[3 * i + k] != Occupancy::kEmpty) return false;
    if (!o.deck_spots.empty() && o.deck_spots[3 * i + k] != Occupancy::kEmpty) return false;
  }
  return true;
}

std::vector<Cellxy> plain_free_cells(Cellxy centre, int n, const std::vector<std::uint8_t>& grid,
                                     int w, int h, const Occupancy& o) {
  std::vector<Cellxy> out;
  // take() adds a cell before it counts, so without this return a request for 0 could still yield
  // one.
  if (n <= 0) return out;
  auto take = [&](Cellxy c) {
    if (enterable(grid, w, h, c) && cell_free(o, c)) out.push_back(c);
    return out.size() >= static_cast<std::size_t>(n);
  };
  if (take(centre)) return out;
  // Ring w + h lies beyond the far corner for any centre on the map, so a short result means that
  // no free cells are left.
  for (int r = 1; r <= w + h; ++r)
    if (visit_ring(centre, r, take)) break;
  return out;
}

std::vector<Cellxy> plain_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                    const std::vector<std::uint8_t>& grid, int w, int h,
                                    Occupancy copy) {
  // The occupancy comes by value, so emptying it leaves the caller's untouched. Whatever stands in
  // a member's cell is cleared, member or not, and a member off the grid has no cell to clear.
  for (const Cellxy& c : cells) {
    if (!copy.inside(c.x, c.y)) continue;
    const std::size_t i = copy.cell_index(c.x, c.y);
    copy.holder[i] = Occupancy::kEmpty;
    if (!copy.deck_holder.empty()) copy.deck_holder[i] = Occupancy::kEmpty;
    for (std::size_t k = 0; k < 3; ++k) {
      if (!copy.spots.empty()) copy.spots[3 * i + k] = Occupancy::kEmpty;
      if (!copy.deck_spots.empty()) copy.deck_spots[3 * i + k] = Occupancy::kEmpty;
    }
  }
  return assign_nearest(
      plain_free_cells(goal, static_cast<int>(cells.size()), grid, w, h, copy), cells);
}

std::vector<Cellxy> plain_infantry_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                             const std::vector<std::int32_t>& units,
                                             const std::vector<std::uint8_t>& grid, int w, int h,
                                             Occupancy copy, const std::vector<Cellxy>& excluded) {
  // Unlike the vehicle plan, this takes out just the member itself; others sharing its cell keep
  // their places and go on lowering its capacity.
  for (std::size_t m = 0; m < cells.size() && m < units.size(); ++m)
    copy.remove_from_cell(units[m], cells[m].x, cells[m].y);
  std::vector<Cellxy> slots;
  auto capacity = [&](Cellxy c) -> int {
    if (!copy.inside(c.x, c.y)) return copy.spots.empty() ? 1 : 0;
    const std::size_t i = copy.cell_index(c.x, c.y);
    if (copy.holder[i] != Occupancy::kEmpty) return 0;
    if (!copy.deck_holder.empty() && copy.deck_holder[i] != Occupancy::kEmpty) return 0;
    if (copy.spots.empty()) return 1;
    // A taken spot, ground or deck, costs one of three places: ground spot 0 and deck spot 1 taken
    // leave 3 - 2 = 1. All six taken would give -3, which counts as 0.
    int cap = 3;
    bool both_free = false;
    for (std::size_t k = 0; k < 3; ++k) {
      const bool ground = copy.spots[3 * i + k] == Occupancy::kEmpty;
      const bool deck = copy.deck_spots.empty() || copy.deck_spots[3 * i + k] == Occupancy::kEmpty;
      cap -= ground ? 0 : 1;
      if (!copy.deck_spots.empty()) cap -= deck ? 0 : 1;
      if (ground && deck) both_free = true;
    }
    if (!copy.deck_spots.empty() && !both_free) return 0;
    return std::max(cap, 0);
  };
  auto consider = [&](Cellxy c) {
    if (!enterable(grid, w, h, c)) return false;
    if (std::find(excluded.begin(), excluded.end(), c) != excluded.end()) return false;
    // A cell is listed once for each free place, so one open cell can serve three infantry
    // members.
    for (int k = capacity(c); k > 0 && slots.size() < cells.size(); --k) slots.push_back(c);
    return slots.size() >= cells.size();
  };
  if (!consider(goal))
    for (int r = 1; r <= w + h; ++r)
      if (visit_ring(goal, r, consider)) break;
  return assign_nearest(slots, cells);
}

TEST(FormationReference, ThePlansWithoutACopyAreThePlainPlans) {
  GameRandom rng(8128u);
  for (int round = 0; round < 120; ++round) {
    const int w = rng.ranged(4, 14), h = rng.ranged(4, 12);
    const auto n = static_cast<std::size_t>(w * h);
    std::vector<std::uint8_t> grid(n);
    for (auto& g : grid) g = rng.ranged(0, 9) < 2 ? 0 : 1;
    Occupancy occ;
    occ.reset(w, h);
    const int kind = round % 4;  // 0 holders only, 1 spots, 2 spots and decks, 3 decks alone
    if (kind == 1 || kind == 2) occ.spots.assign(3 * n, Occupancy::kEmpty);
    if (kind >= 2) occ.grow_deck();
    // A crowd of units 0..39: whole cells, spots, deck cells and deck spots, dense enough that
    // the free cells run out near the goal.
    auto some_unit = [&] { return rng.ranged(0, 2) == 0 ? Occupancy::kEmpty : rng.ranged(0, 39); };
    for (std::size_t i = 0; i < n; ++i) {
      // some_unit() is empty a third of the time, so a holder is placed in 1/3 x 2/3, about two
      // cells in nine.
      if (rng.ranged(0, 2) == 0) occ.holder[i] = some_unit();
      for (std::size_t k = 0; k < 3; ++k) {
        if (!occ.spots.empty() && rng.ranged(0, 3) == 0) occ.spots[3 * i + k] = some_unit();
        if (!occ.deck_spots.empty() && rng.ranged(0, 5) == 0) occ.deck_spots[3 * i + k] = some_unit();
      }
      if (!occ.deck_holder.empty() && rng.ranged(0, 6) == 0) occ.deck_holder[i] = some_unit();
    }
    // Members stand in random cells (some off the grid, some sharing a cell); an infantry
    // member is a unit that holds something in its cell, or one that does not.
    std::vector<Cellxy> cells;
    std::vector<std::int32_t> units;
    const int members = rng.ranged(1, 12);
    for (int m = 0; m < members; ++m) {
      // x runs from -1 to w, one column past either side, to place some members off the grid.
      const Cellxy c{rng.ranged(-1, w), rng.ranged(0, h - 1)};
      cells.push_back(c);
      std::int32_t u = rng.ranged(0, 39);
      if (occ.inside(c.x, c.y) && rng.ranged(0, 2) != 0) {
        const std::size_t i = occ.cell_index(c.x, c.y);
        const std::int32_t held[] = {occ.holder[i], occ.spots.empty() ? -1 : occ.spots[3 * i],
                                     occ.deck_holder.empty() ? -1 : occ.deck_holder[i]};
        // The last held entry wins: deck over first spot over holder. -1 marks an absent layer,
        // and if nothing is held the random unit stays.
        for (const std::int32_t v : held)
          if (v >= 0) u = v;
      }
      units.push_back(u);
    }
    const Cellxy goal{rng.ranged(0, w - 1), rng.ranged(0, h - 1)};
    std::vector<Cellxy> excluded;
    for (int e = rng.ranged(0, 3); e > 0; --e) excluded.push_back({rng.ranged(0, w - 1), rng.ranged(0, h - 1)});
    const std::string where = "round " + std::to_string(round);

    // Both sides get the same occ, and the plain plans alter their own copy of it, so the
    // comparisons of a round start alike.
    ASSERT_EQ(assign_formation(goal, cells, grid, w, h, occ),
              plain_formation(goal, cells, grid, w, h, occ)) << where;
    ASSERT_EQ(assign_infantry_formation(goal, cells, units, grid, w, h, occ, excluded),
              plain_infantry_formation(goal, cells, units, grid, w, h, occ, excluded)) << where;
    // A request may be 0 or exceed the free cells, as the smallest map has just 16, so both ends
    // of the search are compared.
    const int want = rng.ranged(0, 20);
    ASSERT_EQ(nearest_free_cells(goal, want, grid, w, h, occ),
              plain_free_cells(goal, want, grid, w, h, occ)) << where;
  }
}

}  // namespace
}  // namespace qv7engine
