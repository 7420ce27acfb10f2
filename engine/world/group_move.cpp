// Move orders: one unit's route to a goal, and a selection spread over free cells around it.
#include "engine/world/group_move.h"

#include <algorithm>
#include <utility>

#include "engine/world/abilities.h"
#include "engine/world/cell_ring.h"
#include "engine/world/occupancy_cost.h"
#include "engine/world/order_cells.h"
#include "engine/world/world.h"
#include "engine/world/world_loco.h"

namespace qv7engine {
namespace {

// A cell outside the map, or past the end of a grid shorter than width x height, counts as closed,
// so callers may pass unchecked cells.
bool enterable(const std::vector<std::uint8_t>& grid, int width, int height, Cellxy c) {
  if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) return false;
  const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(c.x);
  return i < grid.size() && grid[i] != 0;
}

// The occupancy as a plan sees it once the members have left their cells: reads the World's
// occupancy and leaves out the members' holds, instead of copying every table.
class FormationVacated {
 public:
  // Without units every member leaves its whole cell; with them, unit m leaves its holds of
  // cell m alone.
  FormationVacated(const Occupancy& o, const std::vector<Cellxy>& cells,
              const std::vector<std::int32_t>* units)
      : o_(o), whole_(units == nullptr) {
    // Cells and units are paired by index, so with units the longer list is cut to the shorter
    // one.
    const std::size_t n = whole_ ? cells.size() : std::min(cells.size(), units->size());
    for (std::size_t m = 0; m < n; ++m) {
      // A cell outside the occupancy has no index to record, so it is skipped.
      if (!o.inside(cells[m].x, cells[m].y)) continue;
      left_.push_back({o.cell_index(cells[m].x, cells[m].y), whole_ ? -1 : (*units)[m]});
    }
    // seen() finds entries by binary search and relies on this order. Members that share a cell
    // leave equal entries, which do no harm.
    std::sort(left_.begin(), left_.end());
  }
  bool inside(Cellxy c) const { return o_.inside(c.x, c.y); }
  std::size_t index(Cellxy c) const { return o_.cell_index(c.x, c.y); }
  bool has_spots() const { return !o_.spots.empty(); }
  bool has_deck() const { return !o_.deck_holder.empty(); }
  bool has_deck_spots() const { return !o_.deck_spots.empty(); }
  std::int32_t holder(std::size_t i) const { return seen(i, o_.holder[i]); }
  std::int32_t deck_holder(std::size_t i) const { return seen(i, o_.deck_holder[i]); }
  std::int32_t spot(std::size_t i, std::size_t k) const { return seen(i, o_.spots[3 * i + k]); }
  std::int32_t deck_spot(std::size_t i, std::size_t k) const {
    return seen(i, o_.deck_spots[3 * i + k]);
  }

 private:
  struct Left {
    std::size_t cell;
    std::int32_t unit;  // -1: the whole cell is left
    friend bool operator<(const Left& a, const Left& b) {
      return a.cell != b.cell ? a.cell < b.cell : a.unit < b.unit;
    }
  };
  // Reads one hold as the plan should see it. With unit ids the key is the cell and its holder: if
  // units 5 and 9 share a cell and 5 alone is a member, 5's spot reads empty and 9's stays taken.
  // In whole-cell mode the key is -1, so whoever holds something there is left out.
  std::int32_t seen(std::size_t i, std::int32_t held) const {
    if (held == Occupancy::kEmpty) return held;
    const Left key{i, whole_ ? -1 : held};
    return std::binary_search(left_.begin(), left_.end(), key) ? Occupancy::kEmpty : held;
  }

