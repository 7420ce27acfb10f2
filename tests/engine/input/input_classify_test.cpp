// The cursor action under a point for the cases where the rules' order matters.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"

namespace input_classify_test {

using qv7engine::testing::InputMatch;
using Action = qv7engine::Input::Action;

// Screen centre of the building's origin cell with the camera at the origin. Cell (10, 10) gives x
// = 30 and, from the function below, y = 315.
int anchor_x(const qv7engine::Building& b) { return (b.cell_x - b.cell_y + 1) * 30; }
int anchor_y(const qv7engine::Building& b) { return (b.cell_x + b.cell_y + 1) * 15; }

TEST(InputClassify, OwnFactoryShowsPrimaryOnlyWhenSelected) {
  InputMatch m;
  const int f = m.add_building(7, 10, 10, 0);
  // Factories are recognised by building type, so the 7 here must match the type passed to
  // add_building.
  m.input.factory_types_ = {7};
  const auto& b = m.world.buildings()[static_cast<std::size_t>(f)];
  EXPECT_EQ(m.input.action_at(anchor_x(b), anchor_y(b)), Action::select_building);
  // The same point now means something else: the first click selects the factory, and the next one
  // makes it primary.
  m.input.selected_building_ = f;
  EXPECT_EQ(m.input.action_at(anchor_x(b), anchor_y(b)), Action::set_primary);
  // Over the ground the selected factory shows its rally point.
  EXPECT_EQ(m.input.action_at(1000, 600), Action::rally);
  // A selected building that is no factory gives nothing there.
  m.input.factory_types_.clear();
  EXPECT_EQ(m.input.action_at(1000, 600), Action::none);
}

TEST(InputClassify, ModifiersOverGroundAndUnits) {
  InputMatch m;
  const int own = m.add(10, 5, 0);
  const int foe = m.add(14, 5, 1);
  // The own unit stays selected for all cases, so only the point and the modifiers decide the
  // result. Ctrl alone attacks the ground, but adding Shift turns that into a move action.
  m.input.selection_.set(own, true);
  int fx = 0, fy = 0;
  m.point_of(foe, fx, fy);
  struct Case {
    int x, y;
    bool shift, ctrl, alt;
    Action want;
  };
  const Case cases[] = {
      {900, 500, false, true, false, Action::attack},  // force fire on the ground
      {900, 500, true, true, false, Action::move},     // the attack-move click
      {900, 500, false, false, false, Action::move},
      {fx, fy, false, false, false, Action::attack},
      {fx, fy, false, false, true, Action::move},      // Alt forces a move
      {fx, fy, false, true, false, Action::attack},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.input.classify(c.x, c.y, c.shift, c.ctrl, c.alt), c.want) << c.x << " " << c.shift << c.ctrl << c.alt;
}

TEST(InputClassify, OwnUnitsSelectToggleAndDeploy) {
  InputMatch m;
  const int a = m.add(10, 5, 0, "MCV");
  const int b = m.add(14, 5, 0);
  int ax = 0, ay = 0, bx = 0, by = 0;
  m.point_of(a, ax, ay);
  m.point_of(b, bx, by);
  // Nothing selected: a click selects, Shift toggles.
  EXPECT_EQ(m.input.classify(ax, ay, false, false, false), Action::select);
  // With nothing selected yet, Shift already changes the action over an own unit.
  EXPECT_EQ(m.input.classify(ax, ay, true, false, false), Action::toggle_select);
  m.input.selection_.set(a, true);
  m.input.deploy_test_ = [](const qv7engine::Unit& u) { return u.type_name == "MCV"; };
  EXPECT_EQ(m.input.classify(ax, ay, false, false, false), Action::deploy);
  // Shift is decided before deployment, so a selected unit that could deploy can still be taken
  // out of the selection.
  EXPECT_EQ(m.input.classify(ax, ay, true, false, false), Action::toggle_select);
  // The deploy action belongs to the selected unit under the cursor. Another own unit is simply
  // selected.
  EXPECT_EQ(m.input.classify(bx, by, false, false, false), Action::select);
  // A transport with passengers under the cursor unloads before anything else is asked.
  m.input.deploy_test_ = nullptr;
  m.unit(a).passengers = 5;
  m.unit(a).cargo = {b};
  EXPECT_EQ(m.input.classify(ax, ay, false, false, false), Action::deploy);
}

TEST(InputClassify, HarvesterOverOreAndRefinery) {
  InputMatch m;
  const int h = m.add(10, 5, 0, "HARV");
  m.unit(h).harvester = true;
  const int refinery = m.add_building(3, 20, 20, 0);
  m.input.refinery_types_ = {3};
  m.input.selection_.set(h, true);
  // One cell along x is 30 pixels right and 15 down, so this ore lies 60 pixels right of the
  // harvester's own cell, past the 32 pixels a unit's sprite box reaches sideways. The cursor
  // therefore meets ore and not the unit.
  m.world.ore_.set(12, 5, qv7engine::kOreOre, 5, 0);
  // The centre of the ore cell (12, 5).
  EXPECT_EQ(m.input.classify((12 - 5) * 30 + 30, (12 + 5) * 15 + 15, false, false, false), Action::harvest);
  const auto& r = m.world.buildings()[static_cast<std::size_t>(refinery)];
  // The selected harvester turns a click on an own refinery into docking, where other own
  // buildings would be selected.
  EXPECT_EQ(m.input.classify(anchor_x(r), anchor_y(r), false, false, false), Action::dock);
}

TEST(InputClassify, EnemyBuildingIsAttackedOwnIsSelected) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  const int foe = m.add_building(0, 20, 10, 1);
  const int own = m.add_building(0, 10, 20, 0);
  m.input.selection_.set(u, true);
  const auto& fb = m.world.buildings()[static_cast<std::size_t>(foe)];
  const auto& ob = m.world.buildings()[static_cast<std::size_t>(own)];
  EXPECT_EQ(m.input.action_at(anchor_x(fb), anchor_y(fb)), Action::attack);
  // This anchor has x = (10 - 20 + 1) * 30 = -270, left of the canvas. Classification works on the
  // point alone and does not need it to be visible.
  EXPECT_EQ(m.input.classify(anchor_x(ob), anchor_y(ob), false, false, false), Action::select_building);
  // Shift does not add a building to a selection of units, so nothing happens.
  EXPECT_EQ(m.input.classify(anchor_x(ob), anchor_y(ob), true, false, false), Action::none);
}

