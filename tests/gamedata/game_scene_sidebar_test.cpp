// The sidebar of a skirmish on the game folder: the tabs' lists, scrolling, cameo clicks and
// their menu, placement, superweapon arming and targeting, and a player who builds, trains and
// fires only through mouse events handed to the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/building_lookup.h"
#include "engine/world/iso_project.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "render/sidebar_inputs.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/sidebar_suite.h"

namespace game_scene_sidebar_test {

using qv7engine::Command;
using qv7engine::EventType;
using qv7engine::GameScene;
using qv7engine::InputEvent;
using qv7engine::QueueCat;
using qv7engine::SbRect;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::SuperweaponType;

// Length of one logic frame in seconds. Frame limits below convert with it: 60 frames are 4
// seconds of play and 120 are 8.
constexpr double kFrame = 1.0 / 15;

// The tests share one path: a click, or a direct cameo_click call, puts a Command in the scene's
// queue, and the next update(kFrame) carries it out in the world. So orders are checked before an
// update and production state after it. The helpers are static and take the scene, so a test may
// use them inside its own lambdas.
class GameSceneSidebar : public qv7gamedata::SidebarSuite {
 protected:
  // A complete structure of the local house at the first free spot near its first unit.
  static int add_own(GameScene& scene, const char* name, int dx = 0, int dy = 0) {
    const int type = type_index(scene, name);
    qv7engine::World& w = scene.world();
    const qv7engine::BuildingTypeDef& t = scene.building_assets().types[static_cast<std::size_t>(type)];
    // The structure goes to the first own unit's cell plus dx and dy. Nothing here looks for room,
    // so tests that add several structures give each its own offset. The result indexes
    // world().buildings(), which is how callers find the structure again.
    const qv7engine::Unit& u = w.units()[static_cast<std::size_t>(own_unit(scene))];
    return w.add_building(type, u.cell_x + dx, u.cell_y + dy, t.foundation_w, t.foundation_h, scene.local_house(),
                          t.strength, 0, 0.0, true, 4, false);
  }

  // Gives a reference to the live queue, so a call after each update sees the new state. The
  // house's economy is dereferenced unchecked: a test that clears econ_ must not call this. An
  // item of -1 means that nothing is in production.
  static const qv7engine::ProductionState& queue(GameScene& scene, QueueCat q) {
    return scene.world().econ(scene.local_house())->queues[q];
  }

  static InputEvent mouse(int kind, int x, int y, int button, std::uint32_t time) {
    InputEvent ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    ev.button = button;
    ev.time = time;
    return ev;
  }

  // The clock is static, so it runs on through all tests of the process, and each click comes 1000
  // after the last one: the first at 2000, the next at 3000. The three events of one click share a
  // time. The move comes first, so the pointer is already at the point when the button goes down.
  static void click(GameScene& scene, int x, int y, int button = 0) {
    static std::uint32_t time = 1000;
    time += 1000;
    scene.handle(mouse(qv7engine::kEvMouseMove, x, y, button, time));
    scene.handle(mouse(qv7engine::kEvMouseDown, x, y, button, time));
    scene.handle(mouse(qv7engine::kEvMouseUp, x, y, button, time));
  }

  // The centre of the cameo of `item` on the current tab, scrolling the strip to it.
  static bool cameo_point(GameScene& scene, int item, int& x, int& y) {
    // Looks through the visible slots, then scrolls down a row and looks again. It never scrolls
    // up, so an item above the present scroll position is not found. With four rows showing from
    // row 0, an item in row 5 takes two scrolls. On failure x and y keep their values and the
    // strip stays scrolled.
    for (int guard = 0; guard < 20; ++guard) {
      for (const qv7engine::CameoSlot& s : scene.sidebar_layout().slots) {
        if (s.item != item) continue;
        x = s.rect.x + s.rect.w / 2;
        y = s.rect.y + s.rect.h / 2;
        return true;
      }
      const int before = scene.sidebar_layout().scroll;
      // strip_scroll returns the scroll position it ends at, so an unchanged value means the last
      // row has been reached and the item is not on this tab.
      if (scene.strip_scroll(1) == before) return false;
    }
    return false;
  }

  static void click_cameo(GameScene& scene, int item, int button = 0) {
    int x = 0, y = 0;
    // A fatal assertion in a helper leaves only the helper: the failure is recorded and no click
    // is sent, but the calling test goes on. ASSERT macros also need a function that returns void.
    ASSERT_TRUE(cameo_point(scene, item, x, y)) << "item " << item;
    click(scene, x, y, button);
  }

