/*
 * Plays six short fights, each in a World of its own, and compares how shots launch, fly and land
 * with fixed expectations. The scenario lambda in simulate_projectile builds the World, spawns the
 * cast, lets one proj_ function play and judge it, and folds the World's hash. ProjScenario::step
 * folds the projectile events on the way, so one hash covers all six fights in order. A failed
 * expectation goes through proj_witness and does not stop later fights. The driver plays the whole
 * set once drawn and once undrawn and requires both to agree.
 */
#include "play/demo/demo_projectile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "app/demo_report.h"
#include "app/demo_window.h"
#include "app/paths.h"
#include "assets/rules.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/game_data_access.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

namespace {

// These two kinds are the only ones the checks look at; events of other kinds still go into the
// hash.
constexpr int kProjKindLaunch = 0;
constexpr int kProjKindDetonation = 2;
// Replaces the target's speed in the miss fight only. The reaim fight has the same cast and keeps
// the profile's speed, so this value alone separates the two outcomes.
constexpr double kProjMissSpeedCps = 1.46484375;

// One scenario's World, stepped a frame at a time: the drawn run draws one frame in
// kDemoDrawEvery and each frame it captures, and every projectile event it queued is folded into
// the run's hash.
struct ProjScenario {
  World w;
  // Refers to the run's one hash, so the order of the fights is part of the result.
  std::uint64_t& h;
  DemoData& data;
  const std::vector<VehicleAssets>& vehicles;
  const DemoFrame& frame;

  long stepped = 0;

