/*
 * Puts a house's opening objects into the World: structures where placement_check accepts them,
 * units on free cells searched ring by ring outwards. spawn_base places the yard first, then the
 * table's structures and the refinery, whose final position gives spawn_harvester its starting
 * point. spawn_free_units_on_open reuses that harvester search for structures that open later. An
 * object that finds no room is left out and the rest carries on.
 */
#include "game/skirmish/start_base.h"

#include <cstddef>
#include <sstream>
#include <string>

#include "app/logging.h"
#include "engine/world/building_placement.h"
#include "engine/world/ore_search.h"
#include "game/assets/building_roster.h"
#include "game/skirmish/ring_walk.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

namespace {

// Counts the requested cell itself, so a structure asked for at x is tried at x to x + 6 on the
// same row.
constexpr int kBaseProbes = 7;  // test positions to the right of the requested cell
constexpr int kSquadRings = 12;
constexpr int kHarvesterRings = 8;

// One role in the base with its type name for either side; dx and dy are cell offsets from the
// base's own (x, y).
struct BaseStructure {
  const char* soviet;  // null: the Soviet base has no such structure
  const char* allied;
  int dx, dy;
  bool free;  // may stand away from the base
};

constexpr BaseStructure kYard{"NACNST", "GACNST", 0, 0, true};
// Placed from top to bottom, and each check sees the structures added before it. For a base at
// (40, 50) the first row asks for (46, 50) and the third for (39, 56).
constexpr BaseStructure kBaseStructures[] = {
    {"NAPOWR", "GAPOWR", 6, 0, false},
    {"NAHAND", "GAPILE", 6, 4, false},
    {"NAWEAP", "GAWEAP", -1, 6, false},
    {nullptr, "GAAIRC", 3, 8, false},
};
// Kept out of the table because it is built on request only and its index is needed for the
// harvester.
constexpr BaseStructure kRefinery{"NAREFN", "GAREFN", 9, 4, true};

bool free_cell(const World& w, int x, int y) { return w.walkable(x, y) && w.unit_at_cell(x, y) < 0; }

// Places one structure at the first of seven positions rightwards of (x, y) that passes the
// placement check; its index, or -1.
int place_structure(World& w, const BuildingAssets& assets, int house, const std::string& name,
                int x, int y, bool free) {
  const int t = roster_index(assets, name);
  // The same index is used for art and types, so it must lie inside both. This exit and the one
  // for missing main art write no log line, unlike a failed search.
  if (t < 0 || static_cast<std::size_t>(t) >= assets.art.size() ||
      static_cast<std::size_t>(t) >= assets.types.size()) {
    return -1;
  }
  const BuildingArt& art = assets.art[static_cast<std::size_t>(t)];
  if (!art.has_main) return -1;
  const BuildingTypeDef& type = assets.types[static_cast<std::size_t>(t)];
  const PlacementArea area{&w.passable_, w.grid_w_, w.grid_h_};
  for (int i = 0; i < kBaseProbes; ++i) {
    // Run anew for each probe against the world's current occupancy and buildings, so structures
    // placed a moment ago count.
    const PlacementCheck check =
        placement_check(x + i, y, type.foundation_w, type.foundation_h, house, type.adjacent, area,
                        w.occ_, w.buildings_, free, nullptr, nullptr, nullptr);
    if (!check.ok) continue;
    // The first accepted probe wins and ends the search. If x is 20 and only 22 passes, the
    // structure stands at 22 and the log line ends in "probed+2".
    const int b = w.add_building(t, x + i, y, type.foundation_w, type.foundation_h, house,
                                 type.strength, type.armor, art.buildup_seconds, true, type.sight,
                                 type.spy_sat);
    std::ostringstream line;
    line << "[base] spawned " << name << " house=" << house << " at (" << x + i << "," << y << ")";
    if (i > 0) line << " probed+" << i;
    log_text(line.str());
    return b;
  }
  std::ostringstream line;
  line << "[base] FAILED to place " << name << " near (" << x << "," << y << ")";
  log_text(line.str());
  return -1;
}

// The name for the chosen side must not be null, because it is turned into a std::string;
// spawn_base skips such rows beforehand.
int place(World& w, const BuildingAssets& assets, int house, bool soviet, const BaseStructure& p,
          int x, int y) {
  return place_structure(w, assets, house, soviet ? p.soviet : p.allied, x + p.dx, y + p.dy, p.free);
}

}  // namespace

