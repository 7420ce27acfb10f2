// The production demo: a tank and an infantryman built at once from one wallet, the cell the
// tank leaves its war factory by, and the speed-up of a second war factory on a second tank.
#include <cmath>
#include <cstdio>

#include "engine/world/factory.h"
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

// Every waiting loop of a run together stops at this much game time.
constexpr double kProdLimitSeconds = 600;

// Gives the highest index of a live building of the type, leaving out `not_this`, or -1. The house
// is not compared.
int prod_last_live(const World& w, int type, int not_this) {
  int found = -1;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    const Building& b = w.buildings_[i];
    // Without the test for a negative type, an unresolved type of -1 would match a building whose
    // own type is -1.
    if (b.alive && type >= 0 && b.type == type && static_cast<int>(i) != not_this) found = static_cast<int>(i);
  }
  return found;
}

int prod_first_live(const World& w, int type, int house) {
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    const Building& b = w.buildings_[i];
    if (b.alive && b.house == house && type >= 0 && b.type == type) return static_cast<int>(i);
  }
  return -1;
}

// Gives the cell a unit would leave the factory by as the World stands now, so it has to be asked
// before the build runs. (-1, -1) stands for a bad index, an unknown type or no free cell.
Cellxy prod_expected_exit(const World& w, const BuildingAssets& b, int factory) {
  if (factory < 0 || static_cast<std::size_t>(factory) >= w.buildings_.size()) return Cellxy{-1, -1};
  const Building& f = w.buildings_[static_cast<std::size_t>(factory)];
  if (f.type < 0 || static_cast<std::size_t>(f.type) >= b.types.size()) return Cellxy{-1, -1};
  const std::optional<Cellxy> c = exit_cell(f, b.types[static_cast<std::size_t>(f.type)], DemoExitCellFree{w});
  return c ? *c : Cellxy{-1, -1};
}

}  // namespace

