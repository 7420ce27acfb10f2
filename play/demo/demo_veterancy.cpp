/*
 * Plays a scripted veterancy scenario on a freshly built World and folds its state into one hash
 * as the phases go by. simulate_veterancy adds the hero and passes a VetDemoState through the kill
 * series, the armour test, a healing wait and the crate phases; the order matters because each
 * phase starts from the units and strengths the last one left. The phases advance the World
 * through VetDemoState::step, which keeps the frame counter and the drawn frames in line. The
 * phases only gather values, and simulate_veterancy turns them into failures at the end.
 * run_demo_veterancy hands this run to run_demo_twice.
 */
#include "play/demo/demo_veterancy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "engine/world/veterancy.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/game_data_access.h"
#include "game/assets/p5_art.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/veterancy_rules.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

constexpr int kVetKillSeries = 20;
// Zero-based, so the veteran victim is the one logged as kill 8.
constexpr int kVetVeteranVictim = 7;
constexpr long kVetKillWait = 300;
constexpr int kVetArmorFrames = 200;
// Tied to the expected gain of 4 and to the "56 frames" written into two messages, so all of them
// have to change together.
constexpr int kVetHealFrames = 56;

const char* vet_yes(bool v) { return v ? "yes" : "no"; }

// Takes the new unit to be the last in units_ and returns its index. The demo keeps such indices
// across many frames, so it relies on units_ keeping its order. Without a cell the unit goes to
// (0, 0).
int vet_add(World& w, std::optional<Cellxy> cell, int house, const UnitCombat& profile) {
  const Cellxy c = cell.value_or(Cellxy{0, 0});
  w.add_combat_unit(c.x, c.y, house, profile);
  return static_cast<int>(w.units_.size()) - 1;
}

// The promotions the kill series saw: frame, damage and rate of fire at each rank, -1 unseen.
struct VetPromotions {
  // The frames are tested for being negative after the run, so -1 must stay a value that the
  // counter cannot reach.
  long vet_frame = -1, elite_frame = -1;
  int vet_dmg = -1, vet_rof = -1, elite_dmg = -1, elite_rof = -1;
  bool x2 = false;
};

// Sets one victim at a time beside the hero and waits for it to die. The series ends early when
// the hero turns elite, when no cell is free or when a victim outlives its wait; the last two show
// later as promotions that were never seen.
void vet_kill_series(DemoRun& run, VetDemoState& s, int hero, int hx, int hy, const UnitCombat& victim_profile,
                     VetPromotions& p) {
  World& w = s.world;
  for (int k = 0; k < kVetKillSeries; ++k) {
    const std::optional<Cellxy> cell = ring_free_cell(w, hx + 1, hy);
    if (!cell) break;
    const int victim = vet_add(w, cell, 1, victim_profile);
    // Set before the first step, so the victim is already a veteran when the hero first fires at
    // it.
    if (k == kVetVeteranVictim) w.units_[static_cast<std::size_t>(victim)].vet.veterancy = 1.0f;
    const float before = w.units_[static_cast<std::size_t>(hero)].vet.veterancy;
    const long limit = s.counter + kVetKillWait;
    // A death clock of zero or more marks a unit that is dying; the armour test reads it the same
    // way.
    auto dying = [&] { return w.units_[static_cast<std::size_t>(victim)].death_clock >= 0; };
    while (!dying()) {
      s.step();
      if (s.counter >= limit) break;
    }
    // This step also runs after a timeout, and the victim is tested once more behind it, so a
    // death in that very frame still counts as a kill.
    s.step();
    if (!dying()) break;
    const Unit& h = w.units_[static_cast<std::size_t>(hero)];
    const float after = h.vet.veterancy;
    // The veteran victim must raise the hero by one third, give or take 0.0001: from 1.0 to 1.3333
    // passes, from 1.0 to 1.1667 does not.
    if (k == kVetVeteranVictim) p.x2 = std::fabs(after - before - 1.0f / 3.0f) < 0.0001f;
    // The events are taken after the step, so damage and rate of fire are those the hero has once
    // promoted. The frame noted is the counter after the extra step, not the moment of the shot.
    for (const VetEvent& e : w.take_vet_events()) {
      if (e.unit != hero) continue;
      if (e.new_rank == 1) {
        p.vet_frame = s.counter;
        p.vet_dmg = h.damage;
        p.vet_rof = h.rof;
      } else if (e.new_rank == 2) {
        p.elite_frame = s.counter;
        p.elite_dmg = h.damage;
        p.elite_rof = h.rof;
      }
    }
    run.log("[vet] kill %d frame=%ld veterancy=%.6f rank=%d dmg=%d rof=%d", k + 1, s.counter,
            static_cast<double>(after), vet_rank(after), h.damage, h.rof);
    if (p.elite_frame >= 0) break;
  }
}