  static void click_tab(GameScene& scene, int tab) {
    const SbRect r = scene.sidebar_layout().tabs[static_cast<std::size_t>(tab)];
    click(scene, r.x + r.w / 2, r.y + r.h / 2);
  }

  // Runs logic frames until `done` holds, at most `limit` of them.
  template <class Done>
  static bool run_until(GameScene& scene, int limit, Done done) {
    // The condition is tested before each frame, so no frame runs if it already holds, and once
    // more after the last one. A limit of 5 gives up to five frames and six tests.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      scene.update(kFrame);
    }
    return done();
  }

  // Only orders still waiting are seen, so call this before the update that carries them out. The
  // commands are copied, so the result outlives the queue's next change.
  static std::vector<Command> queued(const GameScene& scene, EventType type) {
    std::vector<Command> out;
    for (const Command& c : scene.command_queue().commands())
      if (c.type == type) out.push_back(c);
    return out;
  }

  static int count_buildings(const GameScene& scene, int type) {
    int n = 0;
    for (const qv7engine::Building& b : scene.world().buildings())
      if (b.type == type && b.house == scene.local_house() && qv7engine::building_standing(b)) ++n;
    return n;
  }
};

// ---- Buildable lists and tabs ------------------------------------------------------------------

TEST_F(GameSceneSidebar, BuildingTabsListWhatThePlayerMayBuildByTechLevel) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const auto& types = scene->building_assets().types;
  const auto& combat = scene->building_assets().combat;
  add_own(*scene, "GACNST", 4, 0);
  for (const int tab : {0, 1}) {
    const std::vector<int> list = scene->tab_buildable(tab);
    // Equal tech levels may stand side by side; only a drop from one entry to the next fails. An
    // empty list would pass this loop unnoticed, which is why the power plant is looked for by
    // name afterwards.
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::size_t i = static_cast<std::size_t>(list[k]);
      EXPECT_EQ(combat[i] != 0, tab == 1) << types[i].name;
      if (k > 0) {
        EXPECT_LE(types[static_cast<std::size_t>(list[k - 1])].tech_level, types[i].tech_level);
      }
    }
  }
  const std::vector<int> tab0 = scene->tab_buildable(0);
  const int power = type_index(*scene, "GAPOWR"), barracks = type_index(*scene, "GAPILE");
  EXPECT_NE(std::find(tab0.begin(), tab0.end(), power), tab0.end());
  // The barracks wait for a power plant.
  EXPECT_EQ(std::find(tab0.begin(), tab0.end(), barracks), tab0.end());
  add_own(*scene, "GAPOWR", -4, 0);
  // No frame has run since the plant was added: tab_buildable works the list out from the world at
  // the time of the call. tab_items, in a later test, is the stored list that an update refreshes.
  const std::vector<int> with_power = scene->tab_buildable(0);
  EXPECT_NE(std::find(with_power.begin(), with_power.end(), barracks), with_power.end());
  // Infantry needs barracks; with them it is listed on tab 2 only.
  EXPECT_TRUE(scene->tab_buildable(2).empty());
  add_own(*scene, "GAPILE", 0, 4);
  const std::vector<int> infantry = scene->tab_buildable(2);
  // Tabs 2 and 3 hold roster indices, tabs 0 and 1 indices of building types. The two number
  // ranges are separate, so an index must come from the lookup that fits its tab.
  const int pikeman = roster_index(*scene, "E1");
  EXPECT_NE(std::find(infantry.begin(), infantry.end(), pikeman), infantry.end());
  const std::vector<int> vehicles = scene->tab_buildable(3);
  EXPECT_EQ(std::find(vehicles.begin(), vehicles.end(), pikeman), vehicles.end());
}

TEST_F(GameSceneSidebar, AStructureInProductionStaysListedWhenItsPrerequisitesGo) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  const int plant = add_own(*scene, "GAPOWR", -4, 0);
  const int barracks = type_index(*scene, "GAPILE");
  scene->switch_tab(0);
  // The second argument is true for the right button. The third, given together with it, asks to
  // cancel everything queued of the item.
  scene->cameo_click(barracks, false, false);
  scene->update(kFrame);
  ASSERT_EQ(queue(*scene, QueueCat::Structure).item, barracks);
  // The plant is struck out directly and no frame follows before the list is read. The barracks'
  // prerequisite is gone, so only their place in the structure queue can keep them listed.
  scene->world().buildings_[static_cast<std::size_t>(plant)].alive = false;
  const std::vector<int> list = scene->tab_buildable(0);
  EXPECT_NE(std::find(list.begin(), list.end(), barracks), list.end());
  // Cancelled, it leaves the list.
  scene->cameo_click(barracks, true, false);  // hold
  // The frame between the two right clicks is needed: the hold must have reached the world before
  // the next click can be taken as a cancel.
  scene->update(kFrame);
  scene->cameo_click(barracks, true, false);  // cancel
  scene->update(kFrame);
  const std::vector<int> after = scene->tab_buildable(0);
  EXPECT_EQ(std::find(after.begin(), after.end(), barracks), after.end());
}

