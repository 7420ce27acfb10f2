// The abilities demo's first three stages: a parasite drone on a heavy tank and on an
// infantryman, and a deployed walker's radiation.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/world/radiation.h"
#include "play/demo/demo_abilities_run.h"

namespace qv7engine {

namespace {

// An upper bound, since the loop stops at the drone's exit. Eight ticks 60 frames apart span 7 *
// 60 = 420 frames, which leaves 480 for the approach.
constexpr int kDroneHtnkFrames = 900;
constexpr int kDroneGiFrames = 200;
// Room for four eruptions 60 frames apart: with the first at loop frame t below 60, the fourth
// comes at t + 180, inside 240.
constexpr int kDesoFrames = 240;
// Late enough for a second eruption if the first came by loop frame 10, since 10 + 60 = 70.
constexpr int kDesoAddReadAt = 70;
constexpr int kDesoMidImageAt = 120;

void ability_target_unit(Unit& attacker, int target) {
  attacker.target_unit = target;
  attacker.attack_ordered = true;
}

}  // namespace

// Measures the parasite's rhythm from events alone: attach, ticks and exit are stamped with the
// frame that step returned, and -1 marks an event that never came. The host is spawned unarmed, so
// its own damage is zero.
void ability_stage_drone_vs_htnk(AbilityDemo& d) {
  d.begin_stage(false);
  std::int64_t infect = -1, drone_exit = -1;
  std::vector<std::int64_t> tick_frames;
  std::vector<int> tick_amounts;
  bool host_dead = false, drone_on_map = false, pop_out_failed = true;
  if (d.found()) {
    const int drone = d.spawn_unit("DRON", d.x(), d.y() + 2, 1, false);
    const int host = d.spawn_unit("HTNK", d.x() + 3, d.y() + 2, 0, true);
    ability_target_unit(d.unit(drone), host);
    // The exit ends the loop only after that frame's whole event batch is read, so a killing tick
    // in the same batch is still counted.
    for (int i = 0; i < kDroneHtnkFrames && drone_exit < 0; ++i) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        if (ability_event_is(e, AbilityEventKind::ParasiteAttached)) infect = f;
        if (ability_event_is(e, AbilityEventKind::ParasiteTick)) {
          tick_frames.push_back(f);
          tick_amounts.push_back(e.value_a);
        }
        if (ability_event_is(e, AbilityEventKind::ParasiteExit) || ability_event_is(e, AbilityEventKind::ParasiteLost))
          drone_exit = f;
      }
    }
    const Unit& h = d.unit(host);
    const Unit& dr = d.unit(drone);
    // A host in its death sequence counts as dead: a death_clock of 0 or more is accepted even
    // while alive is still set.
    host_dead = !h.alive || h.death_clock >= 0;
    drone_on_map = dr.carrier < 0 && dr.parasite < 0 && dr.alive;
    // Starts as true and is cleared only here, so a stage without an open area also reports this
    // failure.
    pop_out_failed = h.alive_not_dying() || drone_exit < 0;
  }
  const int ticks = static_cast<int>(tick_frames.size());
  const std::int64_t first_tick = ticks > 0 ? tick_frames.front() : -1;
  // The starting values demand evidence: one tick proves no gap, and no tick proves no damage.
  // Ticks at frames 10, 70 and 130 keep gap60 true, while 10, 70 and 131 clear it.
  bool gap60 = ticks >= 2, dmg50 = ticks >= 1;
  for (std::size_t i = 1; i < tick_frames.size(); ++i) gap60 = gap60 && tick_frames[i] == tick_frames[i - 1] + 60;
  for (int amount : tick_amounts) dmg50 = dmg50 && amount == 50;
  d.end_stage(
      "[ab] stage1 drone_vs_htnk: infect=%lld first_tick=%lld ticks=%d gap60=%s dmg50=%s host_dead=%s "
      "drone_exit=%lld drone_on_map=%s",
      static_cast<long long>(infect), static_cast<long long>(first_tick), ticks, ability_demo_yes(gap60),
      ability_demo_yes(dmg50), ability_demo_yes(host_dead), static_cast<long long>(drone_exit),
      ability_demo_yes(drone_on_map));
  d.wedge_if(!d.found(), "stage1: no open area");
  // The first tick must fall in the same frame as the attach, not one interval later.
  d.wedge_if(infect < 0 || ticks == 0 || first_tick != infect, "drone first tick is not immediate");
  // The tick count follows from the host's strength: 400 / 50 = 8.
  d.wedge_if(!gap60 || !dmg50 || ticks != 8, "drone ticks are not 8 x 50 dmg every 60 frames vs a 400-HP heavy");
  d.wedge_if(pop_out_failed, "the drone did not pop out when its host died");
}

