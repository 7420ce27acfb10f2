/*
 * Checks that a list of unit and building types gets its figures from the rules and can be placed
 * in a world. The simulation first fills one list of resolved types, units before buildings, then
 * places a base, three loose buildings and the units, and marks in that list what was actually
 * placed. The world and the figures are hashed once after placement and again after 30 steps. Text
 * lines report each type, and the checks at the end read the same list.
 */
#include "play/demo/demo_roster.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/demo_window.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/rules/unit_resolve.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

// The bound of 12 and the rows must change together: with a row missing, the last entry would be
// empty yet still be counted by std::size at the load call.
const UnitRosterEnt kRosterUnits[12] = {
    {"DRON", false, "NAWEAP"},  {"V3", true, "NAWEAP"},     {"ZEP", true, "NAWEAP"},
    {"SHK", false, "NAHAND"},   {"DESO", false, "NAHAND"},  {"APOC", true, "NAWEAP"},
    {"TERROR", false, "NAHAND"}, {"GHOST", false, "GAPILE"}, {"CLEG", false, "GAPILE"},
    {"JUMPJET", false, "GAPILE"}, {"MGTK", true, "GAWEAP"}, {"ORCA", true, "RADAR"},
};

namespace {

// A building put down by id without a placement test; nothing when the id has no loaded art.
void roster_put_building(World& w, const BuildingAssets& b, const char* id, int house, int x, int y) {
  const int type = roster_index(b, id);
  // The type indexes both tables, and they may differ in length, so each is checked before use.
  if (type < 0 || static_cast<std::size_t>(type) >= b.art.size() || static_cast<std::size_t>(type) >= b.types.size())
    return;
  const BuildingArt& art = b.art[static_cast<std::size_t>(type)];
  // Leaving quietly is intended to be visible later: the type's spawned mark stays false and its
  // status line shows it.
  if (!art.has_main) return;
  const BuildingTypeDef& def = b.types[static_cast<std::size_t>(type)];
  w.add_building(type, x, y, def.foundation_w, def.foundation_h, house, def.strength, def.armor,
                 art.buildup_seconds, true, def.sight, def.spy_sat);
}

// The first free walkable cell of rings 2 to 10 around (cx, cy), ring by ring, row by row.
bool roster_free_cell(const World& w, int cx, int cy, int& out_x, int& out_y) {
  // Ring r is the set of cells whose larger distance in x or y is exactly r. Ring 2 has 16 cells
  // and starts at (cx - 2, cy - 2); rings 2 to 10 together have 21 x 21 - 3 x 3 = 432.
  for (int r = 2; r <= 10; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int x = cx + dx, y = cy + dy;
        // Cells outside the grid are dropped before walkable and unit_at_cell are asked about
        // them.
        if (x < 0 || y < 0 || x >= w.grid_w_ || y >= w.grid_h_) continue;
        // Every search begins at ring 2 again; the unit test is what moves the next unit on to
        // another cell.
        if (!w.walkable(x, y) || w.unit_at_cell(x, y) >= 0) continue;
        out_x = x;
        out_y = y;
        return true;
      }
  return false;
}

void roster_line(DemoRun& run, const char* text) { run.lines.emplace_back(text); }

}  // namespace

// The order of the tests matters: MISSING is kept for a type that has art and still was not
// placed, while no-art explains the absence.
const char* roster_status(const ResolvedRosterType& t) {
  if (t.spawned) return "spawned";
  return t.has_art ? "MISSING" : "no-art";
}

std::string roster_type_line(const ResolvedRosterType& t) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "[roster] %-8s %s cost=%d tech=%d str=%d dmg=%d %s", t.id.c_str(),
                t.is_building ? "bld" : "unt", t.cost, t.tech_level, t.strength, t.damage, roster_status(t));
  return buf;
}