  // A reference, not a copy: the occupancy must outlive this object, and a change made to it in
  // the meantime shows through at once.
  const Occupancy& o_;
  bool whole_;
  std::vector<Left> left_;
};

// For units that need a cell to themselves. One taken spot, on the ground or on the deck, is
// enough to refuse it; tables that are empty are passed over.
bool formation_cell_free(const FormationVacated& o, Cellxy c) {
  if (!o.inside(c)) return false;
  const std::size_t i = o.index(c);
  if (o.holder(i) != Occupancy::kEmpty) return false;
  if (o.has_deck() && o.deck_holder(i) != Occupancy::kEmpty) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    if (o.has_spots() && o.spot(i, k) != Occupancy::kEmpty) return false;
    if (o.has_deck_spots() && o.deck_spot(i, k) != Occupancy::kEmpty) return false;
  }
  return true;
}

// Up to n free enterable cells: the centre first when free, then ring by ring.
std::vector<Cellxy> formation_free_cells(Cellxy centre, int n, const std::vector<std::uint8_t>& grid,
                                    int width, int height, const FormationVacated& occupancy) {
  std::vector<Cellxy> out;
  if (n <= 0 || width <= 0 || height <= 0) return out;
  const auto want = static_cast<std::size_t>(n);
  // The result tells the search to stop, not whether this cell was taken.
  auto take = [&](Cellxy c) {
    if (enterable(grid, width, height, c) && formation_cell_free(occupancy, c)) out.push_back(c);
    return out.size() >= want;
  };
  if (take(centre)) return out;
  // The radius limit ends the search when the map has fewer than n free cells. The list is then
  // short, and callers must cope with that.
  for (int r = 1; r <= width + height; ++r)
    if (visit_ring(centre, r, take)) break;
  return out;
}

// The squared distance orders cells just as the distance does and needs no root. Working in double
// also avoids integer overflow on far-apart cells.
double dist2(Cellxy a, Cellxy b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// Each target in order goes to the nearest member not yet served; ties to the earlier member.
void assign_nearest(const std::vector<Cellxy>& targets, const std::vector<Cellxy>& cells,
                    std::vector<Cellxy>& out) {
  // Targets come in order of preference, so the first ones are served first even if the sum of
  // distances grows. With members at x = 0 and 5 and targets at 6 then 4, the member at 5 takes 6
  // and the one at 0 takes 4. The caller must fill out with one entry per member beforehand, since
  // members left without a target are not written.
  std::vector<char> served(cells.size(), 0);
  std::size_t left = cells.size();
  for (const Cellxy& t : targets) {
    // Without this stop a surplus target would find no member, and best would index past the end
    // of both lists.
    if (left == 0) break;
    std::size_t best = cells.size();
    double best_d = 0;
    for (std::size_t m = 0; m < cells.size(); ++m) {
      if (served[m]) continue;
      const double d = dist2(cells[m], t);
      if (best == cells.size() || d < best_d) {
        best = m;
        best_d = d;
      }
    }
    served[best] = 1;
    out[best] = t;
    --left;
  }
}

}  // namespace

std::vector<Cellxy> nearest_free_cells(Cellxy centre, int n, const std::vector<std::uint8_t>& grid,
                                       int width, int height, const Occupancy& occupancy) {
  // With no members nothing is vacated, so units standing on the map block their cells.
  return formation_free_cells(centre, n, grid, width, height, FormationVacated(occupancy, {}, nullptr));
}

std::vector<Cellxy> assign_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                     const std::vector<std::uint8_t>& grid, int width, int height,
                                     const Occupancy& occupancy) {
  // Starting from the members' own cells means that a member for whom no free cell was found is
  // told to stay where it is.
  std::vector<Cellxy> out = cells;
  if (cells.empty()) return out;
  // The members' present cells count as free, so a group can shift by one cell or settle on ground
  // it already covers.
  const FormationVacated vacated(occupancy, cells, nullptr);
  const auto targets =
      formation_free_cells(goal, static_cast<int>(cells.size()), grid, width, height, vacated);
  assign_nearest(targets, cells, out);
  return out;
}

