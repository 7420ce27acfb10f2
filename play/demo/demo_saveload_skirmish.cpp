// The save/load demo's skirmish leg: a World in which much moves in the first few hundred
// frames (shells, production, veterans, crates, abilities, radiation), so that a save taken
// while a shell flies carries as much state as possible across.
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/save_slots.h"
#include "engine/world/building_placement.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/crate_rules.h"
#include "game/rules/econ_wiring.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/veterancy_rules.h"
#include "game/skirmish/skirmish.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_saveload.h"
#include "play/demo/demo_saveload_legs.h"

namespace qv7engine {

namespace {

// Both runs step by this same length; a different one for either would part them even after a
// perfect load.
constexpr double kSlSkFrameDt = 1.0 / 15;
// Fixed, so that the unbroken World and the one built for loading start with the same crate
// set-up.
constexpr std::uint32_t kSlSkCrateSeed = 0x5A7E1D5Au;
constexpr std::uint32_t kSlSkSaveSeed = 7;

// The two lookups give a negative index when nothing stands on the cell.
bool sl_sk_cell_free(const World& w, int x, int y) {
  return w.walkable(x, y) && w.unit_at_cell(x, y) < 0 && w.building_at_cell(x, y) < 0;
}

// A finished structure of roster id `id` for house 0 at (x, y), when the type has art and the
// cell takes it (adjacency waived).
void sl_sk_add_base_building(World& w, const BuildingAssets& b, const char* id, int x, int y) {
  // A missing roster id, missing art or a refused placement just leaves the building out; the
  // caller is not told.
  const int type = roster_index(b, id);
  if (type < 0 || static_cast<std::size_t>(type) >= b.types.size() ||
      static_cast<std::size_t>(type) >= b.art.size() || !b.art[static_cast<std::size_t>(type)].has_main)
    return;
  const BuildingTypeDef& def = b.types[static_cast<std::size_t>(type)];
  // The area points at the World's own passability grid, so the check sees the World as it is now,
  // with the buildings added before.
  const PlacementArea area{&w.passable_, w.grid_w_, w.grid_h_};
  const PlacementCheck check = placement_check(x, y, def.foundation_w, def.foundation_h, 0, def.adjacent, area,
                                               w.occ_, w.buildings_, true, nullptr, nullptr, nullptr);
  if (!check.ok) return;
  w.add_building(type, x, y, def.foundation_w, def.foundation_h, 0, def.strength, def.armor, 0.0, true, def.sight,
                 def.spy_sat);
}

// Two HTNK / MTNK pairs facing each other five rows apart, in the first rows below the start
// cell that hold them.
void sl_sk_add_tank_pairs(World& w, const qv7assets::Rules& rules, int sx, int sy) {
  const UnitCombat htnk = resolve_combat_unit(rules, "HTNK").combat;
  const UnitCombat mtnk = resolve_combat_unit(rules, "MTNK").combat;
  int pairs = 0;
  // With r = 8 the HTNK row is sy + 8, the MTNK row is sy + 13 and x runs from sx - 8 to sx + 8.
  // Both the row and its width grow with r, and the search ends at r = 20 even if fewer than two
  // pairs were placed.
  for (int r = 8; r <= 20 && pairs < 2; ++r) {
    const int ya = sy + r;
    const int yb = sy + r + 5;
    // The step is left out of the loop head because it depends on whether a pair was placed.
    for (int dx = -r; dx <= r && pairs < 2;) {
      const int x = sx + dx;
      // Both cells must be free before either tank is added, so no tank stands without its
      // opponent.
      if (sl_sk_cell_free(w, x, ya) && sl_sk_cell_free(w, x, yb)) {
        w.add_combat_unit(x, ya, 0, htnk);
        w.add_combat_unit(x, yb, 1, mtnk);
        ++pairs;
        // A pair placed at dx = -8 makes -5 the next column tried, leaving two columns between
        // pairs.
        dx += 3;
      } else {
        dx += 1;
      }
    }
  }
}

// The ability units: drones, a deployed desolator, a bomber, a chrono legionnaire.
void sl_sk_add_special_units(World& w, const qv7assets::Rules& rules, int sx, int sy) {
  struct Special {
    const char* id;
    int house;
  };
  // Units are placed in this order, so the order decides which one gets the first free cell.
  static constexpr Special kSpecials[] = {{"DRON", 1}, {"DESO", 1}, {"IVAN", 1}, {"CLEG", 0}, {"DRON", 0}};
  std::size_t next = 0;
  for (int r = 8; r <= 24 && next < std::size(kSpecials); ++r) {
    // At r = 8 this is row sy + 10, between the first rows tried for the tank pairs, so the units
    // start close to the fighting.
    const int y = sy + 2 + r;
    for (int dx = -r; dx <= r && next < std::size(kSpecials);) {
      const int x = sx + dx;
      if (!sl_sk_cell_free(w, x, y)) {
        dx += 1;
        continue;
      }
      // The index moves on only when a cell is found, so a blocked cell costs no unit. Those still
      // left after r = 24 are dropped silently.
      const Special& s = kSpecials[next++];
      w.add_combat_unit(x, y, s.house, resolve_combat_unit(rules, s.id).combat);
      // The deploy order takes a unit index, and the unit just added is taken to be the last in
      // the list.
      if (std::string(s.id) == "DESO") w.order_deploy(static_cast<int>(w.units().size()) - 1);
      dx += 2;
    }
  }
}

// The unit table here is `unit_roster`'s, the same one that `e1_index` counts in;
// sl_skirmish_frame relies on that when it orders by index. The construction yards serve the first
// two factory slots, the infantry and vehicle factories the next two.
PlayerEconRules sl_sk_house0_econ_rules(const SlSkirmishEnv& env) {
  PlayerEconRules p;
  p.units = env.unit_roster->types;
  const std::vector<int> yards = factory_types_for(*env.building_assets, "GACNST");
  p.factory_types[0].assign(yards.begin(), yards.end());
  p.factory_types[1].assign(yards.begin(), yards.end());
  p.factory_types[2] = env.infantry_factories;
  p.factory_types[3] = env.vehicle_factories;
  p.groups.assign(env.building_assets->prereq_groups.begin(), env.building_assets->prereq_groups.end());
  p.build_speed = env.build_speed;
  p.low_power_mod = env.low_power_mod;
  p.multiple_factory = env.multiple_factory;
  p.wall_rules = false;
  return p;
}

}  // namespace

// The scan does not stop at a match, which is why the last entry wins.
std::int32_t sl_e1_index(const UnitRoster& roster) {
  std::int32_t found = -1;
  for (std::size_t i = 0; i < roster.types.size(); ++i) {
    std::string name = roster.types[i].name;
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "E1") found = static_cast<std::int32_t>(i);
  }
  return found;
}

