/*
 * Checks that game Commands survive the trip through network events and back. to_events splits a
 * Command into events, event_to_command wraps each as a NetCommand, and from_net turns the records
 * into Commands again, joining those that belong to one order. to_event and from_event are the
 * forms for a single event. The tests compare both ends of the trip, then check that values one
 * side cannot hold are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/command_bridge.h"

namespace command_bridge_test {

using namespace qv7::net;
using qv7engine::Command;
using qv7engine::EventType;
using qv7engine::Target;

// Builds a group order with fixed house, frame and mission, so two calls differ only in units and
// targets. The house travels as the event's player.
Command bridge_test_mega(std::vector<Target> units, Target tarcom, Target navcom) {
  Command c;
  c.type = EventType::MegaMission;
  c.house = 2;
  c.frame = 30;
  c.mission = 2;
  c.whom = std::move(units);
  c.tarcom = tarcom;
  c.navcom = navcom;
  return c;
}

// Keeps the order of the events, which the tests rely on when they compare unit lists. A failed
// conversion is reported, but the loop goes on.
std::vector<NetCommand> bridge_test_records(const std::vector<Event>& events) {
  std::vector<NetCommand> out;
  for (const Event& e : events) {
    NetCommand r;
    EXPECT_TRUE(event_to_command(e, r));
    out.push_back(r);
  }
  return out;
}

TEST(CommandBridge, AGroupOrderTravelsAsOneEventAUnitAndComesBackWhole) {
  // The units are of two kinds, 1 and 15, so joining must not depend on a group having a single
  // kind.
  const Command c = bridge_test_mega({{1, 5}, {1, 6}, {15, 7}}, Target{}, Target::cell(3, 4));
  const std::vector<Event> events = to_events(c);
  ASSERT_EQ(events.size(), 3u);
  for (const Event& e : events) {
    EXPECT_EQ(e.type, EV_MEGAMISSION);
    EXPECT_EQ(e.player, 2);
    // The two target types order their fields differently: Target is kind then id, TargetRef is id
    // then kind. Here 11 is the kind of a cell target.
    EXPECT_EQ(ev::get_mega_mission(e).dest, (TargetRef{static_cast<std::uint32_t>(Target::cell(3, 4).id), 11}));
  }
  const std::vector<Command> back = from_net(bridge_test_records(events));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].whom, c.whom);
  // Numbering starts at 0 for the result of each from_net call.
  EXPECT_EQ(back[0].seq, 0u);
  EXPECT_EQ(back[0].navcom, c.navcom);
  // An empty target comes back with id -1, not as a target with id 0.
  EXPECT_EQ(back[0].tarcom.id, -1);
  EXPECT_EQ(back[0].cells[2], -1);
}

// The two orders differ in unit and in tarcom. Joining them would send one of the units to the
// wrong target, so they must come back as two Commands in their original order.
TEST(CommandBridge, DifferentTargetsStayApart) {
  std::vector<Event> events = to_events(bridge_test_mega({{1, 5}}, Target::building(3), Target{}));
  const std::vector<Event> more = to_events(bridge_test_mega({{1, 6}}, Target::building(4), Target{}));
  events.insert(events.end(), more.begin(), more.end());
  const std::vector<Command> back = from_net(bridge_test_records(events));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].seq, 1u);
}

TEST(CommandBridge, SpecialPlaceWithASecondCell) {
  Command c;
  c.type = EventType::SpecialPlace;
  c.value = 4;
  c.cells = {10, 11, 12, 13};
  std::vector<Event> events = to_events(c);
  ASSERT_EQ(events.size(), 2u);
  // The wire value is one less than the Command's, so 4 travels as 3. The second cell needs an
  // event of its own, which carries 4.
  EXPECT_EQ(ev::get_special_place(events[0]).value, 3);
  EXPECT_EQ(ev::get_special_place(events[1]).value, 4);
  std::vector<Command> back = from_net(bridge_test_records(events));
  // from_net has to recognise the pair and join it, or the second cell would come back as a
  // separate order.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].value, 4);
  EXPECT_EQ(back[0].cells, (std::array<std::int16_t, 4>{10, 11, 12, 13}));

  // With -1 in the last two places there is no second cell, so one event is enough.
  c.cells = {10, 11, -1, -1};
  events = to_events(c);
  ASSERT_EQ(events.size(), 1u);
  back = from_net(bridge_test_records(events));
  EXPECT_EQ(back[0].cells[2], -1);
  // The single-event forms apply the same shift: 2 goes out as 1 and returns as 2.
  c.value = 2;
  Event one;
  ASSERT_TRUE(to_event(c, one));
  EXPECT_EQ(ev::get_special_place(one).value, 1);
  Command single;
  ASSERT_TRUE(from_event(one, single));
  EXPECT_EQ(single.value, 2);
}

TEST(CommandBridge, IdsKeepAllTheirBits) {
  // A cell with y of 128 or more and a unit id above 2^24 come back as they left.
  const Target far_cell = Target::cell(5, 200);
  // Negative coordinates check that the sign survives as well.
  const Target negative_cell = Target::cell(-3, -2);
  const Target big_unit{1, 0x01234567};
  for (const Target& t : {far_cell, negative_cell, big_unit}) {
    const Command c = bridge_test_mega({big_unit}, t, Target{});
    const std::vector<Command> back = from_net(bridge_test_records(to_events(c)));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].tarcom, t);
    EXPECT_EQ(back[0].whom[0], big_unit);
  }
  // In a signed byte 200 would read as -56, so this also checks that the accessor doesn't narrow
  // y.
  EXPECT_EQ(far_cell.cell_y(), 200);
}

TEST(CommandBridge, NonSimulationKindsAndSingleEventForms) {
  Command timing;
  timing.type = EventType::Timing;
  EXPECT_TRUE(to_events(timing).empty());
  Command select;
  select.type = EventType::SelectNotify;
  EXPECT_TRUE(to_net(select).empty());
  Command deploy;
  deploy.type = EventType::Deploy;
  deploy.whom = {{1, 1}, {1, 2}};
  Event e;
  // Two units need two events. The single form refuses the order instead of sending part of it.
  EXPECT_FALSE(to_event(deploy, e));
  NetCommand r;
  EXPECT_FALSE(event_to_command(ev::make(EV_FRAMEINFO, 0, 0), r));
  EXPECT_FALSE(is_sim_event(47));
  EXPECT_TRUE(is_sim_event(EV_REMOVEPLAYER));
}

// A Command whose fields that no event carries hold what they come back as.
Command bridge_test_plain(EventType type) {
  Command c;
  c.type = type;
  // Zero is what index and the first two cells come back as when an event doesn't carry them; the
  // last two cells come back as -1.
  c.index = 0;
  c.cells = {0, 0, -1, -1};
  return c;
}

TEST(CommandBridge, EveryShapeRoundTrips) {
  Command place = bridge_test_plain(EventType::Place);
  place.house = 1;
  place.rtti = 6;
  place.index = 3;
  place.cells = {7, 8, -1, -1};
  Command sell = bridge_test_plain(EventType::Sell);
  sell.whom = {Target::building(9)};
  Command produce = bridge_test_plain(EventType::Produce);
  produce.rtti = 1;
  produce.index = 4;
  produce.flag = 1;
  Command ally = bridge_test_plain(EventType::Ally);
  ally.value = 2;
  Command cellsale = bridge_test_plain(EventType::SellCell);
  // The negative x checks that cell coordinates keep their sign here too.
  cellsale.cells = {-5, 6, -1, -1};
  for (const Command& c : {place, sell, produce, ally, cellsale}) {
    Event e;
    ASSERT_TRUE(to_event(c, e)) << static_cast<int>(c.type);
    Command back;
    ASSERT_TRUE(from_event(e, back));
    // Each shape is checked on fields it doesn't carry as well, so a value that from_event puts in
    // the wrong field shows up.
    EXPECT_EQ(back.type, c.type);
    EXPECT_EQ(back.rtti, c.rtti);
    EXPECT_EQ(back.index, c.index);
    EXPECT_EQ(back.flag, c.flag);
    EXPECT_EQ(back.value, c.value);
    EXPECT_EQ(back.cells[0], c.cells[0]);
    EXPECT_EQ(back.cells[1], c.cells[1]);
    EXPECT_EQ(back.whom, c.whom);
  }
}

// Values from the wire that a Command cannot hold are refused, never cut or wrapped into another
// order: each hostile event gives no Command, its in-range neighbour gives one.
TEST(CommandBridge, EventValuesACommandCannotHoldAreRefused) {
  // The Command value is the wire value plus one. INT32_MAX therefore has no counterpart, while
  // INT32_MAX - 1 becomes INT32_MAX and is kept.
  auto special = [](std::int32_t value) { return ev::special_place(0, ev::SpecialPlace{value, CellXY{3, 4}}); };
  auto mega = [](int player, std::uint8_t mission) {
    return ev::mega_mission(player, ev::MegaMission{TargetRef{5, 1}, mission, 0, TargetRef{}, TargetRef{}, TargetRef{}, false});
  };
  // House and mission must fit a signed byte, so 127 is kept and 128 refused. Mission 0xFF is the
  // exception: it stands for no mission and is kept although it is above 127.
  const struct {
    const char* what;
    Event event;
    bool kept;
  } cases[] = {
      {"special place at the top of its range", special(INT32_MAX), false},
      {"special place one below", special(INT32_MAX - 1), true},
      {"special place at the bottom", special(INT32_MIN), true},
      {"house past a signed byte", ev::int_event(EV_ALLY, 200, 1), false},
      {"house 128", ev::whom(EV_SELL, 128, TargetRef{2, 6}), false},
      {"house 127", ev::whom(EV_SELL, 127, TargetRef{2, 6}), true},
      {"mission past a signed byte", mega(1, 200), false},
      {"mission 128", mega(1, 128), false},
      {"mission 127", mega(1, 127), true},
      {"no mission", mega(1, 0xFF), true},
  };
  for (const auto& c : cases) {
    NetCommand r;
    // Wrapping succeeds for every case, refused ones included; the range check shows only when
    // from_net or from_event builds the Command.
    ASSERT_TRUE(event_to_command(c.event, r)) << c.what;
    const std::vector<Command> back = from_net({r});
    ASSERT_EQ(back.size(), c.kept ? 1u : 0u) << c.what;
    Command single;
    EXPECT_EQ(from_event(c.event, single), c.kept) << c.what;
    // A refused event leaves back empty, so back[0] must not be read.
    if (!c.kept) continue;
    EXPECT_EQ(back[0].house, static_cast<int>(c.event.player)) << c.what;
    if (c.event.type == EV_SPECIAL_PLACE) {
      // Adding one cannot overflow here, because the INT32_MAX case has already been skipped.
      EXPECT_EQ(back[0].value, ev::get_special_place(c.event).value + 1) << c.what;
    }
  }
  // The lowest Command value has nothing below it to travel as.
  Command low;
  low.type = EventType::SpecialPlace;
  low.value = INT32_MIN;
  EXPECT_TRUE(to_events(low).empty());
}

}  // namespace command_bridge_test