// Here resolved means no more than being found in the roster table; units must also have positive
// figures. An unknown id returns early with its figures at their defaults.
ResolvedRosterType roster_building_entry(const BuildingAssets& buildings, const std::string& id) {
  ResolvedRosterType e;
  e.id = id;
  e.is_building = true;
  const int idx = roster_index(buildings, id);
  if (idx < 0 || static_cast<std::size_t>(idx) >= buildings.types.size()) return e;
  const BuildingTypeDef& def = buildings.types[static_cast<std::size_t>(idx)];
  e.cost = def.cost;
  e.tech_level = def.tech_level;
  e.strength = def.strength;
  e.resolved = true;
  e.has_art = static_cast<std::size_t>(idx) < buildings.art.size() && buildings.art[static_cast<std::size_t>(idx)].has_main;
  return e;
}

// Folds the figures but not the ids or the spawned marks; placed objects enter through the world
// hash. The order of the list affects the result.
std::uint64_t roster_fold(std::uint64_t h, const World& world, const std::vector<ResolvedRosterType>& types) {
  h = world_hash(h, world);
  for (const ResolvedRosterType& t : types) {
    h = fnv_mix(h, t.cost);
    h = fnv_mix(h, t.tech_level);
    h = fnv_mix(h, t.strength);
    h = fnv_mix(h, t.damage);
  }
  return fnv_mix(h, static_cast<std::uint64_t>(types.size()));
}

