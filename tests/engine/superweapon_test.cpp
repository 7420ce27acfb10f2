// Superweapon records of the houses: names, grants, charge, queries, handing over, firing and
// the event queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/superweapon.h"
#include "tests/engine/sw_fixture.h"

namespace qv7engine {
namespace superweapon_test {

using testing::kSwFrame;
using testing::sw_hundred;
using testing::SwWorld;
using T = SuperweaponType;
using K = SwEventKind;

// Fills the trailing cells with -1, so a test names only the cells an event carries. The sequence
// number is compared too, which makes an expected event also pin how many came before it.
SwEvent ev(int seq, K kind, int house, T type, int x = -1, int y = -1, int x2 = -1, int y2 = -1) {
  return SwEvent{seq, static_cast<std::int32_t>(kind), house, static_cast<std::int32_t>(type),
                 x, y, x2, y2};
}

TEST(SuperweaponNames, EveryKindAndTheOutOfRange) {
  // The position in this table is the numeric id of the kind, so the order must match the enum:
  // entry 1 is the nuke and entry 12 the psychic reveal.
  const char* names[] = {"None",         "Nuke",          "IronCurtain",      "LightningStorm",
                         "ChronoSphere", "ChronoWarp",    "ParaDrop",         "AmerParaDrop",
                         "PsychicDominator", "SpyPlane",  "GeneticConverter", "ForceShield",
                         "PsychicReveal"};
  for (int i = 0; i <= 12; ++i) {
    EXPECT_STREQ(superweapon_type_name(i), names[i]);
    EXPECT_STREQ(superweapon_type_name(static_cast<T>(i)), names[i]);
  }
  // Just below the range, just above it and far outside all fall back to None, so a bad id cannot
  // pass for a real kind.
  for (const int bad : {-1, 13, 1000}) {
    EXPECT_STREQ(superweapon_type_name(bad), "None");
    EXPECT_EQ(superweapon_type_from_id(bad), T::None);
  }
  EXPECT_EQ(superweapon_type_from_id(0), T::None);
  EXPECT_EQ(superweapon_type_from_id(1), T::Nuke);
  EXPECT_EQ(superweapon_type_from_id(12), T::PsychicReveal);
}

TEST(SuperweaponGrant, NewRecordAndItsEvent) {
  SwWorld s;
  EXPECT_FALSE(s.w.sw_any_);
  SwVerses v = sw_hundred();
  // One entry differs from the rest, so a table that was refilled with 100 instead of copied would
  // fail the comparisons below.
  v[3] = 40;
  s.w.grant_superweapon_type(2, T::Nuke, 360, true, 500, 6, 0.1, v);
  // The outer list is indexed by house and grows to house + 1, so granting to house 2 gives three
  // lists, and the record sits in the last.
  ASSERT_EQ(s.w.sw_houses_.size(), 3u);
  ASSERT_EQ(s.w.sw_houses_[2].size(), 1u);
  const HouseSuperweapon& r = s.w.sw_houses_[2][0];
  EXPECT_EQ(r.granted, 1);
  EXPECT_EQ(r.type, T::Nuke);
  EXPECT_EQ(r.recharge, 360);
  EXPECT_EQ(r.charge, 0);
  EXPECT_FALSE(r.ready);
  EXPECT_EQ(r.damage, 500);
  EXPECT_EQ(r.cell_spread, 6);
  // Exact equality works here because the percentage is stored as given, not computed.
  EXPECT_EQ(r.percent_at_max, 0.1);
  EXPECT_EQ(r.verses, v);
  EXPECT_TRUE(r.needs_power);
  EXPECT_TRUE(s.w.sw_any_);
  // The nuclear values are kept for a strike whose house lost its record.
  EXPECT_TRUE(s.w.an_.nuke_set);
  EXPECT_EQ(s.w.an_.nuke_damage, 500);
  EXPECT_EQ(s.w.an_.nuke_cell_spread, 6);
  EXPECT_EQ(s.w.an_.nuke_percent_at_max, 0.1);
  EXPECT_EQ(s.w.an_.nuke_verses, v);
  EXPECT_EQ(s.w.an_.sw_events, std::vector<SwEvent>{ev(1, K::Granted, 2, T::Nuke)});
  // A new record's spread and percentage start at 0 and 1.0.
  EXPECT_EQ(HouseSuperweapon{}.cell_spread, 0);
  EXPECT_EQ(HouseSuperweapon{}.percent_at_max, 1.0);
}

// Both grant functions must refuse before they touch the lists, the queue or the flag, so the
// world stays as it was built.
TEST(SuperweaponGrant, NegativeHouseOrNoTypeDoNothing) {
  SwWorld s;
  s.w.grant_superweapon_type(-1, T::Nuke, 10, false, 1, 1, 1, sw_hundred());
  s.w.grant_superweapon_type(0, T::None, 10, false, 1, 1, 1, sw_hundred());
  s.w.grant_superweapon(-3, T::Nuke, 10, 1, 1, 1, sw_hundred());
  EXPECT_TRUE(s.w.sw_houses_.empty());
  EXPECT_TRUE(s.w.an_.sw_events.empty());
  EXPECT_FALSE(s.w.sw_any_);
}

TEST(SuperweaponGrant, AStrayHouseIndexAllocatesNothing) {
  SwWorld s;
  s.w.grant_superweapon_type(2000000000, T::Nuke, 10, false, 1, 1, 1, sw_hundred());
  // The receiving index of a transfer is held to a limit just as a grant's is; without that, the
  // list would be resized to two billion entries.
  s.w.transfer_superweapon(0, 2000000000);
  EXPECT_TRUE(s.w.sw_houses_.empty());
  // House 31 is still accepted and grows the list to 32 entries.
  s.w.grant_superweapon_type(31, T::Nuke, 10, false, 1, 1, 1, sw_hundred());
  EXPECT_EQ(s.w.sw_houses_.size(), 32u);
}

TEST(SuperweaponGrant, AgainThroughTheSceneKeepsTheChargeDirectlyRestartsIt) {
  SwWorld s;
  s.w.grant_superweapon_type(0, T::IronCurtain, 10, false, 1, 1, 1, sw_hundred());
  // 30 steps of 1/15 second add up to 2 of the 10 seconds. The sum is compared with a tolerance
  // because 1/15 has no exact binary form.
  for (int i = 0; i < 30; ++i) s.w.step_superweapon(kSwFrame);
  const double charged = s.w.sw_rec(0, T::IronCurtain)->charge;
  EXPECT_NEAR(charged, 2.0, 1e-9);
  // For a kind already held, this path keeps the charge and the old recharge time of 10, ignoring
  // the 99, but takes over the power requirement. No second Granted event is queued.
  s.w.grant_superweapon_type(0, T::IronCurtain, 99, true, 7, 7, 7, sw_hundred());
  const HouseSuperweapon* r = s.w.sw_rec(0, T::IronCurtain);
  EXPECT_EQ(r->charge, charged);
  EXPECT_EQ(r->recharge, 10);
  EXPECT_TRUE(r->needs_power);
  EXPECT_EQ(s.events(K::Granted).size(), 1u);
  // The direct grant overwrites the record in place with new values and a charge of 0. The list
  // does not grow, so the pointer r taken above still refers to the record.
  s.w.grant_superweapon(0, T::IronCurtain, 12, 3, 2, 0.5, sw_hundred());
  EXPECT_EQ(s.w.sw_houses_[0].size(), 1u);
  EXPECT_EQ(r->charge, 0);
  EXPECT_EQ(r->recharge, 12);
  EXPECT_EQ(r->damage, 3);
}

TEST(SuperweaponCharge, ZeroRechargeIsReadyOnTheFirstStep) {
  SwWorld s;
  s.w.grant_superweapon_type(1, T::LightningStorm, 0, false, 1, 1, 1, sw_hundred());
  // The grant alone does not make a record ready, even with nothing to wait for. The fraction is
  // 0.0 here, although charge and recharge time are both 0 and a plain division would be
  // undefined.
  EXPECT_EQ(s.w.sw_charge_fraction(1, T::LightningStorm), 0.0);
  EXPECT_FALSE(s.w.sw_ready(1));
  s.w.step_superweapon(kSwFrame);
  EXPECT_TRUE(s.w.sw_ready(1, T::LightningStorm));
  EXPECT_EQ(s.w.sw_charge_fraction(1, T::LightningStorm), 1.0);
  // Without a type the query answers for the house's first record, here the storm.
  EXPECT_EQ(s.w.sw_charge_fraction(1), 1.0);
  EXPECT_EQ(s.w.an_.sw_events.back(), ev(2, K::Ready, 1, T::LightningStorm));
  // Ready records wait: no second Ready event.
  s.w.step_superweapon(kSwFrame);
  EXPECT_EQ(s.events(K::Ready).size(), 1u);
}

TEST(SuperweaponCharge, ReadyOnTheStepWhereChargePlusDtReachesTheRechargeTime) {
  SwWorld s;
  s.w.grant_superweapon_type(0, T::Nuke, 300, false, 1, 1, 1, sw_hundred());
  double expected = 0;
  int steps = 0;
  // Repeats the additions of the charging code in the same order, so the result can be compared
  // exactly. The check looks one step ahead: 300 seconds are 4500 steps, and the loop stops at
  // about 4499, with a step of leeway for rounding.
  while (!(300 <= expected + kSwFrame)) {
    expected += kSwFrame;
    ++steps;
  }
  EXPECT_GE(steps, 4498);
  EXPECT_LE(steps, 4500);
  for (int i = 0; i < steps; ++i) s.w.step_superweapon(kSwFrame);
  EXPECT_FALSE(s.w.sw_ready(0));
  EXPECT_EQ(s.w.sw_rec(0, T::Nuke)->charge, expected);
  EXPECT_EQ(s.w.sw_charge_fraction(0, T::Nuke), expected / 300);
  s.w.step_superweapon(kSwFrame);
  EXPECT_TRUE(s.w.sw_ready(0));
  // On the step that makes it ready the charge is set to the recharge time itself, not to the
  // accumulated sum.
  EXPECT_EQ(s.w.sw_rec(0, T::Nuke)->charge, 300);
}

TEST(SuperweaponCharge, ThroughTheWorldStepOnlyOnceSomethingWasGranted) {
  SwWorld s;
  s.w.sw_houses_.resize(1);
  // The record is put in by hand because a grant would set the flag. With a recharge time of 0, a
  // single charging step would be enough to make it ready.
  s.w.sw_houses_[0].push_back(HouseSuperweapon{1, T::Nuke, 0, 0, false, 0, 0, 1, {}, false});
  s.frames(3);
  EXPECT_FALSE(s.w.sw_houses_[0][0].ready);  // the flag is clear: nothing charges
  s.w.sw_any_ = true;
  s.frames(1);
  EXPECT_TRUE(s.w.sw_houses_[0][0].ready);
}

TEST(SuperweaponCharge, LowPowerPausesOnlyThePoweredRecords) {
  SwWorld s;
  std::vector<BuildingTypeDef> types(2);
  types[0].name = "DRAIN";
  types[0].power = -100;
  types[1].name = "PLANT";
  types[1].power = 200;
  s.w.refresh_building_types(types);
  // The only structure drains 100 and nothing supplies power, so house 0 is low on power.
  s.structure(0, 2, 2, 1, 1);
  ASSERT_TRUE(s.w.house_low_power(0));
  s.w.grant_superweapon_type(0, T::Nuke, 10, true, 1, 1, 1, sw_hundred());
  s.w.grant_superweapon_type(0, T::ParaDrop, 10, false, 1, 1, 1, sw_hundred());
  // 15 frames are one second: the paradrop, which needs no power, gains 1.0 while the nuke stays
  // at 0.
  s.frames(15);
  EXPECT_EQ(s.w.sw_rec(0, T::Nuke)->charge, 0);
  EXPECT_NEAR(s.w.sw_rec(0, T::ParaDrop)->charge, 1.0, 1e-9);
  // The plant's 200 outweighs the drain of 100, and the paused record then charges from where it
  // stood.
  s.structure(1, 6, 6, 1, 1);
  ASSERT_FALSE(s.w.house_low_power(0));
  s.frames(15);
  EXPECT_NEAR(s.w.sw_rec(0, T::Nuke)->charge, 1.0, 1e-9);
}

TEST(SuperweaponQueries, UnknownHousesAnswerNothing) {
  SwWorld s;
  s.w.grant_superweapon_type(0, T::Nuke, 10, false, 1, 1, 1, sw_hundred());
  // Only house 0 has a list, so -1 is below the range and 1 and 7 lie past its end. The lookups
  // must check both sides before indexing.
  for (const int h : {-1, 1, 7}) {
    EXPECT_EQ(s.w.sw_state(h), nullptr);
    EXPECT_EQ(s.w.sw_state(h, T::Nuke), nullptr);
    EXPECT_EQ(s.w.sw_rec(h, T::Nuke), nullptr);
    EXPECT_FALSE(s.w.sw_ready(h));
    EXPECT_FALSE(s.w.sw_ready(h, T::Nuke));
    EXPECT_EQ(s.w.sw_charge_fraction(h), 0.0);
    EXPECT_TRUE(s.w.sw_types(h).empty());
    EXPECT_FALSE(s.w.fire_superweapon(h, 3, 3));
  }
  EXPECT_EQ(s.w.sw_state(0, T::IronCurtain), nullptr);
  EXPECT_EQ(s.w.sw_state(0)->type, T::Nuke);
}

TEST(SuperweaponLists, RevokeTransferAndReset) {
  SwWorld s;
  for (const T t : {T::Nuke, T::IronCurtain, T::ParaDrop})
    s.w.grant_superweapon_type(0, t, 0, false, 1, 1, 1, sw_hundred());
  // With a recharge time of 0 one step makes all three ready, which lets the transfer below show
  // that readiness travels with a record.
  s.w.step_superweapon(kSwFrame);
  s.w.revoke_superweapon_type(0, T::IronCurtain);
  EXPECT_EQ(s.w.sw_types(0), (std::vector<T>{T::Nuke, T::ParaDrop}));
  s.w.revoke_superweapon_type(9, T::Nuke);  // nothing to do

  // The receiver keeps its own nuclear record and gains the paradrop, ready as it was.
  s.w.grant_superweapon_type(1, T::Nuke, 50, false, 2, 2, 2, sw_hundred());
  s.w.transfer_superweapon(0, 1);
  EXPECT_TRUE(s.w.sw_types(0).empty());
  EXPECT_EQ(s.w.sw_types(1), (std::vector<T>{T::Nuke, T::ParaDrop}));
  EXPECT_FALSE(s.w.sw_ready(1, T::Nuke));
  EXPECT_EQ(s.w.sw_rec(1, T::Nuke)->damage, 2);
  EXPECT_TRUE(s.w.sw_ready(1, T::ParaDrop));

  // To a house past the end of the lists.
  s.w.transfer_superweapon(1, 4);
  EXPECT_EQ(s.w.sw_houses_.size(), 5u);
  EXPECT_EQ(s.w.sw_types(4), (std::vector<T>{T::Nuke, T::ParaDrop}));
  // Handing a house's superweapons to itself keeps them.
  s.w.transfer_superweapon(4, 4);
  EXPECT_EQ(s.w.sw_types(4), (std::vector<T>{T::Nuke, T::ParaDrop}));

  // The paradrop arrived ready, so the reset has something to clear; the records themselves stay
  // in the list.
  s.w.reset_superweapon(4);
  for (const HouseSuperweapon& r : s.w.sw_houses_[4]) {
    EXPECT_EQ(r.charge, 0);
    EXPECT_FALSE(r.ready);
  }
}

TEST(SuperweaponFire, RefusedFiresChangeNothing) {
  SwWorld s(16, 16);
  s.w.grant_superweapon_type(0, T::ChronoSphere, 0, false, 1, 1, 1, sw_hundred());
  s.w.grant_superweapon_type(0, T::Nuke, 100, false, 1, 1, 1, sw_hundred());
  s.w.step_superweapon(kSwFrame);
  // Counted after the grants and the Ready event, so any event queued by a refused fire would
  // show.
  const std::size_t events = s.w.an_.sw_events.size();
  EXPECT_FALSE(s.w.fire_superweapon_at(0, T::Nuke, 3, 3, -1, -1));       // still charging
  // The map is 16 cells wide, so x = 16 is the first column outside it.
  EXPECT_FALSE(s.w.fire_superweapon_at(0, T::ChronoSphere, 3, 3, 16, 2));  // destination off
  EXPECT_FALSE(s.w.fire_superweapon_at(0, T::ChronoSphere, -1, 3, 4, 4));  // target off
  // This call names no type and no destination. It picks the first record, and a chronosphere
  // cannot fire without a second cell.
  EXPECT_FALSE(s.w.fire_superweapon(0, 3, 3));  // the first record is the chronosphere
  EXPECT_FALSE(s.w.fire_superweapon_at(0, T::IronCurtain, 3, 3, -1, -1));  // not held
  EXPECT_TRUE(s.w.sw_ready(0, T::ChronoSphere));
  EXPECT_EQ(s.w.an_.sw_events.size(), events);
  EXPECT_FALSE(s.w.an_.active);
}

TEST(SuperweaponFire, KindsWithoutAStrikeStayReady) {
  for (const T t : {T::PsychicDominator, T::SpyPlane, T::GeneticConverter, T::ForceShield,
                    T::PsychicReveal}) {
    SwWorld s;
    // A fresh world for each kind, charged in one step, so a refusal cannot come from a record
    // that is still charging.
    s.ready(0, t);
    EXPECT_TRUE(s.w.sw_ready(0, t)) << superweapon_type_name(t);
    EXPECT_FALSE(s.w.fire_superweapon_at(0, t, 3, 3, -1, -1)) << superweapon_type_name(t);
    EXPECT_TRUE(s.w.sw_ready(0, t));
  }
}

TEST(SuperweaponFire, NukeLaunchesFromItsSiloOrFromTheTarget) {
  SwWorld s;
  // Indexed by building type: type 2 is the one that carries the nuke, so the type 1 structure
  // below is no silo although house 0 owns it.
  s.w.an_.sw_building_types = {0, 0, static_cast<std::int32_t>(T::Nuke)};
  s.structure(1, 2, 2, 3, 3, 0);
  s.structure(2, 20, 20, 3, 2, 1);  // another house's silo
  s.structure(2, 10, 4, 3, 2, 0);
  s.ready(0, T::Nuke);
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::Nuke, 25, 6, 1, 1));
  ASSERT_EQ(s.w.an_.strikes.size(), 1u);
  const SwStrike& k = s.w.an_.strikes[0];
  EXPECT_EQ(k.kind, kStrikeNuke);
  EXPECT_EQ(k.house, 0);
  EXPECT_EQ(k.target_x, 25);
  EXPECT_EQ(k.target_y, 6);
  // The launch cell is the middle of the silo in whole cells: 10 + 3 / 2 = 11 and 4 + 2 / 2 = 5.
  // The second cell passed to the call, (1, 1), is not used for a nuke.
  EXPECT_EQ(k.launch_x, 11);
  EXPECT_EQ(k.launch_y, 5);
  EXPECT_EQ(k.age, 0);
  EXPECT_EQ(k.rng, 1u);
  EXPECT_EQ(s.w.an_.sw_events.back(), ev(3, K::Launched, 0, T::Nuke, 25, 6, 11, 5));
  EXPECT_FALSE(s.w.sw_ready(0, T::Nuke));
  EXPECT_EQ(s.w.sw_rec(0, T::Nuke)->charge, 0);
  EXPECT_TRUE(s.w.an_.active);

