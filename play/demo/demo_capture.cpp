/*
 * Plays a fixed script of building captures, infiltrations and a disguise test on a small base set
 * beside the map's start cell. The steps share one World and build on each other: the superweapon
 * has to be charged before its reset can be seen, and the wallet is set before the theft. After
 * each step the state is folded into a running hash and a line is logged; the results are kept in
 * locals and judged together at the end.
 */
#include "play/demo/demo_capture.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// Bounds the wait for the superweapon. If it isn't ready by then the script goes on, and the reset
// check fails later.
constexpr int kCaptureChargeCap = 250;
// Used both as the derrick's income period and as the number of frames measured, which is why
// exactly one payment of 20 is expected.
constexpr int kCaptureIncomeFrames = 100;

// The demo's eight buildings, in creation order: two of house 0 (one its factory), five of
// house 1 (engineer target, refinery, power plant, superweapon, factory) and the neutral
// derrick of house 2.
struct CaptureSite {
  int dx, dy, owner, strength;
};
constexpr CaptureSite kCaptureSites[] = {{0, 0, 0, 1000},  {0, 3, 0, 1000},  {2, 0, 1, 500},  {4, 0, 1, 500},
                                         {6, 0, 1, 500},   {8, 0, 1, 500},   {10, 0, 1, 500}, {12, 0, 2, 500}};
// Positions in kCaptureSites, and so in `site` as well; reordering the table means renumbering
// these.
constexpr int kCaptureOwnFactory = 1, kCaptureTarget = 2, kCaptureRefinery = 3, kCapturePower = 4,
              kCaptureSuperweapon = 5, kCaptureEnemyFactory = 6, kCaptureDerrick = 7;

const char* capture_yes(bool v) { return v ? "yes" : "no"; }

long capture_round(double v) { return static_cast<long>(std::lround(v)); }

// Needs both the alive flag and a state other than destroyed, so a building failing either one
// doesn't count.
int capture_owned(const World& w, int house) {
  int n = 0;
  for (const Building& b : w.buildings_)
    if (b.alive && b.house == house && b.state != kBuildingDestroyed) ++n;
  return n;
}

int capture_add_unit(World& w, const char* image, const char* armor, int house, int x, int y) {
  UnitCombat p;
  p.image = image;
  p.strength = 100;
  p.armor = armor;
  w.add_combat_unit(x, y, house, p);
  // The last entry is the new unit only as long as add_combat_unit appends.
  return static_cast<int>(w.units_.size()) - 1;
}

}  // namespace

// Takes the previous hash as its seed, so the final value depends on every stage and on their
// order.
std::uint64_t capture_fold(std::uint64_t h, const World& world) {
  for (const Building& b : world.buildings_) {
    h = fnv_mix(h, b.house);
    h = fnv_mix(h, b.strength);
    h = fnv_mix(h, b.alive);
    h = fnv_mix(h, b.state);
  }
  for (int house = 0; house < 3; ++house) {
    // Three houses are always folded; one the World doesn't have adds two zeros, so the number of
    // folds doesn't depend on the house count.
    if (house < world.house_count()) {
      const std::size_t i = static_cast<std::size_t>(house);
      h = fnv_mix(h, static_cast<std::int64_t>(std::llround(world.credits(house))));
      h = fnv_mix(h, i < world.blackout_frames_.size() ? world.blackout_frames_[i] : 0);
    } else {
      h = fnv_mix(h, std::uint64_t{0});
      h = fnv_mix(h, std::uint64_t{0});
    }
  }
  h = fnv_mix(h, world.sw_ready(1));
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.strength);
    h = fnv_mix(h, u.rank);
    h = fnv_mix(h, u.disguised);
  }
  return h;
}

