// The in-game probe's sidebar, production and power keys and targets on the game folder: the
// houses' power, the tab and button targets, the touch buttons, the cameos and what each tab
// may start, the production queues, the structures' art targets and the base modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/production.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/sidebar_suite.h"

namespace probe_sidebar_test {

using qv7engine::GameScene;
using qv7engine::InputEvent;
using qv7engine::QueueCat;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

// Each test builds a scene of its own, usually adds structures to its world, drives it with input
// events or direct calls, and then publishes a probe. The probe's nums, texts and targets are held
// against what the scene, its sidebar layout and its world report, or against fixed pixel
// positions. A probe is a value taken at one moment, so a test publishes again after each change
// it wants to see. Many checks depend on order: a tab is switched before its strip is read, and
// updates run before a queue can be ready. kFrame is the step of those updates, so 120 of them
// make eight seconds.
constexpr double kFrame = 1.0 / 15;
// The arguments inside the probe's queue keys, as in "queue(naval)"; the test without an economy
// walks them all.
const char* const kQueueNames[] = {"structure", "defense", "infantry", "vehicle", "naval", "aircraft"};

// The helpers are static and take the scene they work on, so nothing passes from one test to
// another through this class.
class ProbeSidebar : public qv7gamedata::SidebarSuite {
 protected:
  // The configuration comes by value and only its unit count and speed are overwritten, so the
  // caller's slots stay as given. The text logged during construction is captured and dropped.
  static std::unique_ptr<GameScene> scene_of(SkirmishConfig cfg) {
    cfg.unit_count = 5;
    cfg.game_speed = 4;
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    return scene;
  }

  // The World's structure types, which the probe names.
  static int type_index(const GameScene& scene, const std::string& name) {
    // The index belongs to world().building_types(), the table add_at looks it up in.
    return qv7gamedata::world_building_type(scene.world(), name);
  }

  // A complete structure of `house` beside the local house's first unit, or beside the map's
  // middle when the local house has none.
  static int add_at(GameScene& scene, const char* name, int house, int dx, int dy) {
    // The name must exist in the world's table: the index is cast to an unsigned one below, where
    // a negative value would turn into a huge offset.
    const int type = type_index(scene, name);
    const qv7engine::BuildingTypeDef& t = scene.world().building_types()[static_cast<std::size_t>(type)];
    const int unit = own_unit(scene);
    int x = scene.world().grid_w_ / 2, y = scene.world().grid_h_ / 2;
    if (unit >= 0) {
      x = scene.world().units()[static_cast<std::size_t>(unit)].cell_x;
      y = scene.world().units()[static_cast<std::size_t>(unit)].cell_y;
    }
    // The offsets count cells from the unit: with the unit at (40, 50), dx -4 and dy 0 ask for
    // cell (36, 50). Strength is the type's full value. The result is the building's index, which
    // later tests compare with a hit test or pass to set_building_power.
    return scene.world().add_building(type, x + dx, y + dy, t.foundation_w, t.foundation_h, house, t.strength, 0,
                                      0.0, true, 4, false);
  }

  // Returns a new probe on each call; one taken earlier does not follow later changes to the
  // scene.
  static qv7play::Probe published(GameScene& scene) { return qv7gamedata::published_probe(scene); }

  // A finger moving to the window point (x, y).
  static InputEvent touch_move(int x, int y) {
    InputEvent ev;
    ev.kind = qv7engine::kEvMouseMove;
    ev.x = x;
    ev.y = y;
    // This flag, not the position, tells a finger from a mouse. Tests copy the event and change
    // its kind and point, and the copies stay touches.
    ev.touch = true;
    return ev;
  }

