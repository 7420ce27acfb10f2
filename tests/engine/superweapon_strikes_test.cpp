// What fired superweapons do to the map: the nuclear missile's flight and blast, the lightning
// storm's bolts, the iron curtain, the chronosphere and the radius damage they share.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/world/damage_hooks.h"
#include "tests/engine/sw_fixture.h"

namespace qv7engine {
namespace superweapon_strikes_test {

using testing::kSwFrame;
using testing::sw_hundred;
using testing::SwWorld;
using T = SuperweaponType;
using K = SwEventKind;

// The events pushed since the last call, read frame by frame so that the queue's trimming
// loses none.
struct EventTap {
  // The seq of the newest event already handed out. Events are expected in rising seq, so the last
  // one taken is also the highest.
  std::int32_t seen = 0;
  std::vector<SwEvent> take(const World& w) {
    std::vector<SwEvent> out;
    for (const SwEvent& e : w.an_.sw_events)
      if (e.seq > seen) out.push_back(e);
    // An empty result leaves the mark as it was, so quiet frames do not lose the place.
    if (!out.empty()) seen = out.back().seq;
    return out;
  }
};

TEST(NuclearStrike, DescendsAtFrameTwoHundredAndDetonatesAtFourHundred) {
  SwWorld s;
  const int victim = s.tank(20, 20, 1);
  const int own = s.tank(21, 20, 0);
  // The grant gives damage 500, a radius of 3 cells and half of the damage at the edge; the
  // expected losses and the hot ground below follow from these.
  s.ready(0, T::Nuke, 500, 3, 0.5);
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::Nuke, 20, 20, -1, -1));
  EventTap tap;
  // Discards the events of the firing itself, so that the loop sees just those of the flight.
  tap.take(s.w);
  int descent = -1, detonated = -1;
  for (int f = 1; f <= 400; ++f) {
    s.w.step(kSwFrame);
    for (const SwEvent& e : tap.take(s.w)) {
      if (e.kind == static_cast<std::int32_t>(K::NukeDescent)) descent = f;
      if (e.kind == static_cast<std::int32_t>(K::Detonated)) detonated = f;
    }
    // One frame before the blast the victim is still whole, which rules out damage applied early.
    if (f == 399) {
      EXPECT_EQ(s.unit(victim).strength, 100);
    }
  }
  EXPECT_EQ(descent, 200);
  EXPECT_EQ(detonated, 400);
  EXPECT_TRUE(s.w.an_.strikes.empty());
  // The firing house's record: 500 at the centre, 500 x (1 - 0.5 x 256 / 768) one cell off,
  // the firing house's own units included.
  EXPECT_EQ(s.unit(victim).strength, 100 - 500);
  // The neighbour loses 500 x 5 / 6 = 416.67, cut down to 416. Strength may fall below zero, so
  // the full loss stays visible.
  EXPECT_EQ(s.unit(own).strength, 100 - 416);
  EXPECT_GE(s.unit(victim).death_clock, 0);
  // Hot ground of level 500 and radius 3 at the target.
  ASSERT_EQ(s.w.rad_.sites.size(), 1u);
  EXPECT_EQ(s.w.rad_.sites[0].cell_x, 20);
  EXPECT_EQ(s.w.rad_.sites[0].cell_y, 20);
  EXPECT_EQ(s.w.rad_.sites[0].radius, 3);
  EXPECT_EQ(s.w.rad_.sites[0].level, 500);
}