std::vector<Cellxy> assign_infantry_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                              const std::vector<std::int32_t>& units,
                                              const std::vector<std::uint8_t>& grid, int width,
                                              int height, const Occupancy& occupancy,
                                              const std::vector<Cellxy>& excluded) {
  std::vector<Cellxy> out = cells;
  if (cells.empty() || width < 1 || height < 1) return out;
  // Here each member gives up its own holds alone, so other infantry in the same cell keeps its
  // spots.
  const FormationVacated copy(occupancy, cells, &units);
  const std::size_t n = cells.size();
  std::vector<Cellxy> slots;
  // How many more members a cell can take. A holder of the whole cell on either layer closes it;
  // without spot tables a cell takes one unit.
  auto capacity = [&](Cellxy c) -> int {
    if (!copy.inside(c)) return copy.has_spots() ? 0 : 1;
    const std::size_t i = copy.index(c);
    if (copy.holder(i) != Occupancy::kEmpty) return 0;
    if (copy.has_deck() && copy.deck_holder(i) != Occupancy::kEmpty) return 0;
    if (!copy.has_spots()) return 1;
    // Ground and deck spots draw on the same three places: ground spot 0 and deck spot 1 both
    // taken leave 1. Two spots taken on both layers give 3 - 4 = -1, which the return raises to 0.
    int cap = 3;
    bool both_free = false;
    for (std::size_t k = 0; k < 3; ++k) {
      const bool ground = copy.spot(i, k) == Occupancy::kEmpty;
      const bool deck = !copy.has_deck_spots() || copy.deck_spot(i, k) == Occupancy::kEmpty;
      cap -= ground ? 0 : 1;
      if (copy.has_deck_spots()) cap -= deck ? 0 : 1;
      if (ground && deck) both_free = true;
    }
    if (copy.has_deck_spots() && !both_free) return 0;
    return std::max(cap, 0);
  };
  auto consider = [&](Cellxy c) {
    if (!enterable(grid, width, height, c)) return false;
    // Cells promised to other units of the same order are not in the occupancy yet, so they have
    // to be refused by list.
    if (std::find(excluded.begin(), excluded.end(), c) != excluded.end()) return false;
    // A cell is listed once per place, so assign_nearest can hand it to several members. With n =
    // 4 and two empty cells the slots are three of the first and one of the second.
    for (int k = capacity(c); k > 0 && slots.size() < n; --k) slots.push_back(c);
    return slots.size() >= n;
  };
  if (!consider(goal))
    for (int r = 1; r <= width + height; ++r)
      if (visit_ring(goal, r, consider)) break;
  assign_nearest(slots, cells, out);
  return out;
}

namespace {

// The route a ground unit searches for, with the grid of its movement domain.
std::vector<Cellxy> search_route(const World& w, const Unit& u, int unit, Cellxy start, Cellxy goal,
                                 const std::vector<std::uint8_t>& grid,
                                 const std::vector<std::uint8_t>* corner,
                                 const PathTerrain* terrain) {
  // Land units use the nearest-cell search and the other classes the plain one; the second search
  // below makes the same split.
  const bool land = u.move_class == 0;
  std::vector<Cellxy> path =
      land ? find_path_nearest_t(grid, w.grid_w_, w.grid_h_, start, goal, 20000, corner, terrain,
                                 nullptr)
           : find_path_t(grid, w.grid_w_, w.grid_h_, start, goal, corner, terrain);
  // The first search is given no unit costs. The dearer second search runs when that route meets
  // other units, so an open route costs one search.
  if (path.size() > 1 && path_meets_units(path, w.occ_, unit)) {
    auto around_units = [&](const auto& cost) {
      return land ? find_path_nearest_t(grid, w.grid_w_, w.grid_h_, start, goal, 20000, corner,
                                        terrain, cost)
                  : find_path_bounded_t(grid, w.grid_w_, w.grid_h_, start, goal, 0, corner,
                                        terrain, cost);
    };
    std::vector<Cellxy> around;
    // Both branches give the search the same kind of cost, either as a grid built in full in the
    // shared scratch or as a view made from the unit index. The view must stay alive until its
    // search has returned.
    if (occupancy_cost_whole()) {
      CostGrid& cost = occupancy_cost_scratch();
      build_occupancy_cost(w.units_, w.occ_, w.grid_w_, w.grid_h_, unit, false, &w, cost);
      around = around_units(&std::as_const(cost));
    } else {
      const UnitCellIndex& cells = cells_for_order(w);
      const OccupancyCostView cost(w.units_, w.occ_, w.grid_w_, w.grid_h_, unit, false, &w,
                                   cells, cards_for_order(w));
      around = around_units(cost.grid());
    }
    // If no way around is found, the first route is kept although units stand on it, so the unit
    // still sets off.
    if (around.size() > 1) path = std::move(around);
  }
  return path;
}

}  // namespace