TEST_F(GameSceneSidebar, AUnitAtItsBuildLimitLeavesTheTabUnlessItIsInProduction) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  add_own(*scene, "GAPOWR", -4, 0);
  add_own(*scene, "GAPILE", 0, 4);
  add_own(*scene, "GATECH", 0, -4);
  const int ace = roster_index(*scene, "TANY");
  ASSERT_GE(ace, 0);
  const auto listed = [&] {
    const std::vector<int> list = scene->tab_buildable(2);
    return std::find(list.begin(), list.end(), ace) != list.end();
  };
  // Confirms the starting point. Without it, the final check that the unit is not listed could
  // pass because it was never offered at all.
  EXPECT_TRUE(listed());
  scene->switch_tab(2);
  scene->cameo_click(ace, false, false);
  scene->update(kFrame);
  ASSERT_EQ(queue(*scene, QueueCat::Infantry).item, ace);
  const qv7engine::Unit& mcv = scene->world().units()[static_cast<std::size_t>(own_unit(*scene))];
  // The reference mcv is read only for the arguments, before the unit list grows, and must not be
  // used after this call, since growth may move the units. The new unit is given to the local
  // house through the returned reference and so counts towards its limit.
  scene->world().add_unit(mcv.cell_x + 1, mcv.cell_y + 1, "TANY", 0).house = scene->local_house();
  EXPECT_TRUE(listed());  // the one in production stays
  scene->cameo_click(ace, true, false);
  scene->update(kFrame);
  scene->cameo_click(ace, true, false);
  scene->update(kFrame);
  // The queue has to be empty here, so that the unit already on the map is the only thing left
  // that can take the item off the list.
  ASSERT_EQ(queue(*scene, QueueCat::Infantry).item, -1);
  EXPECT_FALSE(listed());
}

TEST_F(GameSceneSidebar, TheTabsPublishTheirEntriesAndTheOpenTabFollowsTheWorld) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  scene->update(kFrame);
  // The open tab's list is refreshed after the logic frame that made new items buildable.
  EXPECT_EQ(scene->tab_items(), scene->tab_buildable(0));
  // Two empty lists would also be equal, so the check above needs this one beside it.
  EXPECT_FALSE(scene->tab_items().empty());
  click_tab(*scene, 2);
  EXPECT_EQ(scene->current_tab(), 2);
  EXPECT_TRUE(scene->tab_items().empty());
  click_tab(*scene, 0);
  EXPECT_EQ(scene->current_tab(), 0);
  EXPECT_EQ(scene->sidebar_layout().scroll, 0);
}