  // With no silo on the map the target serves as the launch cell too, so the event carries (7, 8)
  // twice.
  SwWorld bare;
  bare.ready(0, T::Nuke);
  ASSERT_TRUE(bare.w.fire_superweapon(0, 7, 8));
  EXPECT_EQ(bare.w.an_.sw_events.back(), ev(3, K::Launched, 0, T::Nuke, 7, 8, 7, 8));
}

TEST(SuperweaponFire, StormSeedMixesTheTargetIntoTheRandomState) {
  SwWorld s;
  s.ready(1, T::LightningStorm);
  ASSERT_TRUE(s.w.fire_superweapon_at(1, T::LightningStorm, 5, 7, 9, 9));
  // This is the generator's state after a single draw: shifted right by 8 bits it gives 3960563,
  // the first value in the generator test below. The strike gets a seed of its own that differs
  // from this state.
  EXPECT_EQ(s.w.an_.rand_state, 1013904223u);
  ASSERT_EQ(s.w.an_.strikes.size(), 1u);
  const SwStrike& k = s.w.an_.strikes[0];
  EXPECT_EQ(k.kind, kStrikeStorm);
  EXPECT_EQ(k.rng, 2149258946u);
  EXPECT_EQ(k.launch_x, 0);
  EXPECT_EQ(k.launch_y, 0);
  // The extra cell (9, 9) is dropped: a storm's event leaves the second cell at -1.
  EXPECT_EQ(s.w.an_.sw_events.back(), ev(3, K::Activated, 1, T::LightningStorm, 5, 7));
}