TEST(NuclearStrike, ValuesOfTheLastGrantOrTheBuiltInOnes) {
  struct Case {
    bool granted;
    int health_one_cell_off;
  };
  // Built in: 600 over 10 cells at 2% at the edge; one cell off 600 x (1 - 0.098).
  for (const Case c : {Case{true, 100 - 300}, Case{false, 100 - 541}}) {
    SwWorld s;
    // Damage 400 over 2 cells with half at the edge leaves 400 x (1 - 0.5 x 1 / 2) = 300 one cell
    // off. Without a grant the built-in values give 541.2, cut to 541.
    if (c.granted) s.w.grant_superweapon(1, T::Nuke, 5, 400, 2, 0.5, sw_hundred());
    const int u = s.tank(9, 8, 1);
    // Level 0 means no hot ground, so the site list must stay empty and the blast alone is
    // measured.
    s.w.an_.params.nuke_rad_level = 0;
    s.w.an_nuke_detonate(SwStrike{kStrikeNuke, 0, 8, 8, 1, 1, 400, 0, 0, 1, {}, true});
    EXPECT_EQ(s.unit(u).strength, c.health_one_cell_off) << c.granted;
    EXPECT_TRUE(s.w.rad_.sites.empty());
    EXPECT_EQ(s.w.an_.sw_events.back().kind, static_cast<std::int32_t>(K::Detonated));
    EXPECT_EQ(s.w.an_.sw_events.back().cell2_x, 1);
  }
}

TEST(StrikeStep, TwoFramesOfDtStepTwice) {
  SwWorld s;
  s.ready(0, T::Nuke);
  s.ready(0, T::LightningStorm);
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::Nuke, 3, 3, -1, -1));
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::LightningStorm, 9, 9, -1, -1));
  // The step turns the elapsed time into a whole number of frames and ages both strikes by that
  // many, so a slow host frame does not delay a strike.
  s.w.step_superweapon(2 * kSwFrame);
  ASSERT_EQ(s.w.an_.strikes.size(), 2u);
  EXPECT_EQ(s.w.an_.strikes[0].age, 2);
  EXPECT_EQ(s.w.an_.strikes[1].age, 2);
  s.w.an_step_strikes(0.0);  // at least one
  EXPECT_EQ(s.w.an_.strikes[0].age, 3);
  // An infinite time cannot be turned into a frame count, and it counts as one frame, as zero
  // does.
  s.w.an_step_strikes(std::numeric_limits<double>::infinity());
  EXPECT_EQ(s.w.an_.strikes[0].age, 4);
}

TEST(LightningStorm, DefaultTimingOfBolts) {
  SwWorld s(40, 40);
  ASSERT_TRUE(s.w.trigger_lightning_storm(0, 20, 20));
  EventTap tap;
  tap.take(s.w);
  int first_bolt = -1, centre = 0, scattered = 0, last_frame = -1;
  for (int f = 1; f <= 440; ++f) {
    s.w.step(kSwFrame);
    for (const SwEvent& e : tap.take(s.w)) {
      ASSERT_EQ(e.kind, static_cast<std::int32_t>(K::Bolt));
      if (first_bolt < 0) first_bolt = f;
      (e.cell_x == 20 && e.cell_y == 20 ? centre : scattered) += 1;
      last_frame = f;
    }
    if (f == 430) {
      EXPECT_EQ(s.w.an_.strikes.size(), 1u);
    }
    // The last bolt falls in frame 430 with the storm still listed; it is removed one frame later.
    if (f == 431) {
      EXPECT_TRUE(s.w.an_.strikes.empty());
    }
  }
  // Scattered bolts from frame 255, the centre every tenth frame from 260 to 430.
  EXPECT_EQ(first_bolt, 255);
  // (430 - 260) / 10 + 1 = 18.
  EXPECT_EQ(centre, 18);
  EXPECT_GT(scattered, 20);
  // One scattered bolt per 5 frames from 255 to 430 would make (430 - 255) / 5 + 1 = 36. The count
  // may be lower, so the test sets a range and not one number.
  EXPECT_LE(scattered, 36);
  EXPECT_EQ(last_frame, 430);
}

