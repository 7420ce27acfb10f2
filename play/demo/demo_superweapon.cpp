/*
 * Grants house 0 a nuclear missile, charges it, fires it at six enemy soldiers and lets it
 * recharge for a while. simulate_superweapon drives one World through these phases with a shared
 * step lambda, and each waiting loop has a cap so that a stuck weapon ends as a logged failure and
 * not as a hang. superweapon_fold is chained after charging, firing, the blast and the recharge,
 * so the final hash depends on all four moments. The rules' values set both the weapon and the
 * length of the charging wait.
 */
#include "play/demo/demo_superweapon.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/game_data_access.h"
#include "game/rules/superweapon_rules.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// Upper limit on the wait for the strike to finish, in frames: 40 seconds at 15 frames a second.
constexpr int kSwFlightCap = 600;
constexpr int kSwRechargeFrames = 150;

const char* sw_demo_yes(bool v) { return v ? "yes" : "no"; }

// The strength of 100 is also the full-health mark that the damage count compares against, so the
// two must change together. The index returned relies on add_combat_unit appending to units_.
int sw_demo_add(World& w, int x, int y, int house) {
  UnitCombat p;
  p.strength = 100;
  p.armor = "none";
  p.image = "E1";
  w.add_combat_unit(x, y, house, p);
  return static_cast<int>(w.units_.size()) - 1;
}

}  // namespace

std::uint64_t superweapon_fold(std::uint64_t h, const World& world, int tx, int ty) {
  // Dead units go in too, with their flag and strength, so the number of values stays the same
  // when the blast kills someone.
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.strength);
  }
  // A house without the weapon adds nothing here, so the hash tells a missing weapon from an empty
  // charge.
  if (const HouseSuperweapon* sw = world.sw_state(0)) {
    // The charge in seconds becomes whole frames: 2.5 seconds give 37.5, which rounds to 38.
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(15 * sw->charge)));
    h = fnv_mix(h, sw->ready);
    h = fnv_mix(h, static_cast<std::int32_t>(sw->type));
  }
  h = fnv_mix(h, tx);
  return fnv_mix(h, ty);
}