TEST(SuperweaponFire, TriggeredStormsOneAtATimeFiredOnesBesideThem) {
  SwWorld s;
  // Column 40 is off the 32-cell map. The refusal queues nothing, as the next event still has
  // number 1.
  EXPECT_FALSE(s.w.trigger_lightning_storm(0, 40, 3));
  ASSERT_TRUE(s.w.trigger_lightning_storm(0, 4, 3));
  // No house was granted anything, so the trigger has to set this flag itself.
  EXPECT_TRUE(s.w.sw_any_);
  EXPECT_TRUE(s.w.an_.active);
  EXPECT_TRUE(s.w.sw_houses_.empty());
  EXPECT_EQ(s.w.an_.sw_events.back(), ev(1, K::Activated, 0, T::LightningStorm, 4, 3));
  // A triggered storm is refused while another is running, but a house's own charged storm, fired
  // below, starts beside it.
  EXPECT_FALSE(s.w.trigger_lightning_storm(0, 8, 8));
  s.ready(0, T::LightningStorm);
  EXPECT_TRUE(s.w.fire_superweapon_at(0, T::LightningStorm, 8, 8, -1, -1));
  EXPECT_EQ(s.w.an_.strikes.size(), 2u);
}

TEST(SuperweaponFire, TriggeredBoltStrikesAtOnce) {
  SwWorld s;
  const int u = s.tank(6, 6, 1);
  EXPECT_FALSE(s.w.trigger_lightning_strike(0, 6, 99));
  ASSERT_TRUE(s.w.trigger_lightning_strike(0, 6, 6));
  // The bolt takes 250 off at once, without a world step, and the strength may go below zero: 100
  // - 250 = -150. No strike is left to run.
  EXPECT_EQ(s.unit(u).strength, 100 - 250);
  EXPECT_TRUE(s.w.an_.strikes.empty());
  EXPECT_TRUE(s.w.an_.active);
  EXPECT_EQ(s.w.an_.sw_events, std::vector<SwEvent>{ev(1, K::Bolt, 0, T::LightningStorm, 6, 6)});
}