TEST(LightningStorm, ScatteredBoltsKeepTheirDistance) {
  SwWorld s(40, 40);
  s.w.an_.params.lightning_deferment = 0;
  // A longer storm with no waiting time gives up to 600 / 5 = 120 scattered bolts, enough to test
  // their spacing more than a hundred times.
  s.w.an_.params.lightning_storm_duration = 600;
  ASSERT_TRUE(s.w.trigger_lightning_storm(0, 20, 20));
  EventTap tap;
  std::vector<SwEvent> bolts;
  for (int f = 0; f < 600; ++f) {
    s.w.step(kSwFrame);
    for (const SwEvent& e : tap.take(s.w)) bolts.push_back(e);
  }
  int scattered = 0;
  for (std::size_t k = 0; k < bolts.size(); ++k) {
    const SwEvent& b = bolts[k];
    EXPECT_LE(std::abs(b.cell_x - 20), 5);
    EXPECT_LE(std::abs(b.cell_y - 20), 5);
    // Centre bolts fall where they must and are exempt from the distance rule, but they still
    // count as neighbours for the scattered bolts after them.
    if (b.cell_x == 20 && b.cell_y == 20) continue;
    ++scattered;
    // A bolt is compared with the six before it, as many as the storm remembers; an older one may
    // be closer. The distance is the sum of both axis distances and must be at least 3.
    for (std::size_t j = k >= 6 ? k - 6 : 0; j < k; ++j)
      EXPECT_GE(std::abs(bolts[j].cell_x - b.cell_x) + std::abs(bolts[j].cell_y - b.cell_y), 3)
          << k << " " << j;
  }
  EXPECT_GT(scattered, 100);
}

TEST(LightningStorm, ANarrowStormScattersWithinOneCellUpAndLeft) {
  for (const int spread : {0, 2, 3}) {
    SwWorld s;
    s.w.an_.params.lightning_deferment = 0;
    s.w.an_.params.lightning_cell_spread = spread;
    // No separation, so bolts may hit the same cells again; with four cells to choose from, a
    // distance rule would block many of them.
    s.w.an_.params.lightning_separation = 0;
    s.w.an_.params.lightning_hit_delay = 1000;  // scattered bolts only
    ASSERT_TRUE(s.w.trigger_lightning_storm(0, 10, 10));
    EventTap tap;
    tap.take(s.w);
    int bolts = 0;
    bool seen[2][2] = {};
    for (int f = 0; f < 180; ++f) {
      s.w.step(kSwFrame);
      for (const SwEvent& e : tap.take(s.w)) {
        ++bolts;
        ASSERT_TRUE(e.cell_x == 9 || e.cell_x == 10) << spread;
        ASSERT_TRUE(e.cell_y == 9 || e.cell_y == 10) << spread;
        seen[e.cell_x - 9][e.cell_y - 9] = true;
      }
    }
    // 180 frames at one bolt per 5 frames make 36. None may be skipped, since nothing restricts
    // the choice here.
    EXPECT_EQ(bolts, 36) << spread;
    // All four cells must turn up, which shows that the offset varies on both axes and is not
    // stuck at one value.
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]) << spread;
  }
}

TEST(LightningStorm, BoltMemoryHoldsSixPairsAndAllZeroVersesCountAsFull) {
  SwWorld s;
  s.w.an_.params.lightning_wh_verses.fill(0);
  const int u = s.tank(4, 4, 1);
  SwStrike storm{kStrikeStorm, 0, 4, 4, 0, 0, 0, 0, 0, 1, {}, false};
  // Eight bolts at (0, 1) to (7, 1) push out the two oldest pairs, so the memory starts with (2,
  // 1). They fall three rows from the tank and do not hurt it.
  for (int i = 0; i < 8; ++i) s.w.an_storm_bolt(storm, i, 1);
  EXPECT_EQ(storm.recent_bolts, (std::vector<std::int32_t>{2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1}));
  s.w.an_storm_bolt(storm, 4, 4);
  // The bolt's whole 250 arrives although the percentages were zeroed: a table with nothing but
  // zeros is read as 100 percent.
  EXPECT_EQ(s.unit(u).strength, 100 - 250);
}