// The first hit an elite hero and a rookie control each take from an E2.
void vet_armor_test(DemoRun& run, VetDemoState& s, int hero, int hx, int hy, const UnitCombat& e2, int& hero_hit,
                    int& ctrl_hit) {
  World& w = s.world;
  const int attacker = vet_add(w, ring_free_cell(w, hx + 2, hy), 1, e2);
  // The control has the hero's profile and house but no rank, so the two first hits differ by what
  // rank does to the damage.
  const int control = vet_add(w, ring_free_cell(w, hx + 14, hy + 14), 0, s.hero);
  const Unit& c = w.units_[static_cast<std::size_t>(control)];
  // Searched from the cell the control really got, since the ring search may have put it away from
  // the cell asked for.
  vet_add(w, ring_free_cell(w, c.cell_x + 2, c.cell_y), 1, e2);
  auto hp = [&](int i) { return w.units_[static_cast<std::size_t>(i)].strength; };
  const int hero_hp0 = hp(hero), ctrl_hp0 = hp(control);
  hero_hit = ctrl_hit = -1;
  // A hit is the drop in strength seen after a step, so two hits landing in one frame would be
  // read as one. A side that is not hit within the limit keeps -1, which fails the comparison at
  // the end.
  for (int f = 0; f < kVetArmorFrames && (hero_hit < 0 || ctrl_hit < 0); ++f) {
    s.step();
    if (hero_hit < 0 && hp(hero) < hero_hp0) hero_hit = hero_hp0 - hp(hero);
    if (ctrl_hit < 0 && hp(control) < ctrl_hp0) ctrl_hit = ctrl_hp0 - hp(control);
  }
  // The healing phase measures a net gain, and an attacker still firing would eat into it. The
  // wait is bounded in case he does not fall.
  for (int f = 0;
       f < kVetArmorFrames && w.units_[static_cast<std::size_t>(attacker)].death_clock < 0; ++f)
    s.step();
  for (int f = 0; f < 20; ++f) s.step();
  s.h = veterancy_fold(s.h, w);
  run.log("[vet] armor: elite hero first hit=%d  rookie control first hit=%d  (E2 dmg %d)", hero_hit, ctrl_hit,
          e2.damage);
}

}  // namespace

void VetDemoState::step() {
  // The World moves before the frame is drawn, and the drawing test gets the counter as it was
  // before this step, so the first call asks about frame 0.
  world.step(kDemoFrameDt);
  // The first frame is the start image's.
  if (demo_frame_drawn(counter++)) draw_demo_frame(frame, data, world, nullptr);
}

std::optional<Cellxy> ring_free_cell(const World& world, int x, int y) {
  for (int r = 0; r <= 10; ++r)
    for (int cy = y - r; cy <= y + r; ++cy)
      for (int cx = x - r; cx <= x + r; ++cx) {
        // Keeps only the edge of the square, as the inside was tried with smaller radii. With r =
        // 2 the offset (1, 2) is looked at, while (1, 1) is skipped because it belonged to r = 1.
        if (std::max(std::abs(cx - x), std::abs(cy - y)) != r) continue;
        if (world.walkable(cx, cy) && world.unit_at_cell(cx, cy) < 0) return Cellxy{cx, cy};
      }
  return std::nullopt;
}