  // The probe and the sidebar have separate rectangle types, so the four fields are compared one
  // by one, exactly and without tolerance.
  static bool same(const qv7play::Rect& a, const qv7engine::SbRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  }
};

TEST_F(ProbeSidebar, OnlyHousesWithPowerAndBelowTheSlotCountGetPowerKeys) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7play::Probe before = published(*scene);
  // count() tests for absence, since indexing the map would create the key with a zero and hide
  // the difference.
  EXPECT_EQ(before.nums.count("power_out(1)"), 0u);
  EXPECT_EQ(before.nums.count("low_power(1)"), 0u);

  add_at(*scene, "GACNST", 0, 4, 0);
  add_at(*scene, "GAPOWR", 0, -4, 0);
  add_at(*scene, "GAPOWR", 1, 8, 8);
  // A structure of a house beyond the match's two slots is never listed.
  add_at(*scene, "GAPOWR", 2, -8, 8);
  const qv7engine::World& w = scene->world();
  qv7play::Probe p = published(*scene);
  const qv7engine::PowerTotals own = qv7engine::power_totals(w.buildings(), w.building_types(), 0);
  const qv7engine::PowerTotals other = qv7engine::power_totals(w.buildings(), w.building_types(), 1);
  // Guards the comparisons below: a missing key reads as 0 and would match an output of 0.
  ASSERT_GT(other.output, 0);
  EXPECT_EQ(p.nums["power_out"], own.output);
  EXPECT_EQ(p.nums["power_drain"], own.drain);
  EXPECT_EQ(p.nums["power_out(1)"], other.output);
  EXPECT_EQ(p.nums["power_drain(1)"], other.drain);
  EXPECT_EQ(p.nums["low_power(1)"], w.house_low_power(1) ? 1 : 0);
  EXPECT_EQ(p.nums.count("power_out(2)"), 0u);
  // The local house is published under the bare names only, without its number as an argument.
  EXPECT_EQ(p.nums.count("power_out(0)"), 0u);
}

TEST_F(ProbeSidebar, WithoutSlotsHousesOneAndTwoAreListed) {
  // A default configuration, where the slot count that kept house 2 out in the previous test sets
  // no such limit.
  const std::unique_ptr<GameScene> scene = scene_of(SkirmishConfig{});
  add_at(*scene, "GAPOWR", 1, 8, 8);
  add_at(*scene, "GAPOWR", 2, -8, 8);
  qv7play::Probe p = published(*scene);
  // Above zero cannot pass by accident, because a key that was never published reads as 0.
  EXPECT_GT(p.nums["power_out(1)"], 0);
  EXPECT_GT(p.nums["power_out(2)"], 0);
}

TEST_F(ProbeSidebar, TheTabsButtonsAndCameosAreTargetsWhereTheSidebarHasThem) {
  const std::unique_ptr<GameScene> scene = skirmish();
  // The yard gives the structure tab something to offer; without it the strip could be empty and
  // the cameo loop would check nothing.
  add_at(*scene, "GACNST", 0, 4, 0);
  scene->switch_tab(0);
  qv7play::Probe p = published(*scene);
  EXPECT_EQ(p.nums["tab"], 0);
  EXPECT_EQ(p.nums["sidebar"], 1);
  const qv7engine::SidebarLayout& l = scene->sidebar_layout();
  for (int i = 0; i < 4; ++i) {
    const std::string key = "tab:" + std::to_string(i);
    ASSERT_TRUE(p.has_target(key)) << key;
    EXPECT_TRUE(same(p.targets[key], l.tabs[static_cast<std::size_t>(i)])) << key;
  }
  // The button is a target exactly when the loaded art has it, so both outcomes are accepted and
  // its place is checked only when it exists.
  EXPECT_EQ(p.has_target("repair"), scene->building_assets().has_repair_sell);
  if (scene->building_assets().has_repair_sell) {
    EXPECT_TRUE(same(p.targets["repair"], l.repair));
  }
  EXPECT_EQ(p.has_target("options"), scene->building_assets().has_opt_diplo);
  ASSERT_FALSE(l.slots.empty());
  for (const qv7engine::CameoSlot& s : l.slots) {
    // On the structure tab a slot's item is an index into the building types, so the plant's cameo
    // has the key "cameo:GAPOWR".
    const std::string key = "cameo:" + scene->building_assets().types[static_cast<std::size_t>(s.item)].name;
    ASSERT_TRUE(p.has_target(key)) << key;
    EXPECT_TRUE(same(p.targets[key], s.rect)) << key;
  }
  // No touch yet, no placement, no cameo menu.
  for (const auto& [key, rect] : p.targets) {
    EXPECT_NE(key.rfind("touch:", 0), 0u) << key;
    EXPECT_NE(key.rfind("cmenu:", 0), 0u) << key;
  }
}

