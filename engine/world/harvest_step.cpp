// The harvester state machine, one unit at a time in index order.
#include <cstddef>

#include "engine/world/harvest.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"
#include "engine/world/ore_search.h"
#include "engine/world/unit.h"
#include "engine/world/unit_predicates.h"

namespace qv7engine {
namespace {

// Offsets start at (0, -1) and run clockwise. harvesting tries them in this order, so the order
// decides which neighbour is emptied first when several hold ore.
constexpr Cellxy kHarvestClockwise[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                  {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
// A driver this far from its refinery's foundation drives to the dock before it queues.
constexpr int kFarFromRefinery = 6;


// The done test comes first, so back() is read only for a unit that still has path left to drive.
bool path_ends_at(const Unit& u, Cellxy c) { return !unit_path_done(u) && u.path.back() == c; }

bool live_harvester(const Unit& u) { return u.harvester && u.alive_not_dying(); }

// The inputs of one frame, bundled so the state handlers can share them. Nearly all members are
// references, so a Harvest must not outlive the step_harvest call that builds it. What lasts
// between frames sits in the Unit: state, timer, target cell and refinery.
struct Harvest {
  std::vector<Unit>& units;
  const std::vector<Building>& buildings;
  const std::vector<BuildingTypeDef>& types;
  const std::vector<std::int32_t>& refinery_types;
  OreField& ore;
  const std::vector<std::uint8_t>& allowed;
  int grid_w;
  int grid_h;
  Occupancy& occ;
  double dt;
  OreValues values;
  std::span<double> credits;
  std::vector<HarvestMove>& moves;
  std::vector<HarvestEvent>& events;
  const std::vector<std::int32_t>* purifiers;
  double purifier_bonus;
  HarvestScan scan;

  void move(int unit, Cellxy c) { moves.push_back({unit, c.x, c.y}); }
  // Handlers call this every frame while a unit drives or waits. Skipping the order when the path
  // already ends at c keeps the move list from filling with repeats.
  void move_unless_heading(int unit, const Unit& u, Cellxy c) {
    if (!path_ends_at(u, c)) move(unit, c);
  }
  void event(HarvestEventKind kind, int unit) { events.push_back({kind, unit}); }
  // Clearing the timer matters because the states use it differently: seek_ore counts it down, the
  // others count it up, and a returning chrono miner takes 0 as its first frame.
  static void enter(Unit& u, HarvestState s) {
    u.harvest_state = s;
    u.harvest_timer = 0;
  }
  const Building* building(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= buildings.size()) return nullptr;
    return &buildings[static_cast<std::size_t>(i)];
  }
  // Alive and active: where a harvester may head for.
  bool dock_active(int i) const {
    const Building* b = building(i);
    if (b == nullptr) return false;
    const RefineryView r = refinery_view(*b);
    return r.alive && r.state == kBuildingComplete;
  }
  // Alive and not dying: where a docked harvester may go on unloading.
  bool dock_standing(int i) const {
    // Looser than dock_active: any state except destroyed will do, so a refinery that stops being
    // complete does not by itself break off an unloading under way.
    const Building* b = building(i);
    if (b == nullptr) return false;
    const RefineryView r = refinery_view(*b);
    return r.alive && r.state != kBuildingDestroyed;
  }

  void seek_ore(int i, Unit& u);
  void move_to_ore(Unit& u);
  void harvesting(Unit& u);
  void return_to_refinery(int i, Unit& u);
  void drive_to_dock(int i, Unit& u);
  bool must_wait(int i, const Unit& u, Cellxy dock) const;
  void wait_dock(int i, Unit& u);
  void unloading(int i, Unit& u);
  void credit(int owner, double value);
};

// The timer is a pause between searches. After enter it is 0, so the first call searches at once.
// After a failed search it is 3: with dt 0.5 the next five calls only count down and the sixth
// searches again.
void Harvest::seek_ore(int i, Unit& u) {
  if (u.harvest_timer - dt > 0) {
    u.harvest_timer -= dt;
    return;
  }
  u.harvest_timer = 3;
  int ox = 0;
  int oy = 0;
  bool found = find_reachable_ore(ore, allowed, grid_w, grid_h, occ, i, u.cell_x, u.cell_y,
                                  scan.short_scan, u.last_harvest_x, u.last_harvest_y, ox, oy);
  // The long scan runs only when the short one finds nothing. Both get the last failed target, so
  // that it can be avoided.
  if (!found)
    found = find_reachable_ore(ore, allowed, grid_w, grid_h, occ, i, u.cell_x, u.cell_y,
                               scan.long_scan, u.last_harvest_x, u.last_harvest_y, ox, oy);
  // The failed target counts for one search round only, then it may be chosen again.
  u.last_harvest_x = u.last_harvest_y = -1;
  if (found) {
    u.harvest_x = ox;
    u.harvest_y = oy;
    move(i, {ox, oy});
    // Set without enter, so the timer stays at 3. That does no harm, as move_to_ore never reads it
    // and leaves through enter.
    u.harvest_state = kHarvestMoveToOre;
    return;
  }
  // With no ore in reach, a part load is taken home rather than held.
  if (u.ore_bales + u.gem_bales > 0) {
    enter(u, kHarvestReturnToRef);
    return;
  }
  // An empty, idle harvester standing in a dock area is sent to a parking cell so that others can
  // get in. ox and oy are reused for that cell.
  if (unit_path_done(u) &&
      on_dock_area(buildings, refinery_types, allowed, grid_w, grid_h, u.cell_x, u.cell_y) &&
      parking_cell(buildings, refinery_types, allowed, grid_w, grid_h, occ, u.cell_x, u.cell_y,
                   ox, oy))
    move(i, {ox, oy});
}

// The target is checked every frame, since its ore can run out during the drive. The path of the
// order from seek_ore must be in place by the next frame: a unit off its target with no path left
// counts as stopped short.
void Harvest::move_to_ore(Unit& u) {
  const bool has = ore.has_ore(u.harvest_x, u.harvest_y);
  if (u.cell_x == u.harvest_x && u.cell_y == u.harvest_y) {
    if (!has) enter(u, kHarvestSeekOre);
    else if (unit_path_done(u)) enter(u, kHarvestHarvesting);
    return;
  }
  if (!has) {
    enter(u, kHarvestSeekOre);
    return;
  }
  if (!unit_path_done(u)) return;
  // Stopped short of the target: someone holds it. Avoid it in the next search.
  u.last_harvest_x = u.harvest_x;
  u.last_harvest_y = u.harvest_y;
  // If the cell where it stopped has ore, it harvests there. The failed target stays noted until
  // the next search.
  if (ore.has_ore(u.cell_x, u.cell_y)) {
    u.harvest_x = u.cell_x;
    u.harvest_y = u.cell_y;
    enter(u, kHarvestHarvesting);
  } else {
    enter(u, kHarvestSeekOre);
  }
}

void Harvest::harvesting(Unit& u) {
  u.harvest_timer += dt;
  // One bale per full second, with the rest carried over: dt 2.5 from a timer of 0 takes two bales
  // and leaves 0.5. The state test ends the loop once the load is full.
  while (u.harvest_timer >= 1 && u.harvest_state == kHarvestHarvesting) {
    u.harvest_timer -= 1;
    OreKind got = ore.take_bale(u.cell_x, u.cell_y);
    for (int k = 0; k < 8 && got == kOreNone; ++k)
      if (ore.has_ore(u.cell_x + kHarvestClockwise[k].x, u.cell_y + kHarvestClockwise[k].y))
        got = ore.take_bale(u.cell_x + kHarvestClockwise[k].x, u.cell_y + kHarvestClockwise[k].y);
    // Neither the unit's cell nor its eight neighbours gave a bale. The load is kept, and seek_ore
    // decides between a new field and the refinery.
    if (got == kOreNone) {
      enter(u, kHarvestSeekOre);
      return;
    }
    if (got == kOreGems)
      u.gem_bales += 1;
    else
      u.ore_bales += 1;
    if (u.ore_bales + u.gem_bales >= u.bale_capacity) enter(u, kHarvestReturnToRef);
  }
}

void Harvest::return_to_refinery(int i, Unit& u) {
  bool chosen = false;
  // A refinery is kept while it is active. Otherwise the nearest one for the house is taken, and
  // with none the unit goes back to seeking ore.
  if (!dock_active(u.refinery)) {
    u.refinery = nearest_refinery(buildings, types, refinery_types, u.house, u.cell_x, u.cell_y);
    if (u.refinery < 0) {
      u.refinery = -1;
      enter(u, kHarvestSeekOre);
      return;
    }
    chosen = true;
  }
  const Building& b = buildings[static_cast<std::size_t>(u.refinery)];
  const RefineryView r = refinery_view(b);
  if (u.chrono_miner) {
    // Timer 0 marks the first frame, so the vanish event is raised once. After one second the unit
    // is teleported and goes straight to waiting, without competing for the approach cell.
    if (u.harvest_timer == 0) event(kHarvestVanish, i);
    u.harvest_timer += dt;
    if (u.harvest_timer >= 1) {
      const Cellxy goal = below_middle(r);
      teleport_unit(u, i, goal.x, goal.y, allowed, grid_w, grid_h, occ);
      event(kHarvestAppear, i);
      enter(u, kHarvestWaitDock);
    }
    return;
  }
  if (chosen && distance_to_foundation(r, u.cell_x, u.cell_y) >= kFarFromRefinery) {
    // Far away: drive towards the dock and choose again on arrival.
    u.refinery = -1;
    move_unless_heading(i, u, dock_approach_cell(b, allowed, grid_w, grid_h));
    return;
  }
  drive_to_dock(i, u);
}

// Gives way to whoever holds the dock cell, then to a harvester already waiting or unloading at
// the same refinery. Among those still driving, the nearest goes first and the lower index wins a
// tie: if units 3 and 5 are both 4 cells away, 5 waits. Without the tie rule both would drive in.
bool Harvest::must_wait(int i, const Unit& u, Cellxy dock) const {
  const int holder = occ.at(dock.x, dock.y);
  if (holder != -1 && holder != i) return true;
  const int mine = chebyshev(u.cell_x, u.cell_y, dock.x, dock.y);
  for (std::size_t k = 0; k < units.size(); ++k) {
    if (static_cast<int>(k) == i) continue;
    const Unit& o = units[k];
    if (!live_harvester(o) || o.refinery != u.refinery) continue;
    if (o.harvest_state == kHarvestWaitDock || o.harvest_state == kHarvestUnloading) return true;
    if (o.harvest_state != kHarvestReturnToRef || o.chrono_miner) continue;
    const int theirs = chebyshev(o.cell_x, o.cell_y, dock.x, dock.y);
    if (theirs < mine || (theirs == mine && static_cast<int>(k) < i)) return true;
  }
  return false;
}

// u.refinery must be a valid index here; return_to_refinery sees to that before calling.
void Harvest::drive_to_dock(int i, Unit& u) {
  const Building& b = buildings[static_cast<std::size_t>(u.refinery)];
  const Cellxy dock = dock_approach_cell(b, allowed, grid_w, grid_h);
  // The path must be finished too, so crossing the dock cell on the way elsewhere does not count
  // as arrival.
  const bool on_dock = u.cell_x == dock.x && u.cell_y == dock.y && unit_path_done(u);
  if (on_dock) {
    enter(u, kHarvestWaitDock);
    return;
  }
  if (!must_wait(i, u, dock)) {
    move_unless_heading(i, u, dock);
    return;
  }
  const int r = chebyshev(u.cell_x, u.cell_y, dock.x, dock.y);
  if (unit_path_done(u) || r <= 2) {
    const RefineryView v = refinery_view(b);
    const Cellxy side{v.left + v.width, v.top + 1};
    // Already near the side cell and more than 2 cells from the dock, so it stays put instead of
    // shuffling about.
    if (chebyshev(u.cell_x, u.cell_y, side.x, side.y) <= 2 && r > 2) return;
    // The side cell, just right of the foundation, is the first choice. If it is blocked, taken or
    // part of a dock area, a parking cell replaces it; if none is found, the side cell remains the
    // goal.
    Cellxy wait = side;
    const bool side_free =
        grid_allows(allowed, grid_w, grid_h, side.x, side.y) && cell_empty(occ, side.x, side.y) &&
        !on_dock_area(buildings, refinery_types, allowed, grid_w, grid_h, side.x, side.y);
    int px = 0;
    int py = 0;
    if (!side_free &&
        parking_cell(buildings, refinery_types, allowed, grid_w, grid_h, occ, side.x, side.y, px, py))
      wait = {px, py};
    move_unless_heading(i, u, wait);
    return;
  }
  // Still on its way and close: stop short so the dock stays clear.
  if (path_ends_at(u, dock) && r <= 4) u.path.resize(static_cast<std::size_t>(u.path_step) + 1);
}

void Harvest::wait_dock(int i, Unit& u) {
  if (!dock_standing(u.refinery)) {
    u.refinery = -1;
    enter(u, kHarvestReturnToRef);
    return;
  }
  // One harvester unloads per refinery. Units run in index order and a state change shows at once,
  // so of two waiting in the same frame the lower index starts and the other sees it unloading.
  for (std::size_t k = 0; k < units.size(); ++k) {
    if (static_cast<int>(k) == i) continue;
    const Unit& o = units[k];
    // A harvester that died on the dock must not keep it closed for good.
    if (live_harvester(o) && o.refinery == u.refinery && o.harvest_state == kHarvestUnloading)
      return;
  }
  event(kHarvestUnloadBegin, i);
  enter(u, kHarvestUnloading);
}

void Harvest::credit(int owner, double value) {
  // Money for a house outside the table belongs to nobody.
  if (owner < 0 || static_cast<std::size_t>(owner) >= credits.size()) return;
  const auto h = static_cast<std::size_t>(owner);
  double paid = value;
  // Each purifier adds its share of the plain value: 100 with two purifiers and a bonus of 0.25
  // pays 150.
  if (purifiers != nullptr && h < purifiers->size() && (*purifiers)[h] > 0)
    paid += (*purifiers)[h] * purifier_bonus * value;
  credits[h] += paid;
}

void Harvest::unloading(int i, Unit& u) {
  if (u.refinery < 0 || !dock_standing(u.refinery)) {
    u.refinery = -1;
    enter(u, kHarvestReturnToRef);
    return;
  }
  u.harvest_timer += dt;
  // Ore goes before gems. Time is taken off only for a bale really unloaded, and several bales can
  // go in one long frame. With dt 1/15 that is one bale every second frame.
  while (u.harvest_timer >= kUnloadBaleSeconds) {
    double value = 0;
    if (u.ore_bales > 0) {
      u.ore_bales -= 1;
      value = values.ore;
    } else if (u.gem_bales > 0) {
      u.gem_bales -= 1;
      value = values.gems;
    } else {
      break;
    }
    u.harvest_timer -= kUnloadBaleSeconds;
    credit(u.house, value);
  }
  if (u.ore_bales <= 0 && u.gem_bales <= 0) {
    event(kHarvestUnloadEnd, i);
    // Giving up the refinery here lets the next waiting harvester start.
    u.refinery = -1;
    enter(u, kHarvestSeekOre);
  }
}

}  // namespace

void step_harvest(std::vector<Unit>& units, const std::vector<Building>& buildings,
                  const std::vector<BuildingTypeDef>& types,
                  const std::vector<std::int32_t>& refinery_types, OreField& ore,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h, Occupancy& occ,
                  double dt, OreValues values, std::span<double> credits,
                  std::vector<HarvestMove>& moves, std::vector<HarvestEvent>& events,
                  const std::vector<std::int32_t>* purifiers, double purifier_bonus,
                  HarvestScan scan) {
  // Aggregate initialisation goes by position, so this list must follow the member order of
  // Harvest.
  Harvest h{units,  buildings, types, refinery_types, ore,   allowed,   grid_w,        grid_h, occ,
            dt,     values,    credits, moves,        events, purifiers, purifier_bonus, scan};
  for (std::size_t k = 0; k < units.size(); ++k) {
    Unit& u = units[k];
    // Carried units and fliers are left out, and their harvest state stays as it was.
    if (!live_harvester(u) || u.carrier >= 0 || u.flier) continue;
    const int i = static_cast<int>(k);
    if (u.harvest_paused) {
      // A direct move order holds the cycle until the move ends.
      if (unit_path_done(u)) {
        u.harvest_paused = false;
        Harvest::enter(u, kHarvestSeekOre);
      }
      continue;
    }
    switch (u.harvest_state) {
      case kHarvestSeekOre: h.seek_ore(i, u); break;
      case kHarvestMoveToOre: h.move_to_ore(u); break;
      case kHarvestHarvesting: h.harvesting(u); break;
      case kHarvestReturnToRef: h.return_to_refinery(i, u); break;
      case kHarvestWaitDock: h.wait_dock(i, u); break;
      case kHarvestUnloading: h.unloading(i, u); break;
      default: break;
    }
  }
}

}  // namespace qv7engine
