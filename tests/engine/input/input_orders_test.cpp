// Clicks that become selections and commands.
#include <gtest/gtest.h>

#include "engine/commands/command.h"
#include "engine/input/input.h"
#include "engine/world/mission.h"
#include "tests/engine/input/input_fixture.h"

namespace input_orders_test {

using qv7engine::Command;
using qv7engine::EventType;
using qv7engine::InputEvent;
using qv7engine::Target;
using qv7engine::testing::InputMatch;

// Both limits are inclusive: 400 milliseconds and 6 pixels make a double click, one more of either
// does not. The second unit stands two cells further along both axes, which is 60 pixels straight
// down, out of reach of the clicks themselves. It can only be selected through its type.
TEST(InputOrders, DoubleClickSelectsTheTypeOnScreen) {
  struct Case {
    std::uint32_t gap_ms;
    int gap_px;
    bool type_selected;
  };
  for (const Case& c : {Case{400, 6, true}, Case{401, 0, false}, Case{100, 7, false}}) {
    InputMatch m;
    const int a = m.add(10, 5, 0);
    const int b = m.add(12, 7, 0);
    const int other = m.add(14, 5, 0, "JEEP");
    int ax = 0, ay = 0;
    m.point_of(a, ax, ay);
    m.click(ax, ay, 1000);
    m.click(ax + c.gap_px, ay, 1000 + c.gap_ms);
    EXPECT_TRUE(m.input.selection_.selected(a)) << c.gap_ms << " " << c.gap_px;
    EXPECT_EQ(m.input.selection_.selected(b), c.type_selected) << c.gap_ms << " " << c.gap_px;
    EXPECT_FALSE(m.input.selection_.selected(other));
  }
}

TEST(InputOrders, DoubleTapOnADeployableUnitCancelsTheDeploy) {
  InputMatch m;
  const int mcv = m.add(10, 5, 0, "MCV");
  const int twin = m.add(12, 7, 0, "MCV");
  m.input.deploy_test_ = [](const qv7engine::Unit& u) { return u.type_name == "MCV"; };
  m.input.selection_.set(mcv, true);
  int x = 0, y = 0;
  m.point_of(mcv, x, y);
  auto tap = [&](std::uint32_t t) {
    // The tap lands 5 pixels above the feet, inside the body ellipse, because a touch beside the
    // body would count as ground.
    InputEvent e = InputMatch::ev(qv7engine::kEvMouseDown, x, y - 5, 0, t);
    e.touch = true;
    m.input.handle(e);
    e.kind = qv7engine::kEvMouseUp;
    m.input.handle(e);
  };
  tap(1000);
  // The first tap on the selected unit only schedules the deployment, leaving half a second for a
  // second tap.
  EXPECT_DOUBLE_EQ(m.input.deploy_delay_, 0.5);
  // A gap of 500 milliseconds is too long for a mouse double click, yet it still counts between
  // taps. The second tap selects both units of the type and sets the delay to -1, which means no
  // deployment is pending.
  tap(1500);
  EXPECT_DOUBLE_EQ(m.input.deploy_delay_, -1.0);
  EXPECT_TRUE(m.input.selection_.selected(twin));
  EXPECT_FALSE(m.input.actions_.deploy_now);
}

TEST(InputOrders, WithoutASinkTheOrderTakesEffectAtOnce) {
  InputMatch m;
  // Clearing the sink makes the input model apply the command to the world itself, so the result
  // is read from the unit's path and not from sent.
  m.input.sink_ = nullptr;
  const int u = m.add(10, 5, 0);
  m.input.selection_.set(u, true);
  // Pixel centre of the cell (20, 5), which must then be the last step of the path.
  m.input.issue_order((20 - 5) * 30 + 30, (20 + 5) * 15 + 15);
  EXPECT_TRUE(m.input.actions_.order_ack);
  EXPECT_EQ(m.input.actions_.ack_unit, u);
  ASSERT_FALSE(m.unit(u).path.empty());
  EXPECT_EQ(m.unit(u).path.back().x, 20);
  EXPECT_EQ(m.unit(u).path.back().y, 5);
}

TEST(InputOrders, ModifiedClicksOnGroundAndEnemies) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  const int foe = m.add(14, 5, 1);
  m.input.selection_.set(u, true);
  int fx = 0, fy = 0;
  m.point_of(foe, fx, fy);
  // Shift+Ctrl on open ground: an attack move to the cell.
  m.input.mod_ctrl_ = true;
  m.input.left_click_original(900, 600, true, 10);
  ASSERT_EQ(m.sent.size(), 1u);
  EXPECT_EQ(m.sent[0].type, EventType::MegaMission);
  EXPECT_EQ(m.sent[0].mission, qv7engine::kMissionAttackMove);
  EXPECT_EQ(m.sent[0].navcom.kind, Target::kCell);
  // Alt on an enemy: a plain move.
  m.input.mod_ctrl_ = false;
  m.input.mod_alt_ = true;
  // The times lie about two seconds apart throughout, well past the 400 millisecond limit, so no
  // click joins the one before it into a double click.
  m.input.left_click_original(fx, fy, false, 2000);
  ASSERT_EQ(m.sent.size(), 2u);
  EXPECT_EQ(m.sent[1].mission, qv7engine::kMissionMove);
  // A plain click on the enemy attacks it.
  m.input.mod_alt_ = false;
  m.input.left_click_original(fx, fy, false, 4000);
  ASSERT_EQ(m.sent.size(), 3u);
  EXPECT_EQ(m.sent[2].mission, qv7engine::kMissionAttack);
  // An attack names its target in tarcom, while the attack move above carries its destination cell
  // in navcom.
  EXPECT_EQ(m.sent[2].tarcom, Target::unit(m.world, foe));
  EXPECT_TRUE(m.input.actions_.attack_ack);
  // Ctrl on an own unit that is not selected fires at it.
  const int friend_unit = m.add(10, 9, 0);
  int ox = 0, oy = 0;
  m.point_of(friend_unit, ox, oy);
  // Without Ctrl this click would select the unit. With it the own unit becomes a target, and the
  // earlier selection still gives the order.
  m.input.mod_ctrl_ = true;
  m.input.left_click_original(ox, oy, false, 6000);
  ASSERT_EQ(m.sent.size(), 4u);
  EXPECT_EQ(m.sent[3].tarcom, Target::unit(m.world, friend_unit));
}