// Builds a tank with one war factory, then another with two, and compares exit cells, speed-up and
// build frames with what the rules predict. Most mismatches only clear run.ok, so the remaining
// steps still run and log.
DemoRun simulate_prod(EconDemoData& d, const UnitRoster& roster, const OreArt& ore,
                      const EconDemoValues& v, const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  World w = build_world(d.data.assets, d.data.units, 0);
  // A launch looks the factory's foundation up in the World's own type table.
  w.refresh_building_types(b.types);
  DemoAlliedBase base;
  if (!place_demo_allied_base(w, b, d.data.assets.map, base, run.ok)) {
    run.ok = false;
    return run;
  }
  const DemoRect yard = base.yard;
  // This is a building type, while `first` and `second` below are indices into w.buildings_.
  const int weap = base.war_factory;
  int px = 0, py = 0;

  int mtnk = -1, e1 = -1;
  for (std::size_t i = 0; i < roster.types.size(); ++i) {
    if (roster.types[i].name == "MTNK") mtnk = static_cast<int>(i);
    if (roster.types[i].name == "E1") e1 = static_cast<int>(i);
  }
  if (mtnk < 0 || e1 < 0) {
    // Neither build can be staged without both types: the run ends here.
    run.fail("[prod] roster MISSING MTNK/E1");
    return run;
  }

  ProdStep step(w, b, roster.types);
  step.low_power_mod = v.low_power_mod;
  step.multiple_factory = v.multiple_factory;
  step.yard_types = factory_types_for(b, "GACNST");
  step.barracks_types = factory_types_for(b, "GAPILE");
  step.factory_types = factory_types_for(b, "GAWEAP");
  step.wallet = v.credits;
  // Each queue carries its own copy of the credits, which has to be brought level with the shared
  // wallet.
  for (ProductionState& q : step.queues.q) q.credits = step.wallet;
  const SidebarLayout layout = econ_demo_sidebar(b);
  auto one = [&] {
    step();
    draw_econ_frame(frame, d.data, w, &roster.vehicles, b, &ore, &layout, &step.queues[0], step.wallet,
                    step.elapsed);
  };
  // A queue that never becomes idle ends the wait at the time limit, and the elapsed check near
  // the end then fails the run.
  auto run_until_idle = [&](int q) {
    while (step.queues[q].busy() && step.elapsed < kProdLimitSeconds) one();
  };
  // Called before each build starts, because the wallet may have changed since the queues last got
  // their copy.
  auto fill_wallets = [&] {
    for (ProductionState& q : step.queues.q) q.credits = step.wallet;
  };

  one();
  capture_demo_frame(frame, frame.start_png);
  while (step.frame < 15) one();

  fill_wallets();
  step.queues.start_unit(QueueCat{3}, mtnk, roster.types, v.build_speed);
  const ProductionState& veh = step.queues[3];
  // Copied because `veh` refers to the live queue, which the second tank uses again before this
  // value is logged.
  const int step_ticks = veh.frames_per_step;
  run.log("[prod] start MTNK frames=%d step_ticks=%d charge=%d", veh.total_frames, veh.frames_per_step, veh.price);
  // Has to be measured before the second war factory is placed, as it is the single-factory
  // reference.
  const double speed1 = factory_speedup(w, step.factory_types, v.multiple_factory);
  const int first = prod_first_live(w, weap, 0);
  Cellxy expected1{-1, -1};
  if (first >= 0) {
    const Building& f = w.buildings_[static_cast<std::size_t>(first)];
    // For a 5 by 3 factory at (20, 30) the rally point is (30, 33). It is set before the expected
    // exit is asked for, so both the prediction and the build see the same factory state.
    w.set_rally(first, f.cell_x + f.width + 5, f.cell_y + f.height);
    expected1 = prod_expected_exit(w, b, first);
  }
  fill_wallets();
  // No frame passes between the two starts, so both queues are at work from the same frame.
  step.queues.start_unit(QueueCat{2}, e1, roster.types, v.build_speed);
  run.log("[prod] concurrent E1 stage=%d MTNK stage=%d", step.queues[2].step, step.queues[3].step);

  std::size_t units = w.units_.size();
  const int fa = step.frame;
  run_until_idle(3);
  const int fb = step.frame;
  if (w.units_.size() <= units) {
    run.fail("[prod] MTNK never exited");
  } else {
    const Unit& u = w.units_.back();
    // Path steps left over mean that the tank is still on its way from the exit cell.
    const bool moving = u.path_step < static_cast<std::int64_t>(u.path.size());
    run.log("[prod] MTNK exit cell=(%d,%d) expected=(%d,%d) moving=%d credits=%d", u.cell_x, u.cell_y, expected1.x,
            expected1.y, moving ? 1 : 0, static_cast<int>(std::lround(step.wallet)));
    if (u.cell_x != expected1.x || u.cell_y != expected1.y) run.ok = false;
  }

  if (!place_player_building(w, b, weap, yard.x + yard.w + 4, yard.y + yard.h, px, py))
    run.fail("[prod] 2nd GAWEAP placement FAILED");
  // Leaving out `first` makes this -1 when the placement failed, instead of finding the old
  // factory again.
  const int second = prod_last_live(w, weap, first);
  // The second tank is expected at this factory's exit, so it must become the primary one before
  // that build starts.
  if (second >= 0) w.set_primary(second, step.factory_types);
  const double speed2 = factory_speedup(w, step.factory_types, v.multiple_factory);
  run.log("[prod] primary factory now idx=%d (2nd war factory=%d)", primary_factory(w.buildings_, step.factory_types, 0),
          second);
  run.log("[prod] MF veh speedup 1fac=%.3f 2fac=%.3f", speed1, speed2);
  // Compared in thousandths to absorb floating-point noise: a multiple_factory of 0.8 asks for
  // 1.000 with one factory and 1.250 with two.
  if (std::lround(speed1 * 1000) != 1000 || std::lround(speed2 * 1000) != std::lround(1000 / v.multiple_factory))
    run.ok = false;

  long build2 = 0;
  // Falls back to the first factory, so a failed placement still lets the second build run and be
  // logged.
  const int factory2 = second >= 0 ? second : first;
  if (factory2 < 0) {
    run.fail("[prod] 2nd MTNK no war factory (all placements failed)");
  } else {
    // Predicted before the start, while the exit is in the state the build begins with.
    const Cellxy expected2 = prod_expected_exit(w, b, factory2);
    fill_wallets();
    step.queues.start_unit(QueueCat{3}, mtnk, roster.types, v.build_speed);
    units = w.units_.size();
    const int fc = step.frame;
    run_until_idle(3);
    const int fd = step.frame;
    if (w.units_.size() <= units) {
      run.fail("[prod] 2nd MTNK never exited");
    } else {
      const Unit& u = w.units_.back();
      const bool match = u.cell_x == expected2.x && u.cell_y == expected2.y;
      run.log("[prod] 2nd MTNK exit cell=(%d,%d) from primary=(%d,%d) match=%d", u.cell_x, u.cell_y, expected2.x,
              expected2.y, match ? 1 : 0);
      if (!match) run.ok = false;
    }
    build2 = fd - fc;
  }
  const long build1 = fb - fa;
  // Rounded up because frames are whole: 101 frames at 0.8 give 80.8, so 81 are expected. The
  // comparison below allows no tolerance.
  const long expected_build2 = static_cast<long>(std::ceil(static_cast<double>(build1) * v.multiple_factory));
  run.log("[prod] MTNK build_frames 1fac=%ld 2fac=%ld expected2=%ld step_ticks=%d", build1, build2, expected_build2,
          step_ticks);
  if (build2 != expected_build2) run.ok = false;

  // The infantry queue may still be busy; it is drained and 30 more frames pass, so the hash
  // covers a settled state.
  run_until_idle(2);
  for (int i = 0; i < 30; ++i) one();

  std::uint64_t h = world_hash(w);
  for (int c = 0; c < 4; ++c) {
    const ProductionState& q = step.queues[c];
    h = fnv_mix(h, q.item);
    h = fnv_mix(h, q.step);
    // Rounded to a whole number, so the fold takes an integer and not the bits of a double.
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(q.paid)));
  }
  // The cast to unsigned char keeps characters above 127 from being sign-extended, which would
  // make the hash depend on the platform's char type.
  for (const Unit& u : w.units_)
    for (const char ch : u.type_name) h = fnv_mix(h, std::uint64_t{static_cast<unsigned char>(ch)});
  run.hash = fnv_mix(h, static_cast<std::int64_t>(std::llround(step.wallet)));
  run.log("[prod] prod_hash=%016llx", static_cast<unsigned long long>(run.hash));
  // Reaching the limit means that some wait was cut short, so the run fails even if its other
  // checks passed.
  if (step.elapsed >= kProdLimitSeconds) run.ok = false;
  if (frame.render) {
    // This extra frame comes after the hash was taken, so the drawn run and the undrawn one still
    // hash the same state.
    one();
    capture_demo_frame(frame, frame.end_png);
  }
  return run;
}

// Checks the buildings and the two unit types before any run starts, so missing assets end in a
// plain message and exit code 1.
int run_demo_prod() {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  if (!d->buildings_usable()) {
    std::fputs("[demo-prod] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  const UnitRoster roster =
      load_unit_roster(d->data.data_dir, *d->data.main, d->data.units, *d->rules, *d->art);
  bool mtnk = false, e1 = false;
  for (const UnitTypeDef& t : roster.types) {
    mtnk = mtnk || t.name == "MTNK";
    e1 = e1 || t.name == "E1";
  }
  if (!mtnk || !e1) {
    std::fputs("[demo-prod] FAILED: unit roster missing MTNK/E1 (both must be producible)\n", stderr);
    return 1;
  }
  const OreArt ore = load_ore_art(*d->data.main);
  const EconDemoValues v = econ_demo_values(*d->rules);
  const Camera camera = econ_demo_camera(d->data.assets.map, 4, 9);
  // The lambda captures by reference; the loaded data, roster and values are shared by the runs
  // and stay alive until the call returns.
  return run_demo_twice({"demo-prod", ""}, camera,
                        [&](const DemoFrame& frame) { return simulate_prod(*d, roster, ore, v, frame); });
}

}  // namespace qv7engine