// The values are mixed one after another, so the order of fields, units, crates and buildings is
// part of the hash.
std::uint64_t veterancy_fold(std::uint64_t h, const World& world) {
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.strength);
    h = fnv_mix(h, u.damage);
    h = fnv_mix(h, u.rof);
    // The rank value goes in bit for bit, so the smallest difference between two runs shows. The
    // crate multipliers below are rounded to thousandths, 1.5 becoming 1500.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &u.vet.veterancy, sizeof bits);
    h = fnv_mix(h, std::uint64_t{bits});
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(1000 * u.vet.crate_armor)));
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(1000 * u.vet.crate_firepower)));
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(1000 * u.vet.crate_speed)));
  }
  // Always three values: a house the World does not have mixes in 0, which keeps the sequence the
  // same length.
  for (int house = 0; house < 3; ++house)
    h = fnv_mix(h, house < world.house_count() ? static_cast<std::int64_t>(std::llround(world.credits(house)))
                                               : std::int64_t{0});
  for (const Crate& c : world.crates_) {
    if (c.cell_x < 0) continue;
    h = fnv_mix(h, c.cell_x);
    h = fnv_mix(h, c.cell_y);
    // The shift lets a powerup of -1, which the crate phases also place, go in as 0.
    h = fnv_mix(h, c.powerup + 1);
    h = fnv_mix(h, c.placed_frame);
    h = fnv_mix(h, c.lifetime_frames);
  }
  for (const Building& b : world.buildings_) h = fnv_mix(h, b.strength);
  return h;
}

