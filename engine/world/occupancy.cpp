/*
 * Keeps the grid tables of who stands in each cell together with a reverse list, per unit, of the
 * cells it claims. Writes go through set, which fills a slot and records the claim; release_all_of
 * then visits just the claimed cells instead of the whole grid. A claim may outlive the unit's
 * stay in a cell, but a unit in the grid must have its claim, or a release would leave it behind.
 * While claims_stale is set the lists are not maintained, and the next release_all_of rebuilds
 * them from the grid. The spot and deck tables may be empty, meaning not in use, so their size is
 * tested before they are indexed.
 */
#include "engine/world/occupancy.h"

#include <algorithm>

namespace qv7engine {

void Occupancy::reset(int width, int height) {
  w = width < 0 ? 0 : width;
  h = height < 0 ? 0 : height;
  holder.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kEmpty);
  spots.clear();
  deck_holder.clear();
  deck_spots.clear();
  claims.clear();
  claims_stale = false;
}

bool Occupancy::is_spot_user(int unit) const {
  return unit >= 0 && static_cast<std::size_t>(unit) < spot_user.size() &&
         spot_user[static_cast<std::size_t>(unit)] == 1;
}

int Occupancy::at(int x, int y, int) const {
  if (!inside(x, y)) return -1;
  return at_cell(cell_index(x, y));
}

// The first occupant found wins: ground holder, ground spots, deck holder, deck spots. A unit on
// the deck is therefore hidden by one on the ground below. The spots of cell c lie at 3 * c to 3 *
// c + 2, so cell 5 has entries 15 to 17.
int Occupancy::at_cell(std::size_t c) const {
  if (holder[c] != kEmpty) return holder[c];
  if (!spots.empty())
    for (int k = 0; k < 3; ++k)
      if (spots[3 * c + k] != kEmpty) return spots[3 * c + k];
  if (!deck_holder.empty() && deck_holder[c] != kEmpty) return deck_holder[c];
  if (!deck_spots.empty())
    for (int k = 0; k < 3; ++k)
      if (deck_spots[3 * c + k] != kEmpty) return deck_spots[3 * c + k];
  return -1;
}

// Makes the deck tables on the first deck write. A table that already has cells is left alone, so
// calling this again loses no occupants.
void Occupancy::grow_deck() {
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (deck_holder.empty()) deck_holder.assign(cells, kEmpty);
  if (!spots.empty() && deck_spots.empty()) deck_spots.assign(3 * cells, kEmpty);
}