TEST_F(ProbeSidebar, TheSuperweaponButtonsAreTargetsTwoARowWhereTheSidebarTakesTheirClicks) {
  const std::unique_ptr<GameScene> scene = skirmish();
  EXPECT_FALSE(published(*scene).has_target("sw"));
  qv7engine::World& w = scene->world();
  w.grant_superweapon(scene->local_house(), qv7engine::SuperweaponType::Nuke, 360, 500, 0, 1, {});
  w.grant_superweapon(scene->local_house(), qv7engine::SuperweaponType::IronCurtain, 360, 0, 0, 1, {});
  w.grant_superweapon(scene->local_house(), qv7engine::SuperweaponType::LightningStorm, 360, 0, 0, 1, {});
  qv7play::Probe p = published(*scene);
  // The buttons follow the order of this list, which need not be the order of the grants above, so
  // the expected places are worked out from it.
  const std::vector<qv7engine::SuperweaponType> types = w.sw_types(scene->local_house());
  ASSERT_EQ(types.size(), 3u);
  const qv7engine::SidebarLayout& l = scene->sidebar_layout();
  const int left = l.panel.x + 22, top = l.radar.y + 2;
  ASSERT_TRUE(p.has_target("sw"));
  EXPECT_EQ(p.targets["sw"].x, left);
  EXPECT_EQ(p.targets["sw"].y, top);
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string key = std::string("sw:") + qv7engine::superweapon_type_name(types[i]);
    ASSERT_TRUE(p.has_target(key)) << key;
    const qv7play::Rect r = p.targets[key];
    // Two columns of 60 by 48 buttons: index 1 sits at left + 60 in the first row, and index 2
    // returns to left, one row down at top + 48. Three grants are the fewest that reach a second
    // row.
    EXPECT_EQ(r.x, left + 60 * static_cast<int>(i % 2)) << key;
    EXPECT_EQ(r.y, top + 48 * static_cast<int>(i / 2)) << key;
    EXPECT_EQ(r.w, 60);
    EXPECT_EQ(r.h, 48);
  }
}

TEST_F(ProbeSidebar, ACameoWhoseIndexIsNoLongerAValidTypeIsNamedWithAQuestionMark) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_at(*scene, "GACNST", 0, 4, 0);
  scene->switch_tab(0);
  const qv7engine::SidebarLayout& l = scene->sidebar_layout();
  ASSERT_FALSE(l.slots.empty());
  // A driver's table shrinks under the shown strip: the last slot's entry is gone.
  int highest = 0;
  for (const qv7engine::CameoSlot& s : l.slots) highest = std::max(highest, s.item);
  // Cutting the table to the highest shown index removes exactly that entry: if it is 12, entries
  // 0 to 11 remain and 12 points past the end. No update runs before the probe is published.
  scene->building_assets().types.resize(static_cast<std::size_t>(highest));
  qv7play::Probe p = published(*scene);
  EXPECT_TRUE(p.has_target("cameo:?"));
}