TEST_F(GameSceneSidebar, StripScrollStopsAtTheEndsWithoutRecomputing) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  add_own(*scene, "GAPOWR", -4, 0);
  add_own(*scene, "GAPILE", 0, 4);
  add_own(*scene, "GAREFN", 0, -5);
  add_own(*scene, "GAWEAP", 5, 5);
  add_own(*scene, "GAAIRC", -5, 5);
  add_own(*scene, "GATECH", -5, -5);
  // A short canvas shows four rows of cameos.
  struct CanvasHeight {
    // Saves the static canvas height and restores it in the destructor. A failed ASSERT returns
    // from the test early, and the destructor still runs, so later tests do not inherit the height
    // of 480.
    int saved = GameScene::kWinH;
    ~CanvasHeight() { GameScene::kWinH = saved; }
  } canvas;
  GameScene::kWinH = 480;
  scene->switch_tab(0);
  // Cameos stand two to a row and an odd one takes a row of its own: 9 items give (9 + 1) / 2 = 5
  // rows.
  const int total = (static_cast<int>(scene->tab_items().size()) + 1) / 2;
  const int visible = scene->sidebar_layout().rows;
  ASSERT_EQ(visible, 4);
  // At least six rows are needed, which leaves two or more scroll steps. With fewer, the drag
  // below could not reach row 2. With seven rows the calls that follow return 3, 3, 2, 0 and 0.
  ASSERT_GT(total, visible + 1);
  EXPECT_EQ(scene->strip_scroll(10), total - visible);
  EXPECT_EQ(scene->strip_scroll(1), total - visible);
  EXPECT_EQ(scene->strip_scroll(-1), total - visible - 1);
  EXPECT_EQ(scene->strip_scroll(-10), 0);
  EXPECT_EQ(scene->strip_scroll(-1), 0);
  // The arrows scroll by one row.
  const SbRect down = scene->sidebar_layout().scroll_down;
  click(*scene, down.x + down.w / 2, down.y + down.h / 2);
  EXPECT_EQ(scene->sidebar_layout().scroll, 1);
  const SbRect up = scene->sidebar_layout().scroll_up;
  click(*scene, up.x + up.w / 2, up.y + up.h / 2);
  EXPECT_EQ(scene->sidebar_layout().scroll, 0);
  // A finger dragged up the strip scrolls a row for every 48 pixels, down scrolls back.
  const SbRect strip = scene->sidebar_layout().slots.front().rect;
  InputEvent pan = mouse(qv7engine::kEvPan, strip.x + 10, strip.y + 10, 0, 0);
  pan.touch = true;
  pan.dy = -47;
  scene->handle(pan);
  EXPECT_EQ(scene->sidebar_layout().scroll, 0);
  pan.dy = -50;
  scene->handle(pan);
  EXPECT_EQ(scene->sidebar_layout().scroll, 2);  // 97 pixels: two rows
  // The finger's net travel is now -97 + 49 = -48 pixels, exactly one row from where it began, so
  // the strip stands at row 1.
  pan.dy = 49;
  scene->handle(pan);
  EXPECT_EQ(scene->sidebar_layout().scroll, 1);
}

// ---- Cameo clicks ------------------------------------------------------------------------------

TEST_F(GameSceneSidebar, StructureCameoClicksStartHoldCancelAndRefuse) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  scene->switch_tab(0);
  const int power = type_index(*scene, "GAPOWR"), refinery = type_index(*scene, "GAREFN");
  // Right click on an item that is not being built does nothing.
  scene->cameo_click(power, true, false);
  EXPECT_TRUE(scene->command_queue().commands().empty());
  scene->cameo_click(power, false, false);
  ASSERT_EQ(queued(*scene, EventType::Produce).size(), 1u);
  scene->update(kFrame);
  ASSERT_EQ(queue(*scene, QueueCat::Structure).item, power);
  // Another structure while one is building: refused with a voice and no order.
  scene->cameo_click(refinery, false, false);
  EXPECT_EQ(scene->interface_voice(), "EVA_UnableToComply");
  // The frame above has already taken the first Produce out of the queue, so an empty queue proves
  // that the refused click added nothing.
  EXPECT_TRUE(scene->command_queue().commands().empty());
  // Right click holds it; a left click resumes; right click on hold cancels.
  scene->cameo_click(power, true, false);
  EXPECT_EQ(scene->interface_voice(), "EVA_OnHold");
  scene->update(kFrame);
  EXPECT_TRUE(scene->world().econ_held(scene->local_house(), QueueCat::Structure));
  scene->cameo_click(power, false, false);
  scene->update(kFrame);
  EXPECT_FALSE(scene->world().econ_held(scene->local_house(), QueueCat::Structure));
  scene->cameo_click(power, true, false);
  scene->update(kFrame);
  scene->cameo_click(power, true, false);
  EXPECT_EQ(scene->interface_voice(), "EVA_Canceled");
  scene->update(kFrame);
  EXPECT_EQ(queue(*scene, QueueCat::Structure).item, -1);
}

TEST_F(GameSceneSidebar, AFinishedStructureIsPlacedOrCancelled) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  scene->switch_tab(0);
  const int power = type_index(*scene, "GAPOWR");
  scene->cameo_click(power, false, false);
  // Waits up to 60 frames for the ready flag. The finished structure stays in the queue as its
  // item until it is placed or cancelled.
  ASSERT_TRUE(run_until(*scene, 60, [&] { return queue(*scene, QueueCat::Structure).ready; }));
  scene->cameo_click(power, false, false);
  EXPECT_EQ(scene->input().place_type_, power);
  EXPECT_EQ(scene->input().place_w_, scene->building_assets().types[static_cast<std::size_t>(power)].foundation_w);
  // Right click on the finished structure cancels it.
  scene->input().cancel_placement();
  // One right click is enough for a finished structure, while one still being built needs a hold
  // first. Leaving placement mode did not touch the queue, so there is still something to cancel.
  scene->cameo_click(power, true, false);
  EXPECT_EQ(scene->interface_voice(), "EVA_Canceled");
  scene->update(kFrame);
  EXPECT_EQ(queue(*scene, QueueCat::Structure).item, -1);
}