DemoRun simulate_capture(DemoData& data, const DemoFrame& frame) {
  DemoRun run;
  World w = build_world(data.assets, data.units, 0);
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  // Without a start cell the base is laid out from (20, 20); the engineer's target, at offset (2,
  // 0), then stands on (22, 20).
  const int sx = start ? start->x : 20, sy = start ? start->y : 20;

  std::vector<int> site;
  for (const CaptureSite& s : kCaptureSites) {
    site.push_back(w.add_building(0, sx + s.dx, sy + s.dy, 1, 1, s.owner, s.strength, 0, 0.0, true, 0, false));
    // Right after the push the size is one more than the index: 6 when building 5 has just been
    // added.
    if (site.size() == kCaptureSuperweapon + 1)
      w.buildings_[static_cast<std::size_t>(site.back())].grants_superweapon = true;
  }
  w.register_tech_income(site[kCaptureDerrick], 20, kCaptureIncomeFrames);
  SwVerses verses;
  verses.fill(100);
  w.grant_superweapon(1, SuperweaponType::Nuke, 10.0, 600, 10.0, 0.02, verses);
  // Looks the building up on every call, so reads after a capture see its new owner.
  auto building = [&](int i) -> const Building& { return w.buildings_[static_cast<std::size_t>(site[i])]; };
  auto step = [&] {
    w.step(kDemoFrameDt);
    draw_demo_frame(frame, data, w, nullptr);
  };

  // The superweapon charges; the drawn run's first frame gives the start image.
  long frames = 0;
  if (frame.render) {
    step();
    capture_demo_frame(frame, frame.start_png);
    // The first image's step counts towards the cap, so a drawn run doesn't get an extra frame.
    frames = 1;
  }
  std::uint64_t h = capture_fold(kFnvOffsetBasis, w);
  while (frames < kCaptureChargeCap && !w.sw_ready(1)) {
    step();
    ++frames;
  }
  h = capture_fold(h, w);
  run.log("[cap] enemy SW charged ready=%s frames=%ld", capture_yes(w.sw_ready(1)), frames);

  const int owned_before = capture_owned(w, 0);
  const bool captured =
      w.capture_building(site[kCaptureTarget], 0, 0) && building(kCaptureTarget).house == 0;
  const int owned_after = capture_owned(w, 0);
  h = capture_fold(h, w);
  run.log("[cap] engineer captured enemy: house=%d owned0 %d->%d delta=%s",
          building(kCaptureTarget).house, owned_before, owned_after,
          capture_yes(owned_after == owned_before + 1));

  const double before_derrick = w.credits(0);
  const bool derrick_taken =
      w.capture_building(site[kCaptureDerrick], 0, 1000) && building(kCaptureDerrick).house == 0;
  // Read with no step since the capture, so the difference is the startup payment alone; it is
  // also the base for the income measured over the next 100 frames.
  const double after_derrick = w.credits(0);
  const long startup = capture_round(after_derrick - before_derrick);
  for (int i = 0; i < kCaptureIncomeFrames; ++i) step();
  const long income = capture_round(w.credits(0) - after_derrick);
  h = capture_fold(h, w);
  run.log("[cap] captured CAOILD: house=%d startup +%ld income +%ld (100 frames)",
          building(kCaptureDerrick).house, startup, income);

  // Gives the theft a known base: half of 1000 must leave house 1 with 500 and bring house 0 500.
  w.set_wallet(1, 1000);
  const double thief_before = w.credits(0);
  w.infiltrate_building(site[kCaptureRefinery], 0, kInfiltrateStealMoney, 0.5, 1000);
  const double thief_after = w.credits(0), victim_after = w.credits(1);
  const bool stolen = capture_round(1000 - victim_after) == 500 && capture_round(thief_after - thief_before) == 500;
  h = capture_fold(h, w);
  run.log("[cap] spy refinery: house1 %ld->%ld house0 %ld->%ld (0.5x)", 1000L, capture_round(victim_after),
          capture_round(thief_before), capture_round(thief_after));

  w.infiltrate_building(site[kCapturePower], 0, kInfiltrateBlackout, 0.5, 1000);
  // Read before any further step, so the check can expect the full 1000 frames just set.
  const int blackout = w.blackout_frames_.size() > 1 ? w.blackout_frames_[1] : 0;
  h = capture_fold(h, w);
  run.log("[cap] spy power plant: blackout_frames(1)=%d", blackout);

  // The check needs the state before as well; a superweapon that never charged would otherwise
  // pass as reset.
  const bool ready_before = w.sw_ready(1);
  w.infiltrate_building(site[kCaptureSuperweapon], 0, kInfiltrateResetSuperweapon, 0.5, 1000);
  const bool ready_after = w.sw_ready(1);
  h = capture_fold(h, w);
  run.log("[cap] spy SW building: ready %s->%s (reset)", capture_yes(ready_before), capture_yes(ready_after));

  w.infiltrate_building(site[kCaptureEnemyFactory], 0, kInfiltrateVeteranUnits, 0.5, 1000);
  const bool veteran_flag = !w.produced_veteran_.empty() && w.produced_veteran_[0] != 0;
  UnitCombat recruit;
  recruit.strength = 100;
  recruit.armor = "none";
  recruit.image = "E1";
  recruit.damage = 40;
  std::vector<BuildingTypeDef> types = w.building_types();
  BuildingTypeDef factory_type;
  factory_type.name = "GAWEAP";
  // Appended at the end so that existing type indices stay valid. The list must be handed to the
  // World before the launch, which refers to the new type by its index, size - 1.
  types.push_back(factory_type);
  w.refresh_building_types(types);
  const int launched = w.launch_unit(site[kCaptureOwnFactory], static_cast<int>(types.size()) - 1, recruit);
  const int rank = launched >= 0 ? w.units_[static_cast<std::size_t>(launched)].rank : -1;
  // All three must hold: the unit was launched, house 0 has the veteran flag, and the unit's rank
  // is 1.
  const bool veteran = launched >= 0 && veteran_flag && rank == 1;
  h = capture_fold(h, w);
  run.log("[cap] spy factory: produced_veteran(0)=%s launched idx=%d rank=%d", capture_yes(veteran_flag), launched,
          rank);

  const int spy = capture_add_unit(w, "SPY", "flak", 0, sx + 6, sy + 10);
  w.set_disguise(spy, "E2", 1);
  const bool set = w.units_[static_cast<std::size_t>(spy)].disguised;
  capture_add_unit(w, "E1", "none", 1, sx + 6, sy + 11);
  step();
  const bool past = w.units_[static_cast<std::size_t>(spy)].disguised;
  h = capture_fold(h, w);
  const int dog = capture_add_unit(w, "DOG", "none", 1, sx + 6, sy + 9);
  w.units_[static_cast<std::size_t>(dog)].detects_disguise = true;
  step();
  // Taken after the last unit is added, as a growing list may move its elements; the earlier reads
  // go through the index.
  const Unit& spy_now = w.units_[static_cast<std::size_t>(spy)];
  const bool asked = set && past && spy_now.disguised && w.units_[static_cast<std::size_t>(dog)].detects_disguise;
  const bool seen_through = asked && w.disguise_fools(1, spy_now);
  run.hash = capture_fold(h, w);
  run.log("[cap] disguise: set=%s past_nondetector=%s dog_revealed=%s", capture_yes(set), capture_yes(past),
          seen_through ? "dog-sees-through" : "no");

  // Checked only now, so the lines of all steps are logged first and one failure doesn't hide the
  // others.
  if (!captured) run.fail("[cap] WEDGE: enemy capture did not flip ownership");
  if (!(derrick_taken && startup == 1000)) run.fail("[cap] WEDGE: neutral CAOILD capture/startup failed");
  if (income != 20) run.fail("[cap] WEDGE: CAOILD income did not tick +20");
  if (owned_after != owned_before + 1) run.fail("[cap] WEDGE: capture produced no owned-count delta");
  if (!stolen) run.fail("[cap] WEDGE: cash-steal moved no credits");
  if (blackout != 1000) run.fail("[cap] WEDGE: blackout did not arm");
  if (!(ready_before && !ready_after)) run.fail("[cap] WEDGE: SW did not reset");
  if (!veteran) run.fail("[cap] WEDGE: produced unit is not a veteran");
  if (!seen_through) run.fail("[cap] WEDGE: dog / disguise semantics wrong");
  run.log("[cap] capture_hash=%016llx", static_cast<unsigned long long>(run.hash));
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_capture() {
  DemoData data = load_demo_data();
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  // The loaded data is shared, but each call of the lambda builds its own World, so no run starts
  // from what another left behind.
  return run_demo_twice({"demo-capture", "capture"}, camera,
                        [&](const DemoFrame& frame) { return simulate_capture(data, frame); });
}

}  // namespace qv7engine