struct AreaCase {
  const char* name;
  double ux, uy;  // the unit's position, cells
  double spread, percent;
  int expected_damage;
};

TEST(AreaDamage, FalloffFromTheCentreToTheEdge) {
  // The loss is 200 x (1 - (1 - percent) x distance / spread), with the spread rounded to half
  // cells at the low end and to 3 for 2.5. For example, 1.5 cells off with spread 3 and percent 0
  // gives 200 x 0.5 = 100. The edge itself still belongs to the blast: 0.5 cells off with spread
  // 0.5 and percent 0.25 gives 50.
  const AreaCase cases[] = {
      {"at the centre", 10, 10, 2, 0.5, 200},
      {"at the edge", 12, 10, 2, 0.5, 100},
      {"half way", 10, 11, 2, 0.5, 150},
      {"past the edge", 12.05, 10, 2, 0.5, 0},
      {"small spread rounds up to half a cell", 10.5, 10, 0.4, 0.25, 50},
      {"beyond half a cell", 11, 10, 0.4, 0.25, 0},
      {"spread 2.5 rounds to 3", 13, 10, 2.5, 0, 0},
      {"spread 2.5 inside 3", 11.5, 10, 2.5, 0, 100},
  };
  for (const AreaCase& c : cases) {
    SwWorld s;
    const int u = s.tank(static_cast<int>(c.ux), static_cast<int>(c.uy), 1);
    // The helper takes whole cells, so the exact position is set afterwards; without it 12.05
    // would be tested as 12, inside the blast.
    s.unit(u).pos_x = c.ux;
    s.unit(u).pos_y = c.uy;
    s.unit(u).strength = 1000;
    s.w.an_area_damage(0, 10, 10, 200, c.spread, c.percent, sw_hundred(), false, false, 0, 0, -1);
    EXPECT_EQ(1000 - s.unit(u).strength, c.expected_damage) << c.name;
  }
}

TEST(AreaDamage, ArmourFlyersCarriedOwnAndCurtainedUnits) {
  SwWorld s;
  SwVerses v = sw_hundred();
  v[2] = 50;
  const int armoured = s.tank(10, 10, 1);
  s.unit(armoured).armor = 2;
  const int flyer = s.tank(10, 10, 1);
  s.unit(flyer).flier = true;
  s.unit(flyer).altitude = 300;
  const int carried = s.tank(10, 10, 1);
  s.unit(carried).carrier = armoured;
  const int own = s.tank(10, 10, 0);
  const int curtained = s.tank(10, 10, 1);
  s.unit(curtained).air_naval.curtain_frames = 5;
  // Percent 1 means no falloff, so a loss shows nothing but the armour: 80 x 50 / 100 = 40. The
  // first flag leaves out the air and the second spares the firing house's own units; the next
  // call swaps both.
  s.w.an_area_damage(0, 10, 10, 80, 1, 1, v, false, true, 0, 0, -1);
  EXPECT_EQ(s.unit(armoured).strength, 100 - 40);
  EXPECT_EQ(s.unit(flyer).strength, 100);
  EXPECT_EQ(s.unit(carried).strength, 100);
  EXPECT_EQ(s.unit(own).strength, 100);
  EXPECT_EQ(s.unit(curtained).strength, 100);
  // Flyers are hit only when the blast reaches the air, at their height's distance.
  s.w.an_area_damage(0, 10, 10, 80, 2, 0, v, true, false, 256, 0, -1);
  EXPECT_EQ(s.unit(flyer).strength, 100 - 73);  // 44 leptons below: 80 x (1 - 44 / 512)
  EXPECT_EQ(s.unit(own).strength, 100 - 40);    // 256 leptons under the blast
  EXPECT_EQ(s.unit(carried).strength, 100);
}