// Gives one unit a new destination. Fliers, teleporters and ammunition users are dealt with and
// return early; what remains is a ground or naval unit, which gets a route from search_route. The
// order of the tests matters, as a flier that uses ammunition must pass the first flier branch to
// reach order_fixed_wing.
void World::order_unit_move(int unit, int x, int y) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // Standing orders are dropped before the early returns, so they are gone even if the unit then
  // cannot move.
  u.tgt.area_guard = false;
  u.tgt.guard_chase = false;
  u.tgt.override_active = false;
  u.tgt.mission = -1;
  u.tgt.guard_cell.x = u.tgt.guard_cell.y = -1;
  u.tgt.attack_move_cell.x = u.tgt.attack_move_cell.y = -1;
  guard_area_anchored(u) = false;
  // A deployed unit of this kind ignores the move unless its house has AI enabled; then
  // order_deploy is called first and the order goes on.
  if (u.deployed && !u.vehicle && (u.deploy_fire || u.ability.deploy_fire)) {
    if (!ai_enabled(u.house)) return;
    spoil_order_cards();
    order_deploy(unit);
  }
  if (u.frozen) return;
  if (u.flier && !u.air_naval.an_type.uses_ammo) {
    aircraft_any_ = true;
    u.move_x = x;
    u.move_y = y;
    u.move_ordered = true;
    // A grounded flier gives up its cells and starts to climb (0 to 1). One that is descending
    // goes straight back to airborne (3 to 2), and one climbing or airborne just gets the new
    // point.
    if (u.flight_state == 0) {
      occ_.release_all_of(unit, -1, -1);
      u.flight_state = 1;
    } else if (u.flight_state == 3) {
      u.flight_state = 2;
    }
    // Fliers head for move_x and move_y, so a route left from before must not remain.
    u.path.clear();
    u.path_step = 0;
    return;
  }
  if (u.ability.teleporter && !u.flier && !u.harvester) {
    spoil_order_cards();
    teleport_unit(unit, x, y);
    return;
  }
  if (u.air_naval.an_type.uses_ammo) {
    spoil_order_cards();
    order_fixed_wing(unit, -1, -1, x, y);
    return;
  }
  u.loco.block_wait = 0;
  u.loco.block_patience = -1;
  u.loco.ally_blocks = 0;
  Cellxy start{u.cell_x, u.cell_y};
  std::vector<Cellxy> prefix;
  // A unit part way along a track has to finish it, so the new route starts at the track's end and
  // the cells before it go in front. At (4, 4) with a middle cell (5, 4) not yet entered and the
  // end at (6, 5), the path becomes (4, 4), (5, 4), (6, 5) and on from there.
  if (u.loco.track >= 0 && loco_is_track(u) && !u.path.empty()) {
    prefix.push_back(start);
    if (u.loco.track_via_mid && !u.loco.mid_entered)
      prefix.push_back({u.loco.track_mid.x, u.loco.track_mid.y});
    start = {u.loco.track_end.x, u.loco.track_end.y};
  } else {
    u.loco.track = -1;
    // Holds from the old route are released before the unit's own cell is taken again. The layer
    // entry is updated between the two, so the release runs with the old layer and the new hold
    // with the present one.
    occ_.release_all_of(unit, u.cell_x, u.cell_y);
    const auto idx = static_cast<std::size_t>(unit);
    if (u.on_deck != 0 && occ_.unit_layer.size() <= idx) occ_.unit_layer.resize(idx + 1, 0);
    if (idx < occ_.unit_layer.size()) occ_.unit_layer[idx] = u.on_deck != 0 ? 1 : 0;
    occ_.set(u.cell_x, u.cell_y, unit, -1);
  }
  if (u.naval) naval_any_ = true;
  const bool crusher_mode = !crush_wall_.empty() && u.crusher && u.vehicle && u.move_class == 0;
  sync_deck_layer(u);
  PathTerrain terrain_store;
  std::vector<int> gates;
  const PathTerrain* terrain = terrain_for(u, terrain_store, gates);
  // The leak table is indexed like passable_, so it is passed on when the sizes match and
  // otherwise left out.
  const bool leak_fits = !wall_leak_.empty() && wall_leak_.size() == passable_.size();
  const std::vector<std::uint8_t>* grid = &passable_;
  const std::vector<std::uint8_t>* corner = leak_fits ? &wall_leak_ : nullptr;
  if (crusher_mode) {
    // Crushers search a copy in which walls marked 1 are open and no longer leak, so the shared
    // grids stay as they are for other units. The pointers below refer to these members, which
    // must not change until the search returns.
    crush_grid_ = passable_;
    crush_leak_ = leak_fits ? wall_leak_ : std::vector<std::uint8_t>{};
    for (std::size_t i = 0; i < crush_wall_.size() && i < crush_grid_.size(); ++i) {
      if (crush_wall_[i] != 1) continue;
      crush_grid_[i] = 1;
      if (i < crush_leak_.size()) crush_leak_[i] = 0;
    }
    grid = &crush_grid_;
    corner = leak_fits ? &crush_leak_ : nullptr;
  } else if (u.move_class == 1) {
    grid = &water_passable_;
    corner = nullptr;
  } else if (u.move_class == 2) {
    grid = &amphib_grid();
  }
  std::vector<Cellxy> path = search_route(*this, u, unit, start, Cellxy{x, y}, *grid, corner, terrain);
  if (!prefix.empty()) {
    // Even with no route from the track's end, that cell must be in the path so that the unit can
    // complete its track.
    if (path.empty()) path.push_back(start);
    prefix.insert(prefix.end(), path.begin(), path.end());
    path = std::move(prefix);
  }
  // Fewer than two cells leaves no step to take, so the unit stops, is put back on its cell and
  // shows its ready frame if it has one. A path with a prefix has at least two cells and does not
  // come here.
  if (path.size() < 2) {
    u.path.clear();
    u.path_step = 0;
    u.walk_clock = 0;
    u.blocked_time = 0;
    u.pos_x = u.cell_x;
    u.pos_y = u.cell_y;
    auto it = anims_.find(u.type_name);
    if (it != anims_.end()) u.anim_frame = seq_frame(it->second.ready, u.facing, 0);
    return;
  }
  u.path = std::move(path);
  // Entry 0 is the cell the unit is in, so walking begins with entry 1.
  u.path_step = 1;
  u.walk_clock = 0;
  u.blocked_time = 0;
}