TEST(InputClassify, BombedEnemyWithOnlyBombersSelectedIsNoMove) {
  InputMatch m;
  const int bomber = m.add(10, 5, 0, "IVAN");
  m.unit(bomber).ability.primary_special = qv7engine::WeaponSpecial::IvanBomb;
  const int foe = m.add(14, 5, 1);
  // A bomb already sits on the enemy, so a selection that can only plant bombs has nothing to do
  // there.
  m.unit(foe).bomb_frame = 30;
  m.input.selection_.set(bomber, true);
  int fx = 0, fy = 0;
  m.point_of(foe, fx, fy);
  EXPECT_EQ(m.input.action_at(fx, fy), Action::nomove);
  // Only the weapon changes between the two checks, which ties the refusal to the bomb special and
  // not to the bombed target.
  m.unit(bomber).ability.primary_special = qv7engine::WeaponSpecial::None;
  EXPECT_EQ(m.input.action_at(fx, fy), Action::attack);
}

TEST(InputClassify, TouchBesideAnOwnUnitBodyIsGround) {
  InputMatch m;
  const int a = m.add(10, 5, 0);
  const int b = m.add(20, 5, 0);
  // Another unit is selected so that the ground reading gives a move and not an empty action.
  m.input.selection_.set(b, true);
  int ax = 0, ay = 0;
  m.point_of(a, ax, ay);
  m.input.mod_touch_ = true;
  // Inside the sprite box but outside the body ellipse: treated as ground.
  EXPECT_EQ(m.input.classify(ax + 25, ay + 10, false, false, false), Action::move);
  EXPECT_EQ(m.input.classify(ax, ay - 10, false, false, false), Action::select);
  m.input.mod_touch_ = false;
  EXPECT_EQ(m.input.classify(ax + 25, ay + 10, false, false, false), Action::select);
}

}  // namespace input_classify_test
