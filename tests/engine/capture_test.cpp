// Engineers and spies: what they may do at a building, walking up to it, capturing,
// repairing, the nine infiltration purposes, and giving up an unreachable entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture_fixture.h"
#include "engine/commands/apply_command.h"

namespace qv7engine {
namespace {

using testing::CaptureWorld;
using namespace testing;

// The engineer belongs to house 0, so owner 3 is an ally, 1 an enemy and 2 neutral. A bomb turns
// the answer to defusing on the allied building but leaves the enemy one a capture. Damage decides
// for the neutral garrison: at strength 50 it is repaired, at 100 it is captured.
TEST(EngineerAction, ByOwnerDamageBombAndType) {
  struct Case {
    const char* name;
    int type;
    int owner;
    int strength;
    bool bomb;
    bool selling;
    int code;
  } const cases[] = {
      {"own, whole", kCapTarget, 0, 100, false, false, kEngineerNone},
      {"own, damaged", kCapTarget, 0, 60, false, false, kEngineerRepair},
      {"allied, damaged", kCapTarget, 3, 60, false, false, kEngineerRepair},
      {"allied with a bomb", kCapTarget, 3, 100, true, false, kEngineerDefuse},
      {"enemy with a bomb", kCapTarget, 1, 100, true, false, kEngineerCapture},
      {"enemy", kCapTarget, 1, 100, false, false, kEngineerCapture},
      {"enemy being sold", kCapTarget, 1, 100, false, true, kEngineerNone},
      {"enemy, not capturable", kCapPlain, 1, 100, false, false, kEngineerNone},
      {"neutral garrison, whole", kCapBunker, 2, 100, false, false, kEngineerCapture},
      {"neutral garrison, damaged", kCapBunker, 2, 50, false, false, kEngineerRepair},
      {"own garrison, whole", kCapBunker, 0, 100, false, false, kEngineerNone},
      {"hut, bridges whole", kCapHut, 2, 100, false, false, kEngineerNone},
  };
  for (const Case& c : cases) {
    // A new world for each row keeps damage, bombs and sale flags from reaching the next one.
    CaptureWorld r;
    const int e = r.unit(2, 2, "ENGINEER", 0);
    const int b = r.add(c.type, 10, 10, c.owner);
    r.b(b).strength = c.strength;
    if (c.bomb) r.b(b).bomb_frame = 100;
    r.b(b).selling = c.selling;
    EXPECT_EQ(r.w.engineer_action(e, b), c.code) << c.name;
  }
}

TEST(EngineerAction, NothingForTheWrongUnitOrABuildingThatIsGone) {
  CaptureWorld r;
  const int e = r.unit(2, 2, "ENGINEER", 0);
  const int rifle = r.unit(3, 2, "E1", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  // The name E1 does not make an engineer. The two calls after it pass a building index past the
  // table and a negative unit index, which must give no action instead of reading out of bounds.
  EXPECT_EQ(r.w.engineer_action(rifle, b), kEngineerNone);
  EXPECT_EQ(r.w.engineer_action(e, 99), kEngineerNone);
  EXPECT_EQ(r.w.engineer_action(-1, b), kEngineerNone);
  // A structure whose type is unknown can always be taken.
  r.b(b).type = 50;
  // The fixture defines far fewer than 50 types, so no capturable flag can be looked up for this
  // building.
  EXPECT_EQ(r.w.engineer_action(e, b), kEngineerCapture);
  kill_building(r.b(b));
  EXPECT_EQ(r.w.engineer_action(e, b), kEngineerNone);
  // A rules type decides by its flag, not by its name.
  const int b2 = r.add(kCapTarget, 14, 10, 1);
  r.u(rifle).tgt.tgt_type.name = "E1";
  // Once the rules type has a name, this flag is what makes the unit an engineer, even for a
  // rifleman.
  r.u(rifle).w7.type_w7.engineer = true;
  EXPECT_EQ(r.w.engineer_action(rifle, b2), kEngineerCapture);
  // This unit was accepted by its name until now. Giving it a rules type without the engineer flag
  // takes the ability away, even though the type is called ENGINEER.
  r.u(e).tgt.tgt_type.name = "ENGINEER";
  EXPECT_EQ(r.w.engineer_action(e, b2), kEngineerNone);
}

TEST(SpyCanInfiltrate, OnlyEnemySpyableStandingBuildings) {
  CaptureWorld r;
  const int s = r.unit(2, 2, "SPY", 0);
  // The type and the spy are the same in the first three checks and only the owner changes: enemy
  // accepted, own and allied refused.
  EXPECT_TRUE(r.w.spy_can_infiltrate(s, r.add(kCapTarget, 10, 10, 1)));
  EXPECT_FALSE(r.w.spy_can_infiltrate(s, r.add(kCapTarget, 14, 10, 0)));
  EXPECT_FALSE(r.w.spy_can_infiltrate(s, r.add(kCapTarget, 18, 10, 3)));
  EXPECT_FALSE(r.w.spy_can_infiltrate(s, r.add(kCapPlain, 10, 14, 1)));
  const int gone = r.add(kCapTarget, 14, 14, 1);
  kill_building(r.b(gone));
  EXPECT_FALSE(r.w.spy_can_infiltrate(s, gone));
  const int untyped = r.add(kCapPlain, 18, 14, 1);
  // The building was made from the plain type, which is refused above. With no valid type there is
  // no flag to refuse it by, so it is accepted.
  r.b(untyped).type = -1;
  EXPECT_TRUE(r.w.spy_can_infiltrate(s, untyped));
  EXPECT_FALSE(r.w.spy_can_infiltrate(s, 77));
  EXPECT_FALSE(r.w.spy_can_infiltrate(-1, untyped));
}

TEST(CaptureCommand, EngineerIsSentOnlyWhenThereIsSomethingToDo) {
  CaptureWorld r;
  const int e = r.unit(2, 2, "ENGINEER", 0);
  const int own = r.add(kCapTarget, 10, 10, 0);
  // The building is whole and belongs to the engineer's own house, so the command must leave
  // neither a target nor a path behind.
  apply_command(r.w, make_mega(r.w, {e}, 8, Target::building(own), Target{}), nullptr);
  EXPECT_EQ(r.u(e).capture_target, -1);
  EXPECT_TRUE(r.u(e).path.empty());
  // Damage turns the same command into a repair, which now sets both the target and a path.
  r.b(own).strength = 40;
  apply_command(r.w, make_mega(r.w, {e}, 8, Target::building(own), Target{}), nullptr);
  EXPECT_EQ(r.u(e).capture_target, own);
  EXPECT_FALSE(r.u(e).path.empty());
  // The flag is raised by the order itself, before any step has run.
  EXPECT_TRUE(r.w.capture_any_);
}

TEST(CaptureCommand, EngineerDefusesABombOnAUnitOrABuilding) {
  CaptureWorld r;
  const int e = r.unit(2, 2, "ENGINEER", 0);
  const int carrier = r.unit(4, 4, "E1", 0);
  apply_command(r.w, make_mega(r.w, {e}, 8, Target::unit(r.w, carrier), Target{}), nullptr);
  EXPECT_EQ(r.u(e).w5.defuse_unit, -1);  // nothing to defuse
  // Setting bomb_frame is enough to make the unit a bomb carrier, and the same command now has
  // something to act on.
  r.u(carrier).bomb_frame = 30;
  apply_command(r.w, make_mega(r.w, {e}, 8, Target::unit(r.w, carrier), Target{}), nullptr);
  EXPECT_EQ(r.u(e).w5.defuse_unit, carrier);

  const int bombed = r.add(kCapTarget, 10, 10, 0);
  r.b(bombed).bomb_frame = 30;
  // Checked first, so that a failure further down points at the command and not at the choice of
  // action.
  ASSERT_EQ(r.w.engineer_action(e, bombed), kEngineerDefuse);
  apply_command(r.w, make_mega(r.w, {e}, 8, Target::building(bombed), Target{}), nullptr);
  EXPECT_EQ(r.u(e).w5.defuse_building, bombed);
  // The two defuse targets exclude each other: taking on the building clears the unit chosen
  // before.
  EXPECT_EQ(r.u(e).w5.defuse_unit, -1);
}

TEST(CaptureCommand, SpyTakesThePurposeOfTheHostsRules) {
  // A minimal host that only answers with order rules. The test changes them before the command is
  // applied.
  struct Host : CommandHost {
    OrderRules rules;
    const OrderRules* order_rules() override { return &rules; }
  } host;
  CaptureWorld r;
  host.rules.purposes = {kInfiltrateBlackout};
  host.rules.infiltrate_fraction = 0.25;
  host.rules.infiltrate_frames = 700;
  const int s = r.unit(2, 2, "SPY", 0);
  const int other = r.unit(3, 2, "E1", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  apply_command(r.w, make_mega(r.w, {s, other}, 17, Target::building(b), Target{}), &host);
  EXPECT_EQ(r.u(s).enter_target, b);
  // Purpose, fraction and frame count are stored on the spy when the order is given. The later
  // step receives only a time step, so it must find them there.
  EXPECT_EQ(r.u(s).infiltrate_purpose, kInfiltrateBlackout);
  EXPECT_EQ(r.u(s).steal_fraction, 0.25);
  EXPECT_EQ(r.u(s).blackout_frames, 700);
  // The rifleman received the same command and must not pick up the building as a target.
  EXPECT_EQ(r.u(other).enter_target, -1);
}

TEST(CaptureStep, EngineerWalksUpCapturesAndLeavesTheMap) {
  CaptureWorld r;
  // Switched on before anything moves, because the test reads the recorded events at the end.
  r.w.track_entered_ = true;
  const int e = r.unit(2, 2, "ENGINEER", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.b(b).primary = true;
  r.w.order_engineer_capture(e, b);
  int frames = 0;
  // The limit of 600 frames is 40 seconds at 15 frames per second. It keeps a walk that never
  // arrives from hanging the test, and the assertion below then reports it.
  while (r.u(e).alive && frames < 600) {
    r.frames(1);
    ++frames;
  }
  ASSERT_FALSE(r.u(e).alive);
  // A used-up engineer is no longer alive and has no strength, yet its death clock never starts,
  // which tells it apart from a killed unit.
  EXPECT_EQ(r.u(e).death_clock, -1.0);  // it did not die
  EXPECT_EQ(r.u(e).strength, 0);
  EXPECT_EQ(r.b(b).house, 0);
  EXPECT_TRUE(r.b(b).captured);
  // The primary mark belonged to the old owner's choice of building and must not pass to the new
  // one.
  EXPECT_FALSE(r.b(b).primary);
  ASSERT_EQ(r.w.entered_events_.size(), 1u);
  EXPECT_EQ(r.w.entered_events_[0], (EnteredEvent{kEnteredCaptured, e, b, 0, true}));
}

TEST(CaptureStep, EngineerRepairsAnOwnBuildingToFullAtOnce) {
  CaptureWorld r;
  r.w.track_entered_ = true;
  // Column 9 touches the foundation, which starts at column 10, so a single capture step is enough
  // and no walking is needed.
  const int e = r.unit(9, 10, "ENGINEER", 0);
  const int b = r.add(kCapTarget, 10, 10, 0);
  r.b(b).strength = 30;
  r.w.order_engineer_capture(e, b);
  r.w.step_capture(CaptureWorld::kDt);
  // The whole missing 70 points come back in one step, and the engineer is used up for it.
  EXPECT_EQ(r.b(b).strength, 100);
  EXPECT_FALSE(r.u(e).alive);
  ASSERT_EQ(r.w.entered_events_.size(), 1u);
  EXPECT_EQ(r.w.entered_events_[0].kind, kEnteredRepaired);
}

TEST(CaptureStep, EngineerNextToABuildingBeingSoldStaysAndKeepsNothing) {
  CaptureWorld r;
  const int e = r.unit(9, 10, "ENGINEER", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.w.order_engineer_capture(e, b);
  // The sale begins after the order was accepted, so the building has to be judged again on
  // arrival. The order is dropped, and the engineer is not spent.
  r.b(b).selling = true;
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_EQ(r.b(b).house, 1);
  EXPECT_TRUE(r.u(e).alive);
  EXPECT_EQ(r.u(e).capture_target, -1);
}

TEST(CaptureStep, TargetIsDroppedWhenTheBuildingGoesOrTheUnitIsCarried) {
  CaptureWorld r;
  const int e = r.unit(2, 2, "ENGINEER", 0);
  const int s = r.unit(3, 2, "SPY", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.w.order_engineer_capture(e, b);
  r.w.order_spy_infiltrate(s, b, kInfiltrateReshroud, 0, 0);
  // Only two units exist, so index 7 names none of them; the field alone makes the spy count as
  // carried. The engineer goes through the same step and keeps its target, which shows that the
  // two are handled separately.
  r.u(s).carrier = 7;
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_EQ(r.u(s).enter_target, -1);
  EXPECT_EQ(r.u(e).capture_target, b);
  kill_building(r.b(b));
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_EQ(r.u(e).capture_target, -1);
}

TEST(CaptureStep, UnreachableBuildingSendsTheEngineerToGuardAndOutOfItsTeam) {
  CaptureWorld r;
  // Gives house 0 a computer player's record, which holds the teams set up below.
  r.w.enable_ai_house(0, AiHouseConfig{});
  qv7engine::TeamInstance first;
  first.type = 0;
  // Members are unit indices, and member_types runs parallel to them. Unit 0, the engineer created
  // further down, sits in the middle so that a removal at the wrong position would show.
  first.members = {4, 0, 5};
  first.member_types = {1, 2, 3};
  qv7engine::TeamInstance second;
  second.type = 1;
  second.members = {0};
  second.member_types = {2};
  r.w.ai_houses_[0].teams = {first, second};
  const int e = r.unit(2, 2, "ENGINEER", 0);
  // The team lists were written with index 0 before the unit existed, so the rest of the test
  // depends on it getting that index.
  ASSERT_EQ(e, 0);
  const int b = r.add(kCapTarget, 20, 20, 1);
  // Walls all round the building: no cell next to it can be reached or stood on.
  for (int y = 17; y < 24; ++y)
    for (int x = 17; x < 24; ++x) r.w.passable_[static_cast<std::size_t>(y * 24 + x)] = 0;
  r.w.order_engineer_capture(e, b);
  // The order is accepted even though the building cannot be reached; giving up happens later,
  // while stepping.
  EXPECT_EQ(r.u(e).capture_target, b);
  // It walks to the nearest free cell, finds that it is not next to the building and gives up.
  for (int f = 0; f < 600 && r.u(e).capture_target >= 0; ++f) r.frames(1);
  EXPECT_EQ(r.u(e).capture_target, -1);
  EXPECT_TRUE(r.u(e).alive);
  // Giving up leaves the engineer alive and on area guard, not idle with a stale target.
  EXPECT_TRUE(r.u(e).tgt.area_guard);
  EXPECT_EQ(r.w.ai_houses_[0].teams[0].members, (std::vector<std::int32_t>{4, 5}));
  // Both lists lose the entry at the same position: members {4, 0, 5} become {4, 5} and types {1,
  // 2, 3} become {1, 3}. Removing from only one would pair units with the wrong types.
  EXPECT_EQ(r.w.ai_houses_[0].teams[0].member_types, (std::vector<std::int32_t>{1, 3}));
  // The second team loses its only member but keeps its place in the list.
  EXPECT_TRUE(r.w.ai_houses_[0].teams[1].members.empty());
}

TEST(CaptureStep, SpyWithNoPurposeIsNotUsedUp) {
  CaptureWorld r;
  r.w.track_entered_ = true;
  const int s = r.unit(9, 10, "SPY", 0);
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.w.order_spy_infiltrate(s, b, kInfiltrateNone, 0.5, 0);
  // The spy already stands next to the building, so the missing purpose is what stops it. The
  // target is cleared, and no event is recorded.
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_TRUE(r.u(s).alive);
  EXPECT_EQ(r.u(s).enter_target, -1);
  EXPECT_TRUE(r.w.entered_events_.empty());
  // The same spy can be ordered again because it was not spent the first time.
  r.w.order_spy_infiltrate(s, b, kInfiltrateBlackout, 0.5, 900);
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_FALSE(r.u(s).alive);
  // The blackout is booked under the house that owns the building, with the frame count given in
  // the order.
  EXPECT_EQ(r.w.blackout_frames_[1], 900);
  ASSERT_EQ(r.w.entered_events_.size(), 1u);
  EXPECT_EQ(r.w.entered_events_[0], (EnteredEvent{kEnteredInfiltrated, s, b, 0, true}));
}

TEST(CaptureBuilding, NeutralStartupCashGoesOnlyToWhoeverTakesItFromTheNeutralHouse) {
  CaptureWorld r;
  const int e1 = r.unit(9, 10, "ENGINEER", 0);
  const int oil = r.add(kCapOil, 10, 10, 2);
  r.w.order_engineer_capture(e1, oil);
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_EQ(r.b(oil).house, 0);
  // The amount is the startup cash of the oil type, paid because the previous owner was the
  // neutral house.
  EXPECT_EQ(r.w.credits(0), 1000);
  // Column 12 touches the east side of the 2x2 foundation, which covers columns 10 and 11.
  const int e2 = r.unit(12, 10, "ENGINEER", 1);
  r.w.order_engineer_capture(e2, oil);
  r.w.step_capture(CaptureWorld::kDt);
  EXPECT_EQ(r.b(oil).house, 1);
  // House 1 takes the building from house 0, not from the neutral house, so nothing is paid, and
  // house 0 keeps its 1000.
  EXPECT_EQ(r.w.credits(1), 0);
  EXPECT_EQ(r.w.credits(0), 1000);
}

TEST(CaptureBuilding, RefusesBadInputAndTheOwnerItself) {
  CaptureWorld r;
  const int b = r.add(kCapTarget, 10, 10, 1);
  // House 1 already owns the building. The next two calls pass a negative house and a building
  // index past the table.
  EXPECT_FALSE(r.w.capture_building(b, 1, 0));
  EXPECT_FALSE(r.w.capture_building(b, -1, 0));
  EXPECT_FALSE(r.w.capture_building(40, 0, 0));
  EXPECT_FALSE(r.w.capture_any_);
  // A computer player's bonus lands in its economy record.
  r.w.enable_ai_house(0, AiHouseConfig{});
  r.w.econ_slot(0);
  // The building is made neutral first, since the bonus is tied to taking it from the neutral
  // house.
  r.b(b).house = 2;
  EXPECT_TRUE(r.w.capture_building(b, 0, 250));
  EXPECT_EQ(r.w.econ_[0].wallet, 250);
  // The account list may not have been sized yet, so an empty list also counts as an untouched
  // account.
  EXPECT_TRUE(r.w.house_credits_.empty() || r.w.house_credits_[0] == 0);
}

// A house's superweapon record of a kind with its charge in seconds.
HouseSuperweapon sw(int kind, double charge, bool ready) {
  HouseSuperweapon r;
  r.granted = 1;
  r.type = static_cast<SuperweaponType>(kind);
  r.charge = charge;
  r.ready = ready;
  return r;
}

TEST(CaptureBuilding, SuperweaponBuildingHandsItsOwnersSuperweaponsOver) {
  CaptureWorld r;
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.b(b).grants_superweapon = true;
  r.w.sw_houses_.resize(2);
  r.w.sw_houses_[1] = {sw(3, 40, false), sw(5, 90, true)};
  r.w.sw_houses_[0] = {sw(5, 0, false)};
  EXPECT_TRUE(r.w.capture_building(b, 0, 0));
  EXPECT_TRUE(r.w.sw_houses_[1].empty());
  // House 0 already has kind 5 and keeps its own uncharged record; the ready one from house 1 is
  // dropped, not merged. Kind 3 is new to it and is appended with its charge of 40.
  EXPECT_EQ(r.w.sw_houses_[0], (std::vector<HouseSuperweapon>{sw(5, 0, false), sw(3, 40, false)}));
  EXPECT_TRUE(r.w.sw_any_);
}

TEST(Infiltrate, StealingHalfOf3001CreditsMoves1500) {
  CaptureWorld r;
  const int b = r.add(kCapTarget, 10, 10, 1);
  r.w.house_credits_ = {0, 3001, 0, 0};
  // Half of 3001 is 1500.5, cut to 1500. The victim keeps 1501, so no credit is created or lost.
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateStealMoney, 0.5, 0));
  EXPECT_EQ(r.w.house_credits_[1], 1501);
  EXPECT_EQ(r.w.house_credits_[0], 1500);
  // A person's wallet counts towards what can be stolen; the loss comes off the account.
  r.w.enable_player_economy(1, 1000);
  // Account and wallet add up to 1501 + 1000 = 2501, half of which is cut to 1250. Taking that
  // from the account alone leaves 251.
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateStealMoney, 0.5, 0));
  EXPECT_EQ(r.w.house_credits_[0], 1500 + 1250);
  EXPECT_EQ(r.w.house_credits_[1], 1501 - 1250);
  // Nothing to take, or nothing asked: the spy still goes in.
  r.w.house_credits_[1] = -500;
  // With an empty wallet and an account of -500 the total is negative. No money may move in either
  // direction, yet the call still reports success.
  r.w.set_wallet(1, 0);
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateStealMoney, 0.5, 0));
  EXPECT_EQ(r.w.house_credits_[1], -500);
  EXPECT_EQ(r.w.house_credits_[0], 2750);
}

TEST(Infiltrate, VeteranBitsFollowTheFactoryKind) {
  struct Case {
    int factory;
    // Kind 1 sets bit value 2, kinds 2 and 3 share 4, and kind 4 sets 16. Values outside these,
    // such as 0 and -3, set all four bits, 30 together.
    int bits;
  } const cases[] = {{1, 2}, {2, 4}, {3, 4}, {4, 16}, {0, 2 | 4 | 8 | 16}, {-3, 30}};
  for (const Case& c : cases) {
    CaptureWorld r;
    const int b = r.add(kCapFactory, 10, 10, 1);
    // This is a copy, so the changed factory kind reaches the world only through the refresh
    // below.
    auto types = r.w.building_types();
    types[kCapFactory].factory_kind = c.factory;
    r.w.refresh_building_types(types);
    EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateVeteranUnits, 0, 0));
    ASSERT_GE(r.w.produced_veteran_.size(), 1u);
    // Entry 0 is the spy's house: the infiltrating side gains the veterans, not the owner of the
    // factory.
    EXPECT_EQ(r.w.produced_veteran_[0], c.bits) << c.factory;
  }
}