void ability_stage_drone_vs_e1(AbilityDemo& d) {
  d.begin_stage(false);
  std::int64_t infect = -1, exit = -1;
  int ticks = 0, kill_dmg = -1;
  if (d.found()) {
    const int drone = d.spawn_unit("DRON", d.x(), d.y() + 2, 1, false);
    const int gi = d.spawn_unit("E1", d.x() + 3, d.y() + 2, 0, true);
    ability_target_unit(d.unit(drone), gi);
    // Unlike the tank stage, this loop runs its full length, so an unwanted second tick after the
    // kill would still be counted.
    for (int i = 0; i < kDroneGiFrames; ++i) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        if (ability_event_is(e, AbilityEventKind::ParasiteAttached)) infect = f;
        if (ability_event_is(e, AbilityEventKind::ParasiteTick)) {
          ++ticks;
          kill_dmg = e.value_a;
        }
        if (ability_event_is(e, AbilityEventKind::ParasiteExit)) exit = f;
      }
    }
  }
  d.end_stage("[ab] stage2 drone_vs_e1: infect=%lld ticks=%d kill_dmg=%d exit=%lld", static_cast<long long>(infect),
              ticks, kill_dmg, static_cast<long long>(exit));
  // infect and exit would also match if both stayed at -1; the demand for exactly one tick rules
  // that case out.
  d.wedge_if(ticks != 1 || kill_dmg != 125 || infect != exit,
             "infantry was not killed on the drone's first tick (dmg=Health) with the drone ejected that frame");
}

// Places targets around the deployed walker and compares their radiation hits with the engine's
// own formula. The second infantryman's survival, the tank's first hit and the number of sites are
// logged and hashed but have no check of their own.
void ability_stage_deso(AbilityDemo& d) {
  d.begin_stage(false);
  int eruptions = 0, g1_hits = 0, g1_first = -1, tank_first = -1, sites = 0, deso_hp = -1;
  double center0 = -1.0, center_after_add = -1.0;
  bool phase16 = true, g2_alive = false, deso_hurt = false;
  if (d.found()) {
    const int x = d.x(), y = d.y();
    const int deso = d.spawn_unit("DESO", x, y + 2, 0, false);
    const int g1 = d.spawn_unit("E2", x + 5, y + 2, 1, true);
    const int g2 = d.spawn_unit("E2", x + 9, y + 2, 1, true);
    const int tank = d.spawn_unit("HTNK", x + 7, y + 4, 1, true);
    d.world().order_deploy(deso);
    for (int c = 0; c < kDesoFrames; ++c) {
      const std::int64_t f = d.step();
      for (const AbilityEvent& e : d.take_events()) {
        if (ability_event_is(e, AbilityEventKind::DeployFired)) {
          // The level is read as soon as the first eruption is seen, before a later one can add to
          // the same cell.
          if (++eruptions == 1) center0 = d.world().rad_.level_at(x, y + 2);
        }
        if (!ability_event_is(e, AbilityEventKind::RadiationHit)) continue;
        // The phase is tested on the World's frame counter, not the loop index, so hits must land
        // on frames 16, 32, 48 and so on, regardless of when the walker deployed.
        phase16 = phase16 && f % 16 == 0;
        if (e.unit == g1) {
          ++g1_hits;
          // Only the first hit is kept for the comparison, because later eruptions change the
          // level under this target.
          if (g1_first < 0) g1_first = e.value_a;
        }
        if (e.unit == tank && tank_first < 0) tank_first = e.value_a;
      }
      // Sampled by loop index after the step; a value above 500 shows that the second eruption
      // raised the existing level instead of merely resetting it.
      if (c == kDesoAddReadAt) center_after_add = d.world().rad_.level_at(x, y + 2);
      if (c == kDesoMidImageAt) d.capture(x + 4, y + 2, d.inputs().mid_png);
    }
    sites = d.world().rad_.live_sites();
    deso_hp = d.unit(deso).strength;
    deso_hurt = d.unit(deso).strength != d.unit(deso).max_strength;
    g2_alive = d.unit(g2).alive_not_dying();
  }
  // The first argument is g1's distance: five cells at 256 units each is 1280. Moving g1 to
  // another column requires changing it too.
  const int expect = rad_damage(rad_cell_amount(1280, 2688, 500), AbilityRules{});
  d.end_stage(
      "[ab] stage3 DESO: eruptions=%d center0=%.3f center_after_add=%.3f sites=%d g1_hits=%d g1_first=%d "
      "expect=%d tank_first=%d phase16=%s deso_hp=%d g2_alive=%s",
      eruptions, center0, center_after_add, sites, g1_hits, g1_first, expect, tank_first, ability_demo_yes(phase16),
      deso_hp, ability_demo_yes(g2_alive));
  // 240 frames at one eruption per 60 give four.
  d.wedge_if(eruptions != 4, "deployed DESO did not erupt every 60 frames (ROF=60)");
  d.wedge_if(std::fabs(center0 - 500) > 0.000001, "RadSite center is not RadLevel=500");
  d.wedge_if(center_after_add <= 500, "a re-fired eruption did not Add to the site");
  d.wedge_if(!phase16, "radiation damage off the absolute 16-frame phase");
  d.wedge_if(g1_first != expect, "radiation damage formula drifted (ftol(ftol(lvl)*0.2) x Verses)");
  d.wedge_if(deso_hurt, "an ImmuneToRadiation DESO took damage");
}

}  // namespace qv7engine