TEST(SuperweaponFire, ParadropsAndChronoshiftsReportTheirCells) {
  SwWorld s;
  s.ready(0, T::ParaDrop);
  s.ready(0, T::ChronoWarp);
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::ParaDrop, 5, 6, 1, 1));
  EXPECT_EQ(s.w.an_.sw_events.back().kind, static_cast<std::int32_t>(K::Activated));
  // The (1, 1) passed to the call is left out for a paradrop, while the chronoshift below reports
  // its destination as the second cell.
  EXPECT_EQ(s.w.an_.sw_events.back().cell2_x, -1);
  ASSERT_TRUE(s.w.fire_superweapon_at(0, T::ChronoWarp, 5, 6, 10, 11));
  const SwEvent& e = s.w.an_.sw_events.back();
  EXPECT_EQ(e, ev(e.seq, K::Activated, 0, T::ChronoWarp, 5, 6, 10, 11));
}

TEST(SuperweaponEvents, SixtyFiveEventsLeaveThirtyThreeTheNewestLast) {
  SwWorld s;
  // Event number n gets x = n - 1, so the x of a surviving event shows which one it is. All 64 fit
  // without trimming.
  for (int i = 0; i < 64; ++i) s.w.an_event(K::Bolt, 0, T::LightningStorm, i, 0, -1, -1);
  EXPECT_EQ(s.w.an_.sw_events.size(), 64u);
  const SwEvent last = s.w.an_event(K::Detonated, 2, T::Nuke, 1, 2, 3, 4);
  EXPECT_EQ(last, ev(65, K::Detonated, 2, T::Nuke, 1, 2, 3, 4));
  // The 65th event pushes out the oldest 32, which leaves numbers 33 to 65. The numbering goes on
  // across the trim and does not follow the queue's size.
  ASSERT_EQ(s.w.an_.sw_events.size(), 33u);
  EXPECT_EQ(s.w.an_.sw_events.front().seq, 33);
  EXPECT_EQ(s.w.an_.sw_events.front().cell_x, 32);
  EXPECT_EQ(s.w.an_.sw_events.back(), last);
  EXPECT_EQ(s.w.an_.sw_seq, 65);
}

TEST(SuperweaponEvents, TheLayerRandomGenerator) {
  SwWorld s;
  // The values depend on the starting state and the order of draws, so an extra draw elsewhere in
  // the layer would shift later results. A draw is the new state without its lowest 8 bits:
  // 3519870697 >> 8 = 13749494, the third value.
  EXPECT_EQ(s.w.an_rand(), 3960563);
  EXPECT_EQ(s.w.an_rand(), 4673577);
  EXPECT_EQ(s.w.an_rand(), 13749494);
  EXPECT_EQ(s.w.an_.rand_state, 3519870697u);
}

}  // namespace superweapon_test
}  // namespace qv7engine