TEST(Infiltrate, ResetSuperweaponEmptiesTheBuildingsOwnOrElseAll) {
  CaptureWorld r;
  const int plain = r.add(kCapTarget, 10, 10, 1);
  const int silo = r.add(kCapFactory, 14, 10, 1);
  // One entry per building type, zero except for the factory type, which is tied to superweapon
  // kind 5.
  r.w.an_.sw_building_types = std::vector<std::int32_t>(kCapTypeCount, 0);
  r.w.an_.sw_building_types[kCapFactory] = 5;
  const std::vector<HouseSuperweapon> full = {sw(3, 40, true), sw(5, 90, true)};
  r.w.sw_houses_ = {{}, full};
  EXPECT_TRUE(r.w.infiltrate_building(silo, 0, kInfiltrateResetSuperweapon, 0, 0));
  // Only the matching kind 5 loses its charge and readiness; kind 3 stays ready at 40.
  EXPECT_EQ(r.w.sw_houses_[1], (std::vector<HouseSuperweapon>{sw(3, 40, true), sw(5, 0, false)}));
  r.w.sw_houses_[1] = full;
  EXPECT_TRUE(r.w.infiltrate_building(plain, 0, kInfiltrateResetSuperweapon, 0, 0));
  // The plain building's type has a zero entry, so each superweapon of its owner is emptied.
  EXPECT_EQ(r.w.sw_houses_[1], (std::vector<HouseSuperweapon>{sw(3, 0, false), sw(5, 0, false)}));
}

