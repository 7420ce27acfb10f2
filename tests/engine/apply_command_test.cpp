/*
 * Checks how a decoded command turns into changes in the World or calls on a CommandHost, and how
 * commands from a peer are vetted first. Tests build a small MoveWorld, make a command with the
 * make_ helpers and pass it to apply_command, then read the unit fields, the recorded player
 * orders or the lines a RecordingHost wrote down. apply_net_command takes the sender as a separate
 * argument, and its tests show that the sender decides whose units obey and that a refused command
 * leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/apply_command.h"
#include "move_world.h"

namespace qv7engine {
namespace {

using testing::MoveWorld;

// Writes down every host call as one line.
struct RecordingHost : CommandHost {
  // Lines stay in call order, so a test can check the number of calls, their kind and their
  // arguments in one list; an empty list proves the host was left alone.
  std::vector<std::string> calls;
  // Joins the arguments shared by the four production calls, with the flag last as 1 or 0: house
  // 2, type 7, index 5 and true give "2 7 5 1".
  static std::string args(int h, Rtti r, int i, bool f) {
    return std::to_string(h) + " " + std::to_string(r) + " " + std::to_string(i) + " " +
           (f ? "1" : "0");
  }
  void produce(int h, Rtti r, int i, bool f) override { calls.push_back("produce " + args(h, r, i, f)); }
  void suspend(int h, Rtti r, int i, bool f) override { calls.push_back("suspend " + args(h, r, i, f)); }
  void abandon(int h, Rtti r, int i, bool f) override { calls.push_back("abandon " + args(h, r, i, f)); }
  void abandon_all(int h, Rtti r, int i, bool f) override {
    calls.push_back("abandon_all " + args(h, r, i, f));
  }
  // Placement carries a cell in place of the flag, so it cannot use args and writes x and y
  // itself.
  void place(int h, Rtti r, int i, int x, int y) override {
    calls.push_back("place " + std::to_string(h) + " " + std::to_string(r) + " " +
                    std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void selection_notify(int h, const std::vector<std::int32_t>& ids) override {
    std::string s = "select " + std::to_string(h);
    for (std::int32_t id : ids) s += " " + std::to_string(id);
    calls.push_back(s);
  }
  void diplomacy(int h, int o, AllyChange c) override {
    calls.push_back("diplomacy " + std::to_string(h) + " " + std::to_string(o) + " " +
                    std::to_string(static_cast<int>(c)));
  }
  void destructed(int h) override { calls.push_back("destructed " + std::to_string(h)); }
};

// The house is overwritten after the command is built, so it need not own the units; the forged
// commands further down depend on that. The 2 is the mission number for a move, and the empty
// first target leaves the cell as the destination.
Command move_order(const World& w, int house, const std::vector<int>& units, int x, int y) {
  Command c = make_mega(w, units, 2, Target{}, Target::cell(x, y));
  c.house = static_cast<std::int8_t>(house);
  return c;
}

TEST(ApplyCommand, HostKindsReachTheHostWithTheirFields) {
  MoveWorld m;
  struct Case {
    EventType type;
    std::string call;
  };
  const Case cases[] = {
      {EventType::Produce, "produce 2 7 5 1"},     {EventType::Suspend, "suspend 2 7 5 1"},
      {EventType::Abandon, "abandon 2 7 5 1"},     {EventType::AbandonAll, "abandon_all 2 7 5 1"},
      {EventType::Place, "place 2 7 5 3 4"},       {EventType::SelectNotify, "select 2 9 8"},
  };
  // Every kind gets the same cells and ids, filled in whether it uses them or not, so the recorded
  // line shows which fields it reads: Place takes the cell 3 4, and SelectNotify takes the ids 9 8
  // in the order given.
  for (const Case& k : cases) {
    Command c = make_type_event(k.type, 7, 5, 3);
    c.house = 2;
    c.cells = {3, 4, -1, -1};
    c.ids = {9, 8};
    RecordingHost host;
    apply_command(m.world, c, &host);
    ASSERT_EQ(host.calls.size(), 1u) << event_name(k.type);
    EXPECT_EQ(host.calls[0], k.call);
    apply_command(m.world, c, nullptr);  // without a host: nothing, and no crash
  }
}

// Apart from its type the command is a valid move for this vehicle, so the unknown type is the one
// thing that can hold it back. It must not even be recorded as a player order.
TEST(ApplyCommand, TypeAboveTheKnownRangeDoesNothing) {
  MoveWorld m;
  const int t = m.vehicle(2, 2);
  Command c = move_order(m.world, 0, {t}, 8, 2);
  c.type = static_cast<EventType>(70);
  RecordingHost host;
  apply_command(m.world, c, &host);
  EXPECT_FALSE(m.moving(t));
  EXPECT_TRUE(m.world.player_orders_.empty());
  EXPECT_TRUE(host.calls.empty());
}

// Orders are recorded even when the move itself is refused. Vehicle a appears five times: once for
// the unit destination, three times for the refused cells and once for the joint move, which also
// adds b. In a skirmish session nothing is recorded, so the count stays at six although one more
// order was given.
TEST(ApplyCommand, MoveGoesOnlyToCellDestinationsAndRecordsThePlayerOrder) {
  MoveWorld m;
  const int a = m.vehicle(2, 2);
  const int b = m.vehicle(2, 4);
  Command to_unit = make_mega(m.world, {a}, 2, Target{}, Target::unit(m.world, b));
  apply_command(m.world, to_unit, nullptr);
  EXPECT_FALSE(m.moving(a));
  for (const Command& off : {move_order(m.world, 0, {a}, 12, 3), move_order(m.world, 0, {a}, -1, 3),
                             move_order(m.world, 0, {a}, 3, 40)}) {
    apply_command(m.world, off, nullptr);
    EXPECT_FALSE(m.moving(a));
  }
  apply_command(m.world, move_order(m.world, 0, {a, b}, 8, 3), nullptr);
  EXPECT_TRUE(m.moving(a));
  EXPECT_TRUE(m.moving(b));
  EXPECT_EQ(m.world.player_orders_, (std::vector<std::int32_t>{a, a, a, a, a, b}));
  m.world.skirmish_session_ = true;
  apply_command(m.world, move_order(m.world, 0, {a}, 8, 8), nullptr);
  EXPECT_EQ(m.world.player_orders_.size(), 6u);
}

TEST(ApplyCommand, IdleStopsAndGuardHoldsTheCell) {
  MoveWorld m;
  const int t = m.vehicle(2, 2);
  apply_command(m.world, move_order(m.world, 0, {t}, 9, 2), nullptr);
  ASSERT_TRUE(m.moving(t));
  // One frame gets the vehicle under way, so Idle has to stop a unit that is really travelling.
  // The 40 frames then let it settle, and a cell x below 5 shows it halted far short of its goal
  // at 9.
  m.frames(1);
  apply_command(m.world, make_whom(m.world, EventType::Idle, {t}), nullptr);
  m.frames(40);
  EXPECT_FALSE(m.moving(t));
  EXPECT_LT(m.unit(t).cell_x, 5);
  // Mission 5 comes with no target and no destination, so the cell to guard is the one where the
  // unit now stands.
  apply_command(m.world, make_mega(m.world, {t}, 5, Target{}, Target{}), nullptr);
  EXPECT_TRUE(m.unit(t).tgt.area_guard);
  EXPECT_EQ(m.unit(t).tgt.guard_cell.x, m.unit(t).cell_x);
}

// A unit holds one target at a time: aiming at the building resets target_unit to -1. The depot
// belongs to the attacker's own house, and an explicit order is still obeyed.
TEST(ApplyCommand, AttackOrderSetsTheUnitOrBuildingTarget) {
  MoveWorld m;
  const int a = m.vehicle(2, 2, 6, 0);
  const int enemy = m.vehicle(6, 2, 6, 1);
  apply_command(m.world, make_mega(m.world, {a}, 1, Target::unit(m.world, enemy), Target{}),
                nullptr);
  EXPECT_EQ(m.unit(a).target_unit, enemy);
  const int depot = m.world.add_building(0, 8, 8, 1, 1, 1, 100, 0, 0, true, 0, false);
  apply_command(m.world, make_mega(m.world, {a}, 1, Target::building(depot), Target{}), nullptr);
  EXPECT_EQ(m.unit(a).target_building, depot);
  EXPECT_EQ(m.unit(a).target_unit, -1);
}

// Attack-move goes to the destination cell, else to a target that is a cell, else nowhere.
TEST(ApplyCommand, AttackMoveTakesTheNavcomCellThenTheTarcomCell) {
  MoveWorld m;
  const int a = m.vehicle(2, 2, 6, 0);
  m.world.units_[static_cast<std::size_t>(a)].damage = 10;  // attack-move is for armed units
  apply_command(m.world, make_mega(m.world, {a}, 29, Target::unit(m.world, a), Target{}), nullptr);
  EXPECT_FALSE(m.moving(a));
  // Without a destination, a target that is a cell serves as one. The unit target in the order
  // before this had no such cell to offer, so the vehicle stayed put.
  apply_command(m.world, make_mega(m.world, {a}, 29, Target::cell(8, 3), Target{}), nullptr);
  EXPECT_TRUE(m.moving(a));
  EXPECT_EQ(m.unit(a).tgt.mission, 29);
  EXPECT_EQ(m.unit(a).tgt.attack_move_cell.x, 8);
  // Both cells are given here, and the destination (6, 5) must win over the target cell (8, 3).
  apply_command(m.world, make_mega(m.world, {a}, 29, Target::cell(8, 3), Target::cell(6, 5)),
                nullptr);
  EXPECT_EQ(m.unit(a).tgt.attack_move_cell.x, 6);
  EXPECT_EQ(m.unit(a).tgt.attack_move_cell.y, 5);
}

TEST(ApplyCommand, AllyTogglesAndTellsTheHostOnlyForAnotherValidHouse) {
  MoveWorld m;
  // Three houses are set up, 0 to 2, so 3 is the first number past the table in the loop below.
  for (int h = 0; h < 3; ++h) m.world.set_house(h, HouseRec{h, h, "", -1, true, false});
  RecordingHost host;
  Command c;
  c.type = EventType::Ally;
  c.house = 0;
  for (int bad : {0, -1, 3}) {  // itself, below and past the house table
    c.value = bad;
    apply_command(m.world, c, &host);
  }
  EXPECT_TRUE(host.calls.empty());
  c.value = 1;
  // While changes are barred the request neither allies the houses nor reaches the host; the
  // single call counted at the end belongs to the later request that was allowed.
  m.world.ally_change_allowed_ = false;
  apply_command(m.world, c, &host);
  EXPECT_FALSE(m.world.allied_with(0, 1));
  m.world.ally_change_allowed_ = true;
  apply_command(m.world, c, &host);
  EXPECT_TRUE(m.world.allied_with(0, 1));
  ASSERT_EQ(host.calls.size(), 1u);
  // A result of 0 from rfind with start 0 means the line begins with this text. The number of the
  // change that follows is left open.
  EXPECT_EQ(host.calls[0].rfind("diplomacy 0 1 ", 0), 0u);
}

// Each of the other three units fails on one point: the tank is no infantry, one man belongs to
// house 1 and one is dead. A wrong filter therefore shows up on exactly one of them.
TEST(ApplyCommand, AllCheerReachesOnlyTheHousesLivingInfantry) {
  MoveWorld m;
  const int own = m.infantry(2, 2);
  const int tank = m.vehicle(3, 3);
  const int other = m.infantry(4, 4, 6, 1);
  const int dead = m.infantry(5, 5);
  m.unit(dead).alive = false;
  Command c;
  c.type = EventType::AllCheer;
  apply_command(m.world, c, nullptr);
  EXPECT_TRUE(m.unit(own).anim.cheer_request);
  EXPECT_FALSE(m.unit(tank).anim.cheer_request);
  EXPECT_FALSE(m.unit(other).anim.cheer_request);
  EXPECT_FALSE(m.unit(dead).anim.cheer_request);
}

// A command from a peer or a log acts for its sender: a forged house cannot order the units
// of another house, and nothing outside the World's tables is ever applied.
TEST(ApplyNetCommand, ActsForTheSenderWhateverHouseItNames) {
  // True means the command was well formed, not that it did anything: sent by house 0 it is
  // accepted, but the vehicle of house 1 stays still. The same command from house 1 moves it. The
  // local house must read 0 after both calls, even when another house was the sender.
  MoveWorld m;
  const int theirs = m.vehicle(2, 2, 6, 1);
  Command forged = move_order(m.world, 1, {theirs}, 8, 2);
  m.world.local_house_ = 0;
  EXPECT_TRUE(apply_net_command(m.world, forged, 0, nullptr));
  EXPECT_FALSE(m.moving(theirs));
  EXPECT_EQ(m.world.local_house_, 0);
  EXPECT_TRUE(apply_net_command(m.world, forged, 1, nullptr));
  EXPECT_TRUE(m.moving(theirs));
  EXPECT_EQ(m.world.local_house_, 0);
}

TEST(ApplyNetCommand, RejectsWhatValidNetCommandRejects) {
  // On a map of 12 by 12 the last valid cell is 11, so 12 is the nearest value to refuse and 11,
  // tried at the end, must pass.
  MoveWorld m(12, 12);
  const int t = m.vehicle(2, 2);
  RecordingHost host;
  struct Case {
    const char* what;
    Command command;
    int sender;
  };
  Command unit_out = move_order(m.world, 0, {t}, 8, 2);
  // The list still begins with a valid vehicle. One bad index must reject the whole command, so
  // that vehicle may not move either.
  unit_out.whom.push_back({Target::kVehicle, 99});
  Command cell_out = move_order(m.world, 0, {t}, 12, 2);
  Command bit15 = move_order(m.world, 0, {t}, 8, 2);
  // Sets the high bit and leaves the lower ones as they were for the good cell (8, 2), so a check
  // that masked the bit away would wrongly let it through.
  bit15.navcom.id |= 0x8000;
  Command place_out = make_type_event(EventType::Place, 1, 0, 0);
  place_out.cells = {3, 12, -1, -1};
  const Case cases[] = {
      {"unit index past the table", unit_out, 0},
      {"cell past the map", cell_out, 0},
      {"cell with bit 15", bit15, 0},
      {"placement off the map", place_out, 0},
      {"sender past the houses", move_order(m.world, 0, {t}, 8, 2), 3},
      {"negative sender", move_order(m.world, 0, {t}, 8, 2), -1},
      {"sender past a byte", move_order(m.world, 0, {t}, 8, 2), 256},
  };
  // The last sender, 256, would become house 0 if it were cut down to a byte, so the range has to
  // be checked before any narrowing.
  for (const Case& k : cases) {
    EXPECT_FALSE(apply_net_command(m.world, k.command, k.sender, &host)) << k.what;
    EXPECT_FALSE(m.moving(t)) << k.what;
  }
  EXPECT_TRUE(host.calls.empty());
  // Refusal comes before recording. This differs from apply_command called directly, where a move
  // to a bad cell still enters the list.
  EXPECT_TRUE(m.world.player_orders_.empty());
  EXPECT_TRUE(apply_net_command(m.world, move_order(m.world, 0, {t}, 11, 2), 0, &host));
  EXPECT_TRUE(m.moving(t));
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

// A cell target fills the attack cell fields and marks the attack as ordered, so ground can be
// shot at with no unit or building on it. The vehicle is given damage first, which makes it an
// armed unit.
TEST(ApplyCommand, AttackOnABareCellAimsTheUnitsAtIt) {
  testing::MoveWorld m;
  const int a = m.vehicle(2, 2, 6, 0);
  m.world.units_[static_cast<std::size_t>(a)].damage = 10;
  apply_command(m.world, make_mega(m.world, {a}, 1, Target::cell(7, 4), Target{}), nullptr);
  EXPECT_EQ(m.unit(a).attack_cell_x, 7);
  EXPECT_EQ(m.unit(a).attack_cell_y, 4);
  EXPECT_TRUE(m.unit(a).attack_ordered);
}

}  // namespace
}  // namespace qv7engine