TEST(AreaDamage, BuildingsByTheirNearestCellAndNeverUnderACurtain) {
  SwWorld s;
  const int near = s.structure(0, 12, 8, 2, 2, 1, 500);
  // Its nearest cell (8, 10) is just 2 cells from the blast, closer than the building that is
  // hurt, so the curtain alone protects it.
  const int curtained = s.structure(0, 7, 9, 2, 2, 1, 500);
  s.building(curtained).invulnerable_frames = 10;
  const int far = s.structure(0, 20, 20, 2, 2, 1, 500);
  s.w.an_area_damage(1, 10, 10, 300, 4, 0, sw_hundred(), false, false, 0, 0, -1);
  // The nearest foundation cell (12, 9) lies sqrt(5) cells away.
  EXPECT_EQ(s.building(near).strength, 500 - 132);
  EXPECT_EQ(s.building(curtained).strength, 500);
  EXPECT_EQ(s.building(far).strength, 500);
  // 600 at the corner cell exceeds the 368 left, and the state changes to destroyed.
  s.w.an_area_damage(1, 12, 8, 600, 1, 1, sw_hundred(), false, false, 0, 0, -1);
  EXPECT_EQ(s.building(near).state, kBuildingDestroyed);
  // Plain damage the same way.
  s.w.an_damage_building(curtained, 1000);
  EXPECT_EQ(s.building(curtained).strength, 500);
  s.w.an_damage_building(far, 499);
  EXPECT_EQ(s.building(far).strength, 1);
}

TEST(AreaDamage, OnlyTheCentreWallInAHalfCellBlast) {
  SwWorld s;
  // Three walls in a row, so that both neighbours of the centre can show whether the blast leaks
  // out of its cell.
  for (int x = 9; x <= 11; ++x) s.w.mark_wall_overlay(x, 10, 100, 3, false);
  const int before_left = s.w.wall_overlay_stage(9, 10);
  const int before_centre = s.w.wall_overlay_stage(10, 10);
  s.w.an_area_damage(0, 10, 10, 1000, 0.4, 1, sw_hundred(), false, false, 0, 1, -1);
  EXPECT_GT(s.w.wall_overlay_stage(10, 10), before_centre);
  EXPECT_EQ(s.w.wall_overlay_stage(9, 10), before_left);
  EXPECT_EQ(s.w.wall_overlay_stage(11, 10), before_left);
  // Lifted off the ground, the blast leaves the walls alone.
  const int centre = s.w.wall_overlay_stage(10, 10);
  s.w.an_area_damage(0, 10, 10, 1000, 0.4, 1, sw_hundred(), false, false, 50, 1, -1);
  EXPECT_EQ(s.w.wall_overlay_stage(10, 10), centre);
}

TEST(AreaDamage, ReportsWhatWasLostToTheDamageFeed) {
  struct Fed {
    bool building;
    int victim, house, amount;
  };
  // The feed's function takes no captures, so the list has static storage to be within its reach.
  // It also outlives the test, which is why it is cleared first.
  static std::vector<Fed> fed;
  fed.clear();
  DamageFeed& feed = damage_feed();
  // The feed is shared by the whole program. It is put back before the assertions, because a
  // failing ASSERT leaves the function at once and would keep the hook in place for later tests.
  const DamageFeed saved = feed;
  feed.fn = [](void*, bool b, int v, int h, int d) { fed.push_back({b, v, h, d}); };
  SwWorld s;
  const int u = s.tank(5, 5, 1);
  const int b = s.structure(0, 5, 6, 1, 1, 1, 500);
  s.w.an_area_damage(2, 5, 5, 60, 2, 1, sw_hundred(), false, false, 0, 0, -1);
  // A blast with house -1 has nobody to credit, so the same damage adds nothing to the list and
  // two entries remain.
  s.w.an_area_damage(-1, 5, 5, 60, 2, 1, sw_hundred(), false, false, 0, 0, -1);
  feed = saved;
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_FALSE(fed[0].building);
  EXPECT_EQ(fed[0].victim, u);
  EXPECT_EQ(fed[0].house, 2);
  EXPECT_EQ(fed[0].amount, 60);
  EXPECT_TRUE(fed[1].building);
  EXPECT_EQ(fed[1].victim, b);
  EXPECT_EQ(fed[1].amount, 60);
}