TEST(Infiltrate, TechShroudAndBadInput) {
  CaptureWorld r;
  const int b = r.add(kCapTarget, 10, 10, 1);
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateStealAlliedTech, 0, 0));
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateStealThirdTech, 0, 0));
  // Stolen tech adds up: the second theft sets its bit beside the first instead of replacing it.
  EXPECT_EQ(r.w.stolen_tech_bits(0), 1 | 4);
  EXPECT_TRUE(r.w.infiltrate_building(b, 3, kInfiltrateStealSovietTech, 0, 0));
  // Bits are kept per house. House 3 is allied with house 0 but holds only what its own spy took.
  EXPECT_EQ(r.w.stolen_tech_bits(3), 2);
  r.w.enable_shroud(true);
  // The map is revealed to the owner first; otherwise the cell would be unexplored anyway and the
  // check below would prove nothing.
  r.w.reveal_all_house(1);
  EXPECT_TRUE(r.w.infiltrate_building(b, 0, kInfiltrateReshroud, 0, 0));
  EXPECT_FALSE(r.w.explored_at(1, 3, 3));
  // House 1 owns the building and cannot infiltrate it. The calls after it are refused for having
  // no purpose, an unhandled purpose value and a negative building index.
  EXPECT_FALSE(r.w.infiltrate_building(b, 1, kInfiltrateBlackout, 0, 5));
  EXPECT_FALSE(r.w.infiltrate_building(b, 0, kInfiltrateNone, 0, 5));
  EXPECT_FALSE(r.w.infiltrate_building(b, 0, static_cast<InfiltratePurpose>(9), 0, 5));
  EXPECT_FALSE(r.w.infiltrate_building(-1, 0, kInfiltrateBlackout, 0, 5));
}