TEST_F(GameSceneSidebar, UnitCameoClicksQueueHoldAndCancelAll) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  add_own(*scene, "GAPOWR", -4, 0);
  add_own(*scene, "GAPILE", 0, 4);
  scene->switch_tab(2);
  const int pikeman = roster_index(*scene, "E1");
  // No frame runs between the clicks, so three separate orders wait together, and the next update
  // queues all three.
  for (int i = 0; i < 3; ++i) scene->cameo_click(pikeman, false, false);
  const std::vector<Command> produce = queued(*scene, EventType::Produce);
  ASSERT_EQ(produce.size(), 3u);
  EXPECT_EQ(produce[0].rtti, 16);
  EXPECT_EQ(scene->interface_voice(), "");  // starting makes no voice
  scene->update(kFrame);
  EXPECT_EQ(scene->world().econ_queued_count(scene->local_house(), QueueCat::Infantry, pikeman), 3);
  scene->cameo_click(pikeman, true, false);
  EXPECT_EQ(scene->interface_voice(), "EVA_OnHold");
  scene->update(kFrame);
  scene->cameo_click(pikeman, true, false);  // on hold: cancels one
  EXPECT_EQ(scene->interface_voice(), "EVA_Canceled");
  scene->update(kFrame);
  EXPECT_EQ(scene->world().econ_queued_count(scene->local_house(), QueueCat::Infantry, pikeman), 2);
  // With both flags set a single AbandonAll order goes out, and it clears the two that remain
  // instead of cancelling them one by one.
  scene->cameo_click(pikeman, true, true);
  ASSERT_EQ(queued(*scene, EventType::AbandonAll).size(), 1u);
  scene->update(kFrame);
  EXPECT_EQ(scene->world().econ_queued_count(scene->local_house(), QueueCat::Infantry, pikeman), 0);
}

// ---- The cameo menu ----------------------------------------------------------------------------

TEST(GameSceneCameoMenu, TheMenuIsCentredOnItsCameoAndKeptOnTheCanvas) {
  // Each button takes 46 pixels, so four need 184. Centred on the cameo's middle at 724 the top
  // would be 724 - 92 + 1 = 633, but the lowest top that fits a canvas of 720 is 720 - 184 = 536.
  const SbRect cameo{1150, 700, 60, 48};
  EXPECT_EQ(GameScene::cameo_menu_top(4, cameo, 720), 536);  // the centred 633 is clamped
  EXPECT_EQ(GameScene::cameo_menu_top(2, SbRect{1150, 300, 60, 48}, 720), 300 + 24 - 46 + 1);
  EXPECT_EQ(GameScene::cameo_menu_top(3, SbRect{1150, 0, 60, 48}, 720), 0);
  // Twenty buttons need 920 pixels, more than the canvas has. Fitting the bottom would put the top
  // at -200, so the limit at 0 must win over the lower one.
  EXPECT_EQ(GameScene::cameo_menu_top(20, SbRect{1150, 0, 60, 48}, 720), 0);
}