// Negative units are dropped here, which lets rebuild_claims pass empty slots straight in. The
// search keeps each list free of duplicates; forget_claim relies on that, as it removes one entry
// and stops.
void Occupancy::add_claim(int unit, int cell) {
  if (unit < 0) return;
  if (claims.size() <= static_cast<std::size_t>(unit)) claims.resize(static_cast<std::size_t>(unit) + 1);
  auto& list = claims[static_cast<std::size_t>(unit)];
  if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

// Adds a claim without touching the grid. Stale lists are skipped because rebuild_claims will
// derive them anew from the grid.
void Occupancy::note_claim(int unit, int x, int y) {
  if (unit < 0 || claims_stale || !inside(x, y)) return;
  add_claim(unit, y * w + x);
}

// Layer 1 or more writes the deck, 0 the ground, and -1 the layer recorded for the unit in
// unit_layer, or the ground when none is recorded.
void Occupancy::set(int x, int y, int unit, int layer) {
  if (!inside(x, y)) return;
  const std::size_t c = cell_index(x, y);
  bool deck = layer >= 1;
  if (layer == -1)
    deck = unit >= 0 && static_cast<std::size_t>(unit) < unit_layer.size() &&
           unit_layer[static_cast<std::size_t>(unit)] == 1;
  // A spot user never takes a spot from another unit: the evicted unit would keep its claim
  // while no longer standing in the grid. With every spot of the layer taken by others the
  // write is refused and nothing changes.
  if (unit >= 0 && !spots.empty() && is_spot_user(unit)) {
    const std::vector<std::int32_t>* table = &spots;
    // A deck spot table not made yet has every spot free, so there is nothing to refuse.
    if (deck) table = deck_spots.empty() ? nullptr : &deck_spots;
    if (table != nullptr) {
      bool room = false;
      for (int k = 0; k < 3; ++k) {
        const std::int32_t s = (*table)[3 * c + static_cast<std::size_t>(k)];
        if (s == kEmpty || s == unit) room = true;
      }
      if (!room) return;
    }
  }
  // Every write of a unit into a cell claims the cell for it, and a claim is dropped only once
  // the unit stands in the cell no more: a unit already in the cell has it among its claims.
  // Most writes are units at rest keeping their own cell, and the claim lists lie scattered on
  // the heap, one apart from the other.
  const bool held_before = unit >= 0 && holds_index(unit, c);
  auto clear_of = [unit](std::int32_t& slot) {
    if (slot == unit) slot = kEmpty;
  };
  // A unit stands on one layer of a cell at a time, so its slots on the other layer are emptied
  // before it is written to this one.
  if (deck) {
    grow_deck();
    clear_of(holder[c]);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(spots[3 * c + k]);
  } else if (!deck_holder.empty()) {
    clear_of(deck_holder[c]);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(deck_spots[3 * c + k]);
  }
  std::vector<std::int32_t>& whole = deck ? deck_holder : holder;
  // A negative unit empties just the whole-cell holder of the chosen layer; units in spots stay.
  if (unit < 0) {
    whole[c] = unit;
    return;
  }
  if (!claims_stale && !held_before) add_claim(unit, static_cast<int>(c));
  std::vector<std::int32_t>& spot_table = deck ? deck_spots : spots;
  if (spot_table.empty() || !is_spot_user(unit)) {
    whole[c] = unit;
    return;
  }
  // A spot user that held the whole cell gives that up, otherwise it would fill two slots and
  // block the remaining spots.
  if (whole[c] == unit) whole[c] = kEmpty;
  for (int k = 0; k < 3; ++k)
    if (spot_table[3 * c + k] == unit) return;
  for (int k = 0; k < 3; ++k) {
    if (spot_table[3 * c + k] == kEmpty) {
      spot_table[3 * c + k] = unit;
      return;
    }
  }
}

bool Occupancy::holds_cell(int unit, int x, int y) const {
  if (unit < 0 || !inside(x, y)) return false;
  return holds_index(unit, cell_index(x, y));
}

// The unit must not be negative: -1 equals kEmpty and would match a free slot. Callers test this
// first.
bool Occupancy::holds_index(int unit, std::size_t c) const {
  if (holder[c] == unit) return true;
  if (!deck_holder.empty() && deck_holder[c] == unit) return true;
  for (int k = 0; k < 3; ++k) {
    if (!spots.empty() && spots[3 * c + k] == unit) return true;
    if (!deck_spots.empty() && deck_spots[3 * c + k] == unit) return true;
  }
  return false;
}

// Has an effect only after the unit has left the cell's slots, so call it after remove_from_cell,
// not before.
void Occupancy::forget_claim(int unit, int x, int y) {
  if (unit < 0 || claims_stale || static_cast<std::size_t>(unit) >= claims.size()) return;
  if (!inside(x, y) || holds_cell(unit, x, y)) return;
  auto& list = claims[static_cast<std::size_t>(unit)];
  const int cell = y * w + x;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (list[k] == cell) {
      // The last entry fills the gap, so the order of a claim list means nothing.
      list[k] = list.back();
      list.pop_back();
      return;
    }
  }
}

// Leaves the claim in place; forget_claim drops it. A leftover claim costs a visit in
// release_all_of, which clears only slots that hold this unit.
void Occupancy::remove_from_cell(int unit, int x, int y) {
  if (unit < 0 || !inside(x, y)) return;
  const std::size_t c = cell_index(x, y);
  auto clear_of = [unit](std::int32_t& slot) {
    if (slot == unit) slot = kEmpty;
  };
  clear_of(holder[c]);
  if (!deck_holder.empty()) clear_of(deck_holder[c]);
  for (int k = 0; k < 3; ++k) {
    if (!spots.empty()) clear_of(spots[3 * c + k]);
    if (!deck_spots.empty()) clear_of(deck_spots[3 * c + k]);
  }
}

namespace {

// Candidate spot numbers: by rotation when no spot is wanted, else the fallbacks of a
// wanted spot. 0 and 1 are never free spots and are skipped.
constexpr int kRot[4][4] = {{1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}};
// Indexed by the wanted spot: if 3 is taken, row 3 skips 0 and 1, then tries 4 and 2.
constexpr int kRows[5][4] = {{0, 0, 0, 0}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 4, 2}, {0, 2, 3, 1}};

}  // namespace