TEST(AreaDamage, UnitDamageKillsAndRecordsTheDeath) {
  SwWorld s;
  const int u = s.infantry(3, 3, 1);
  s.unit(u).target_unit = 0;
  // Zero damage is a no-op; the target set above is still there to be cleared by the real hit.
  s.w.an_damage_unit(u, 0, 4, 7);
  EXPECT_EQ(s.unit(u).strength, 100);
  s.w.an_damage_unit(u, 100, 4, 7);
  EXPECT_EQ(s.unit(u).death_clock, 0);
  EXPECT_EQ(s.unit(u).vet.killer, 4);
  EXPECT_EQ(s.unit(u).inf_death, 7);
  EXPECT_EQ(s.unit(u).anim.death_kind, 7);  // its dying sequence and death animation follow it
  EXPECT_EQ(s.unit(u).target_unit, -1);
  // The cell is freed when the unit starts dying, not when its death animation ends.
  EXPECT_EQ(s.w.occ_.at(3, 3), -1);
  // A second hit on a dying unit changes neither its strength nor its killer, so the credit stays
  // with house 4.
  s.w.an_damage_unit(u, 100, 5, 8);  // already dying
  EXPECT_EQ(s.unit(u).strength, 0);
  EXPECT_EQ(s.unit(u).vet.killer, 4);
}

TEST(IronCurtain, ProtectsMachinesAndKillsTheLiving) {
  SwWorld s;
  s.ready(0, T::IronCurtain);
  const int tank = s.tank(10, 10, 1);
  const int ship = s.ship(11, 10, 1);
  const int man = s.infantry(9, 9, 1);
  const int beast = s.tank(10, 11, 1);
  // A vehicle by its other fields, but organic, and that alone makes the curtain kill it.
  s.unit(beast).air_naval.an_type.organic = true;
  const int flying = s.tank(11, 11, 1);
  s.unit(flying).flier = true;
  s.unit(flying).altitude = 200;
  const int shifted = s.tank(9, 11, 1);
  // A unit still warping is passed over: it gets no protection and takes no harm.
  s.unit(shifted).air_naval.warp_frames = 3;
  const int outside = s.infantry(12, 10, 1);
  // Two cells wide from (8, 10), so just its right cell (9, 10) lies in the 3x3 area. Touching it
  // is enough.
  const int hq = s.structure(0, 8, 10, 2, 1, 1, 700);
  // The curtain must also cancel a kill that was already scheduled, or the building would fall
  // while protected.
  s.building(hq).delayed_kill = true;
  s.building(hq).delayed_kill_frame = 99;
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::IronCurtain, 10, 10, -1, -1));
  EXPECT_EQ(s.unit(tank).air_naval.curtain_frames, 750);
  EXPECT_EQ(s.unit(tank).strength, 100);
  EXPECT_EQ(s.unit(ship).air_naval.curtain_frames, 750);
  EXPECT_EQ(s.unit(man).death_clock, 0);
  EXPECT_EQ(s.unit(beast).death_clock, 0);
  EXPECT_EQ(s.unit(beast).air_naval.curtain_frames, 0);
  EXPECT_EQ(s.unit(flying).air_naval.curtain_frames, 0);
  EXPECT_EQ(s.unit(flying).strength, 100);
  EXPECT_EQ(s.unit(shifted).air_naval.curtain_frames, 0);
  EXPECT_EQ(s.unit(shifted).strength, 100);
  EXPECT_EQ(s.unit(outside).strength, 100);
  EXPECT_FALSE(s.building(hq).delayed_kill);
  EXPECT_EQ(s.building(hq).delayed_kill_frame, 0);
  EXPECT_EQ(s.building(hq).invulnerable_frames, 750);
  EXPECT_EQ(s.w.an_.sw_events.back().kind, static_cast<std::int32_t>(K::Activated));
  // Nothing the blast of a bolt does reaches them now.
  s.w.an_area_damage(0, 10, 10, 500, 3, 1, sw_hundred(), false, false, 0, 0, -1);
  EXPECT_EQ(s.unit(tank).strength, 100);
  EXPECT_EQ(s.building(hq).strength, 700);
}

