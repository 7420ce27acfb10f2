/*
 * Drives a house's economy through its whole cycle: order an item, pay for it step by step, then
 * launch the unit or place the building, with holding, cancelling and refunds between. The tests
 * give orders through the World's econ_ calls, advance time with frames, and read the wallet, the
 * queues and launch_events_ directly. Every queue carries its own copy of the credits, which must
 * agree with the wallet after each frame or refund. An item of cost 100 takes 54 steps, one a
 * frame at normal pace, and many of the numbers below rest on that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "econ_world.h"
#include "engine/world/econ_rules_digest.h"
#include "tests/fixtures/asset_log_capture.h"

namespace qv7engine {
namespace {

using testing::EconWorld;
using testing::kBarracks;
using testing::kMiner;
using testing::kPlant;
using testing::kRadar;
using testing::kRifle;
using testing::kTank;
using testing::kWall;
using testing::kWarFactory;
using testing::kYard;
using R = EconResult;

// GoogleTest builds a new fixture for each test, so every test begins with its own World, 10000
// credits and one plant in the far corner.
class Econ : public ::testing::Test, public EconWorld {};

TEST_F(Econ, EnablingSetsWalletQueuesAndTheHumanBit) {
  // Clears the bits left by the constructor, so that the 8 checked below, bit 3, can come only
  // from enabling house 3.
  w.human_mask_ = 0;
  w.enable_player_economy(3, 750);
  // The table grows to reach index 3; the slots it passes over stay inactive with an empty wallet.
  EXPECT_EQ(w.econ_.size(), 4u);
  EXPECT_FALSE(w.econ_[2].active);
  EXPECT_EQ(w.econ_[2].wallet, 0.0);
  const HouseEcon& h = w.econ_[3];
  EXPECT_TRUE(h.active);
  EXPECT_EQ(h.wallet, 750);
  for (const ProductionState& s : h.queues.q) {
    EXPECT_EQ(s.credits, 750);
    EXPECT_EQ(s.item, -1);
  }
  EXPECT_EQ(w.human_mask_, 8u);
  // A negative house is ignored and does not grow the table.
  w.enable_player_economy(-1, 5);
  EXPECT_EQ(w.econ_.size(), 4u);
  // Asking for slot 6 grows the table from 4 entries to 7 and gives back the table's own element,
  // not a copy, as the address check shows.
  const HouseEcon* slot = &w.econ_slot(6);
  EXPECT_EQ(slot, &w.econ_[6]);
  EXPECT_EQ(w.econ_.size(), 7u);
}

TEST_F(Econ, AWalletOfIdleQueuesKeepsItsMoney) {
  // Writes the wallet alone, leaving the queues with their old 10000. The next frame must hand the
  // new amount to the queues and not take their old one for the wallet.
  e().wallet = 1000;
  frames(1);
  EXPECT_EQ(e().wallet, 1000);
  EXPECT_EQ(q(QueueCat::Aircraft).credits, 1000);
}

TEST_F(Econ, IncomeReachesTheWalletAndRulesGateTheStep) {
  w.house_credits_[0] = 250;
  frames(1);
  EXPECT_EQ(e().wallet, 10250);
  // The income account is emptied as it is paid in, 10000 + 250, so the same income can't be paid
  // twice.
  EXPECT_EQ(w.house_credits_[0], 0.0);
  w.enable_player_economy(1, 0);  // no rules installed: never stepped
  w.house_credits_[1] = 40;
  frames(1);
  EXPECT_EQ(w.econ_[1].wallet, 0.0);
  // Without rules the income stays in its account and is not lost.
  EXPECT_EQ(w.house_credits_[1], 40);
}

TEST_F(Econ, CreditsAndWalletAccessors) {
  w.house_credits_[2] = 77;
  EXPECT_EQ(w.credits(2), 77);  // no economy: the income account
  EXPECT_EQ(w.credits(0), 10000);
  EXPECT_EQ(w.credits(3), 0.0);  // beyond the three houses
  EXPECT_EQ(w.credits(-1), 0.0);
  w.enable_player_economy(1, 300);
  w.ai_houses_.resize(2);
  // House 1 has an active economy but is run by the computer: credits still reports its wallet,
  // while the player accessors treat it as no player's and answer 0.
  w.ai_houses_[1].enabled = true;
  EXPECT_EQ(w.credits(1), 300);  // a computer player's wallet
  EXPECT_TRUE(w.econ_active(1));
  EXPECT_FALSE(w.player_economy(1));
  EXPECT_EQ(w.player_wallet(1), 0.0);
  EXPECT_EQ(w.player_wallet(0), 10000);
  EXPECT_EQ(w.econ(2), nullptr);
  EXPECT_EQ(w.player_econ_rules(1), nullptr);
  w.set_wallet(1, 50);
  // Setting the wallet also updates the queues at once, without waiting for a frame.
  EXPECT_EQ(w.econ_[1].queues[QueueCat::Naval].credits, 50);
  // House 2 has no economy, so the amount goes to its income account, the one credits reads for
  // it.
  w.set_wallet(2, 60);
  EXPECT_EQ(w.house_credits_[2], 60);
  w.set_wallet(5, 60);
  // A house past the table is ignored; the account list does not grow for it.
  EXPECT_EQ(w.house_credits_.size(), 3u);
}

TEST_F(Econ, AUnitIsPaidInFiftyFourFramesAndLeavesItsBarracks) {
  add(kYard, 2, 2);
  const int barracks = add(kBarracks, 10, 10);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Infantry, kRifle), R::Started);
  // One frame short of the end, the queue stands at step 53 and nothing has left.
  frames(53);
  EXPECT_EQ(q(QueueCat::Infantry).step, 53);
  EXPECT_TRUE(w.launch_events_.empty());
  frames(1);
  ASSERT_EQ(w.launch_events_.size(), 1u);
  // Each launch event pairs the house with the index of the new unit in units_.
  const int u = w.launch_events_[0].second;
  EXPECT_EQ(w.launch_events_[0].first, 0);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].house, 0);
  // The barracks covers cells 10 to 11 both ways, so (11, 12) is the first row below it.
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].cell_x, 11);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].cell_y, 12);
  EXPECT_EQ(q(QueueCat::Infantry).item, -1);
  EXPECT_NEAR(e().wallet, 9900, 1e-9);
  (void)barracks;
}

TEST_F(Econ, LowPowerAndExtraFactoriesChangeThePace) {
  add(kYard, 2, 2);
  add(kWarFactory, 10, 10);
  // 190 of 200: the plant of 200 at 95 of 100 strength against five radars.
  w.buildings_[static_cast<std::size_t>(plant)].strength = 95;
  std::vector<int> radars;
  for (int i = 0; i < 5; ++i) radars.push_back(add(kRadar, 20 + 2 * i, 20));
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  int n = 0;
  // The item stays set until the unit has left, so n counts the frames up to the launch. The bound
  // of 200 ends the loop if production stalls.
  while (q(QueueCat::Vehicle).item >= 0 && n < 200) {
    frames(1);
    ++n;
  }
  // 54 / 0.8 is 67.5, so the last step falls in frame 68.
  EXPECT_EQ(n, 68);  // 54 steps at 0.8 a frame

  // Switching the radars off removes their drain, which lifts the low power penalty before the
  // second factory is measured.
  for (const int r : radars) ASSERT_TRUE(w.econ_power(0, r, 0));  // 200 against 60
  add(kWarFactory, 10, 20);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  n = 0;
  while (q(QueueCat::Vehicle).item >= 0 && n < 200) {
    frames(1);
    ++n;
  }
  // 54 / 1.25 is 43.2, so the tank is done in frame 44.
  EXPECT_EQ(n, 44);  // 54 steps at 1.25 a frame
  EXPECT_DOUBLE_EQ(w.econ_factory_speedup(0, {kWarFactory}, 0.8), 1.25);
  add(kWarFactory, 20, 30);
  // Each factory after the first divides by 0.8 again: 1 / 0.8 is 1.25 with two, 1.25 / 0.8 is
  // 1.5625 with three.
  EXPECT_DOUBLE_EQ(w.econ_factory_speedup(0, {kWarFactory}, 0.8), 1.5625);
  // No barracks stands, and below the factor is zero; both give the plain pace of 1.0 instead of a
  // division that makes no sense.
  EXPECT_DOUBLE_EQ(w.econ_factory_speedup(0, {kBarracks}, 0.8), 1.0);
  EXPECT_DOUBLE_EQ(w.econ_factory_speedup(0, {kWarFactory}, 0.0), 1.0);
}

TEST_F(Econ, BlackoutCountsTheOutputAsNothing) {
  add(kYard, 2, 2);
  add(kWarFactory, 10, 10);
  // The plant still stands at full strength; only the blackout counter, far longer than the two
  // frames run here, takes its output away.
  w.blackout_frames_[0] = 100;
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  frames(2);
  EXPECT_EQ(q(QueueCat::Vehicle).step, 1);  // half pace
}

TEST_F(Econ, AHeldQueueWaitsAndResumesWhereItStood) {
  add(kYard, 2, 2);
  add(kWarFactory, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  frames(10);
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Vehicle), R::Held);
  // Holding a queue that is already held is refused, so a second call does not act as a toggle.
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Vehicle), R::Refused);
  frames(20);
  EXPECT_EQ(q(QueueCat::Vehicle).step, 10);
  EXPECT_FALSE(q(QueueCat::Vehicle).ready);
  EXPECT_TRUE(w.econ_held(0, QueueCat::Vehicle));
  // Ordering the item that is on hold resumes it and does not add a second one; the step count
  // goes on from 10.
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Resumed);
  EXPECT_FALSE(w.econ_held(0, QueueCat::Vehicle));
  frames(1);
  EXPECT_EQ(q(QueueCat::Vehicle).step, 11);
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Vehicle), R::Held);
  // Cancelling while held must also clear the hold, or the next order would start out held. The
  // wallet gets back everything paid over the 11 steps.
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kTank, false), R::Cancelled);
  EXPECT_FALSE(w.econ_held(0, QueueCat::Vehicle));
  EXPECT_DOUBLE_EQ(e().wallet, 10000);
}

TEST_F(Econ, SuspendRefusesIdleAndReadyQueues) {
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Infantry), R::Refused);
  add(kYard, 2, 2);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Structure, kPlant), R::Started);
  frames(54);
  ASSERT_TRUE(q(QueueCat::Structure).ready);
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Structure), R::Refused);
  // Category 9 is beyond the six factory lists of the rules and must be refused before it is used
  // as an index.
  EXPECT_EQ(w.econ_suspend(0, static_cast<QueueCat>(9)), R::Refused);
}

TEST_F(Econ, LosingTheLastYardRefundsTheStructureInTheSameFrame) {
  const int yard = add(kYard, 2, 2);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Structure, kRadar), R::Started);  // 1000: 16 a step
  while (q(QueueCat::Structure).step < 30) frames(1);
  EXPECT_LT(e().wallet, 10000);
  // The yard dies between two frames; the very next one has to notice, drop the radar and return
  // what was paid.
  kill_building(w.buildings_[static_cast<std::size_t>(yard)]);
  frames(1);
  EXPECT_EQ(q(QueueCat::Structure).item, -1);
  EXPECT_NEAR(e().wallet, 10000, 1e-9);
  // The refund must reach every queue's copy of the credits, not just the wallet.
  for (const ProductionState& s : e().queues.q) EXPECT_NEAR(s.credits, 10000, 1e-9);
}

TEST_F(Econ, AReadyUnitWithoutBarracksIsRefundedBeforeAnyLaunch) {
  const int barracks = add(kBarracks, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Infantry, kRifle), R::Started);
  // Block every exit so that the finished unit waits ready.
  for (auto& c : w.passable_) c = 0;
  frames(54);
  ASSERT_TRUE(q(QueueCat::Infantry).ready);
  EXPECT_NEAR(e().wallet, 9900, 1e-9);
  // The finished unit was paid in full, so losing its factory returns the whole 100: 9900 goes
  // back to 10000.
  w.buildings_[static_cast<std::size_t>(barracks)].alive = false;
  frames(1);
  EXPECT_EQ(q(QueueCat::Infantry).item, -1);
  EXPECT_NEAR(e().wallet, 10000, 1e-9);
  EXPECT_TRUE(w.launch_events_.empty());
}

TEST_F(Econ, AUnitWithNoExitWaitsReadyAndLeavesLater) {
  add(kBarracks, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Infantry, kRifle), R::Started);
  // Keeps the open grid so that the exits can be freed again after the wait.
  const std::vector<std::uint8_t> open = w.passable_;
  for (auto& c : w.passable_) c = 0;
  // Six frames more than the unit needs: it must stay ready through the failed attempts without
  // being lost or launched.
  frames(60);
  EXPECT_TRUE(q(QueueCat::Infantry).ready);
  w.passable_ = open;
  // A waiting unit is tried again each frame, so it leaves in the first one with a free exit.
  frames(1);
  EXPECT_EQ(q(QueueCat::Infantry).item, -1);
  EXPECT_EQ(w.launch_events_.size(), 1u);
}

TEST_F(Econ, UnitsQueueUpToTheLimitAndStartInTurn) {
  add(kWarFactory, 10, 10);
  // The limit covers waiting entries only. One item in production and two waiting make three
  // accepted orders, and the fourth is refused.
  w.econ_rules_[0].max_queued = 2;
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Queued);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kMiner), R::Queued);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Refused);
  // The count takes in the tank in production as well as the one waiting.
  EXPECT_EQ(w.econ_queued_count(0, QueueCat::Vehicle, kTank), 2);
  EXPECT_EQ(w.econ_queued_count(0, QueueCat::Vehicle, kMiner), 1);
  frames(54);
  ASSERT_EQ(w.launch_events_.size(), 1u);
  EXPECT_EQ(q(QueueCat::Vehicle).item, kTank);  // the next entry started at once
  // Index 3 is the vehicle queue, the same position as the war factory in the rules'
  // factory_types.
  EXPECT_EQ(e().waiting[3], (std::vector<std::int32_t>{kMiner}));
  // Another 54 frames suffice because the next entry starts in the frame that launches the one
  // before, with none lost between.
  frames(54);
  ASSERT_EQ(w.launch_events_.size(), 2u);
  EXPECT_EQ(q(QueueCat::Vehicle).item, kMiner);
  frames(54);
  ASSERT_EQ(w.launch_events_.size(), 3u);
  const Unit& miner = w.units_[static_cast<std::size_t>(w.launch_events_[2].second)];
  EXPECT_TRUE(miner.harvester);
  EXPECT_EQ(miner.bale_capacity, 20);  // no storage given
  EXPECT_FALSE(w.units_[static_cast<std::size_t>(w.launch_events_[0].second)].harvester);
}

TEST_F(Econ, AbandonRemovesTheNewestCopyFirst) {
  add(kWarFactory, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Queued);
  frames(5);
  // With the last argument false one copy goes, and a waiting one is taken before the one in
  // production, so the progress of 5 steps survives.
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kTank, false), R::Dequeued);
  EXPECT_EQ(w.econ_queued_count(0, QueueCat::Vehicle, kTank), 3);
  EXPECT_EQ(q(QueueCat::Vehicle).step, 5);
  // With true every copy goes, waiting ones included, and the steps already paid for are refunded.
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kTank, true), R::Cancelled);
  EXPECT_EQ(w.econ_queued_count(0, QueueCat::Vehicle, kTank), 0);
  EXPECT_DOUBLE_EQ(e().wallet, 10000);
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kTank, false), R::Refused);
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, -1, false), R::Refused);
}

TEST_F(Econ, AbandonOfTheItemInProductionStartsTheNextEntry) {
  add(kWarFactory, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, kTank), R::Started);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, kMiner), R::Queued);
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kTank, false), R::Cancelled);
  // The miner takes over inside the abandon call itself; no frame has run yet.
  EXPECT_EQ(q(QueueCat::Vehicle).item, kMiner);
  EXPECT_TRUE(e().waiting[3].empty());
  EXPECT_EQ(w.econ_abandon(0, QueueCat::Vehicle, kMiner, true), R::Cancelled);
}

TEST_F(Econ, StructureQueueIsBusyHeldSwitchedAndResumed) {
  add(kYard, 2, 2);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Structure, kRadar), R::Started);
  frames(40);
  // A structure under way blocks a different one as Busy, while a repeat of the same one is
  // Refused: this queue does not line up orders as the vehicle queue does.
  EXPECT_EQ(w.econ_produce(0, QueueCat::Structure, kPlant), R::Busy);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Structure, kRadar), R::Refused);
  ASSERT_EQ(w.econ_suspend(0, QueueCat::Structure), R::Held);
  EXPECT_EQ(w.econ_produce(0, QueueCat::Structure, kRadar), R::Resumed);
  ASSERT_EQ(w.econ_suspend(0, QueueCat::Structure), R::Held);
  // On hold, a different structure replaces the held one, and the money paid for the radar comes
  // back. The plant has cost nothing yet, since no frame has run, so the wallet is at 10000 again.
  EXPECT_EQ(w.econ_produce(0, QueueCat::Structure, kPlant), R::Started);
  EXPECT_EQ(q(QueueCat::Structure).item, kPlant);
  EXPECT_FALSE(w.econ_held(0, QueueCat::Structure));
  EXPECT_DOUBLE_EQ(e().wallet, 10000);
  for (const ProductionState& s : e().queues.q) EXPECT_DOUBLE_EQ(s.credits, 10000);
}

TEST_F(Econ, CanBuildNeedsAYardAllowanceAndRoomUnderTheLimit) {
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Structure, kPlant));
  EXPECT_EQ(w.econ_produce(0, QueueCat::Structure, kPlant), R::Refused);
  add(kYard, 2, 2);
  EXPECT_TRUE(w.econ_can_build(0, QueueCat::Structure, kPlant));
  // The list is read by type index: 1 permits the yard, 0 locks the plant. Before it was set, the
  // plant could be built.
  w.econ_rules_[0].bld_allowed = {1, 0};
  EXPECT_TRUE(w.econ_can_build(0, QueueCat::Structure, kYard));
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Structure, kPlant));
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Defense, kRadar));

  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Infantry, kRifle));  // no barracks
  add(kBarracks, 10, 10);
  EXPECT_TRUE(w.econ_can_build(0, QueueCat::Infantry, kRifle));
  w.econ_rules_[0].unit_build_limit = {1};
  // A unit put straight on the map counts toward the limit of 1, not just units that came out of a
  // queue.
  w.add_combat_unit(30, 30, 0, w.econ_rules_[0].units[kRifle].combat);
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Infantry, kRifle));
  // Unit 9 is past the four unit types, and house 1 below has neither economy nor rules; both are
  // answered with false.
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Infantry, 9));
  EXPECT_FALSE(w.econ_can_build(1, QueueCat::Infantry, kRifle));
  w.ai_houses_.resize(1);
  w.ai_houses_[0].enabled = true;  // a computer-run house takes no commands
  EXPECT_FALSE(w.econ_can_build(0, QueueCat::Structure, kYard));
  EXPECT_EQ(w.econ_suspend(0, QueueCat::Structure), R::Refused);
}

TEST_F(Econ, AReadyStructureIsPlacedNextToTheBase) {
  add(kYard, 2, 2);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Structure, kPlant), R::Started);
  EXPECT_EQ(w.econ_place(0, QueueCat::Structure, 6, 2), R::Refused);  // not ready yet
  frames(54);
  ASSERT_TRUE(q(QueueCat::Structure).ready);
  EXPECT_EQ(w.econ_place(0, QueueCat::Structure, 30, 30), R::Refused);  // far from the base
  // A refused placement keeps the building ready, so the player can try another cell.
  EXPECT_TRUE(q(QueueCat::Structure).ready);
  EXPECT_EQ(w.econ_place(0, QueueCat::Infantry, 6, 2), R::Refused);
  const std::size_t before = w.buildings_.size();
  // The yard covers columns 2 to 4 and the plant starts at 6, which leaves one free column.
  EXPECT_EQ(w.econ_place(0, QueueCat::Structure, 6, 2), R::Placed);
  ASSERT_EQ(w.buildings_.size(), before + 1);
  const Building& b = w.buildings_.back();
  EXPECT_EQ(b.type, kPlant);
  // The building goes up over the 2.0 given by buildup_total in the rules, and the queue is free
  // for the next order as soon as it is placed.
  EXPECT_EQ(b.state, kBuildingUp);
  EXPECT_EQ(b.buildup_duration, 2.0);
  EXPECT_EQ(b.width, 2);
  EXPECT_EQ(q(QueueCat::Structure).item, -1);
}

TEST_F(Econ, WallsBuildByTheirCoefficientAndFillGaps) {
  add(kYard, 2, 2);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Defense, kWall), R::Started);
  EXPECT_EQ(q(QueueCat::Defense).total_frames, 270);
  // 270 frames spread over 54 steps make 5 frames a step.
  EXPECT_EQ(q(QueueCat::Defense).frames_per_step, 5);
  // Places directly, past the queue, so no finished wall is needed and the one in production is
  // left alone.
  ASSERT_TRUE(w.econ_place_building(0, kWall, 6, 3));
  ASSERT_TRUE(w.econ_place_building(0, kWall, 9, 3));  // three cells east: two between
  int walls = 0;
  for (const Building& b : w.buildings_) walls += b.type == kWall ? 1 : 0;
  // Walls at x 6 and 9 are 3 apart, just within the fill range, so the cells at 7 and 8 are
  // filled: two placed and two added.
  EXPECT_EQ(walls, 4);
  EXPECT_GE(w.building_at_cell(7, 3), 0);
  EXPECT_GE(w.building_at_cell(8, 3), 0);
  ASSERT_TRUE(w.econ_place_building(0, kWall, 6, 7));  // four cells south: beyond the range
  walls = 0;
  for (const Building& b : w.buildings_) walls += b.type == kWall ? 1 : 0;
  // From y 3 to y 7 is 4, over the range of 3, so only the wall itself is added.
  EXPECT_EQ(walls, 5);
}

TEST_F(Econ, PrimaryRallyAndPowerSwitchesAnswerOnlyTheOwner) {
  const int a = add(kWarFactory, 10, 10);
  const int b = add(kWarFactory, 20, 10);
  const int radar = add(kRadar, 2, 20);
  // House 1 does not own the factory, and the radar below is no factory; either is reason to
  // refuse.
  EXPECT_FALSE(w.econ_set_primary(1, b));
  EXPECT_FALSE(w.econ_set_primary(0, radar));
  EXPECT_TRUE(w.econ_set_primary(0, b));
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(b)].primary);
  EXPECT_FALSE(w.buildings_[static_cast<std::size_t>(a)].primary);
  EXPECT_TRUE(w.econ_set_rally(0, a, 5, 6));
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(a)].has_rally);
  EXPECT_FALSE(w.econ_set_rally(1, a, 5, 6));
  // An index past the building table is refused too.
  EXPECT_FALSE(w.econ_set_rally(0, 99, 5, 6));
  EXPECT_FALSE(w.econ_power(1, radar, 0));
  EXPECT_TRUE(w.econ_power(0, radar, 0));
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(radar)].powered_down);
}

TEST_F(Econ, InstallingRulesStoresTheirDigest) {
  EXPECT_EQ(w.econ_rules_digest_.size(), 1u);
  // The digest is compared with the stored rules, since installing can alter them: further down, a
  // tank handed in at tech level 1 is stored at 0.
  EXPECT_EQ(w.econ_rules_digest_[0], save::econ_rules_digest(w.econ_rules_[0]));
  PlayerEconRules r = testing::econ_rules();
  r.units[kTank].stolen_tech_bits = 2;  // no house holds stolen technology: locked
  w.set_player_econ_rules(2, r);
  // Installing for house 2 makes an entry for house 1 as well, marked 0 for not set and with a
  // digest of 0.
  EXPECT_EQ(w.econ_rules_set_, (std::vector<std::uint8_t>{1, 0, 1}));
  EXPECT_EQ(w.econ_rules_[2].units[kTank].tech_level, 0);
  EXPECT_NE(w.econ_rules_digest_[2], w.econ_rules_digest_[0]);
  EXPECT_EQ(w.econ_rules_digest_[1], 0u);
}

TEST_F(Econ, TheEconomyDumpPrintsOneLinePerRulesField) {
  const char* old = std::getenv("QV7_NET_ECON_DUMP");
  // Copied before the first setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old != nullptr ? old : "";
  // Only the first character decides: 1 and 1yes turn the dump on, 0 and the empty value leave it
  // off.
  for (const char* value : {"1", "1yes", "0", ""}) {
    SCOPED_TRACE(value);
    setenv("QV7_NET_ECON_DUMP", value, 1);
    // Starts a new capture for each value, so lines from an earlier round are not counted.
    qv7fixtures::capture_asset_log();
    w.set_player_econ_rules(1, testing::econ_rules());
    const std::string out = qv7fixtures::captured_asset_log();
    int lines = 0;
    for (char c : out) lines += c == '\n' ? 1 : 0;
    // One line per field, then one per unit type.
    const int entries = 20 + static_cast<int>(testing::econ_rules().units.size());
    EXPECT_EQ(lines, value[0] == '1' ? entries : 0);
    if (value[0] == '1') {
      EXPECT_EQ(out.rfind("[econdump] house 1 units ", 0), 0u) << out;
      EXPECT_NE(out.find("[econdump] house 1 wall_rules "), std::string::npos);
    }
  }
  unsetenv("QV7_NET_ECON_DUMP");
  qv7fixtures::capture_asset_log();
  w.set_player_econ_rules(1, testing::econ_rules());
  EXPECT_EQ(qv7fixtures::captured_asset_log(), "");
  // Puts the caller's setting back for later tests in the same process; if there was none, the
  // variable stays unset.
  if (old != nullptr) setenv("QV7_NET_ECON_DUMP", saved.c_str(), 1);
}

TEST_F(Econ, TheWorldStepRunsTheEconomy) {
  add(kBarracks, 10, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Infantry, kRifle), R::Started);
  // The full world step, not frames, must advance the economy once per call: 54 steps give one
  // rifle, the same as 54 frames.
  for (int i = 0; i < 54; ++i) w.step(kDt);
  EXPECT_EQ(w.launch_events_.size(), 1u);
}

}  // namespace
}  // namespace qv7engine
