// The special units of the game folder in a launched match, stepped through World::step with
// the rules wired as a match wires them: deploy-fire and radiation, teleporting, veterancy
// abilities, a self-packing firing post and the parasite. Every scene also runs twice to the
// same World.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/radiation.h"
#include "tests/gamedata/ability_match.h"

namespace ability_e2e_test {

using namespace qv7gamedata;
using qv7engine::AbilityEvent;
using qv7engine::AbilityEventKind;
using qv7engine::Cellxy;

// An empty start of the eight-start map, away from both houses' start forces.
Cellxy quiet_spot(const Match& m) {
  const Cellxy a = house_home(m, 0), b = house_home(m, 1);
  for (const StartCell& s : kEightStarts) {
    const auto far = [&](Cellxy h) { return std::abs(h.x - s.x) + std::abs(h.y - s.y) > 20; };
    if (far(a) && far(b)) return {s.x, s.y};
  }
  return {-1, -1};
}

std::vector<AbilityEvent> step_collect(Match& m, int frames) {
  std::vector<AbilityEvent> all;
  for (int f = 0; f < frames; ++f) {
    m.step(1);
    for (const AbilityEvent& e : m.w().take_ability_events()) all.push_back(e);
  }
  return all;
}

int events_for(const std::vector<AbilityEvent>& events, AbilityEventKind kind, int unit) {
  int n = 0;
  for (const AbilityEvent& e : events) n += e.kind == std::int32_t(kind) && e.unit == unit;
  return n;
}

// ---- Deploy-fire and radiation -------------------------------------------------------------

struct DesoRun {
  int first_shots = 0;
  std::vector<int> rad_hit_frames, rad_damage, rad_health_lost;
  double level_hot = 0, level_cooled = 0, level_after_death = 0;
  int death_weapon_events = 0;
  std::uint64_t digest = 0;
};

// Crafted numbers over the folder's: hot ground that lasts twice its level, hurts every 15
// frames, cools a step every 60 and hurts at a quarter of its level up to 400, from an eruption
// of level 200 over the three-cell radiation warhead.
void ash_walker_crafted_rules(Match& m, int deso) {
  qv7engine::AbilityRules& a = m.w().ability_rules_;
  a.rad_duration_multiple = 2;
  a.rad_application_delay = 15;
  a.rad_level_max = 400;
  a.rad_level_delay = 60;
  a.rad_level_factor = 0.25;
  qv7engine::WeaponSpec& eruption = m.w().units_[std::size_t(deso)].ability.deploy_fire_weapon;
  eruption.rad_level = 200;
  eruption.cell_spread = 3;
  eruption.percent_at_max = 0.5;
  eruption.verses = {100, 80, 80, 40, 20, 10, 50, 10, 10, 100, 100};
}

DesoRun run_deso() {
  Match m = launch_match(true);
  const Cellxy at = quiet_spot(m);
  DesoRun out;
  const int deso = m.add("DESO", 0, at.x, at.y);
  ash_walker_crafted_rules(m, deso);
  const Cellxy d{m.unit(deso).cell_x, m.unit(deso).cell_y};
  EXPECT_TRUE(m.w().order_deploy(deso));
  std::vector<AbilityEvent> ev = step_collect(m, 1);
  out.first_shots = events_for(ev, AbilityEventKind::DeployFired, deso);
  out.level_hot = m.w().rad_.level_at(d.x, d.y);
  // Stood down after its first eruption, it leaves the ground hot for whoever walks in.
  EXPECT_TRUE(m.w().order_deploy(deso));
  const int enemy = m.add("E2", 1, d.x + 2, d.y);
  // The victim is also in reach of the walker's gun: only the frames of a radiation hit count.
  for (int f = 0; f < 40; ++f) {
    const int before = m.unit(enemy).strength;
    m.step(1);
    for (const AbilityEvent& e : m.w().take_ability_events()) {
      if (e.kind != std::int32_t(AbilityEventKind::RadiationHit) || e.unit != enemy) continue;
      out.rad_hit_frames.push_back(f);
      out.rad_damage.push_back(e.value_a);
      out.rad_health_lost.push_back(before - m.unit(enemy).strength);
    }
  }
  m.step(240);
  out.level_cooled = m.w().rad_.level_at(d.x, d.y);
  m.w().ability_kill_unit(deso, -1);
  ev = step_collect(m, 2);
  out.death_weapon_events = events_for(ev, AbilityEventKind::DeathWeaponFired, deso);
  out.level_after_death = m.w().rad_.level_at(d.x, d.y);
  m.step(30);
  out.digest = m.digest();
  return out;
}

TEST(AbilityE2e, AshWalkerLeavesHotGroundThatHurtsAndCools) {
  const DesoRun r = run_deso();
  EXPECT_EQ(r.first_shots, 1);  // the first eruption goes off in the frame of the order
  // The eruption's RadLevel at its centre.
  EXPECT_EQ(r.level_hot, 200.0);
  // Two cells from the centre the level is 85.7: 85 by the level factor .25 is 21 a hit, full
  // against the victim's armour, every 15 frames.
  ASSERT_EQ(r.rad_hit_frames.size(), 2u);
  EXPECT_EQ(r.rad_hit_frames[1] - r.rad_hit_frames[0], 15);
  EXPECT_EQ(r.rad_damage, (std::vector<int>{21, 21}));
  EXPECT_EQ(r.rad_health_lost, (std::vector<int>{21, 21}));
  EXPECT_LT(r.level_cooled, r.level_hot);
  EXPECT_EQ(r.death_weapon_events, 1);
  EXPECT_GT(r.level_after_death, r.level_cooled);
  EXPECT_EQ(run_deso().digest, r.digest);
}

// ---- Teleporting ---------------------------------------------------------------------------

struct ClegRun {
  Cellxy from, to, after_one;
  int delay = 0;
  bool busy_before_end = false, busy_after_end = true;
  std::uint64_t digest = 0;
};

ClegRun run_cleg() {
  Match m = launch_match(true);
  const Cellxy at = quiet_spot(m);
  ClegRun out;
  m.w().ability_rules_.chrono_distance_factor = 40;  // crafted over the folder's 48
  const int cleg = m.add("CLEG", 0, at.x - 4, at.y);
  out.from = {m.unit(cleg).cell_x, m.unit(cleg).cell_y};
  out.to = m.free_cell(out.from.x + 8, out.from.y);
  m.w().order_unit_move(cleg, out.to.x, out.to.y);
  for (const AbilityEvent& e : m.w().take_ability_events())
    if (e.kind == std::int32_t(AbilityEventKind::Teleported) && e.unit == cleg) out.delay = e.value_b;
  m.step(1);
  out.after_one = {m.unit(cleg).cell_x, m.unit(cleg).cell_y};
  m.step(out.delay - 2);
  out.busy_before_end = m.unit(cleg).frozen;
  m.step(2);
  out.busy_after_end = m.unit(cleg).frozen;
  m.step(30);
  out.digest = m.digest();
  return out;
}

TEST(AbilityE2e, WardenBlinksAndStandsFrozen) {
  const ClegRun r = run_cleg();
  ASSERT_EQ(r.to.y, r.from.y);
  ASSERT_EQ(r.to.x, r.from.x + 8);
  EXPECT_EQ(r.after_one.x, r.to.x);
  EXPECT_EQ(r.after_one.y, r.to.y);
  // 8 cells are 2048 leptons; at 40 leptons a frame that is 51 frames, above the minimum of 20.
  EXPECT_EQ(r.delay, 51);
  EXPECT_TRUE(r.busy_before_end);
  EXPECT_FALSE(r.busy_after_end);
  EXPECT_EQ(run_cleg().digest, r.digest);
}

// ---- Veterancy abilities -------------------------------------------------------------------

struct HealRun {
  std::vector<int> healed;  // health gained per unit
  std::vector<int> damage;
  std::uint64_t digest = 0;
};

// An elite Arc Tank (SELF_HEAL at elite), a plain one, a siege tank (self-healing by type) and a
// veteran Hunter Tank (FIREPOWER at veteran) beside a plain one.
HealRun run_heal(int frames) {
  Match m = launch_match(true);
  const Cellxy at = quiet_spot(m);
  std::vector<int> units = {m.add("TTNK", 0, at.x, at.y), m.add("TTNK", 0, at.x, at.y),
                            m.add("APOC", 0, at.x, at.y), m.add("TNKD", 0, at.x, at.y),
                            m.add("TNKD", 0, at.x, at.y)};
  m.w().units_[std::size_t(units[0])].vet.veterancy = 2.0f;
  m.w().units_[std::size_t(units[3])].vet.veterancy = 1.0f;
  m.step(1);  // ranks follow the values
  HealRun out;
  std::vector<int> start;
  for (const int u : units) {
    m.w().units_[std::size_t(u)].strength = 100;
    start.push_back(100);
    out.damage.push_back(m.unit(u).damage);
  }
  m.step(frames);
  for (std::size_t i = 0; i < units.size(); ++i)
    out.healed.push_back(m.unit(units[i]).strength - start[i]);
  out.digest = m.digest();
  return out;
}

TEST(AbilityE2e, EliteAndSelfHealingUnitsMendOnePointAnInterval) {
  // RepairRate .016 of a minute: a point every 14 frames.
  const HealRun r = run_heal(140);
  EXPECT_EQ(r.healed[0], 10);
  EXPECT_EQ(r.healed[1], 0);
  EXPECT_EQ(r.healed[2], 10);
  EXPECT_EQ(r.healed[3], 0);  // a veteran Hunter Tank heals only once elite
  EXPECT_EQ(r.damage[3], 99);  // its cannon's 90 by VeteranCombat 1.1
  EXPECT_EQ(r.damage[4], 90);
  EXPECT_EQ(run_heal(140).digest, r.digest);
}

// ---- The self-packing firing post ---------------------------------------------------------

struct FortRun {
  bool deployed_at_once = false;
  bool deployed_before = false, deployed_after = true;
  int enemy_health_before = 0, enemy_health_after = 0;
  std::uint64_t digest = 0;
};

FortRun run_fort() {
  Match m = launch_match(true);
  const Cellxy at = quiet_spot(m);
  FortRun out;
  const int fort = m.add("BFRT", 0, at.x, at.y);
  const int enemy = m.add("E2", 1, m.unit(fort).cell_x + 1, m.unit(fort).cell_y);
  out.enemy_health_before = m.unit(enemy).strength;
  EXPECT_TRUE(m.w().order_deploy(fort));
  out.deployed_at_once = m.unit(fort).deployed;
  out.enemy_health_after = m.unit(enemy).strength;
  m.step(149);
  out.deployed_before = m.unit(fort).deployed;
  m.step(2);
  out.deployed_after = m.unit(fort).deployed;
  out.digest = m.digest();
  return out;
}

TEST(AbilityE2e, FortressCarrierShellsAroundItAndPacksUpAfter150Frames) {
  const FortRun r = run_fort();
  EXPECT_TRUE(r.deployed_at_once);
  EXPECT_LT(r.enemy_health_after, r.enemy_health_before);
  EXPECT_TRUE(r.deployed_before);
  EXPECT_FALSE(r.deployed_after);
  EXPECT_EQ(run_fort().digest, r.digest);
}

// ---- The parasite ---------------------------------------------------------------------------

struct DroneRun {
  int attached = 0, ticks = 0;
  int host_health_before = 0, host_health_after = 0;
  std::uint64_t digest = 0;
};

DroneRun run_drone() {
  Match m = launch_match(true);
  const Cellxy at = quiet_spot(m);
  DroneRun out;
  const int host = m.add("MTNK", 0, at.x, at.y);
  const int drone = m.add("DRON", 1, at.x + 1, at.y);
  out.host_health_before = m.unit(host).strength;
  m.w().commit_attack_target(drone, host, -1);
  const std::vector<AbilityEvent> ev = step_collect(m, 120);
  out.attached = events_for(ev, AbilityEventKind::ParasiteAttached, drone);
  for (const AbilityEvent& e : ev) out.ticks += e.kind == std::int32_t(AbilityEventKind::ParasiteTick);
  out.host_health_after = m.unit(host).strength;
  out.digest = m.digest();
  return out;
}

TEST(AbilityE2e, CrawlerLatchesOnAVehicleAndDrainsIt) {
  const DroneRun r = run_drone();
  EXPECT_EQ(r.attached, 1);
  EXPECT_GT(r.ticks, 0);
  EXPECT_LT(r.host_health_after, r.host_health_before);
  EXPECT_EQ(run_drone().digest, r.digest);
}

}  // namespace ability_e2e_test