TEST_F(ProbeSidebar, WithTheTouchBarClosedOnlyItsFirstButtonIsATarget) {
  // The bar's positions below are literal pixels for a window 720 high; another height stops the
  // test here.
  ASSERT_EQ(GameScene::kWinH, 720);
  const std::unique_ptr<GameScene> scene = skirmish();
  // A move alone switches the scene to touch mode. The point lies well away from the bar's first
  // button, and the bar stays closed.
  const InputEvent ev = touch_move(500, 400);
  scene->handle(ev);
  ASSERT_TRUE(scene->touch_mode());
  ASSERT_FALSE(scene->touch_panel_open());
  qv7play::Probe p = published(*scene);
  int touch = 0;
  for (const auto& [key, rect] : p.targets) {
    if (key.rfind("touch:", 0) != 0) continue;
    ++touch;
    EXPECT_EQ(key, std::string("touch:") + scene->touch_buttons()[0].label);
    EXPECT_EQ(rect.x, 4);
    EXPECT_EQ(rect.y, 128);
    EXPECT_EQ(rect.w, 50);
    EXPECT_EQ(rect.h, 56);
  }
  EXPECT_EQ(touch, 1);

  // Open, the bar publishes every button of its set, eight a column.
  InputEvent tap = ev;
  // The middle of the first button, whose corner is (4, 128) and size 50 by 56, which gives the
  // point (29, 156).
  tap.x = 4 + 25;
  tap.y = 128 + 28;
  tap.kind = qv7engine::kEvMouseDown;
  scene->handle(tap);
  tap.kind = qv7engine::kEvMouseUp;
  scene->handle(tap);
  ASSERT_TRUE(scene->touch_panel_open());
  qv7play::Probe open = published(*scene);
  const std::vector<GameScene::TouchBtn>& buttons = scene->touch_buttons();
  // More than eight buttons are needed for the second column to be checked at all.
  ASSERT_GT(buttons.size(), 8u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string key = std::string("touch:") + buttons[i].label;
    ASSERT_TRUE(open.has_target(key)) << key;
    // Columns are 52 apart and rows 58, two pixels more than a button's size. Index 9 is in column
    // 1, row 1, at (56, 186).
    EXPECT_EQ(open.targets[key].x, 4 + 52 * static_cast<int>(i / 8)) << key;
    EXPECT_EQ(open.targets[key].y, 128 + 58 * static_cast<int>(i % 8)) << key;
  }
}

TEST_F(ProbeSidebar, ATouchPlacementPublishesTheBannersCancelAndAnOpenCameoMenuItsButtons) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_at(*scene, "GACNST", 0, 4, 0);
  const int power = type_index(*scene, "GAPOWR");
  scene->switch_tab(0);
  // The first click starts production; the same call further down, once the plant is ready, arms
  // its placement instead.
  scene->cameo_click(power, false, false);
  scene->update(kFrame);
  // The plant in production: its cameo's menu offers to pause or cancel it.
  for (const qv7engine::CameoSlot& s : scene->sidebar_layout().slots)
    if (s.item == power) scene->cameo_menu_open(power, s.rect);
  const std::vector<GameScene::CameoMenuBtn> menu = scene->cameo_menu_buttons();
  // Also catches a plant that is missing from the strip, since the loop above would then have
  // opened no menu.
  ASSERT_FALSE(menu.empty());
  qv7play::Probe p = published(*scene);
  for (const GameScene::CameoMenuBtn& b : menu) {
    ASSERT_TRUE(p.has_target("cmenu:" + b.label)) << b.label;
    EXPECT_TRUE(same(p.targets["cmenu:" + b.label], b.rect)) << b.label;
  }
  EXPECT_FALSE(p.has_target("touch:cancel"));

  // Stops as soon as the plant is ready and gives up after 120 updates; in that case the placement
  // check below fails rather than the loop running on.
  for (int i = 0; i < 120 && !scene->world().econ(0)->queues[QueueCat::Structure].ready; ++i) scene->update(kFrame);
  scene->cameo_click(power, false, false);
  ASSERT_EQ(scene->input().place_type_, power);
  // The banner needs a touch as well as an armed placement, so a finger moves before the probe is
  // taken.
  scene->handle(touch_move(300, 300));
  ASSERT_TRUE(scene->touch_banner_visible());
  qv7play::Probe placing = published(*scene);
  ASSERT_TRUE(placing.has_target("touch:cancel"));
  const int view_w = GameScene::kWinW - scene->sidebar_layout().panel.w;
  const qv7play::Rect r = placing.targets["touch:cancel"];
  // The banner's reference point is 120 left of the view's right edge but never below 120, and the
  // cancel button starts 56 further on. A view 1100 wide gives 980 and then 1036.
  EXPECT_EQ(r.x, std::max(view_w - 120, 120) + 56);
  EXPECT_EQ(r.y, GameScene::kWinH - 60);
  EXPECT_EQ(r.w, 56);
  EXPECT_EQ(r.h, 56);
}