TEST(IronCurtain, AProtectedHostLosesItsParasite) {
  SwWorld s;
  const int host = s.tank(5, 5, 1);
  const int parasite = s.infantry(5, 5, 0);
  s.unit(parasite).carrier = host;
  s.unit(host).parasite = parasite;
  s.w.an_iron_curtain(0, 5, 5);
  // The host's link is cleared as well as the parasite removed, so the host does not point at a
  // unit that is gone.
  EXPECT_EQ(s.unit(host).parasite, -1);
  EXPECT_FALSE(s.unit(parasite).alive);
  EXPECT_EQ(s.unit(host).air_naval.curtain_frames, 750);
}

TEST(Chronosphere, MovesTheGroupAroundTheCentre) {
  SwWorld s;
  s.ready(0, T::ChronoSphere);
  const int a = s.tank(5, 5, 0);
  const int b = s.tank(4, 4, 1);
  const int c = s.infantry(6, 5, 0);
  const int beast = s.tank(5, 6, 0);
  // Organic alone means death where the unit stands; the walker below is organic too but can
  // teleport by itself, and that exempts it.
  s.unit(beast).air_naval.an_type.organic = true;
  const int walker = s.infantry(4, 6, 0);
  s.unit(walker).air_naval.an_type.organic = true;
  s.unit(walker).air_naval.an_type.teleporter = true;
  s.unit(a).target_unit = b;
  s.unit(a).path = {{6, 6}};
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::ChronoSphere, 5, 5, 20, 21));
  // Each unit keeps its offset from the centre: (4, 4) is (-1, -1) from (5, 5) and lands at (20 -
  // 1, 21 - 1) = (19, 20). The enemy's tank goes along as well.
  const struct {
    int unit, x, y;
  } moved[] = {{a, 20, 21}, {b, 19, 20}, {c, 21, 21}, {walker, 19, 22}};
  for (const auto& m : moved) {
    const Unit& u = s.unit(m.unit);
    EXPECT_EQ(u.cell_x, m.x) << m.unit;
    EXPECT_EQ(u.cell_y, m.y) << m.unit;
    EXPECT_EQ(u.pos_x, m.x) << m.unit;
    // The occupancy has to move with the unit, in the new cell here and in the old one below;
    // otherwise other units would still find it at its former place.
    EXPECT_EQ(s.w.occ_.at(m.x, m.y), m.unit);
    EXPECT_EQ(u.air_naval.warp_frames, 60) << m.unit;
    EXPECT_TRUE(u.frozen) << m.unit;
  }
  EXPECT_EQ(s.w.occ_.at(5, 5), -1);
  // The old order is dropped, since a target or path chosen at the former place makes no sense
  // after the jump.
  EXPECT_EQ(s.unit(a).target_unit, -1);
  EXPECT_TRUE(s.unit(a).path.empty());
  EXPECT_EQ(s.unit(beast).death_clock, 0);
  EXPECT_EQ(s.unit(beast).cell_x, 5);
  const SwEvent& e = s.w.an_.sw_events.back();
  EXPECT_EQ(e.cell2_x, 20);
  EXPECT_EQ(e.cell2_y, 21);
}