// `rules`, `building_assets` and `unit_roster` must be set before the call, since they are read
// without a null check.
void sl_fill_skirmish_env(SlSkirmishEnv& env) {
  env.config = default_skirmish_config(*env.rules);
  env.config.crates = true;
  const std::vector<int> inf = factory_types_for(*env.building_assets, "GAPILE");
  const std::vector<int> veh = factory_types_for(*env.building_assets, "GAWEAP");
  env.infantry_factories.assign(inf.begin(), inf.end());
  env.vehicle_factories.assign(veh.begin(), veh.end());
  // The second argument of each call is the value used when the rules do not give one; it equals
  // the field's default in the environment.
  env.low_power_mod = env.rules->general_double("LowPowerPenaltyModifier", 1.0);
  env.multiple_factory = env.rules->general_double("MultipleFactory", 0.8);
  env.build_speed = env.rules->general_double("BuildSpeed", 0.7);
  env.e1_index = sl_e1_index(*env.unit_roster);
}

// Both the unbroken run and the World that a save is loaded into come from here. A step that
// depended on anything but the environment, such as a clock or a free-running random number, would
// make the two differ before the load.
std::unique_ptr<World> sl_build_skirmish(const SlSkirmishEnv& env) {
  const qv7assets::Rules& rules = *env.rules;
  const BuildingAssets& b = *env.building_assets;
  auto world = std::unique_ptr<World>(
      new World(launch_skirmish(env.config, *env.assets, *env.unit_assets, b, rules, nullptr, nullptr)));
  World& w = *world;
  wire_economy(w, b, rules);
  w.enable_projectiles(resolve_projectile_rules(rules));
  w5_arm_combat(w, rules, &env.assets->map, &env.assets->theater);

  // The costs are listed in the order of `b.types`, so a building's type index also finds its
  // cost.
  std::vector<std::int32_t> costs;
  costs.reserve(b.types.size());
  for (const BuildingTypeDef& t : b.types) costs.push_back(t.cost);
  w.enable_veterancy(resolve_veterancy_rules(rules), costs);

  World::CrateConfig crates;
  crates.rules = resolve_crate_rules(rules);
  crates.seed = kSlSkCrateSeed;
  crates.players = 1;
  crates.initial_crates = true;
  // The crate units come from both rosters, the `unit_roster` entries first: whatever is not
  // infantry and is marked as a crate goodie. Keep the order stable, as it fixes each unit's index
  // in the list.
  for (const UnitRoster* roster : {env.unit_roster, env.soviet_roster})
    for (const UnitTypeDef& e : roster->types)
      if (e.kind != kUnitKindInfantry && e.combat.crate_goodie) crates.units.push_back(e.combat);
  w.enable_crates(crates);

  // House 0's first structure anchors the power plant and the barracks beside it.
  const std::vector<Building> before = w.buildings_;
  for (const Building& bld : before) {
    if (bld.house != 0) continue;
    // With the first structure at (40, 50), the power plant is tried at (46, 50) and the barracks
    // at (46, 54).
    sl_sk_add_base_building(w, b, "GAPOWR", bld.cell_x + 6, bld.cell_y);
    sl_sk_add_base_building(w, b, "GAPILE", bld.cell_x + 6, bld.cell_y + 4);
    break;
  }

  // The middle of the grid stands in when the map yields no start cell.
  int sx = w.grid_w_ / 2;
  int sy = w.grid_h_ / 2;
  if (const qv7assets::MapCell* start = pick_start_cell(env.assets->map)) {
    sx = start->x;
    sy = start->y;
  }
  sl_sk_add_tank_pairs(w, rules, sx, sy);
  wire_abilities(w, rules, *env.rules_ini);
  sl_sk_add_special_units(w, rules, sx, sy);

  w.enable_player_economy(0, env.config.credits);
  w.set_player_econ_rules(0, sl_sk_house0_econ_rules(env));
  return world;
}

