// The base demo: which Allied structures a construction yard opens, a power plant and a
// barracks built through a queue under the power rules, the war factory blocked without its
// refinery, and house 0's infantry against the enemy's power plant.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/paint/sidebar_draw.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_build.h"
#include "play/demo/demo_econ_modes.h"

namespace qv7engine {

namespace {

// Each wait of the script (two builds, the attack) stops at this much game time.
constexpr double kBaseLimitSeconds = 400;

// Scans the whole list and keeps the last match, or -1 when there is none. The result is an index
// into buildings_, and dead buildings are not filtered out.
int base_last_of(const World& w, int house, const std::function<bool(const Building&)>& is) {
  int found = -1;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i)
    if (w.buildings_[i].house == house && is(w.buildings_[i])) found = static_cast<int>(i);
  return found;
}

}  // namespace

DemoRun simulate_base(EconDemoData& d, const EconDemoValues& v, const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  World w = build_world(d.data.assets, d.data.units, 3);
  const qv7assets::MapCell* origin = pick_start_cell(d.data.assets.map);
  if (!origin) {
    run.fail("[base] FAILED: no start cell");
    return run;
  }
  // The enemy base is placed 22 rows above house 0's, from y + 6 to y - 16, so the infantry has
  // ground to cover before the attack.
  spawn_base(w, b, 0, origin->x, origin->y + 6, false, nullptr, 0, false);
  spawn_base(w, b, 1, origin->x, origin->y - 16, false, nullptr, 0, false);
  const int napowr = roster_index(b, "NAPOWR");
  const int gapowr = roster_index(b, "GAPOWR");
  const int gapile = roster_index(b, "GAPILE");
  const int gaweap = roster_index(b, "GAWEAP");
  // The type is range-checked before it indexes the roster, so a building with an unknown type is
  // passed over.
  const int yard = base_last_of(w, 0, [&](const Building& x) {
    return x.type >= 0 && static_cast<std::size_t>(x.type) < b.types.size() &&
           b.types[static_cast<std::size_t>(x.type)].construction_yard;
  });
  // Without the test on napowr, a missing roster entry of -1 would match any building whose type
  // is also -1.
  const int enemy_power = base_last_of(w, 1, [&](const Building& x) { return napowr >= 0 && x.type == napowr; });
  // The script cannot be staged without these: the run ends failed with the missing piece's line.
  const char* missing = gapowr < 0        ? "GAPOWR not in the roster"
                        : gapile < 0      ? "GAPILE not in the roster"
                        : yard < 0        ? "no construction yard of house 0"
                        : enemy_power < 0 ? "no NAPOWR of house 1"
                                          : nullptr;
  if (missing) {
    run.fail("[base] FAILED: %s", missing);
    return run;
  }

  const std::vector<int> tab = building_buildable_tab(b, false, "GA");
  const SidebarLayout layout = SidebarLayout::compute(kDemoViewW, kDemoViewH, tab, 0);
  std::string buildable;
  for (const int t : buildable_closure(b, tab)) {
    if (!buildable.empty()) buildable += ',';
    buildable += b.types[static_cast<std::size_t>(t)].name;
  }
  run.log("[base] roster=%d buildable=%s sidebar=%s", static_cast<int>(b.types.size()), buildable.c_str(),
          b.sidebar_ok ? "ok" : "missing");

  // The queue and its credits belong to this script and not to the world, so nothing advances them
  // except the calls to tick below.
  ProductionState q;
  q.credits = v.credits;
  double t = 0;
  auto draw = [&] { draw_econ_frame(frame, d.data, w, nullptr, b, nullptr, &layout, &q, q.credits, t); };
  long stepped = 0;
  // The order matters: the world steps first, power is then counted from the buildings left
  // standing, and the queue advances at the speed that power allows. If the yard was lost in this
  // step, the item in production is cancelled in the same frame.
  auto one = [&] {
    w.step(kDemoFrameDt);
    const PowerTotals totals = power_totals(w.buildings_, b.types, 0);
    tick(q, kDemoFrameDt, build_speed_multiplier(totals, v.low_power_mod), b.types);
    if (q.busy() && !conyard_alive(w, b, 0)) cancel(q);
    t += kDemoFrameDt;
    if (demo_frame_drawn(++stepped)) draw();
  };
  draw();
  capture_demo_frame(frame, frame.start_png);
  for (int i = 0; i < 15; ++i) one();

  // Steps until the item is ready, the queue no longer holds it, or time runs out. The clock `t`
  // is shared by all waits and is not reset: if the first build ends at 100 seconds, the next has
  // 300 left of the 400.
  auto build = [&](int type, const char* name) {
    start(q, type, b.types, v.build_speed);
    if (std::string(name) == "GAPOWR")
      run.log("[base] t=%.1f start GAPOWR frames=%d step_ticks=%d", t, q.total_frames, q.frames_per_step);
    while (q.item == type && !q.ready && t < kBaseLimitSeconds) one();
    if (q.item == type && !q.ready) run.fail("[base] %s not finished by t=%.0f", name, kBaseLimitSeconds);
  };
  // Looks the yard up again by index on each call, because adding buildings can move the vector's
  // storage and leave an older reference dangling.
  auto yard_rect = [&] {
    const Building& y = w.buildings_[static_cast<std::size_t>(yard)];
    return DemoRect{y.cell_x, y.cell_y, y.width, y.height, yard};
  };

  build(gapowr, "GAPOWR");
  DemoRect yr = yard_rect();
  int px = 0, py = 0;
  // Asks for a spot starting from the cell just right of the yard, on its top row. For a yard at
  // (20, 30) that is 4 wide and 3 high, this is (24, 30), while the barracks below starts from
  // (20, 33).
  if (!place_player_building(w, b, gapowr, yr.x + yr.w, yr.y, px, py)) {
    px = py = 0;
    run.ok = false;
  }
  placed(q);
  // Counted again after placement so the logged figures include the new plant.
  PowerTotals power = power_totals(w.buildings_, b.types, 0);
  run.log("[base] placed GAPOWR cell=(%d,%d) credits=%d power=+%d/-%d", px, py, static_cast<int>(std::lround(q.credits)),
          power.output, power.drain);

  build(gapile, "GAPILE");
  yr = yard_rect();
  if (!place_player_building(w, b, gapile, yr.x, yr.y + yr.h, px, py)) run.ok = false;
  placed(q);
  power = power_totals(w.buildings_, b.types, 0);
  run.log("[base] placed GAPILE credits=%d power=+%d/-%d", static_cast<int>(std::lround(q.credits)), power.output,
          power.drain);

  // Here the refusal is the expected result: no refinery has been built, so being able to start
  // the war factory fails the run.
  if (!can_start(q, gaweap, b.types, w.buildings_, 0, b.prereq_groups, conyard_alive(w, b, 0)))
    run.log("[base] GAWEAP blocked (PROC unmet)");
  else
    run.fail("[base] GAWEAP NOT blocked (unexpected)");

  // Collects indices of house 0's living units, leaving out those already dying, for a single
  // group order.
  std::vector<std::int32_t> group;
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].house == 0 && w.units_[i].alive_not_dying()) group.push_back(static_cast<std::int32_t>(i));
  w.group_attack_building(0, group, enemy_power);
  // The plant stops counting as standing as soon as its death timer starts, so the wait does not
  // depend on when it is finally removed.
  auto standing = [&] {
    const Building& e = w.buildings_[static_cast<std::size_t>(enemy_power)];
    return e.alive && e.death_timer < 0 && e.state != kBuildingDestroyed;
  };
  while (standing() && t < kBaseLimitSeconds) one();
  if (standing()) run.ok = false;
  run.log("[base] NAPOWR destroyed t=%.1f", t);
  // Runs on briefly so the hash and the end image show the world after the destruction has played
  // out a little.
  for (int i = 0; i < 20; ++i) one();

  // Covers the world alone; the script's queue and credits are outside it and appear in the log
  // lines instead.
  run.hash = world_hash(w);
  run.log("[base] hash=%016llx", static_cast<unsigned long long>(run.hash));
  draw();
  capture_demo_frame(frame, frame.end_png);
  return run;
}

// Building art is required up front, and the rule values are read once so that each run starts
// from the same credits and build speed.
int run_demo_base() {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  if (!d->buildings_usable()) {
    std::fputs("[demo-base] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  const EconDemoValues v = econ_demo_values(*d->rules);
  const Camera camera = centered_camera(d->data.assets.map, kDemoViewW, kDemoViewH);
  return run_demo_twice({"demo-base", ""}, camera,
                        [&](const DemoFrame& frame) { return simulate_base(*d, v, frame); });
}

}  // namespace qv7engine