DemoRun simulate_veterancy(DemoData& data, const qv7assets::Rules& rules, const DemoFrame& frame) {
  DemoRun run;
  World w = build_world(data.assets, data.units, 0);
  const VeterancyRules vr = resolve_veterancy_rules(rules);
  w.enable_veterancy(vr, {});
  run.log("[vet] rules ratio=%.2f combat=%.2f armor=%.2f rof=%.2f speed=%.2f sight=%.2f cap=%.2f heal_interval=%d",
          vr.veteran_ratio, vr.veteran_combat, vr.veteran_armor, vr.veteran_rof, vr.veteran_speed, vr.veteran_sight,
          vr.veteran_cap, self_heal_interval(vr.repair_rate));
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  const UnitCombat hero_profile = resolve_combat_unit(rules, "E1").combat;
  const UnitCombat e2 = resolve_combat_unit(rules, "E2").combat;
  // Weak, and with no damage or range of its own, so the kill series does not cost the hero
  // strength.
  UnitCombat victim_profile = e2;
  victim_profile.strength = 30;
  victim_profile.damage = 0;
  victim_profile.range = 0.0;
  // Holds references to w and hero_profile, so it must not outlive this call. The cell (20, 20)
  // stands in when the map offers no start cell.
  VetDemoState s{w, data, frame, 0, 0, start ? start->x : 20, start ? start->y : 20, hero_profile};

  const Cellxy hc = ring_free_cell(w, s.sx, s.sy).value_or(Cellxy{0, 0});
  const int hero = vet_add(w, hc, 0, hero_profile);
  const Unit& hu = w.units_[static_cast<std::size_t>(hero)];
  run.log("[vet] hero E1 cost=%d dmg=%d rof=%d elite=%s(%d/%d) vetab=0x%x eliteab=0x%x", hero_profile.cost, hu.damage,
          hu.rof, vet_yes(hero_profile.has_elite_stats), hero_profile.elite_stats.damage,
          hero_profile.elite_stats.rof, hero_profile.veteran_abilities, hero_profile.elite_abilities);
  // One frame has to run before the capture, because drawing happens inside step.
  s.step();
  capture_demo_frame(frame, frame.start_png);
  s.h = veterancy_fold(kFnvOffsetBasis, w);

  VetPromotions p;
  vet_kill_series(run, s, hero, hc.x, hc.y, victim_profile, p);
  s.h = veterancy_fold(s.h, w);
  run.log("[vet] veteran at frame %ld (dmg=%d rof=%d) elite at frame %ld (dmg=%d rof=%d) veteran-victim x2=%s",
          p.vet_frame, p.vet_dmg, p.vet_rof, p.elite_frame, p.elite_dmg, p.elite_rof, vet_yes(p.x2));

  int hero_hit = -1, ctrl_hit = -1;
  vet_armor_test(run, s, hero, hc.x, hc.y, e2, hero_hit, ctrl_hit);

  const int hp0 = w.units_[static_cast<std::size_t>(hero)].strength;
  const int max = w.units_[static_cast<std::size_t>(hero)].max_strength;
  for (int f = 0; f < kVetHealFrames; ++f) s.step();
  const int hp1 = w.units_[static_cast<std::size_t>(hero)].strength;
  const int gain = hp1 - hp0;
  s.h = veterancy_fold(s.h, w);
  run.log("[vet] self-heal: hp %d -> %d (+%d over 56 frames, max %d)", hp0, hp1, gain, max);

  // The veterancy figures are already stored at this point, so nothing the crates do to the units
  // can alter the checks on them.
  const CrateDemoChecks crates = run_crate_phases(run, s, rules);

  // An elite fires his elite weapon if the profile has one, and the veteran firepower factor is
  // applied on top in either case.
  const int elite_base = hero_profile.has_elite_stats ? hero_profile.elite_stats.damage : hero_profile.damage;
  if (p.vet_frame < 0) run.fail("[vet] WEDGE: hero never became veteran");
  if (p.elite_frame < 0) run.fail("[vet] WEDGE: hero never became elite");
  // The expected values come from the rules functions rather than from fixed numbers, so edited
  // rules move both sides of the comparison. Without a promotion the fields still hold -1.
  if (p.vet_dmg != fire_damage(hero_profile.damage, 1.0, true, vr.veteran_combat, 1.0) ||
      p.vet_rof != rof_frames(hero_profile.rof, true, vr.veteran_rof, 1.0))
    run.fail("[vet] WEDGE: veteran stats not refreshed");
  if (p.elite_dmg != fire_damage(elite_base, 1.0, true, vr.veteran_combat, 1.0))
    run.fail("[vet] WEDGE: elite weapon/firepower not applied");
  if (!p.x2) run.fail("[vet] WEDGE: veteran victim did not count double");
  // The elite must take the reduced damage and the control the full damage of the same weapon.
  if (hero_hit != receive_damage(e2.damage, 1.0, true, vr.veteran_armor) || ctrl_hit != e2.damage)
    run.fail("[vet] WEDGE: VeteranArmor not applied");
  if (gain != 4) run.fail("[vet] WEDGE: elite self-heal != +4 over 56 frames");
  if (!crates.enabled_one) run.fail("[crate] WEDGE: crates not enabled / initial count != 1");
  if (!crates.collected_all) run.fail("[crate] WEDGE: a crate was never collected");
  if (!crates.typed) run.fail("[crate] WEDGE: typed crate effects / Armor->Money conversion wrong");
  if (!crates.base_healed) run.fail("[crate] WEDGE: HealBase did not heal");
  if (!crates.relocated) run.fail("[crate] WEDGE: expired crate was not relocated");

  run.hash = s.h;
  run.log("[vet] veterancy_hash=%016llx", static_cast<unsigned long long>(run.hash));
  draw_demo_frame(frame, data, w, nullptr);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

// Assets and rules are loaded once and shared, while each run builds its own World.
int run_demo_veterancy() {
  DemoData data = load_demo_data();
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data.data_dir, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const P5Art art = load_p5_art(data.data_dir, *data.main);
  const Camera camera = centered_camera(data.assets.map, kDemoViewW, kDemoViewH);
  return run_demo_twice({"demo-veterancy", "veterancy"}, camera, [&](const DemoFrame& frame) {
    // Only the drawn run shows pips and crates; the art pointer is the process's, so it is
    // cleared as soon as that run returns.
    g_p5_art = frame.render ? &art : nullptr;
    DemoRun run = simulate_veterancy(data, rules, frame);
    g_p5_art = nullptr;
    return run;
  });
}

}  // namespace qv7engine
