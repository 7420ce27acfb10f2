// Ejecting a garrison onto the cells around its structure, and the exit search that carriers
// and abilities share.
#include <vector>

#include "assets/map.h"
#include "engine/world/pathfind.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {
// The cells around a foundation, each once: right column upwards, bottom row leftwards, top
// row rightwards, left column downwards.
std::vector<Cellxy> foundation_ring(const Building& b) {
  // Order matters, because unload_occupants takes the first cell that passes. For a 2 by 2
  // foundation at (10,10) the ring is x = 12 from y = 12 to 9, y = 12 from x = 11 to 9, y = 9 from
  // x = 9 to 11, then (9,10) and (9,11): 12 cells, with no corner repeated.
  const int x = b.cell_x, y = b.cell_y, w = b.width, h = b.height;
  std::vector<Cellxy> ring;
  for (int cy = y + h; cy >= y - 1; --cy) ring.push_back({x + w, cy});
  for (int cx = x + w - 1; cx >= x - 1; --cx) ring.push_back({cx, y + h});
  for (int cx = x - 1; cx <= x + w - 1; ++cx) ring.push_back({cx, y - 1});
  for (int cy = y; cy <= y + h - 1; ++cy) ring.push_back({x - 1, cy});
  return ring;
}

// Whether a layer of the cell can take the unit: the whole-cell holder is free or the unit;
// infantry need one free sub-cell spot (or one of their own), others need every spot free.
bool layer_takes(const Occupancy& occ, int unit, int x, int y, int layer) {
  if (!occ.inside(x, y)) return false;
  const bool spot_user = occ.is_spot_user(unit);
  const std::vector<std::int32_t>& table = layer >= 1 ? occ.deck_spots : occ.spots;
  // Without a spot table, or for a unit that fills a whole cell, the grid's own free_for decides.
  if (!spot_user || table.empty()) return occ.free_for(unit, x, y, layer);
  const std::size_t c = occ.cell_index(x, y);
  const std::vector<std::int32_t>& whole = layer >= 1 ? occ.deck_holder : occ.holder;
  // A whole-cell holder other than the unit shuts infantry out even when the three spots read
  // empty.
  if (!whole.empty() && whole[c] != Occupancy::kEmpty && whole[c] != unit) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    // Spots lie three to a cell, so cell 7 owns entries 21 to 23.
    const std::int32_t s = table[3 * c + k];
    if (s == Occupancy::kEmpty || s == unit) return true;
  }
  return false;
}

bool in_foundation(const Building& b, int x, int y) {
  return x >= b.cell_x && y >= b.cell_y && x < b.cell_x + b.width && y < b.cell_y + b.height;
}
}  // namespace

