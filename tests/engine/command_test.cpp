/*
 * Checks the command type, its builders, the queue and the scheduler that stamps commands. A
 * command is built by a make function, gets its house, frame and sequence number from the
 * scheduler and waits in the queue, sorted, until take_due removes it. The other tests cover event
 * names, targets and the lookups in OrderRules.
 */
#include "engine/commands/command.h"

#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Frame, house and seq are the sort key. The value is no part of it and only tells commands with
// equal keys apart.
Command keyed(std::uint32_t frame, int house, std::uint32_t seq, std::int32_t value = 0) {
  Command c;
  c.frame = frame;
  c.house = static_cast<std::int8_t>(house);
  c.seq = seq;
  c.value = value;
  return c;
}

TEST(EventName, NamesAndGaps) {
  EXPECT_STREQ(event_name(EventType::Empty), "EMPTY");
  EXPECT_STREQ(event_name(EventType::Produce), "PRODUCE");
  EXPECT_STREQ(event_name(EventType::AbandonAll), "ABANDON_ALL");
  EXPECT_STREQ(event_name(static_cast<EventType>(47)), "?");
  EXPECT_STREQ(event_name(static_cast<EventType>(63)), "?");
  EXPECT_STREQ(event_name(EventType::SelectNotify), "SELECT_NOTIFY");
  EXPECT_STREQ(event_name(static_cast<EventType>(200)), "?");
}

// House -1 sorts before house 0 even with seq 9, because the house is compared as a signed number
// and before the sequence.
TEST(CommandQueue, OrdersByFrameHouseSeqAndKeepsArrivalOrder) {
  CommandQueue q;
  q.push(keyed(5, 0, 2));
  q.push(keyed(5, 0, 1));
  q.push(keyed(5, -1, 9));
  q.push(keyed(3, 2, 0));
  q.push(keyed(5, 0, 1, 77));  // equal key: goes behind the first one
  const auto& c = q.commands();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].frame, 3u);
  EXPECT_EQ(c[1].house, -1);
  EXPECT_EQ(c[2].seq, 1u);
  EXPECT_EQ(c[2].value, 0);
  EXPECT_EQ(c[3].seq, 1u);
  EXPECT_EQ(c[3].value, 77);
  EXPECT_EQ(c[4].seq, 2u);
}

TEST(CommandQueue, TakeDueReturnsThePrefix) {
  CommandQueue q;
  for (std::uint32_t f : {3u, 5u, 5u, 6u}) q.push(keyed(f, 0, f));
  // The frame given is included: 3, 5 and 5 leave the queue and 6 stays.
  const auto due = q.take_due(5);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[2].frame, 5u);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q.commands()[0].frame, 6u);
  EXPECT_TRUE(q.take_due(4).empty());
}

TEST(CommandScheduler, StampsHouseFrameAndSequence) {
  CommandQueue q;
  CommandScheduler s{&q, 2, 3, 10, 0};
  // 10 + 3 = 13 is the frame of both commands, so only the rising sequence number keeps their
  // order.
  EXPECT_EQ(s.schedule(make_type_event(EventType::Produce, 1, 5, 0)), 13u);
  EXPECT_EQ(s.schedule(make_type_event(EventType::Produce, 1, 6, 0)), 13u);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q.commands()[0].house, 2);
  EXPECT_EQ(q.commands()[0].seq, 0u);
  EXPECT_EQ(q.commands()[1].seq, 1u);
  EXPECT_EQ(s.next_seq, 2u);
}

TEST(Command, EqualityCoversEveryField) {
  Command a = make_type_event(EventType::Produce, 1, 5, 0);
  Command b = a;
  EXPECT_EQ(a, b);
  // One field differs at a time, and b is reset from a in between, so that no earlier difference
  // hides a field left out of the comparison.
  b.cells[3] = 7;
  EXPECT_NE(a, b);
  b = a;
  b.ids.push_back(1);
  EXPECT_NE(a, b);
  b = a;
  b.whom.push_back(Target::building(1));
  EXPECT_NE(a, b);
  b = a;
  b.navcom = Target::cell(1, 2);
  EXPECT_NE(a, b);
}

TEST(Command, BuildersAndWhom) {
  const auto map = testing::flat_map(4, 4);
  World world(map);
  UnitCombat tank;
  tank.vehicle = true;
  UnitCombat jet;
  jet.flier = true;
  UnitCombat soldier;
  soldier.infantry = true;
  world.add_combat_unit(0, 0, 0, tank);
  world.add_combat_unit(1, 0, 0, jet);
  world.add_combat_unit(2, 0, 0, soldier);
  EXPECT_EQ(Target::unit(world, 0), (Target{1, 0}));
  EXPECT_EQ(Target::unit(world, 1), (Target{2, 1}));
  EXPECT_EQ(Target::unit(world, 2), (Target{15, 2}));
  // An index that names no unit still gives a target, with kind 15 and the index kept, so a
  // target's existence has to be checked elsewhere.
  EXPECT_EQ(Target::unit(world, 9), (Target{15, 9}));
  EXPECT_EQ(Target::unit(world, -4), (Target{15, -4}));

  Command c = make_whom(world, EventType::Scatter, {0, 1, 2});
  c.whom.push_back(Target::building(4));
  c.whom.push_back(Target::cell(3, 2));
  // Buildings and cells are left out here, while whom_ids counts all five entries.
  EXPECT_EQ(unit_whom(c), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(c.whom_ids().size(), 5u);
  EXPECT_EQ(c.rtti, 0);
  EXPECT_EQ(c.index, -1);

  const Command m = make_mega(world, {0}, 1, Target::unit(world, 2), Target::cell(3, 1));
  EXPECT_EQ(m.type, EventType::MegaMission);
  EXPECT_EQ(m.mission, 1);
  EXPECT_EQ(m.navcom.cell_x(), 3);
  EXPECT_EQ(m.navcom.cell_y(), 1);
  const Command bld = make_building_event(EventType::Sell, 7);
  ASSERT_EQ(bld.whom.size(), 1u);
  EXPECT_EQ(bld.whom[0], Target::building(7));
}

TEST(Target, CellIdRoundTrip) {
  // Both coordinates exceed 255, so neither fits in a single byte of the id.
  const Target t = Target::cell(300, 511);
  EXPECT_EQ(t.kind, Target::kCell);
  EXPECT_EQ(t.cell_x(), 300);
  EXPECT_EQ(t.cell_y(), 511);
}

TEST(OrderRules, Queries) {
  OrderRules r;
  r.refinery_types = {4};
  r.primary_group_a = {1, 2};
  r.primary_group_b = {3};
  // The type is the index into this list. Type 2 lies past its end and -1 before its start, and
  // both read as 0. A type in neither primary group forms a group of its own, as 9 does.
  r.purposes = {0, 7};
  EXPECT_TRUE(r.is_refinery(4));
  EXPECT_FALSE(r.is_refinery(1));
  EXPECT_EQ(r.purpose_of(1), 7u);
  EXPECT_EQ(r.purpose_of(-1), 0u);
  EXPECT_EQ(r.purpose_of(2), 0u);
  EXPECT_EQ(r.primary_group(2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(r.primary_group(3), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(r.primary_group(9), (std::vector<std::int32_t>{9}));
  EXPECT_EQ(OrderRules::kNone.infiltrate_fraction, 0.5);
  EXPECT_EQ(OrderRules::kNone.infiltrate_frames, 1000);
}

}  // namespace
}  // namespace qv7engine