TEST_F(GameSceneSidebar, TheMenuOffersWhatTheItemsStateAllowsAndItsButtonsAct) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  add_own(*scene, "GAPOWR", -4, 0);
  add_own(*scene, "GAPILE", 0, 4);
  scene->switch_tab(2);
  const int pikeman = roster_index(*scene, "E1");
  int x = 0, y = 0;
  ASSERT_TRUE(cameo_point(*scene, pikeman, x, y));
  // Rebuilds the cameo's rectangle from its centre: half of 60 by 48 is 30 and 24. The menu's
  // position is checked against it below.
  const SbRect cameo{x - 30, y - 24, 60, 48};
  // Nothing queued: no menu.
  scene->cameo_menu_open(pikeman, cameo);
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());
  scene->cameo_click(pikeman, false, false);
  scene->cameo_click(pikeman, false, false);
  scene->update(kFrame);
  // A long touch press on the cameo opens its menu.
  InputEvent hold = mouse(qv7engine::kEvMouseDown, x, y, 1, 5);
  hold.touch = true;
  hold.long_press = true;
  scene->handle(hold);
  std::vector<GameScene::CameoMenuBtn> buttons = scene->cameo_menu_buttons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(scene->command_queue().commands().size(), 0u);  // and orders nothing
  EXPECT_EQ(buttons[0].label, "PAUSE");
  EXPECT_EQ(buttons[1].label, "CANCEL");
  EXPECT_EQ(buttons[2].label, "ALL");
  EXPECT_EQ(buttons[0].rect.x, cameo.x - 90);
  EXPECT_EQ(buttons[1].rect.y - buttons[0].rect.y, 46);
  // Pause through the menu: a release on the button.
  const SbRect pause = buttons[0].rect;
  scene->handle(mouse(qv7engine::kEvMouseDown, pause.x + 5, pause.y + 5, 0, 10));
  scene->handle(mouse(qv7engine::kEvMouseUp, pause.x + 5, pause.y + 5, 0, 20));
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());  // closed
  scene->update(kFrame);
  EXPECT_TRUE(scene->world().econ_held(scene->local_house(), QueueCat::Infantry));
  scene->cameo_menu_open(pikeman, cameo);
  buttons = scene->cameo_menu_buttons();
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons[0].label, "RESUME");
  // A press elsewhere only closes the menu; on another tab it shows nothing.
  scene->handle(mouse(qv7engine::kEvMouseDown, 5, 5, 0, 30));
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());
  scene->cameo_menu_open(pikeman, cameo);
  scene->switch_tab(3);
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());
  scene->switch_tab(2);
  // The menu was not opened again: changing tabs only hid it, and it returns with its own tab.
  buttons = scene->cameo_menu_buttons();
  ASSERT_EQ(buttons.back().label, "ALL");
  const SbRect all = buttons.back().rect;
  // Only the release is sent. The menu's buttons act on the release, with no press on the same
  // button needed before it.
  scene->handle(mouse(qv7engine::kEvMouseUp, all.x + 5, all.y + 5, 0, 40));
  scene->update(kFrame);
  EXPECT_EQ(scene->world().econ_queued_count(scene->local_house(), QueueCat::Infantry, pikeman), 0);
  // A building tab offers the current item only.
  scene->switch_tab(0);
  scene->cameo_menu_open(type_index(*scene, "GAREFN"), cameo);
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());
}

TEST_F(GameSceneSidebar, WithoutAnEconomyMenusAreEmptyAndLeftClicksProduce) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_own(*scene, "GACNST", 4, 0);
  scene->switch_tab(0);
  const int power = type_index(*scene, "GAPOWR"), refinery = type_index(*scene, "GAREFN");
  // With the economy gone the house has no queue to inspect, so the test reads the command queue
  // alone and runs no frame before counting the two orders.
  scene->world().econ_.clear();
  ASSERT_EQ(scene->world().econ(scene->local_house()), nullptr);
  scene->cameo_click(power, false, false);
  scene->cameo_click(refinery, false, false);
  EXPECT_EQ(queued(*scene, EventType::Produce).size(), 2u);
  scene->cameo_menu_open(power, SbRect{1150, 300, 60, 48});
  EXPECT_TRUE(scene->cameo_menu_buttons().empty());
}

// ---- Superweapons --------------------------------------------------------------------------------

TEST_F(GameSceneSidebar, ArmedSuperweaponsFireAtTheirTargetCells) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->w2_arm_sw(SuperweaponType::IronCurtain);
  EXPECT_EQ(scene->interface_voice(), "EVA_SelectTarget");
  EXPECT_TRUE(scene->input().sw_mode_);
  EXPECT_EQ(scene->input().sw_type_, 2);
  scene->w2_sw_target(10, 12);
  std::vector<Command> shots = queued(*scene, EventType::SpecialPlace);
  ASSERT_EQ(shots.size(), 1u);
  // A weapon with one target fills the first cell pair and leaves the second at -1. The house
  // holds no such weapon here; neither arming nor issuing the order depends on that.
  EXPECT_EQ(shots[0].cells, (std::array<std::int16_t, 4>{10, 12, -1, -1}));
  EXPECT_EQ(shots[0].value, 2);
  EXPECT_EQ(shots[0].index, -1);
  EXPECT_TRUE(shots[0].whom.empty());
  EXPECT_EQ(scene->armed_sw(), SuperweaponType::None);
  // Empties the command queue, so that the shots counted for the next weapon are its own.
  scene->update(kFrame);

  // The leap gate takes the source cell first, then the destination.
  scene->w2_arm_sw(SuperweaponType::ChronoSphere);
  scene->input().sw_mode_ = false;  // the mouse model leaves its mode after the click it reports
  // The first target is only remembered: no order goes out, the weapon stays armed and targeting
  // mode is switched on again with phase 1. The second target then sends both cells in one order.
  scene->w2_sw_target(5, 5);
  EXPECT_TRUE(queued(*scene, EventType::SpecialPlace).empty());
  EXPECT_TRUE(scene->input().sw_mode_);
  EXPECT_EQ(scene->input().sw_phase_, 1);
  EXPECT_EQ(scene->armed_sw(), SuperweaponType::ChronoSphere);
  scene->w2_sw_target(30, 40);
  shots = queued(*scene, EventType::SpecialPlace);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].cells, (std::array<std::int16_t, 4>{5, 5, 30, 40}));
  EXPECT_EQ(shots[0].value, 4);
}