// Both runs must go through this same function: the E1 orders and the free units change the World,
// so a frame played differently would show up as a hash mismatch. The tally only counts and never
// feeds back into the World.
void sl_skirmish_frame(const SlSkirmishEnv& env, World& world, save::SceneSave& scene_save, SlTally& tally) {
  world.step(kSlSkFrameDt);
  // The events are moved out, and the list is then cleared explicitly because a moved-from vector
  // has no guaranteed contents.
  const std::vector<std::pair<std::int32_t, std::int32_t>> launched = std::move(world.launch_events_);
  world.launch_events_.clear();
  tally.produced += static_cast<std::int32_t>(launched.size());
  if (const HouseEcon* e = world.econ(0); e && env.e1_index >= 0) {
    const auto cat = static_cast<std::size_t>(QueueCat::Infantry);
    // A new E1 is ordered only when nothing is being built and nothing waits, so the barracks work
    // on one at a time and the queue does not grow. Without house 0's economy or an E1 in the
    // roster this step is skipped.
    if (!e->queues[QueueCat::Infantry].busy() && e->waiting[cat].empty())
      world.econ_produce(0, QueueCat::Infantry, env.e1_index);
  }
  // The opening states live in the scene record, which goes into the save, so a loaded run carries
  // on from the same states as the unbroken one.
  if (env.building_assets->loaded)
    spawn_free_units_on_open(world, *env.building_assets, *env.rules, *env.miner_assets, scene_save.opening_states);
  for (const ProjectileEvent& ev : world.take_projectile_events())
    if (ev.kind == 0) ++tally.launches;
  // The harvest and cargo events are taken only to empty their queues; the tally does not count
  // them.
  world.take_harvest_events();
  world.take_cargo_events();
  tally.vet += static_cast<std::int32_t>(world.take_vet_events().size());
  tally.crates += static_cast<std::int32_t>(world.take_crate_events().size());
  tally.abil += static_cast<std::int32_t>(world.take_ability_events().size());
}

// The scene record is hashed as well as the World, so a loss in either shows. The tallies stay
// out: the second run counts only from the save frame, so its numbers would differ even after a
// perfect load.
std::uint64_t sl_skirmish_hash(const World& world, const save::SceneSave& scene_save) {
  std::uint64_t h = save::fnv1a(save::save_world(world), kFnvOffsetBasis);
  h = save::fnv1a(save::to_bytes(scene_save), h);
  return fnv_mix(h, world_hash(world));
}

save::SaveFile sl_skirmish_save_file(const SlSkirmishEnv& env, const World& world,
                                     const save::SceneSave& scene_save, std::int32_t frame) {
  save::SaveFile file;
  file.version = save::kSaveVersion;
  file.description = "Skirmish";
  file.campaign = 2;
  file.map_file = env.config.map_file;
  file.map_name.clear();
  file.map_width = env.assets->map.width;
  file.map_height = env.assets->map.height;
  file.map_cells = static_cast<std::int32_t>(env.assets->map.cells.size());
  // sl_load_skirmish compares this with the frame it expects and refuses the file on a difference.
  file.frame = frame;
  // A fixed time keeps the clock out of the file, so equal states do not give different contents.
  file.saved_at = 0;
  file.sections[save::kTagConfig] = save::to_bytes(env.config);
  file.sections[save::kTagWorld] = save::save_world(world);
  file.sections[save::kTagScene] = save::to_bytes(scene_save);
  return file;
}