DemoRun simulate_roster(DemoRulesBundle& bundle, const std::vector<VehicleAssets>* vehicles,
                        const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& bld = bundle.buildings;
  const qv7assets::Rules& rules = *bundle.rules;
  // Returns before a world is built, so such a run has one failure and no hash line.
  if (bld.art.empty() || !bld.loaded) {
    run.fail("[roster] WEDGE: building assets unavailable");
    return run;
  }

  // Entry i of types and entry i of profiles describe the same unit. This holds because the
  // buildings are appended only after all units, and the placement loop below depends on it.
  std::vector<ResolvedRosterType> types;
  std::vector<UnitCombat> profiles;
  for (const char* id : kUnit) {
    ResolvedRosterType e;
    e.id = id;
    const ResolvedUnit unit = resolve_combat_unit(rules, id);
    e.cost = rules.cost(id);
    e.tech_level = rules.tech_level(id);
    e.strength = unit.combat.strength;
    e.damage = unit.combat.damage;
    // A type absent from the rules is expected to show up as a figure of zero, so all three must
    // be positive.
    e.resolved = e.cost > 0 && e.tech_level > 0 && e.strength > 0;
    types.push_back(e);
    profiles.push_back(unit.combat);
  }
  for (const char* id : kBld) types.push_back(roster_building_entry(bld, id));

  World w = build_world(bundle.data.assets, bundle.data.units, 0);
  const qv7assets::MapCell* start = pick_start_cell(bundle.data.assets.map);
  const int cx = start ? start->x : 0, cy = start ? start->y : 0;
  World::HouseRec allied;
  allied.side = 0;
  allied.color = 0;
  allied.country = "Americans";
  allied.team = 0;
  w.set_house(0, allied);
  World::HouseRec soviet;
  soviet.side = 1;
  soviet.color = 1;
  soviet.country = "Russians";
  soviet.team = 1;
  w.set_house(1, soviet);

  spawn_base(w, bld, 0, cx, cy, false, nullptr, 0, true);
  // Counted before the loose buildings are added, because the later check is about what spawn_base
  // alone placed.
  const int allied_base_buildings = static_cast<int>(w.buildings_.size());
  // These three are put at fixed offsets from the start cell without a placement test.
  roster_put_building(w, bld, "NANRCT", 1, cx - 8, cy);
  roster_put_building(w, bld, "ATESLA", 0, cx - 4, cy - 3);
  roster_put_building(w, bld, "NASAM", 0, cx - 2, cy - 3);
  for (ResolvedRosterType& e : types) {
    if (!e.is_building) continue;
    // Any building of the type counts, whoever owns it and whether it came with the base or was
    // added singly. An index of -1 matches nothing.
    const int idx = roster_index(bld, e.id);
    for (const Building& b : w.buildings_) e.spawned = e.spawned || (idx >= 0 && b.type == idx);
  }
  int spawned_units = 0;
  for (std::size_t i = 0; i < kUnit.size(); ++i) {
    int x = 0, y = 0;
    // With no free cell the unit is skipped and stays unmarked, which fails the spawn check at the
    // end.
    if (!roster_free_cell(w, cx, cy, x, y)) continue;
    // The order of kUnit decides the owner: indices up to and including kRosterLastEnemyUnit go to
    // house 1, the rest to house 0.
    w.add_combat_unit(x, y, static_cast<int>(i) <= kRosterLastEnemyUnit ? 1 : 0, profiles[i]);
    types[i].spawned = true;
    ++spawned_units;
  }
  // No step has run yet, so visibility is worked out here, ahead of the first hash and image.
  w.step_visibility();

  std::uint64_t h = roster_fold(kFnvOffsetBasis, w, types);
  draw_demo_frame(frame, bundle.data, w, vehicles);
  capture_demo_frame(frame, frame.start_png);

  char buf[192];
  std::snprintf(buf, sizeof buf, "[roster] stage1 resolved=%d spawned_units=%d allied_base_buildings=%d total_buildings=%d",
                static_cast<int>(types.size()), spawned_units, allied_base_buildings,
                static_cast<int>(w.buildings_.size()));
  roster_line(run, buf);
  for (const ResolvedRosterType& e : types) run.lines.push_back(roster_type_line(e));

  for (int i = 0; i < 30; ++i) w.step(kDemoFrameDt);
  // Continues from the first fold, so the final hash covers both the placement and the 30 steps
  // after it.
  h = roster_fold(h, w, types);
  run.hash = h;

  bool all_resolved = true, all_spawned = true;
  // These point into types, which must not grow from here on.
  const ResolvedRosterType* apoc = nullptr;
  const ResolvedRosterType* atesla = nullptr;
  for (const ResolvedRosterType& e : types) {
    all_resolved = all_resolved && e.resolved;
    // Units must have been placed in every case; a building is excused when it has no main art.
    if (!e.spawned && (!e.is_building || e.has_art)) all_spawned = false;
    if (e.id == "APOC") apoc = &e;
    if (e.id == "ATESLA") atesla = &e;
  }
  if (!all_resolved) run.fail("[roster] WEDGE: a new type failed to resolve from Rules/kRoster");
  if (!all_spawned) run.fail("[roster] WEDGE: an art-present new type could not be spawned into the World");
  if (spawned_units == 0) run.fail("[roster] WEDGE: no new unit spawned+alive");
  if (allied_base_buildings <= 1)
    run.fail("[roster] WEDGE: Allied full base placed <=1 building (allied_full not honored)");
  // Both pointers are tested first, since an id missing from the list leaves its pointer null.
  if (!(apoc && apoc->strength == 800 && atesla && atesla->is_building))
    run.fail("[roster] WEDGE: a spot stat did not match rules (APOC str 800 / ATESLA building)");
  char last[64];
  std::snprintf(last, sizeof last, "[roster] roster_hash=%016llx", static_cast<unsigned long long>(h));
  roster_line(run, last);
  draw_demo_frame(frame, bundle.data, w, vehicles);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_roster() {
  const std::unique_ptr<DemoRulesBundle> bundle = load_demo_rules_bundle();
  if (!bundle->available()) {
    demo_report_no_buildings("demo-roster");
    return 1;
  }
  // Loaded once and held in this function, because the simulation receives only a pointer to its
  // vehicles and has to find them alive in both runs.
  const UnitRoster roster =
      load_unit_roster_table(bundle->data.data_dir, *bundle->data.main, bundle->data.units, *bundle->rules,
                             *bundle->art, kRosterUnits, std::size(kRosterUnits), true);
  const Camera camera = demo_start_camera(bundle->data.assets.map, 0, 0);
  return run_demo_twice({"demo-roster", "roster"}, camera, [&](const DemoFrame& frame) {
    return simulate_roster(*bundle, &roster.vehicles, frame);
  });
}

}  // namespace qv7engine