  // The returned events are already folded, so a caller that ignores them, such as the climbing
  // loop in proj_zep_bomb, loses nothing from the hash.
  std::vector<ProjectileEvent> step() {
    w.step(kDemoFrameDt);
    if (demo_frame_drawn(stepped++)) draw();
    std::vector<ProjectileEvent> events = w.take_projectile_events();
    for (const ProjectileEvent& e : events) h = projectile_event_fold(h, e);
    return events;
  }
  void draw() { draw_demo_frame(frame, data, w, &vehicles); }
  // The frame as it stands, into an image.
  void shot(const std::string& png) {
    // Draws again because the latest step may have been one that is not drawn.
    draw();
    capture_demo_frame(frame, png);
  }
  // Unit 0 attacks unit 1, so a cast must list the shooter first and its target second.
  void attack() { w.group_attack(0, {0}, 1); }
  const Unit& unit(int i) const { return w.units_[static_cast<std::size_t>(i)]; }
};

const char* proj_yes(bool v) { return v ? "yes" : "no"; }

void proj_witness(DemoRun& run, const char* name) { run.fail("[proj] WITNESS FAILED: %s", name); }

// With projectiles off, damage has to arrive in the very frame of the shot and no projectile event
// may appear.
void proj_firewall(DemoRun& run, ProjScenario& s) {
  const std::int32_t before = s.unit(1).strength;
  int fire_frame = -1, hit_frame = -1, events = 0;
  for (int f = 1; f <= 600; ++f) {
    events += static_cast<int>(s.step().size());
    // The first frame with the timer above 0.39 is taken as the frame of the shot.
    if (fire_frame < 0 && s.unit(0).fire_timer > 0.39) fire_frame = f;
    if (s.unit(1).strength < before) {
      hit_frame = f;
      break;
    }
  }
  const bool same = fire_frame > 0 && fire_frame == hit_frame;
  run.log("[proj] firewall: enabled=%s fire_frame=%d hit_frame=%d same=%s events=%d",
          proj_yes(s.w.projectiles_enabled_), fire_frame, hit_frame, proj_yes(same), events);
  // Asking for a fire frame of at least 1 matters: without it, a run with neither shot nor hit
  // would pass, as -1 equals -1.
  if (!(fire_frame >= 1 && fire_frame == hit_frame && events == 0)) proj_witness(run, "firewall");
}

// Follows one shell from launch to detonation and checks its speed, its height, its damage and
// that nothing was hurt before it landed. The caller has already ordered the attack.
void proj_arc(DemoRun& run, ProjScenario& s, const ProjectileRules& rules, const std::string& mid_png) {
  if (s.frame.render) {
    s.shot(s.frame.start_png);
  }
  const std::int32_t before = s.unit(1).strength;
  bool launched = false, detonated = false, early = false, mid_written = false;
  ProjectileEvent launch, blast;
  for (int f = 1; f <= 900 && !detonated; ++f) {
    for (const ProjectileEvent& e : s.step()) {
      if (e.shooter != 0) continue;
      if (!launched && e.kind == kProjKindLaunch) {
        launch = e;
        // Later launches are ignored once this is set, so `launch` stays the first shot even if
        // the tank fires again.
        launched = true;
      } else if (launched && !detonated && e.kind == kProjKindDetonation) {
        blast = e;
        detonated = true;
      }
    }
    // Past this line the shell is in the air, so a change in the target's strength here is damage
    // that came too early.
    if (!launched || detonated) continue;
    if (s.unit(1).strength != before) early = true;
    if (s.frame.render && !mid_written) {
      for (const Projectile& p : s.w.projectiles_) {
        // Waits until the shell has flown more than 5 frames, so the middle image does not show it
        // at the muzzle.
        if (p.shooter != 0 || s.w.proj_frame_ - p.launch_frame <= 5) continue;
        s.shot(mid_png);
        mid_written = true;
        break;
      }
    }
  }
  const Unit& target = s.unit(1);
  // Positions are scaled by 256 to match the event's units: a target at 5.5 becomes 1408. Reading
  // it after the flight works because the target was given no order to move.
  const double dx = static_cast<double>(om::ftol32(target.pos_x * 256) - launch.x);
  const double dy = static_cast<double>(om::ftol32(target.pos_y * 256) - launch.y);
  // Recomputes the launch speed from the distance and the gravity, so the check follows the rules
  // data and needs no fixed number.
  const std::int32_t expect =
      arcing_launch_speed(static_cast<double>(om::ftol(om::sqrt(dx * dx + dy * dy))), rules.gravity);
  // Without a detonation the log then shows no victim, and not whatever the event starts with.
  if (!detonated) blast.victim = -1;
  run.log("[proj] arc: launch_frame=%d speed=%d expect=%d muzzle_z=%d flight_frames=%d apex=%d victim=%d damage=%d "
          "early_damage=%s",
          launch.frame, launch.launch_speed, expect, launch.z, blast.flight_frames, blast.apex, blast.victim, blast.damage,
          proj_yes(early));
  // The apex must lie above the muzzle, which tells an arc from a flat or falling shot.
  const bool good = launched && detonated && blast.damage == 90 && launch.z < blast.apex && blast.flight_frames > 1 &&
                    blast.victim == 1 && !early && launch.launch_speed == expect;
  if (!good) proj_witness(run, "arc");
}

// The target walks three rows away once the shell is in the air: a fast runner leaves the
// blast, a slow walker does not.
void proj_walk_away(DemoRun& run, ProjScenario& s, bool miss) {
  if (miss) s.w.units_[1].speed = kProjMissSpeedCps;
  const std::int32_t before = s.unit(1).strength;
  s.attack();
  bool launched = false, detonated = false;
  int old_x = 0, old_y = 0;
  ProjectileEvent blast;
  blast.victim = -1;
  for (int f = 1; f <= 900 && !detonated; ++f) {
    for (const ProjectileEvent& e : s.step()) {
      if (e.shooter != 0) continue;
      if (!launched && e.kind == kProjKindLaunch) {
        // The cell is noted at the launch, before the walk order, so the log can compare it with
        // the cell of the impact.
        old_x = s.unit(1).cell_x;
        old_y = s.unit(1).cell_y;
        s.w.order_unit_move(1, old_x, old_y + 3);
        launched = true;
      } else if (launched && !detonated && e.kind == kProjKindDetonation) {
        blast = e;
        detonated = true;
      }
    }
  }
  const std::int32_t now = s.unit(1).strength;
  run.log("[proj] %s: old_cell=(%d,%d) impact_cell=(%d,%d) victim=%d damage=%d target_hp=%d/%d",
          miss ? "miss" : "reaim", old_x, old_y, detonated ? lepton_to_cell(blast.x) : 0,
          detonated ? lepton_to_cell(blast.y) : 0, blast.victim, blast.damage, now, before);
  // The miss needs an explosion that hurts nobody; the other fight needs exactly 22 damage,
  // reported by the event and also missing from the target's strength.
  const bool good = miss ? detonated && blast.damage == 0 && blast.victim == -1 && now == before
                         : detonated && blast.damage == 22 && blast.victim == 1 && now == before - 22;
  if (!good) proj_witness(run, miss ? "miss" : "reaim");
}

void proj_zep_bomb(DemoRun& run, ProjScenario& s, const UnitCombat& zep) {
  const std::int32_t before_a = s.unit(1).strength, before_b = s.unit(2).strength;
  // The order to its own cell sets the flier going without moving it to another cell; the loop
  // then waits for flight state 2, for at most 600 frames.
  s.w.order_unit_move(0, s.unit(0).cell_x, s.unit(0).cell_y);
  for (int f = 0; f < 600 && s.unit(0).flight_state != 2; ++f) s.step();
  s.attack();
  bool launched = false, detonated = false;
  double altitude = 0;
  ProjectileEvent launch, blast;
  for (int f = 1; f <= 3000 && !detonated; ++f) {
    for (const ProjectileEvent& e : s.step()) {
      if (e.shooter != 0) continue;
      if (!launched && e.kind == kProjKindLaunch) {
        launch = e;
        // Read in the frame of the launch, since the flier's height may differ by the time the
        // bomb lands.
        altitude = s.unit(0).altitude;
        launched = true;
      } else if (launched && !detonated && e.kind == kProjKindDetonation) {
        blast = e;
        detonated = true;
      }
    }
  }
  const bool hit_a = s.unit(1).strength < before_a, hit_b = s.unit(2).strength < before_b;
  run.log("[proj] ZEP: speed=%d launch_z=%d altitude=%.0f flight_frames=%d damage=%d hit_A=%s hit_B=%s",
          launch.launch_speed, launch.z, altitude, blast.flight_frames, blast.damage, proj_yes(hit_a), proj_yes(hit_b));
  // The bomb must start at the flier's altitude plus the muzzle height: 1500 and 20 give 1520.
  // Both soldiers, who stand in neighbouring cells, must have lost strength.
  const bool good = launched && detonated && launch.launch_speed == 1 &&
                    launch.z == om::ftol32(altitude) + zep.primary_projectile.muzzle_height && blast.flight_frames > 19 && hit_a &&
                    hit_b;
  if (!good) proj_witness(run, "ZEP");
}

void proj_flak(DemoRun& run, ProjScenario& s) {
  s.attack();
  int shots = 0, scattered = 0, detonations = 0;
  std::int32_t sum = 0;
  // Runs its full 300 frames with no early exit, because the check needs several shots.
  for (int f = 0; f < 300; ++f) {
    for (const ProjectileEvent& e : s.step()) {
      if (e.shooter != 0) continue;
      if (e.kind == kProjKindLaunch) {
        ++shots;
        if (e.scatter_x != 0 || e.scatter_y != 0) ++scattered;
        // Absolute values keep opposite offsets from cancelling: 30 and -30 add up to 60, not 0.
        sum += std::abs(e.scatter_x) + std::abs(e.scatter_y);
      } else if (e.kind == kProjKindDetonation) {
        ++detonations;
      }
    }
  }
  s.shot(s.frame.end_png);
  run.log("[proj] flak: shots=%d scattered=%d detonations=%d sum_abs_offset=%ld", shots, scattered, detonations,
          static_cast<long>(sum));
  // One detonation is enough, as later shells may still be in the air when the frames run out.
  if (!(shots >= 2 && scattered >= 1 && detonations >= 1)) proj_witness(run, "flak");
}

}  // namespace