// The checks on the file come before anything is written to the outputs, but a later failure can
// leave them half done: if the scene record is refused, `world` has already been loaded. After
// false, neither should be played on.
bool sl_load_skirmish(const SlSkirmishEnv& env, const std::string& path, std::int32_t frame, World& world,
                      save::SceneSave& scene_save, std::int32_t& bytes_read) {
  bytes_read = 0;
  save::Bytes bytes;
  if (!save::read_file_bytes(path, bytes)) return false;
  // Set before decoding, so a file that was read but then refused still reports its size.
  bytes_read = static_cast<std::int32_t>(bytes.size());
  save::SaveFile file;
  if (!save::decode_save(bytes, file, false)) return false;
  if (file.version != save::kSaveVersion || file.frame != frame) return false;
  const auto wrld = file.sections.find(save::kTagWorld);
  const auto scne = file.sections.find(save::kTagScene);
  const auto conf = file.sections.find(save::kTagConfig);
  if (wrld == file.sections.end() || scne == file.sections.end() || conf == file.sections.end()) return false;
  // The set-up is not handed back; it is read to show that it decodes and has the expected number
  // of slots.
  SkirmishConfig config;
  if (!save::from_bytes(conf->second, config)) return false;
  if (!save::load_world(world, wrld->second)) return false;
  if (!save::from_bytes(scne->second, scene_save)) return false;
  return config.slots.size() == env.config.slots.size();
}

// World A plays to the end without a break and leaves a save on the way; World B is built afresh,
// takes the save and plays the remaining frames. Equal hashes pass only if the load succeeded and
// the run was busy enough to mean something.
SlLegResult sl_skirmish_leg(const SlSkirmishEnv& env, const SlSkirmishPlan& plan) {
  SlLegResult out;
  std::unique_ptr<World> a = sl_build_skirmish(env);
  save::SceneSave scene_a;
  // Only the first record needs this; the second gets its value from the save.
  scene_a.shown_credits = env.config.credits;
  SlTally tally_a;
  std::int32_t n = 0;
  for (; n < plan.first; ++n) sl_skirmish_frame(env, *a, scene_a, tally_a);
  // The save waits for a frame with a shell in flight. If one flies at frame 10, N is 10; if none
  // appears, the save is taken at frame 610 with no shells and the leg fails as inactive.
  while (a->projectiles_.empty() && n < plan.save_by) {
    sl_skirmish_frame(env, *a, scene_a, tally_a);
    ++n;
  }
  const std::int32_t save_frame = n;
  const auto shells_at_save = static_cast<std::int32_t>(a->projectiles_.size());

  const std::string folder = sl_save_dir();
  const std::string name = save::new_save_name(folder, kSlSkSaveSeed);
  const std::string path = folder + "/" + name;
  const bool written = save::write_file(path, save::encode_save(sl_skirmish_save_file(env, *a, scene_a, save_frame)));

  // A goes on from the save frame: with N = 130 it plays 770 more frames to reach 900.
  for (; n < plan.end; ++n) sl_skirmish_frame(env, *a, scene_a, tally_a);
  out.hash_a = sl_skirmish_hash(*a, scene_a);

  std::unique_ptr<World> b = sl_build_skirmish(env);
  save::SceneSave scene_b;
  SlTally tally_b;
  std::int32_t bytes_read = 0;
  // If the write failed, nothing is read and `bytes_read` stays 0.
  const bool loaded = written && sl_load_skirmish(env, path, save_frame, *b, scene_b, bytes_read);
  if (loaded)
    for (std::int32_t m = save_frame; m < plan.end; ++m) sl_skirmish_frame(env, *b, scene_b, tally_b);
  // Taken even after a failed load, so that the line can show it; `loaded` already keeps that case
  // from passing.
  out.hash_b = sl_skirmish_hash(*b, scene_b);
  save::delete_save(path);

  // Two idle runs would match without proving much, so launches, production, abilities and a shell
  // at the save are required. Veterans and crates are reported but not required.
  const bool active = tally_a.launches > 0 && tally_a.produced > 0 && tally_a.abil > 0 && shells_at_save != 0;
  const bool match = out.hash_a == out.hash_b;
  out.ok = loaded && match && active;
  char line[420];
  std::snprintf(line, sizeof line,
                "[saveload] skirmish N=%d M=%d file=%s bytes=%d loaded=%s shells_at_save=%d launches=%d produced=%d "
                "vet=%d crates=%d abil=%d rad_sites=%d A=%016llx B=%016llx match=%s",
                save_frame, plan.end, name.c_str(), bytes_read, loaded ? "yes" : "NO", shells_at_save,
                tally_a.launches, tally_a.produced, tally_a.vet, tally_a.crates, tally_a.abil,
                static_cast<int>(a->rad_.sites.size()), static_cast<unsigned long long>(out.hash_a),
                static_cast<unsigned long long>(out.hash_b), match ? "yes" : "NO");
  out.line = line;
  if (!active) out.line += "\n[saveload] WEDGE: skirmish scenario was vacuous (no shells in flight/production)";
  return out;
}

}  // namespace qv7engine
