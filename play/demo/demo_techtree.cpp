// The tech-tree demo: a unit behind the TECH group stays closed to a plain base and opens once
// a tech centre stands, while an ordinary factory unit is open from the start.
#include <algorithm>
#include <cstdio>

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

// Ties the world's clock to the drawing for the whole run. It holds references, so everything it
// is built from must outlive it.
struct TechtreeFrame {
  const DemoFrame& frame;
  EconDemoData& d;
  const UnitRoster& roster;
  const SidebarLayout& layout;
  World& world;
  // Frames stepped so far. The phases below wait for totals of 15, 30 and 45, so it is not reset
  // between them.
  int step = 0;

  // Steps first and draws after, so the picture shows the state just reached. The drawing time is
  // the frame count over 15: step 30 is drawn at 2.0 seconds.
  void step_once() {
    world.step(kDemoFrameDt);
    ++step;
    // An empty production state, so the sidebar is drawn with nothing in production.
    const ProductionState idle;
    draw_econ_frame(frame, d.data, world, &roster.vehicles, d.buildings, nullptr, &layout, &idle, 10000,
                    step / 15.0);
  }
};

}  // namespace

DemoRun simulate_techtree(EconDemoData& d, const UnitRoster& roster, const DemoFrame& frame) {
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  World w = build_world(d.data.assets, d.data.units, 0);
  DemoAlliedBase base;
  // All later stages need the base, so a failed placement ends the run here, before any hash is
  // made.
  if (!place_demo_allied_base(w, b, d.data.assets.map, base, run.ok)) {
    run.ok = false;
    return run;
  }
  const DemoRect yard = base.yard;
  const int weap = base.war_factory;
  const int tech = roster_index(b, "GATECH");

  // A copy, because a SREF may be appended below and the caller's roster is shared between runs.
  std::vector<UnitTypeDef> types = roster.types;
  // -1 means not found. The loop runs to the end, so with two entries of one name the later index
  // wins.
  int mtnk = -1, sref = -1;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i].name == "MTNK") mtnk = static_cast<int>(i);
    if (types[i].name == "SREF") sref = static_cast<int>(i);
  }
  bool synthesized = false;
  // Keeps the test going when the roster has no SREF: the entry is built from the rules, with cost
  // and tech level raised to at least 1, so a rules value of 0 becomes 1.
  if (sref < 0) {
    UnitTypeDef t;
    t.name = "SREF";
    t.kind = kUnitKindVehicle;
    t.cost = std::max(1, d.rules->cost("SREF"));
    t.tech_level = std::max(1, d.rules->tech_level("SREF"));
    t.prerequisites = d.rules->prerequisite("SREF");
    // Without any prerequisite the unit could not show the gate, so a list that needs both the
    // factory and the tech centre stands in for an empty one.
    if (t.prerequisites.empty()) t.prerequisites = {"GAWEAP", "GATECH"};
    types.push_back(std::move(t));
    sref = static_cast<int>(types.size()) - 1;
    synthesized = true;
  }
  if (mtnk < 0) run.fail("[techtree] roster MISSING MTNK");
  const std::vector<int> factories = factory_types_for(b, "GAWEAP");
  const SidebarLayout layout = econ_demo_sidebar(b);
  run.log("[techtree] roster=%d sref_slot=%d sref_synth=%s gatech_idx=%d", static_cast<int>(b.types.size()), sref,
          synthesized ? "yes" : "no", tech);

  // Turns the question round: the world reports whether the category is lost, and the checks need
  // to know whether a factory is there.
  auto has_factory = [&] { return !w.factory_category_lost(factories, 0); };
  // Asks with an empty production state, so nothing in progress can close a unit. An index of -1
  // answers false, which makes a missing MTNK fail the baseline check as well.
  auto unit_open = [&](int u) {
    return u >= 0 && can_start_unit(ProductionState{}, u, types, w.buildings_, b.types, 0, b.prereq_groups,
                                    has_factory());
  };
  // The yard and the factory are looked up again at each call, so the three folds hash the base as
  // it stands at that moment.
  auto fold = [&](std::uint64_t h) {
    const bool yard_alive = conyard_alive(w, b, 0);
    return techtree_fold(h, w, b, types, mtnk, sref, tech, weap, yard_alive, has_factory());
  };

  TechtreeFrame tf{frame, d, roster, layout, w};
  tf.step_once();
  capture_demo_frame(frame, frame.start_png);
  while (tf.step < 15) tf.step_once();
  // Both answers are taken before the tech centre is placed; any later, SREF would no longer be
  // seen closed.
  const bool sref_before = unit_open(sref);
  const bool mtnk_base = unit_open(mtnk);
  std::uint64_t h = fold(kFnvOffsetBasis);
  run.log("[techtree] SREF %s (GATECH unmet) can_start=%d ; MTNK can_start=%d",
          sref_before ? "buildable" : "unbuildable", sref_before ? 1 : 0, mtnk_base ? 1 : 0);

  // Filled in by place_player_building. They go back to 0 on failure, and the run carries on so
  // that the remaining steps are still logged.
  int tx = 0, ty = 0;
  if (!place_player_building(w, b, tech, yard.x, yard.y - 1, tx, ty)) {
    tx = ty = 0;
    run.fail("[techtree] FAILED to place GATECH");
  }
  while (tf.step < 30) tf.step_once();
  run.log("[techtree] placed GATECH cell=(%d,%d) TECH group satisfied", tx, ty);
  const bool sref_after = unit_open(sref);
  h = fold(h);
  run.log("[techtree] SREF %s (GATECH met) can_start=%d", sref_after ? "buildable" : "unbuildable",
          sref_after ? 1 : 0);
  while (tf.step < 45) tf.step_once();
  run.hash = fold(h);
  run.log("[techtree] techtree_hash=%016llx", static_cast<unsigned long long>(run.hash));

  if (sref_before) run.fail("[techtree] WEDGE: SREF buildable BEFORE GATECH");
  if (!sref_after) run.fail("[techtree] WEDGE: SREF NOT buildable after GATECH");
  // MTNK is the control. If it is open while SREF is closed, the factory works and it is the
  // missing tech centre that holds SREF back.
  if (!mtnk_base) run.fail("[techtree] WEDGE: MTNK not buildable at baseline");
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_techtree() {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  if (!d->buildings_usable()) {
    std::fputs("[demo-techtree] FAILED: building assets\n", stderr);
    return 1;
  }
  const UnitRoster roster =
      load_unit_roster(d->data.data_dir, *d->data.main, d->data.units, *d->rules, *d->art);
  const Camera camera = centered_camera(d->data.assets.map, kDemoViewW, kDemoViewH);
  // The roster and data are loaded once and borrowed by each call, while the World is built anew
  // inside simulate_techtree.
  return run_demo_twice({"demo-techtree", "techtree"}, camera,
                        [&](const DemoFrame& frame) { return simulate_techtree(*d, roster, frame); });
}

}  // namespace qv7engine