// Layer 0 looks at the ground and 1 at the deck; any other value needs the spot free on both.
// Without a wanted spot the low two bits of rot pick the row, so rot 6 uses row 2 and tries 3, 4,
// 2.
int Occupancy::free_spot(int x, int y, int want, int rot, int layer) const {
  if (!inside(x, y) || spots.empty()) return -1;
  const std::size_t c = cell_index(x, y);
  const bool ground = layer != 1;
  const bool decked = layer != 0;
  if (ground && holder[c] != kEmpty) return -1;
  if (decked && !deck_holder.empty() && deck_holder[c] != kEmpty) return -1;
  auto free_at = [&](int spot) {
    const std::size_t k = 3 * c + static_cast<std::size_t>(spot - 2);
    if (ground && spots[k] != kEmpty) return false;
    if (decked && !deck_spots.empty() && deck_spots[k] != kEmpty) return false;
    return true;
  };
  if (want >= 2 && want <= 4 && free_at(want)) return want;
  const int* row = (want >= 1 && want <= 4) ? kRows[want] : kRot[rot & 3];
  for (int k = 0; k < 4; ++k)
    if (row[k] >= 2 && free_at(row[k])) return row[k];
  return -1;
}

// For a layer other than 0 or 1 the ground occupant is preferred and the deck one is the fallback.
int Occupancy::spot_unit(int x, int y, int spot, int layer) const {
  if (!inside(x, y) || spots.empty() || spot < 2 || spot > 4) return -1;
  const std::size_t k = 3 * cell_index(x, y) + static_cast<std::size_t>(spot - 2);
  if (layer == 1) return deck_spots.empty() ? -1 : deck_spots[k];
  if (layer == 0) return spots[k];
  if (spots[k] != kEmpty || deck_spots.empty()) return spots[k];
  return deck_spots[k];
}

// Unlike set, layer -1 means the ground here. One other unit in a spot is enough to refuse: spots
// 7, -1, -1 are free for unit 7 but not for unit 8.
bool Occupancy::free_for(int unit, int x, int y, int layer) const {
  if (!inside(x, y)) return false;
  const std::size_t c = cell_index(x, y);
  const bool deck = layer >= 1;
  const std::vector<std::int32_t>& whole = deck ? deck_holder : holder;
  const std::vector<std::int32_t>& table = deck ? deck_spots : spots;
  if (!whole.empty() && whole[c] != kEmpty && whole[c] != unit) return false;
  bool mine = false;
  bool room = table.empty();
  for (std::size_t k = 0; k < (table.empty() ? 0u : 3u); ++k) {
    const std::int32_t s = table[3 * c + k];
    if (s == unit) mine = true;
    else if (s != kEmpty) return false;
    else room = true;
  }
  if (spots.empty() || !is_spot_user(unit)) return true;
  return mine || room;
}

void Occupancy::rebuild_claims() {
  claims_stale = false;
  for (auto& list : claims) list.clear();
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (std::size_t c = 0; c < cells; ++c) {
    const int cell = static_cast<int>(c);
    add_claim(holder[c], cell);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) add_claim(spots[3 * c + k], cell);
    if (!deck_holder.empty()) add_claim(deck_holder[c], cell);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) add_claim(deck_spots[3 * c + k], cell);
  }
}

void Occupancy::release_all_of(int unit, int keep_x, int keep_y) {
  if (unit < 0) return;
  if (claims_stale) rebuild_claims();
  if (static_cast<std::size_t>(unit) >= claims.size()) return;
  // On a grid 10 wide, keeping (3, 2) gives 23. A position off the grid gives -1, which matches no
  // claimed cell, so everything is released.
  const int kept = inside(keep_x, keep_y) ? keep_y * w + keep_x : -1;
  auto& list = claims[static_cast<std::size_t>(unit)];
  bool kept_held = false;
  auto clear_of = [unit](std::int32_t& slot) {
    if (slot == unit) slot = kEmpty;
  };
  for (int cell : list) {
    // The kept cell's slots stay untouched, and its claim is put back below only if the unit had
    // one.
    if (cell == kept) {
      kept_held = true;
      continue;
    }
    const auto c = static_cast<std::size_t>(cell);
    if (c >= holder.size()) continue;
    clear_of(holder[c]);
    if (!spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(spots[3 * c + k]);
    if (!deck_holder.empty()) clear_of(deck_holder[c]);
    if (!deck_spots.empty())
      for (int k = 0; k < 3; ++k) clear_of(deck_spots[3 * c + k]);
  }
  list.clear();
  if (kept_held) list.push_back(kept);
}

}  // namespace qv7engine