std::uint64_t projectile_event_fold(std::uint64_t h, const ProjectileEvent& e) {
  h = fnv_mix(h, std::uint64_t{static_cast<std::uint8_t>(e.kind)});
  // The order of this list is part of the hash, so moving a field changes the result for the same
  // events.
  for (std::int32_t v : {e.frame, e.shooter, e.x, e.y, e.z, e.launch_speed, e.scatter_x, e.scatter_y, e.victim,
                         e.victim_building, e.damage, e.flight_frames, e.apex})
    h = fnv_mix(h, v);
  return h;
}

// Expects the tank, the flier and the flak vehicle at indices 0, 1 and 2 of `vehicles`; with fewer
// than three, or with no start cell, it fails before any fight.
DemoRun simulate_projectile(DemoData& data, const std::vector<VehicleAssets>& vehicles,
                            const ProjectileRules& rules, const DemoFrame& frame, const std::string& mid_png) {
  DemoRun run;
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  if (!start || vehicles.size() < 3) {
    run.ok = false;
    return run;
  }
  const int sx = start->x, sy = start->y;
  const UnitCombat& tank = vehicles[0].combat;
  const UnitCombat& zep = vehicles[1].combat;
  const UnitCombat& flak = vehicles[2].combat;
  const UnitCombat& soldier = data.units.e2.combat;
  std::uint64_t h = kFnvOffsetBasis;

  // dx and dy are offsets from the map's start cell.
  struct Cast {
    const UnitCombat* profile;
    int dx, dy, house;
  };
  auto scenario = [&](bool projectiles, std::initializer_list<Cast> cast, auto&& body) {
    ProjScenario s{build_world(data.assets, data.units, 0), h, data, vehicles, frame};
    if (projectiles) s.w.enable_projectiles(rules);
    // Spawning in list order, one unit each, is what gives the cast the unit indices the fights
    // rely on.
    for (const Cast& c : cast) spawn_squad(s.w, sx + c.dx, sy + c.dy, 1, c.house, *c.profile);
    body(s);
    // Folded after the fight, so the World's final state counts as well as its events.
    h = fnv_mix(h, world_hash(s.w));
  };

  scenario(false, {{&tank, 0, 0, 0}, {&soldier, 4, 0, 1}}, [&](ProjScenario& s) {
    s.attack();
    proj_firewall(run, s);
  });
  scenario(true, {{&tank, 0, 0, 0}, {&tank, 5, 0, 1}}, [&](ProjScenario& s) {
    s.attack();
    proj_arc(run, s, rules, mid_png);
  });
  // No attack is ordered here, unlike in the two fights above, because proj_walk_away gives the
  // order itself.
  scenario(true, {{&tank, 0, 0, 0}, {&soldier, 4, 0, 1}}, [&](ProjScenario& s) { proj_walk_away(run, s, true); });
  scenario(true, {{&tank, 0, 0, 0}, {&soldier, 4, 0, 1}}, [&](ProjScenario& s) { proj_walk_away(run, s, false); });
  scenario(true, {{&zep, 0, 0, 0}, {&soldier, 6, 0, 1}, {&soldier, 7, 0, 1}},
           [&](ProjScenario& s) { proj_zep_bomb(run, s, zep); });
  scenario(true, {{&flak, 0, 0, 0}, {&soldier, 4, 1, 1}}, [&](ProjScenario& s) { proj_flak(run, s); });
  run.hash = h;
  return run;
}

