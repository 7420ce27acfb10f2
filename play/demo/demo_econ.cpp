// The economy demo: house 0 builds a refinery under the power rules and harvests with its free
// miner, house 1 earns with a full base, and the ore field grows.
#include <cmath>
#include <cstdio>

#include "engine/world/ore_field.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/paint/sidebar_draw.h"
#include "game/rules/econ_wiring.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_build.h"
#include "play/demo/demo_econ_modes.h"

namespace qv7engine {

namespace {

// Every waiting loop stops at this much game time.
constexpr double kEconLimitSeconds = 400;

// Returns the lowest matching index, or -1. A negative type matches nothing, so a failed type
// lookup can be passed straight in.
int econ_first_live(const World& w, int type, int house) {
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    const Building& b = w.buildings_[i];
    if (b.alive && b.house == house && type >= 0 && b.type == type) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The second arguments repeat the member defaults of EconDemoValues; change both together.
EconDemoValues econ_demo_values(const qv7assets::Rules& rules) {
  EconDemoValues v;
  v.build_speed = rules.general_double("BuildSpeed", 0.7);
  v.low_power_mod = rules.general_double("LowPowerPenaltyModifier", 1.0);
  v.multiple_factory = rules.general_double("MultipleFactory", 0.8);
  v.credits = rules.mp_money();
  return v;
}

// Subtracts the cell's screen position from the wanted view point: a cell at (100, 200) gives a
// camera of (456, 160).
Camera econ_demo_camera(const qv7assets::MapFile& map, int dx, int dy) {
  const qv7assets::MapCell* start = pick_start_cell(map);
  if (!start) return Camera{};
  const ScreenPos p = cell_to_screen(start->x + dx, start->y + dy, 0, 60, 30, 15);
  return Camera{556 - p.first, 360 - p.second};
}

// Works through its stages on one EconStep whose elapsed time runs on, so the 400 s limit covers
// the whole run and not each wait. A failed stage clears run.ok but the run continues, so the log
// and hash are still produced; only a missing origin returns early.
DemoRun simulate_econ(EconDemoData& d, const MinerAssets& miners, const OreArt& ore,
                      const EconDemoValues& v, const std::vector<VehicleAssets>* vehicles,
                      const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  EconDemoWorld at = econ_demo_world(d);
  if (!at.origin) {
    run.ok = false;
    return run;
  }
  World& w = at.world;
  const qv7assets::MapCell* origin = at.origin;
  // The bases stand on either side of the origin row, house 0 six rows below and house 1 sixteen
  // above, 22 rows apart. House 1 gets a harvester only if the HARV art loaded.
  spawn_base(w, b, 0, origin->x, origin->y + 6, false, nullptr, 0, false);
  spawn_base(w, b, 1, origin->x, origin->y - 16, true, miners.harv.ok ? &miners.harv : nullptr, miners.harv_storage,
             false);
  const int yard_type = roster_index(b, "GACNST");
  const int powr = roster_index(b, "GAPOWR");
  const int pile = roster_index(b, "GAPILE");
  const int weap = roster_index(b, "GAWEAP");
  const int garefn = roster_index(b, "GAREFN");
  const int narefn = roster_index(b, "NAREFN");
  // The yard's rectangle anchors the later placements: the power plant and refinery are asked for
  // at its right edge, the barracks at its lower edge.
  const DemoRect yard = demo_yard_rect(w, yard_type);
  if (yard.index < 0) run.ok = false;
  int px = 0, py = 0;
  if (!place_player_building(w, b, powr, yard.x + yard.w, yard.y, px, py)) run.ok = false;
  if (!place_player_building(w, b, pile, yard.x, yard.y + yard.h, px, py)) run.ok = false;
  // House 1's income depends on ore near its refinery, so a field is seeded there before the first
  // step.
  const int enemy_refinery = econ_first_live(w, narefn, 1);
  if (enemy_refinery >= 0) {
    const Building& r = w.buildings_[static_cast<std::size_t>(enemy_refinery)];
    seed_ore_below(w, r.cell_x, r.cell_y, r.width, r.height);
  }
  const SidebarLayout layout = econ_demo_sidebar(b);
  EconStep step(w, b);
  step.low_power_mod = v.low_power_mod;
  step.queue.credits = v.credits;
  auto draw = [&] {
    draw_econ_frame(frame, d.data, w, vehicles, b, &ore, &layout, &step.queue, step.queue.credits, step.elapsed);
  };
  long stepped = 0;
  // All simulated time passes through here, which keeps the drawn-frame count in line with the
  // steps taken.
  auto one = [&] {
    step();
    if (demo_frame_drawn(++stepped)) draw();
  };
  draw();
  capture_demo_frame(frame, frame.start_png);
  for (int i = 0; i < 15; ++i) one();

  // Ordered only after 15 steps have run. The wait that follows ends when the item is ready, when
  // the queue no longer holds it, or at the time limit.
  start(step.queue, garefn, b.types, v.build_speed);
  run.log("[econ] start GAREFN frames=%d step_ticks=%d charge=%d", step.queue.total_frames,
          step.queue.frames_per_step, step.queue.price);
  while (step.queue.item == garefn && !step.queue.ready && step.elapsed < kEconLimitSeconds) one();
  int rx = 0, ry = 0;
  if (!place_player_building(w, b, garefn, yard.x + yard.w, yard.y, rx, ry)) {
    // Resets the cell so that the log line below has defined values after a failed placement.
    rx = ry = 0;
    run.ok = false;
  }
  placed(step.queue);
  const PowerTotals power = power_totals(w.buildings_, b.types, 0);
  run.log("[econ] placed GAREFN cell=(%d,%d) credits=%d power=+%d/-%d", rx, ry,
          static_cast<int>(std::lround(step.queue.credits)), power.output, power.drain);

  bool spawned = false;
  const int refinery = econ_first_live(w, garefn, 0);
  if (refinery >= 0) {
    // A copy, so the cell and size used below do not depend on buildings_ staying where it is.
    const Building r = w.buildings_[static_cast<std::size_t>(refinery)];
    seed_ore_below(w, r.cell_x, r.cell_y, r.width, r.height);
    // The rules choose the miner. Another id, or art that did not load, leaves `art` null, and the
    // spawn is then reported as failed.
    const std::string free_unit = d.rules->free_unit("GAREFN");
    const VehicleAssets* art = nullptr;
    bool chrono = false;
    int storage = 0;
    if (free_unit == "HARV" && miners.harv.ok) {
      art = &miners.harv;
      storage = miners.harv_storage;
    } else if (free_unit == "CMIN" && miners.cmin.ok) {
      art = &miners.cmin;
      chrono = true;
      storage = miners.cmin_storage;
    }
    if (art) {
      // The cell is just below the middle of the refinery: at (40, 30) with size 4 by 3 it is (40
      // + 2, 30 + 3) = (42, 33).
      const int u = spawn_harvester(w, *art, chrono, storage, 0, r.cell_x + r.width / 2, r.cell_y + r.height);
      if (u >= 0 && static_cast<std::size_t>(u) < w.units_.size()) {
        run.log("[econ] CMIN spawned cell=(%d,%d)", w.units_[static_cast<std::size_t>(u)].cell_x,
                w.units_[static_cast<std::size_t>(u)].cell_y);
        spawned = true;
      }
    }
  }
  if (!spawned) run.fail("[econ] CMIN spawn FAILED");
  // Must come after the refinery is placed, since that building is meant to satisfy the
  // prerequisite. It only asks and does not start the item.
  if (can_start(step.queue, weap, b.types, w.buildings_, 0, b.prereq_groups, conyard_alive(w, b, 0)))
    run.log("[econ] GAWEAP can_start=yes (PROC met)");
  else
    run.fail("[econ] GAWEAP can_start=NO (unexpected)");

  while (!step.unloads.player && step.elapsed < kEconLimitSeconds) one();
  // Logs the credits stored at the unload, not the current balance; 0 stands for no unload before
  // the limit.
  run.log("[econ] CMIN unloaded credits=%d",
          step.unloads.player ? static_cast<int>(std::lround(step.unloads.player_credits)) : 0);
  if (!step.unloads.player) run.ok = false;
  while (!step.unloads.enemy && step.elapsed < kEconLimitSeconds) one();
  run.log("[econ] enemy income=%d", step.unloads.enemy ? static_cast<int>(std::lround(step.unloads.enemy_credits)) : 0);
  if (!step.unloads.enemy) run.ok = false;
  while (step.elapsed < 250) one();

  std::optional<OreRise> rise;
  bool watched = false;
  while (!watched && step.elapsed < kEconLimitSeconds) {
    // Densities and timer must be read before the step, as growth changes both within it.
    const std::vector<int> before = ore_densities(w);
    const double timer = w.ore_.timer();
    one();
    // A timer that reads lower after the step than before it is taken as the sign that growth ran,
    // for example 9.9 falling to 0.1. Only this first occurrence is examined.
    if (w.ore_.timer() < timer) {
      rise = ore_rise(before, w);
      watched = true;
    }
  }
  if (rise)
    run.log("[econ] growth cell=(%d,%d) density=%d->%d", rise->x, rise->y, rise->before, rise->after);
  else
    run.fail("[econ] growth NONE (no cell rose)");
  while (step.elapsed < 320) one();
  // Reaching the limit fails the run even if the earlier stages passed.
  if (step.elapsed >= kEconLimitSeconds) run.ok = false;

  // The ore field is mixed in on top of the world hash, row by row and only for cells with ore.
  // The mixing order is part of the result, so reordering these calls changes the hash.
  std::uint64_t h = world_hash(w);
  for (int y = 0; y < w.ore_.h(); ++y)
    for (int x = 0; x < w.ore_.w(); ++x) {
      if (!w.ore_.has_ore(x, y)) continue;
      h = fnv_mix(h, static_cast<std::int32_t>(x));
      h = fnv_mix(h, static_cast<std::int32_t>(y));
      h = fnv_mix(h, static_cast<std::int32_t>(w.ore_.kind_at(x, y)));
      h = fnv_mix(h, static_cast<std::int32_t>(w.ore_.density_at(x, y)));
    }
  // Rounding keeps the mixed values whole: credits to the nearest unit, enemy income to
  // hundredths, so 12.34 enters as 1234.
  h = fnv_mix(h, static_cast<std::int64_t>(std::llround(step.queue.credits)));
  run.hash = fnv_mix(h, static_cast<std::int64_t>(std::llround(step.enemy_income * 100)));
  run.log("[econ] econ_hash=%016llx", static_cast<unsigned long long>(run.hash));
  draw();
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_econ() {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  if (!d->buildings_usable()) {
    std::fputs("[demo-econ] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  const MinerAssets miners = load_miner_assets(d->data.data_dir, *d->data.main, d->data.units.pal, *d->rules);
  // Both miners are required up front because the rules decide only during the run which one house
  // 0 receives, while house 1 uses HARV.
  if (!miners.harv.ok || !miners.cmin.ok) {
    std::fputs("[demo-econ] FAILED: miner (HARV/CMIN) assets unavailable\n", stderr);
    return 1;
  }
  const OreArt ore = load_ore_art(*d->data.main);
  // The drawing list holds its own copies of the two miners' art.
  std::vector<VehicleAssets> vehicles;
  for (const char* id : {"HARV", "CMIN"}) {
    VehicleAssets art = load_vehicle_assets(d->data.data_dir, *d->data.main, d->data.units.pal, id);
    if (art.ok) vehicles.push_back(std::move(art));
  }
  const EconDemoValues v = econ_demo_values(*d->rules);
  const Camera camera = econ_demo_camera(d->data.assets.map, 4, 9);
  // Both runs share the loaded assets, so simulate_econ must not leave changes in them that the
  // second run could see.
  return run_demo_twice({"demo-econ", ""}, camera, [&](const DemoFrame& frame) {
    return simulate_econ(*d, miners, ore, v, &vehicles, frame);
  });
}

}  // namespace qv7engine