// Searches square rings outwards from the host's cell and returns the first free one, or {-1, -1}
// when none fits. Distance is counted in rings, so a corner cell ranks with the straight
// neighbours. out_layer is written on success and left alone otherwise.
Cellxy World::nearest_exit_from_host(const Unit& unit, int x, int y, int layer, int* out_layer) {
  const std::vector<std::uint8_t>* grid = &passable_;
  if (unit.move_class == 1)
    grid = &water_passable_;
  else if (unit.move_class == 2)
    grid = &amphib_grid();
  // The buffers are declared beside the pointer so that they outlive its use, as the terrain may
  // refer to them.
  PathTerrain terrain_buf;
  std::vector<int> gates;
  const PathTerrain* terrain = terrain_for(unit, terrain_buf, gates);
  auto taken = [](const std::vector<std::int32_t>& t, std::size_t i) {
    return !t.empty() && t[i] != Occupancy::kEmpty;
  };
  // Stricter than layer_takes: one taken spot or holder on either layer refuses the cell, even for
  // infantry and even if the holder is the unit itself.
  auto free_cell = [&](int cx, int cy) {
    if (!on_map(cx, cy) || !occ_.inside(cx, cy)) return false;
    const std::size_t c = occ_.cell_index(cx, cy);
    if (c >= grid->size() || (*grid)[c] == 0) return false;
    if (taken(occ_.holder, c) || taken(occ_.deck_holder, c)) return false;
    for (std::size_t k = 0; k < 3; ++k)
      if (taken(occ_.spots, 3 * c + k) || taken(occ_.deck_spots, 3 * c + k)) return false;
    int l = 0;
    if (terrain != nullptr) {
      // The step is judged from the host's cell and layer, not from the neighbouring ring; a
      // negative layer means the cell cannot be entered from there.
      l = path_step_layer(*terrain, grid_w_, x, y, layer, cx, cy);
      if (l < 0) return false;
    }
    if (out_layer != nullptr) *out_layer = l;
    return true;
  };
  if (free_cell(x, y)) return {x, y};
  // The radius stops at grid_w_ + grid_h_ - 1, enough to reach every cell from a host on the map:
  // on a 5 by 4 grid it runs to 8, while the farthest cell is 4 rings away.
  for (int r = 1; r + 1 <= grid_w_ + grid_h_; ++r) {
    for (int cx = x - r; cx <= x + r; ++cx) {
      if (free_cell(cx, y - r)) return {cx, y - r};
      if (free_cell(cx, y + r)) return {cx, y + r};
    }
    // The two rows above already covered the corners, so the columns leave them out.
    for (int cy = y - r + 1; cy <= y + r - 1; ++cy) {
      if (free_cell(x - r, cy)) return {x - r, cy};
      if (free_cell(x + r, cy)) return {x + r, cy};
    }
  }
  return {-1, -1};
}