int run_demo_projectile() {
  DemoData data = load_demo_data();
  std::vector<VehicleAssets> vehicles;
  // The order must match the indices that simulate_projectile reads.
  for (const char* id : {"HTNK", "ZEP", "HTK"})
    vehicles.push_back(load_vehicle_assets(data.data_dir, *data.main, data.units.pal, id));
  if (!vehicles[0].ok || !vehicles[1].ok || !vehicles[2].ok || !vehicles[1].combat.flier) {
    std::cerr << "[demo-projectile] FAILED: vehicle assets unavailable (HTNK/ZEP/HTK)\n";
    return 1;
  }
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data.data_dir, "rulesmd.ini");
  const qv7assets::Rules rules_view = qv7assets::Rules::load(rules_ini);
  const ProjectileRules rules = resolve_projectile_rules(rules_view);
  const Camera camera = demo_start_camera(data.assets.map, 3, 0);

  const std::string base = demo_image_dir() + "demo_projectile_";
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = base + "start.png";
  drawn.end_png = base + "end.png";
  const std::string mid_png = base + "mid.png";
  DemoRun r1;
  {
    // The window lives only in this block, so the renderer and cache set here must not be used
    // after it; later code reads only the image paths of `drawn`.
    DemoWindow window("QV7 Engine (demo-projectile)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_projectile(data, vehicles, rules, drawn, mid_png);
  }
  const DemoRun r2 = simulate_projectile(data, vehicles, rules, DemoFrame{}, std::string());
  const bool identical = demo_runs_identical(r1, r2);
  std::cerr << "[demo-projectile] gravity=" << rules.gravity << " ballistic_scatter=" << rules.ballistic_scatter
            << " run1 lines=" << r1.lines.size() << " run2 lines=" << r2.lines.size() << "\n";
  // Only the second run's lines are printed; when the runs are identical they stand for both.
  for (const std::string& line : r2.lines) std::cout << line << "\n";
  std::cout << "start_png=" << drawn.start_png << "\nmid_png=" << mid_png << "\nend_png=" << drawn.end_png << "\n";
  char verdict[96];
  std::snprintf(verdict, sizeof verdict, "[demo-projectile] deterministic=%s projectile_hash=%016llx",
                identical ? "yes" : "no", static_cast<unsigned long long>(r2.hash));
  std::cout << verdict << std::endl;
  std::cerr.flush();
  // Success needs matching runs and both of them passing, since two runs can agree on the same
  // failure.
  return identical && r1.ok && r2.ok ? 0 : 1;
}

}  // namespace qv7engine