TEST(ApproachGoal, NearestFoundationCellThenNearestFreeCell) {
  CaptureWorld r;
  const int b = r.add(kCapDepot, 10, 10, 0);
  Cellxy goal;
  ASSERT_TRUE(engineer_approach_goal(r.b(b), 2, 2, r.w.passable_, 24, 24, r.w.occ_, goal));
  // The depot covers columns and rows 10 to 12, so (10, 10) is the foundation cell nearest to (2,
  // 2), and the goal must lie in the ring right around it.
  EXPECT_EQ(std::max(std::abs(goal.x - 10), std::abs(goal.y - 10)), 1);
  // From (20, 11) three cells of the east column tie at 8; the first, (12, 10), wins, and the
  // first free cell of its ring, row by row, is (11, 9).
  ASSERT_TRUE(engineer_approach_goal(r.b(b), 20, 11, r.w.passable_, 24, 24, r.w.occ_, goal));
  EXPECT_EQ(goal, (Cellxy{11, 9}));
  EXPECT_EQ(capture_module_tag(), std::string("capture"));
  // Distance counts steps to the nearest foundation cell, with diagonals as one step: (13, 13) is
  // one step from (12, 12). A cell inside gives 0.
  EXPECT_EQ(foundation_chebyshev(r.b(b), 13, 13), 1);
  EXPECT_EQ(foundation_chebyshev(r.b(b), 11, 11), 0);
  // Row 12 is within the foundation, so only the columns count: 10 - 7 = 3.
  EXPECT_EQ(foundation_chebyshev(r.b(b), 7, 12), 3);
}

}  // namespace
}  // namespace qv7engine