TEST_F(GameSceneSidebar, UnarmedTargetsUseTheFirstHeldWeaponAndReplaysIssueNothing) {
  const std::unique_ptr<GameScene> scene = skirmish();
  // Nothing armed and nothing held: nothing happens.
  scene->w2_sw_target(3, 4);
  EXPECT_TRUE(scene->command_queue().commands().empty());
  add_own(*scene, "NAMISL", 4, 0);
  // The silo's weapon reaches the house's records in a logic frame, so sw_state is asked for only
  // after one.
  scene->update(kFrame);
  ASSERT_NE(scene->world().sw_state(scene->local_house()), nullptr);
  scene->w2_sw_target(3, 4);
  const std::vector<Command> shots = queued(*scene, EventType::SpecialPlace);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].value, static_cast<int>(scene->world().sw_state(scene->local_house())->type));
  // The earlier shot must leave the queue first, or the check for an empty queue in the replay
  // would find it.
  scene->update(kFrame);
  // In a replay the shot is dropped, and the weapon disarmed.
  scene->begin_replay({});
  scene->w2_arm_sw(SuperweaponType::Nuke);
  scene->w2_sw_target(3, 4);
  EXPECT_TRUE(scene->command_queue().commands().empty());
  EXPECT_EQ(scene->armed_sw(), SuperweaponType::None);
}

// ---- A player at the mouse ------------------------------------------------------------------------