DemoRun simulate_superweapon(DemoData& data, const qv7assets::Rules& rules, const DemoFrame& frame) {
  DemoRun run;
  World w = build_world(data.assets, data.units, 0);
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  const int tx = start ? start->x + 6 : 30, ty = start ? start->y + 6 : 30;
  std::vector<int> in_radius;
  // Lays the six out as three columns and two rows around the target. i = 0 stands at (-1,-1) from
  // it, i = 4 on the target itself and i = 5 at (1,0).
  for (int i = 0; i < 6; ++i) in_radius.push_back(sw_demo_add(w, tx + i % 3 - 1, ty + i / 3 - 1, 1));
  // One of the firing house's own units, two cells from the target, and one enemy 40 cells away.
  // Their health is compared and logged after the blast, but neither result fails the run.
  const int own = sw_demo_add(w, tx + 2, ty, 0);
  const int far = sw_demo_add(w, tx, ty + 40, 1);
  // Looks the unit up by index at each call; a reference kept across steps would dangle if units_
  // grew.
  auto hp = [&](int i) { return w.units_[static_cast<std::size_t>(i)].strength; };
  const int own_hp = hp(own), far_hp = hp(far);

  const NukeRules nuke = resolve_superweapon(rules);
  w.grant_superweapon(0, SuperweaponType::Nuke, nuke.recharge_secs, nuke.damage, nuke.cell_spread,
                      nuke.percent_at_max, nuke.verses);
  run.log("[sw] granted recharge_secs=%.1f damage=%d cell_spread=%.1f pmax=%.3f target=(%d,%d) enemies=%d",
          nuke.recharge_secs, nuke.damage, nuke.cell_spread, nuke.percent_at_max, tx, ty,
          static_cast<int>(in_radius.size()));

  // Drawing only reads the World, so the drawn run draws just the two frames it captures: its
  // lines and hash stay those of the headless run, and the thousands of frames in between
  // would cost most of the mode's time in the software blitter.
  auto step = [&] { w.step(kDemoFrameDt); };
  // The expected charging time in frames plus 100 to spare. A recharge of 10 seconds gives 150 +
  // 100 = 250.
  const long charge_cap = std::lround(15 * nuke.recharge_secs) + 100;
  long frames_to_ready = 0;
  // The body runs at least once, so the start picture is taken after one step even if the weapon
  // is ready at once.
  do {
    step();
    if (++frames_to_ready == 1) {
      draw_demo_frame(frame, data, w, nullptr);
      capture_demo_frame(frame, frame.start_png);
    }
  } while (!w.sw_ready(0) && frames_to_ready < charge_cap);
  const bool ready = w.sw_ready(0);
  std::uint64_t h = superweapon_fold(kFnvOffsetBasis, w, tx, ty);
  run.log("[sw] charging recharge_secs=%.1f frames_to_ready=%ld ready=%s", nuke.recharge_secs, frames_to_ready,
          sw_demo_yes(ready));

  const bool fired = w.fire_superweapon(0, tx, ty);
  // Read before the next step, so it shows what firing itself did to the timer.
  const bool reset_timer = !w.sw_ready(0) && w.sw_charge_fraction(0) < 1.0;
  h = superweapon_fold(h, w, tx, ty);
  run.log("[sw] fired target=(%d,%d) returned=%s reset_timer=%s", tx, ty, sw_demo_yes(fired), sw_demo_yes(reset_timer));

  long flight_frames = 0;
  // The flight is over when the strike list is empty. If the shot was refused and the list is
  // empty, the loop does not run and the flight is 0 frames.
  while (!w.an_.strikes.empty() && flight_frames < kSwFlightCap) {
    step();
    ++flight_frames;
  }
  run.log("[sw] flight frames=%ld", flight_frames);

  int killed = 0, damaged = 0;
  for (int i : in_radius) {
    // Either sign of death counts as a kill, and a unit is counted once, as killed or as damaged.
    // Those still at 100 are in neither number.
    if (hp(i) <= 0 || !w.units_[static_cast<std::size_t>(i)].alive)
      ++killed;
    else if (hp(i) < 100)
      ++damaged;
  }
  h = superweapon_fold(h, w, tx, ty);
  run.log("[sw] detonate killed=%d damaged=%d in_radius=%d own_spared=%s far_untouched=%s", killed, damaged,
          static_cast<int>(in_radius.size()), sw_demo_yes(hp(own) == own_hp), sw_demo_yes(hp(far) == far_hp));

  // 150 frames are 10 seconds, so the last hash and log line catch the weapon partly recharged
  // when its recharge time is longer than that.
  for (int f = 0; f < kSwRechargeFrames; ++f) step();
  run.hash = superweapon_fold(h, w, tx, ty);
  // The three phases' frames add up to all the steps taken since the world was built.
  run.log("[sw] recharging charge_fraction=%.3f frame=%ld", w.sw_charge_fraction(0),
          frames_to_ready + flight_frames + kSwRechargeFrames);
  run.log("[sw] superweapon_hash=%016llx", static_cast<unsigned long long>(run.hash));
  if (!ready) run.fail("[sw] WEDGE: never reached READY");
  if (!fired) run.fail("[sw] WEDGE: fire_superweapon refused");
  if (killed == 0) run.fail("[sw] WEDGE: no in-radius kill");
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_superweapon() {
  DemoData data = load_demo_data();
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data.data_dir, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  // The 6, 6 repeats the target's offset from the start cell in simulate_superweapon; keep them
  // equal so that the pictures show the blast.
  const Camera camera = demo_start_camera(data.assets.map, 6, 6);
  return run_demo_twice({"demo-superweapon", "superweapon"}, camera,
                        [&](const DemoFrame& frame) { return simulate_superweapon(data, rules, frame); });
}

}  // namespace qv7engine