// Plans a destination for each kept member before giving the first order, because order_unit_move
// changes the occupancy that the plan reads. kept, cells and dest are parallel lists, and the
// index k used below refers to all three.
void World::group_move(int house, const std::vector<std::int32_t>& list, int x, int y) {
  std::vector<std::int32_t> kept;
  std::vector<Cellxy> cells;
  for (std::int32_t i : list) {
    if (!valid_unit(i)) continue;
    const Unit& u = units_[static_cast<std::size_t>(i)];
    if (!u.alive_not_dying() || !may_order(house, i)) continue;
    kept.push_back(i);
    cells.push_back({u.cell_x, u.cell_y});
  }
  if (kept.empty()) return;
  std::vector<Cellxy> dest(kept.size(), Cellxy{x, y});
  const Cellxy goal{x, y};
  // The passes cover land, water, amphibious and flying units in turn, each with its own grid.
  // They do not see one another's results, so a ship and a flier may be given the same cell.
  for (int cls = 0; cls < 4; ++cls) {
    std::vector<std::size_t> members;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const Unit& u = units_[static_cast<std::size_t>(kept[k])];
      if ((u.flier ? 3 : u.move_class) == cls) members.push_back(k);
    }
    if (members.empty()) continue;
    std::vector<std::uint8_t> open_air;
    const std::vector<std::uint8_t>* grid = &passable_;
    if (cls == 1) grid = &water_passable_;
    if (cls == 2) grid = &amphib_grid();
    if (cls == 3) {
      // Ground does not hinder fliers, so their grid is open throughout. The occupancy still
      // applies and spreads them over free cells.
      open_air.assign(static_cast<std::size_t>(std::max(grid_w_, 0)) *
                          static_cast<std::size_t>(std::max(grid_h_, 0)),
                      1);
      grid = &open_air;
    }
    // Without a grid for this class no cell could be judged, so its members are sent to where they
    // stand.
    if (grid->empty()) {
      for (std::size_t k : members) dest[k] = cells[k];
      continue;
    }
    // Plans one group, writes the results to dest through the group's indices, and returns the
    // cells it gave out so that a later group can avoid them.
    auto assign = [&](const std::vector<std::size_t>& group, bool infantry,
                      const std::vector<Cellxy>& excluded) {
      std::vector<Cellxy> from;
      std::vector<std::int32_t> ids;
      for (std::size_t k : group) {
        from.push_back(cells[k]);
        ids.push_back(kept[k]);
      }
      const auto out =
          infantry ? assign_infantry_formation(goal, from, ids, *grid, grid_w_, grid_h_, occ_, excluded)
                   : assign_formation(goal, from, *grid, grid_w_, grid_h_, occ_);
      std::vector<Cellxy> given;
      for (std::size_t m = 0; m < group.size(); ++m) {
        dest[group[m]] = out[m];
        given.push_back(out[m]);
      }
      return given;
    };
    // Units that need a whole cell choose first, as infantry can still share what is left. Their
    // cells are passed on as excluded because occ_ does not change between the two calls.
    if (cls == 0 && !occ_.spots.empty()) {
      std::vector<std::size_t> spot_users, others;
      for (std::size_t k : members)
        (occ_.is_spot_user(kept[k]) ? spot_users : others).push_back(k);
      std::vector<Cellxy> excluded;
      if (!others.empty()) excluded = assign(others, false, {});
      if (!spot_users.empty()) assign(spot_users, true, excluded);
    } else {
      assign(members, false, {});
    }
  }
  const OrderCellsBatch batch;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    Unit& u = units_[static_cast<std::size_t>(kept[k])];
    // order_unit_move does not clear these fields itself, so an earlier attack, boarding or
    // unloading order has to be ended here.
    u.target_unit = u.target_building = -1;
    u.occupy_target = -1;
    u.attack_cell_x = u.attack_cell_y = -1;
    u.boarding = -1;
    u.attack_ordered = false;
    u.unloading = false;
    if (u.harvester) u.harvest_paused = true;
    order_unit_move(kept[k], dest[k].x, dest[k].y);
    // Relisting follows the order because the order may have changed the unit's holds, and the
    // next member's search in this batch should see them.
    batch.relist(*this, kept[k]);
  }
}

}  // namespace qv7engine