TEST(Chronosphere, OntoACurtainedUnitOnlyTheMovedOneDies) {
  SwWorld s;
  const int a = s.tank(5, 5, 0);
  const int b = s.tank(6, 5, 0);
  const int guard = s.tank(20, 20, 1);
  // The protected unit holds its ground, so the arrival loses the contest for the cell. A death
  // clock of -1 means not dying.
  s.unit(guard).air_naval.curtain_frames = 100;
  s.w.an_chrono(0, 5, 5, 20, 20);
  EXPECT_EQ(s.unit(a).death_clock, 0);
  EXPECT_EQ(s.unit(guard).strength, 100);
  EXPECT_EQ(s.unit(guard).death_clock, -1);
  // The second tank, one cell to the right, lands normally: one failed arrival does not stop the
  // rest of the group.
  EXPECT_EQ(s.unit(b).cell_x, 21);
  EXPECT_EQ(s.unit(b).death_clock, -1);
}

TEST(Chronosphere, VehiclesCrushWhatStandsThereInfantryStepAside) {
  SwWorld s;
  const int tank = s.tank(5, 5, 0);
  const int man = s.infantry(20, 20, 1);
  s.w.an_chrono(0, 5, 5, 20, 20);
  EXPECT_EQ(s.unit(man).death_clock, 0);
  EXPECT_EQ(s.unit(tank).cell_x, 20);
  EXPECT_EQ(s.unit(tank).cell_y, 20);

  SwWorld t;
  const int runner = t.infantry(5, 5, 0);
  const int parked = t.tank(20, 20, 1);
  t.w.an_chrono(0, 5, 5, 20, 20);
  EXPECT_EQ(t.unit(parked).strength, 100);
  EXPECT_EQ(t.unit(parked).cell_x, 20);
  const Unit& r = t.unit(runner);
  EXPECT_EQ(r.death_clock, -1);
  // The soldier may not share the cell with the parked tank and is set down in one of the cells
  // around it; which one is left open.
  EXPECT_TRUE(r.cell_x != 20 || r.cell_y != 20);
  EXPECT_LE(std::abs(r.cell_x - 20), 1);
  EXPECT_LE(std::abs(r.cell_y - 20), 1);
  EXPECT_EQ(t.w.occ_.at(r.cell_x, r.cell_y), runner);
}

TEST(Chronosphere, OffTheMapOrOntoWaterTheUnitDies) {
  SwWorld s(24, 24);
  const int edge = s.tank(5, 5, 0);
  const int inner = s.tank(4, 5, 0);
  // Column 23 is the last of the 24, so the centre tank just fits and its left neighbour lands at
  // 22.
  s.w.an_chrono(0, 5, 5, 23, 10);  // (23 + 1, 10) lies off the map
  EXPECT_EQ(s.unit(edge).cell_x, 23);
  EXPECT_EQ(s.unit(inner).cell_x, 22);
  SwWorld t(24, 24);
  const int stranded = t.tank(6, 5, 0);
  t.tank(5, 5, 0);
  t.w.an_chrono(0, 5, 5, 23, 10);
  EXPECT_EQ(t.unit(stranded).death_clock, 0);
  // The unit is killed at its old cell and not moved to the edge.
  EXPECT_EQ(t.unit(stranded).cell_x, 6);

  SwWorld w(24, 24);
  const int boat = w.tank(5, 5, 0);
  // The table is row by row, so the cell (12, 12) is at y x 24 + x. Blocking this single cell
  // leaves solid ground around it, and the tank must die without being moved to a neighbour.
  w.w.passable_[static_cast<std::size_t>(12 * 24 + 12)] = 0;
  w.w.an_chrono(0, 5, 5, 12, 12);
  EXPECT_EQ(w.unit(boat).death_clock, 0);
  EXPECT_FALSE(w.unit(boat).air_naval.sinking);  // a ground unit does not sink
}

}  // namespace superweapon_strikes_test
}  // namespace qv7engine