// Picks one exit cell for the first occupant, empties the list, then sets the units down from the
// last to the first on or near that cell. With no exit and no force they are laid on the
// foundation's last cell without being entered in the occupancy grid. Both ways end with the event
// and the owner sync.
void World::unload_occupants(int building, bool force) {
  if (!valid_building(building)) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  // Reset before the empty check, so the firing turn starts at 0 for the next garrison either way.
  b.next_occupant = 0;
  if (b.occupants.empty()) return;

  // Whether the occupancy grid can take the unit on the cell: the ground layer and, where the
  // cell carries a deck, the deck layer too.
  auto grid_takes = [this](int unit, int cx, int cy) {
    if (!layer_takes(occ_, unit, cx, cy, 0)) return false;
    const std::vector<std::uint8_t>* decks =
        deck_grid(units_[static_cast<std::size_t>(unit)].move_class);
    const std::size_t c = occ_.cell_index(cx, cy);
    // Either deck value, the only way over or a layer above usable ground, asks for room on layer
    // 1 as well. deck_grid returns null when there are no high bridges or the unit is of move
    // class 1.
    if (decks != nullptr && c < decks->size() && (*decks)[c] != 0)
      return layer_takes(occ_, unit, cx, cy, 1);
    return true;
  };
  auto standable = [&](int unit, int cx, int cy) {
    return on_map(cx, cy) && unit_can_enter_cell(unit, cx, cy) && building_at_cell(cx, cy) < 0 &&
           grid_takes(unit, cx, cy);
  };

  const int first = b.occupants.front();
  const bool first_valid = valid_unit(first);
  PathTerrain terrain_buf;
  std::vector<int> gates;
  const PathTerrain* terrain =
      first_valid ? terrain_for(units_[static_cast<std::size_t>(first)], terrain_buf, gates)
                  : nullptr;

  Cellxy exit{-1, -1};
  int exit_layer = 0;
  // An invalid first occupant leaves exit at -1, which leads to the no-exit handling below.
  if (first_valid) {
    for (const Cellxy& c : foundation_ring(b)) {
      if (!standable(first, c.x, c.y)) continue;
      int l = 0;
      if (terrain != nullptr) {
        // The step is measured from the foundation's top left cell on the ground layer.
        l = path_step_layer(*terrain, grid_w_, b.cell_x, b.cell_y, 0, c.x, c.y);
        if (l < 0) continue;
      }
      exit = c;
      exit_layer = l;
      break;
    }
  }

  // Copied before the clear, since the loops below still walk the list.
  const std::vector<std::int32_t> occupants = b.occupants;
  b.occupants.clear();
  // Kept for the event, because sync_garrison_owner runs at the end and the event names the house
  // that held the structure before it.
  const int owner_then = b.house;
  const Cellxy last{b.cell_x + b.width - 1, b.cell_y + b.height - 1};

  // Moves the unit's cell, anchor and position together; the occupancy grid is left to the caller.
  auto put_at = [this](int unit, Cellxy c) {
    Unit& u = units_[static_cast<std::size_t>(unit)];
    u.cell_x = u.anchor_x = c.x;
    u.cell_y = u.anchor_y = c.y;
    u.pos_x = c.x;
    u.pos_y = c.y;
  };

  if (exit.x < 0 && !force) {
    for (int unit : occupants) {
      if (!valid_unit(unit)) continue;
      Unit& u = units_[static_cast<std::size_t>(unit)];
      u.garrisoned = -1;
      u.carrier = -1;
      put_at(unit, last);
      ability_erase_unit(unit);
    }
  } else {
    // Forced out with no exit found, the units spread from the foundation's bottom right cell,
    // (11,11) for a 2 by 2 at (10,10).
    if (exit.x < 0) {
      exit = last;
      exit_layer = 0;
    }
    const Building frame = b;  // the foundation, read while cells are searched
    // Counts down on an unsigned index: three occupants go in the order 2, 1, 0. The first
    // occupant, for whom the exit was chosen, is therefore placed last.
    for (std::size_t i = occupants.size(); i-- > 0;) {
      const int unit = occupants[i];
      if (!valid_unit(unit)) continue;
      Unit& u = units_[static_cast<std::size_t>(unit)];
      u.garrisoned = -1;
      u.carrier = -1;
      Cellxy spot{-1, -1};
      int layer = exit_layer;
      // The exit itself is tested for room alone; the ring cells below must also pass standable
      // and lie off the foundation.
      if (grid_takes(unit, exit.x, exit.y)) spot = exit;
      // Up to three rings of 8, 16 and 24 cells are tried. A spot.x of 0 or more marks success and
      // ends both outer loops.
      for (int r = 1; r <= 3 && spot.x < 0; ++r) {
        for (int cy = exit.y - r; cy <= exit.y + r && spot.x < 0; ++cy) {
          for (int cx = exit.x - r; cx <= exit.x + r; ++cx) {
            if (cy != exit.y - r && cy != exit.y + r && cx != exit.x - r && cx != exit.x + r)
              continue;  // inside the ring
            if (in_foundation(frame, cx, cy) || !standable(unit, cx, cy)) continue;
            int l = 0;
            // The first occupant's terrain serves the whole garrison, with steps judged from the
            // exit and its layer.
            if (terrain != nullptr) {
              l = path_step_layer(*terrain, grid_w_, exit.x, exit.y, exit_layer, cx, cy);
              if (l < 0) continue;
            }
            spot = {cx, cy};
            layer = l;
            break;
          }
        }
      }
      // No room within three cells: the unit stays at the exit without an entry in the occupancy
      // grid.
      if (spot.x < 0) {
        put_at(unit, exit);
        ability_erase_unit(unit);
        continue;
      }
      put_at(unit, spot);
      u.on_deck = layer == 1 ? 1 : 0;
      if (map_ != nullptr) {
        const qv7assets::MapCell* mc = map_->at(spot.x, spot.y);
        if (mc != nullptr) u.height = mc->level;
      }
      // The layer table may be shorter than the unit table, so it grows before the write.
      if (occ_.unit_layer.size() <= static_cast<std::size_t>(unit))
        occ_.unit_layer.resize(static_cast<std::size_t>(unit) + 1, 0);
      occ_.unit_layer[static_cast<std::size_t>(unit)] = static_cast<std::uint8_t>(layer == 1);
      occ_.set(spot.x, spot.y, unit, layer == 1 ? 1 : 0);
    }
  }
  garrison_events_.push_back(GarrisonEvent{3, building, owner_then});
  sync_garrison_owner(building);
}

}  // namespace qv7engine