TEST_F(ProbeSidebar, TheCameoKeysListEveryTabAndTabIdsTheCurrentOneInOrder) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_at(*scene, "GACNST", 0, 4, 0);
  add_at(*scene, "GAPOWR", 0, -4, 0);
  // The infantry tab is filled from this structure; the assertion on the list below stops the test
  // if it offers nothing.
  add_at(*scene, "GAPILE", 0, 0, 4);
  scene->switch_tab(2);
  qv7play::Probe p = published(*scene);
  const std::vector<int> infantry = scene->tab_buildable(2);
  ASSERT_FALSE(infantry.empty());
  std::string expected;
  for (const int i : infantry) {
    // Items of the infantry tab index the player's roster, not the building types that the
    // structure tab uses.
    const std::string name = scene->player_roster().types[static_cast<std::size_t>(i)].name;
    // The comma goes before every name but the first, so two names A and B give "A,B" and the
    // order is part of the comparison.
    expected += (expected.empty() ? "" : ",") + name;
    EXPECT_EQ(p.nums["cameo(" + name + ")"], 1) << name;
    EXPECT_EQ(p.nums["cameo_tab(" + name + ")"], 2) << name;
    EXPECT_EQ(p.nums["can_build(" + name + ")"], 1) << name;
  }
  EXPECT_EQ(p.texts["tab_ids"], expected);

  // The structures: listed with their tab; one in production makes the others wait.
  const int power = type_index(*scene, "GAPOWR");
  scene->switch_tab(0);
  scene->cameo_click(power, false, false);
  scene->update(kFrame);
  qv7play::Probe busy = published(*scene);
  EXPECT_EQ(busy.nums["cameo_tab(GAPOWR)"], 0);
  EXPECT_EQ(busy.nums["can_build(GAPOWR)"], 0);
  // First and last occurrence being equal means the name is listed no more than once. Both are
  // npos when it is absent, which the next check rules out.
  EXPECT_EQ(busy.texts["tab_ids"].find("GAPOWR"), busy.texts["tab_ids"].rfind("GAPOWR"));
  EXPECT_NE(busy.texts["tab_ids"].find("GAPOWR"), std::string::npos);
}