// An Allied house without the extras gets the yard alone, even when with_refinery is set, because
// that return comes before the refinery step. The yard's result is not checked, so the other
// structures are tried even if it found no place.
void spawn_base(World& world, const BuildingAssets& assets, int house, int x, int y,
                bool with_refinery, const VehicleAssets* harvester_art, int harvester_storage,
                bool allied_extras) {
  const bool soviet = world.house_side(house) == kSovietSide;
  place(world, assets, house, soviet, kYard, x, y);
  if (!soviet && !allied_extras) return;
  for (const BaseStructure& p : kBaseStructures) {
    if (soviet && p.soviet == nullptr) continue;
    place(world, assets, house, soviet, p, x, y);
  }
  if (!with_refinery) return;
  const int refinery = place(world, assets, house, soviet, kRefinery, x, y);
  if (refinery < 0 || harvester_art == nullptr) return;
  // Read back from the world because probing may have moved the refinery right of the requested
  // cell.
  const Building& b = world.buildings()[static_cast<std::size_t>(refinery)];
  // The search starts in the row just below the foundation, at its middle column: a 4 by 3
  // refinery at (49, 54) gives (51, 57).
  spawn_harvester(world, *harvester_art, false, harvester_storage, house, b.cell_x + b.width / 2,
                  b.cell_y + b.height);
}

// The callback's true ends the ring walk once the squad is full; a count of zero or less never
// starts one. If the rings run out of free cells, the squad stays smaller.
void spawn_squad(World& world, int x, int y, int count, int house, const UnitCombat& profile) {
  int placed = 0;
  for (int r = 0; r <= kSquadRings && placed < count; ++r) {
    walk_ring(x, y, r, [&](int cx, int cy) {
      if (!free_cell(world, cx, cy)) return false;
      world.add_combat_unit(cx, cy, house, profile);
      return ++placed >= count;
    });
  }
}

int spawn_harvester(World& world, const VehicleAssets& art, bool chrono, int storage, int house,
                    int x, int y) {
  int found_x = 0, found_y = 0;
  bool found = false;
  for (int r = 0; r <= kHarvesterRings && !found; ++r) {
    found = walk_ring(x, y, r, [&](int cx, int cy) {
      // Overwritten at each visited cell; the walk stops at the first free one, so that cell is
      // what remains.
      found_x = cx;
      found_y = cy;
      return free_cell(world, cx, cy);
    });
  }
  if (!found) return -1;
  world.add_harvester(found_x, found_y, house, art.combat, chrono, storage);
  // The new harvester is the last unit in the list, which makes its index the size minus one.
  return static_cast<int>(world.units().size()) - 1;
}

void spawn_free_units_on_open(World& world, const BuildingAssets& assets,
                              const qv7assets::Rules& rules, const MinerAssets& miners,
                              std::vector<std::int32_t>& served) {
  // Every type passes the opening filter: a type without a FreeUnit is skipped below, where its
  // name is looked up once for the structure that opened instead of once a type every frame.
  const std::vector<bool> any_type(assets.types.size(), true);
  for (const std::int64_t i : free_unit_grand_openings(world.buildings(), any_type, served)) {
    // A copy, so the structure's values do not depend on the world's building list while the
    // harvester is added.
    const Building b = world.buildings()[static_cast<std::size_t>(i)];
    const std::string unit = rules.free_unit(assets.types[static_cast<std::size_t>(b.type)].name);
    if (unit == "HARV" && miners.harv.ok) {
      spawn_harvester(world, miners.harv, false, miners.harv_storage, b.house,
                      b.cell_x + b.width / 2, b.cell_y + b.height);
    } else if (unit == "CMIN" && miners.cmin.ok) {
      spawn_harvester(world, miners.cmin, true, miners.cmin_storage, b.house,
                      b.cell_x + b.width / 2, b.cell_y + b.height);
    } else {
      continue;
    }
    // Growing keeps the existing entries and gives each added one the value -1.
    if (served.size() < world.buildings().size()) served.resize(world.buildings().size(), -1);
  }
}

}  // namespace qv7engine