TEST(InputOrders, HarvestersHarvestTheRestMoves) {
  InputMatch m;
  const int tank = m.add(10, 5, 0);
  const int harv = m.add(11, 5, 0, "HARV");
  m.unit(harv).harvester = true;
  m.input.selection_.set(tank, true);
  m.input.selection_.set(harv, true);
  m.world.ore_.set(15, 5, qv7engine::kOreOre, 5, 0);
  m.input.issue_order((15 - 5) * 30 + 30, (15 + 5) * 15 + 15);
  // One click on ore splits the selection into two commands, the harvesters first, although the
  // tank was added and selected first. The acknowledgement follows the harvester too.
  ASSERT_EQ(m.sent.size(), 2u);
  EXPECT_EQ(m.sent[0].mission, qv7engine::kMissionHarvest);
  EXPECT_EQ(m.sent[0].whom_ids(), (std::vector<std::int32_t>{harv}));
  EXPECT_EQ(m.sent[1].mission, qv7engine::kMissionMove);
  EXPECT_EQ(m.sent[1].whom_ids(), (std::vector<std::int32_t>{tank}));
  EXPECT_EQ(m.input.actions_.order_kind, qv7engine::kOrderKindHarvest);
  EXPECT_EQ(m.input.actions_.ack_unit, harv);
}

TEST(InputOrders, FactoryClicksSelectThenPrimaryThenRally) {
  InputMatch m;
  const int f = m.add_building(7, 10, 10, 0);
  m.input.factory_types_ = {7};
  // Anchor of the building at (10, 10): x = (10 - 10 + 1) * 30 and y = (10 + 10 + 1) * 15.
  const int ax = 30, ay = 21 * 15;
  m.click(ax, ay, 100);
  EXPECT_EQ(m.input.selected_building_, f);
  // Selecting is local to the input model, so no command is sent until the second click.
  EXPECT_TRUE(m.sent.empty());
  m.click(ax, ay, 2000);
  ASSERT_EQ(m.sent.size(), 1u);
  EXPECT_EQ(m.sent[0].type, EventType::Primary);
  EXPECT_TRUE(m.input.actions_.primary_set);
  EXPECT_EQ(m.input.actions_.ack_building, f);
  // With only the factory selected, the ground takes a rally point; no unit moves.
  m.click(1000, 600, 4000);
  ASSERT_EQ(m.sent.size(), 2u);
  // The rally point travels as an Archive command whose target is the clicked cell.
  EXPECT_EQ(m.sent[1].type, EventType::Archive);
  EXPECT_EQ(m.sent[1].tarcom.kind, Target::kCell);
  EXPECT_TRUE(m.input.actions_.rally_set);
}

TEST(InputOrders, FiringGarrisonIgnoresAllies) {
  InputMatch m;
  const int ally = m.add(14, 5, 0);
  const int g = m.add_building(0, 10, 10, 0);
  // Only the building is selected, so it alone could act on the order. The unit under the point
  // belongs to the same house, and no command may result.
  m.input.selected_building_ = g;
  int x = 0, y = 0;
  m.point_of(ally, x, y);
  m.input.issue_order(x, y);
  EXPECT_TRUE(m.sent.empty());
}

}  // namespace input_orders_test