TEST_F(ProbeSidebar, TheQueuesNameWhatIsBuiltAndReadEmptyWithoutAnEconomy) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_at(*scene, "GACNST", 0, 4, 0);
  const int power = type_index(*scene, "GAPOWR");
  scene->switch_tab(0);
  scene->cameo_click(power, false, false);
  for (int i = 0; i < 120 && !scene->world().econ(0)->queues[QueueCat::Structure].ready; ++i) scene->update(kFrame);
  qv7play::Probe p = published(*scene);
  // A finished plant that has not been placed still occupies its queue, so name and readiness are
  // published together.
  EXPECT_EQ(p.texts["queue(structure)"], "GAPOWR");
  EXPECT_EQ(p.nums["queue_stage(structure)"], scene->world().econ(0)->queues[QueueCat::Structure].step);
  EXPECT_EQ(p.nums["queue_ready(structure)"], 1);
  EXPECT_EQ(p.texts["queue(infantry)"], "");

  // The player's slot takes no part in the fight: the house has no economy of its own.
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, false, false, 1}, SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  const std::unique_ptr<GameScene> watched = scene_of(cfg);
  // Makes sure the scene really is the case without an economy; otherwise the empty queues below
  // would prove nothing.
  ASSERT_EQ(watched->world().econ(watched->local_house()), nullptr);
  for (int i = 0; i < 30; ++i) watched->update(kFrame);
  qv7play::Probe none = published(*watched);
  for (const char* cat : kQueueNames) {
    const std::string arg = std::string("(") + cat + ")";
    // The key itself must exist, because reading a missing text would also give an empty string.
    ASSERT_EQ(none.texts.count("queue" + arg), 1u) << cat;
    EXPECT_EQ(none.texts["queue" + arg], "") << cat;
    EXPECT_EQ(none.nums["queue_stage" + arg], 0) << cat;
    EXPECT_EQ(none.nums["queue_ready" + arg], 0) << cat;
  }
}

TEST_F(ProbeSidebar, AnArtTargetPicksTheFirstStructureOfItsType) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int first = add_at(*scene, "GAPOWR", 0, -4, 0);
  const int second = add_at(*scene, "GAPOWR", 0, 4, 2);
  // The target is found on the structures' drawn art, so the art has to be loaded.
  ASSERT_TRUE(scene->building_assets().loaded);
  qv7play::Probe p = published(*scene);
  ASSERT_TRUE(p.has_target("art:GAPOWR"));
  const qv7play::Rect r = p.targets["art:GAPOWR"];
  // The target is a single pixel and not a box: what matters is that the hit test at that pixel
  // returns the structure, as checked next.
  EXPECT_EQ(r.w, 1);
  EXPECT_EQ(r.h, 1);
  EXPECT_EQ(scene->input().building_art_at(r.x, r.y), first);
  EXPECT_NE(scene->input().building_art_at(r.x, r.y), second);
  // A structure of another house has none.
  add_at(*scene, "GACNST", 1, 10, 10);
  qv7play::Probe q = published(*scene);
  // The local house has no yard in this match, so such a key could only come from the other
  // house's.
  EXPECT_FALSE(q.has_target("art:GACNST"));
}

TEST_F(ProbeSidebar, TheBaseModesAndPoweredDownStructuresAreCounted) {
  const std::unique_ptr<GameScene> scene = skirmish();
  // A consumer of the player's, which the base modes need to be entered.
  const int barracks = add_at(*scene, "GAPILE", 0, -4, 0);
  scene->update(kFrame);
  qv7play::Probe p = published(*scene);
  EXPECT_EQ(p.texts["base_mode"], "none");
  EXPECT_EQ(p.nums["powered_down(0)"], 0);
  EXPECT_EQ(p.nums["sw_targeting"], 0);
  qv7engine::Input& in = scene->input();
  in.set_repair_mode(1);
  EXPECT_EQ(published(*scene).texts["base_mode"], "repair");
  // Repair is not switched off first: entering a mode replaces the one before it.
  in.set_sell_mode(1);
  EXPECT_EQ(published(*scene).texts["base_mode"], "sell");
  in.set_power_mode(1);
  EXPECT_EQ(published(*scene).texts["base_mode"], "power");
  // Leaving the last mode reads "none", so the modes it replaced do not come back.
  in.set_power_mode(0);
  EXPECT_EQ(published(*scene).texts["base_mode"], "none");
  // Switched off by its owner.
  ASSERT_TRUE(scene->world().set_building_power(barracks, 0));
  EXPECT_EQ(published(*scene).nums["powered_down(0)"], 1);
}

}  // namespace probe_sidebar_test