// Builds a power plant, trains a pikeman and fires a missile with clicks alone.
TEST_F(GameSceneSidebar, APlayerBuildsPlacesTrainsAndFiresWithTheMouse) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::World& w = scene->world();
  const int house = scene->local_house();
  const int yard = add_own(*scene, "GACNST", 4, 0);
  ASSERT_GE(yard, 0);
  scene->update(kFrame);

  // Structures tab: the power plant's cameo starts it; it flashes the tab when done.
  click_tab(*scene, 1);
  click_tab(*scene, 0);
  ASSERT_EQ(scene->current_tab(), 0);
  const int power = type_index(*scene, "GAPOWR");
  click_cameo(*scene, power);
  ASSERT_TRUE(run_until(*scene, 60, [&] { return queue(*scene, QueueCat::Structure).ready; }));
  EXPECT_EQ(queue(*scene, QueueCat::Structure).item, power);

  // A second click picks it up; a click on a free cell beside the yard places it.
  click_cameo(*scene, power);
  ASSERT_EQ(scene->input().place_type_, power);
  const qv7engine::BuildingTypeDef& t = scene->building_assets().types[static_cast<std::size_t>(power)];
  const qv7engine::Building& y = w.buildings()[static_cast<std::size_t>(yard)];
  int cx = -1, cy = -1;
  // Searches growing squares around the yard, up to 7 cells away, and takes the first cell where
  // placement is allowed. The test of cx in all three conditions ends the nested loops together.
  // The reference y is finished with here, before any further structure is added to the list.
  for (int r = 1; r < 8 && cx < 0; ++r)
    for (int dy = -r; dy <= r && cx < 0; ++dy)
      for (int dx = -r; dx <= r && cx < 0; ++dx)
        if (w.econ_placement(house, power, y.cell_x + dx, y.cell_y + dy).ok)
          cx = y.cell_x + dx, cy = y.cell_y + dy;
  ASSERT_GE(cx, 0);
  // The pointer's cell is the footprint's centre.
  const int px = cx + t.foundation_w / 2, py = cy + t.foundation_h / 2;
  // Brings the target cell into view, since a click can only reach what is on screen. The 0.5 aims
  // at the middle of the cell. For a 2 by 2 footprint with its corner at 20, 20 the pointer's cell
  // is 21, 21.
  scene->input().center_on_cell(px + 0.5, py + 0.5, 0);
  int sx = -1, sy = -1;
  // Finds a pixel for the cell by trying every third one through the same lookup from pixel to
  // cell that the input offers. The sidebar's width is left out, because a click there would not
  // reach the map.
  for (int yy = 0; yy < scene->logical_height() && sx < 0; yy += 3)
    for (int xx = 0; xx < scene->logical_width() - qv7engine::kSidebarWidth && sx < 0; xx += 3) {
      int qx = 0, qy = 0;
      scene->input().resolve_ground_cell(xx, yy, qx, qy);
      if (qx == px && qy == py) sx = xx, sy = yy;
    }
  ASSERT_GE(sx, 0);
  const int before = count_buildings(*scene, power);
  click(*scene, sx, sy);
  scene->update(kFrame);
  EXPECT_EQ(scene->input().place_type_, -1);
  ASSERT_TRUE(run_until(*scene, 5, [&] { return count_buildings(*scene, power) == before + 1; }));
  EXPECT_EQ(queue(*scene, QueueCat::Structure).item, -1);

  // Infantry from the barracks: the pikeman's cameo trains one.
  add_own(*scene, "GAPILE", 0, 5);
  scene->update(kFrame);
  click_tab(*scene, 2);
  ASSERT_EQ(scene->current_tab(), 2);
  const int pikeman = roster_index(*scene, "E1");
  const auto pikemen = [&] {
    int n = 0;
    for (const qv7engine::Unit& u : w.units())
      n += u.alive && u.house == house && u.type_name == "E1" ? 1 : 0;
    return n;
  };
  // Counted beforehand because the match may begin with such units; only one more than before
  // proves the training.
  const int had = pikemen();
  click_cameo(*scene, pikeman);
  EXPECT_TRUE(run_until(*scene, 120, [&] { return pikemen() == had + 1; }));

  // A charged missile silo: its button arms the weapon, a map click fires it.
  add_own(*scene, "NAMISL", -5, 0);
  scene->update(kFrame);
  const std::vector<SuperweaponType> held = w.sw_types(house);
  const auto it = std::find(held.begin(), held.end(), SuperweaponType::Nuke);
  ASSERT_NE(it, held.end());
  // Fills the charge and sets the ready flag by hand, so the test need not run the whole recharge
  // time.
  qv7engine::HouseSuperweapon* nuke = w.sw_rec(house, SuperweaponType::Nuke);
  nuke->charge = nuke->recharge;
  nuke->ready = true;
  const int slot = static_cast<int>(it - held.begin());
  const SbRect radar = scene->sidebar_layout().radar;
  // Aims at the middle of a 60 by 48 button in a grid of two columns, in the order of the held
  // weapons. Slot 3 is column 1, row 1: 22 + 60 + 30 = 112 from the panel's left edge and 2 + 48 +
  // 24 = 74 below the radar's top.
  click(*scene, scene->sidebar_layout().panel.x + 22 + 60 * (slot % 2) + 30, radar.y + 2 + 48 * (slot / 2) + 24);
  EXPECT_EQ(scene->armed_sw(), SuperweaponType::Nuke);
  EXPECT_TRUE(scene->input().sw_mode_);
  // Uses the map point found for the power plant once more. Which cell it hits is not checked,
  // only that the weapon is disarmed and its charge spent.
  click(*scene, sx, sy);
  scene->update(kFrame);
  EXPECT_EQ(scene->armed_sw(), SuperweaponType::None);
  EXPECT_FALSE(w.sw_ready(house, SuperweaponType::Nuke));
}

}  // namespace game_scene_sidebar_test

namespace game_scene_sidebar_test {

// Reads the rules file straight from the game folder without starting a match, so it depends on
// the data there and on the ini reader alone. The section name is added to each message because
// the loop runs the same checks on four sections.
TEST_F(GameSceneSidebar, SomeStrikesShowTheirTimerAndTheDropsDoNot) {
  const qv7assets::Ini rules = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  for (const char* sw : {"NukeSpecial", "IronCurtainSpecial", "LightningStormSpecial", "ChronoSphereSpecial"}) {
    EXPECT_EQ(rules.get(sw, "ShowTimer"), "yes") << sw;
    EXPECT_EQ(rules.get(sw, "IsPowered"), "yes") << sw;  // the section goes on where it began
  }
  EXPECT_EQ(rules.get("ParaDropSpecial", "ShowTimer"), "no");
  EXPECT_EQ(rules.get("AmerParaDropSpecial", "ShowTimer"), "");
}

}  // namespace game_scene_sidebar_test
