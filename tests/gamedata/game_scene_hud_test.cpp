// The in-game scene's HUD on the game folder: messages and countdown lines, the radar panel and
// the sidebar's tooltips, end to end through the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/settings.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"
#include "game/interface/operational_radar.h"
#include "game/presentation/pres_radar.h"
#include "render/pres_state.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/terrain.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_hud_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::SuperweaponType;

// All helpers are static and take the scene they work on, so every test builds a scene of its own.
// What tests do share is process-wide: the window made by platform() and the engine's global
// variables.
class GameSceneHud : public qv7gamedata::InstalledFolderSuite {
 protected:
  static std::unique_ptr<GameScene> skirmish() {
    auto scene = qv7gamedata::quiet_duel_scene();
    return scene;
  }

  static std::unique_ptr<GameScene> mission() { return qv7gamedata::quiet_mission_scene(); }

  // A complete structure of the roster id for `house` at (x, y); its index.
  static int place(GameScene& scene, const char* id, int house, int x, int y) {
    const int type = qv7engine::roster_index(scene.building_assets(), id);
    EXPECT_GE(type, 0) << id;
    const qv7engine::BuildingTypeDef& t = scene.building_assets().types[std::size_t(type)];
    // Footprint, strength, armor and sight come from the type's own record, so the structure
    // starts at the full strength of its type. The result is a position in the World's building
    // list and stays valid only while no earlier entry is removed.
    return scene.world().add_building(type, x, y, t.foundation_w, t.foundation_h, house, t.strength, t.armor, 0.0,
                                      true, t.sight, false);
  }

  static qv7engine::Platform& platform() {
    // The window is made on the first call and then shared by every test in the process. It is
    // held by a plain pointer that is never deleted, so no destructor of it runs at exit, when
    // other statics may already be gone.
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("in-game HUD", GameScene::kWinW, GameScene::kWinH, true);
      return made;
    }();
    return *p;
  }

  // Draws one frame of the scene, as the scene loop does after its update.
  static void draw(GameScene& scene) {
    qv7engine::Platform& p = platform();
    // The texture cache lives for this one frame, so no texture cached for one scene can turn up
    // in another's picture. The picture test reads the renderer's pixels straight after this
    // returns.
    qv7engine::TextureCache cache(p.renderer());
    p.begin_frame();
    scene.render(p, cache);
  }

  static int count_texts(const GameScene& scene, const std::string& text) {
    const std::vector<qv7engine::HudMsg>& list = scene.messages();
    // Texts must match exactly, and repeated messages each count. The tests use this to tell a
    // notice that was posted twice from one that simply stayed on the list.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& m) { return m.text == text; }));
  }

  static std::vector<std::string> timer_texts(GameScene& scene) {
    // The lines are a stored result, so they are rebuilt before being read. Without this call the
    // texts would be those of the last build, not of the charges or frames a test has just set.
    scene.build_timer_stack();
    std::vector<std::string> out;
    for (const qv7engine::TimerLine& l : scene.timer_lines()) out.push_back(l.text);
    return out;
  }
};

TEST_F(GameSceneHud, AMessageTakesTheRulesDelayAndLeavesOnTime) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->messages_tick(10);
  scene->post_message("Reinforcements");  // MessageDelay .6 minutes: 36 s
  scene->post_message("Short", 5);
  ASSERT_GE(scene->messages().size(), 2u);
  // The scene may have posted messages of its own, so the two are found from the end of the list:
  // the default one is second to last. Posted at clock 10 with a delay of 36 s, it expires at 46.
  EXPECT_DOUBLE_EQ(scene->messages()[scene->messages().size() - 2].expiry, 46.0);
  // "Short" was posted at 10 for 5 s and expires at 15. The clock now stands at 14.9, so it still
  // shows; the next tick reaches 15.0, and a message is gone at its expiry time, not after it.
  scene->messages_tick(4.9);
  EXPECT_EQ(count_texts(*scene, "Short"), 1);
  scene->messages_tick(0.1);  // the clock reaches 15.0
  EXPECT_EQ(count_texts(*scene, "Short"), 0);
  EXPECT_EQ(count_texts(*scene, "Reinforcements"), 1);
}

TEST_F(GameSceneHud, LowPowerIsAnnouncedOnceEachTimeItBegins) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int house = scene->local_house();
  // A tick of zero length lets the scene look at the power state without moving the clock, so a
  // notice due at the very start would be caught by the count below.
  scene->messages_tick(0);
  const int before = count_texts(*scene, "Low power");
  ASSERT_EQ(before, 0) << "the match starts with enough power";
  const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
  std::vector<int> labs;
  // The twenty structures form a grid of five columns and four rows, two cells apart. For example
  // i = 7 gives column 2, row 1, which is the cell (at.x + 4, at.y + 10).
  for (int i = 0; i < 20; ++i) labs.push_back(place(*scene, "GATECH", house, at.x + 2 * (i % 5), at.y + 8 + 2 * (i / 5)));
  scene->messages_tick(0.1);
  // The second tick runs with the shortage unchanged. It must add nothing, because the notice
  // belongs to the moment the shortage begins and not to every tick it lasts.
  scene->messages_tick(0.1);
  EXPECT_EQ(count_texts(*scene, "Low power"), 1);
  // Power comes back, then drops again: a second notice.
  for (std::size_t i = 0; i < labs.size(); ++i) scene->world().buildings_.pop_back();
  // The twenty structures were the last entries of the building list, so popping as many entries
  // removes just them. This tick must see the power restored, or the next drop would not count as
  // a new beginning.
  scene->messages_tick(0.1);
  EXPECT_EQ(count_texts(*scene, "Low power"), 1);
  for (int i = 0; i < 20; ++i) place(*scene, "GATECH", house, at.x + 2 * (i % 5), at.y + 8 + 2 * (i / 5));
  scene->messages_tick(0.1);
  // The first notice is still on the list, as only fractions of a second have passed, so two means
  // the old one and one new one.
  EXPECT_EQ(count_texts(*scene, "Low power"), 2);
}

TEST_F(GameSceneHud, ASuperweaponWithShowTimerCountsDownAndFlashesWhenReady) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::World& w = scene->world();
  const int house = scene->local_house();
  w.grant_superweapon(house, SuperweaponType::Nuke, 360, 500, 0, 1, {});
  w.grant_superweapon(1, SuperweaponType::ParaDrop, 180, 0, 0, 1, {});  // no ShowTimer: never a line
  EXPECT_TRUE(timer_texts(*scene).empty());  // nothing charged yet
  // Charge is counted in seconds against the 360 given above. With 0.5 done, 359.5 s remain, and
  // the line drops the fraction: 359 s is 05:59.
  w.sw_rec(house, SuperweaponType::Nuke)->charge = 0.5;
  w.sw_rec(1, SuperweaponType::ParaDrop)->charge = 0.5;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Warhead Silo  05:59"}));
  // Only the flag is set; the charge stays at 0.5. The line must still read 00:00, so readiness
  // overrides the time worked out from the charge.
  w.sw_rec(house, SuperweaponType::Nuke)->ready = true;
  w.sw_rec(1, SuperweaponType::ParaDrop)->ready = true;
  // The quarter second keeps the clock away from a whole second. Each later step of 1.0 then
  // changes an even second into an odd one or back, giving steady, flash, steady.
  scene->messages_tick(0.25);  // an even second of the HUD clock: the house's own colour
  scene->build_timer_stack();
  ASSERT_EQ(scene->timer_lines().size(), 1u);
  EXPECT_EQ(scene->timer_lines()[0].text, "Warhead Silo  00:00");
  const SDL_Color steady = scene->timer_lines()[0].colour;
  scene->messages_tick(1.0);  // an odd second: the flash colour
  scene->build_timer_stack();
  const SDL_Color flash = scene->timer_lines()[0].colour;
  EXPECT_EQ(scene->timer_lines()[0].text, "Warhead Silo  00:00");
  EXPECT_FALSE(steady.r == flash.r && steady.g == flash.g && steady.b == flash.b);
  scene->messages_tick(1.0);
  scene->build_timer_stack();
  EXPECT_EQ(scene->timer_lines()[0].colour.r, steady.r);
  EXPECT_EQ(scene->timer_lines()[0].colour.g, steady.g);
  EXPECT_EQ(scene->timer_lines()[0].colour.b, steady.b);
}

TEST_F(GameSceneHud, TheMissionTimerShowsHoursFromAnHourOn) {
  const std::unique_ptr<GameScene> scene = mission();
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  // A mission whose timer was never started shows no line, which also proves that the line below
  // comes from the fields this test sets.
  EXPECT_TRUE(timer_texts(*scene).empty());
  ASSERT_NE(runtime->triggers_, nullptr);
  qv7engine::MapTriggerSystem& t = *runtime->triggers_;
  t.timer_start_ = 100;
  // The trigger system counts in frames, 15 to the second, so 54000 frames are 3600 s, the
  // smallest time that needs the hours field. At frame 115, 15 frames or one second have gone and
  // 3599 s reads 59:59.
  t.timer_length_ = 54000;
  t.frame_ = 100;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  1:00:00"}));
  t.frame_ = 115;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  59:59"}));
  // This is 30 frames, or two seconds, past the end. The time left is held at zero instead of
  // going negative, and the line stays on screen.
  t.frame_ = 100 + 54000 + 30;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  00:00"}));
  // The label is a key into the game's string table, not the text itself. Setting it replaces the
  // default "Time Remaining" and leaves the time as it was.
  t.timer_text_ = "Name:DIZ01";
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Operation Crossing  00:00"}));
}

TEST_F(GameSceneHud, AResumedMissionDoesNotReplayItsOldTexts) {
  const std::unique_ptr<GameScene> scene = mission();
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  // The first tick drops texts more than 300 frames old. At frame 1000 the limit is 700, so a text
  // from 700 still shows and one from 699 does not. Both fields must be set before that first
  // tick.
  runtime->frame_ = 1000;
  runtime->objectives_ = {{100, "Long ago"}, {699, "Too old"}, {700, "Recent"}};
  scene->messages_tick(0);
  EXPECT_EQ(count_texts(*scene, "Long ago"), 0);
  EXPECT_EQ(count_texts(*scene, "Too old"), 0);
  EXPECT_EQ(count_texts(*scene, "Recent"), 1);
  // After the first tick every new text shows, however old its frame.
  runtime->objectives_.push_back({5, "Late news"});
  scene->messages_tick(0);
  EXPECT_EQ(count_texts(*scene, "Late news"), 1);
  // The second tick posts only what was added since the first, so "Recent" is not posted again
  // although it is still in the runtime's list.
  EXPECT_EQ(count_texts(*scene, "Recent"), 1);
}

qv7engine::InputEvent game_scene_hud_press(int x, int y, bool touch = false) {
  qv7engine::InputEvent ev;
  // There is no matching release event: the radar tests rely on the press alone to move the view
  // or give the order.
  ev.kind = qv7engine::kEvMouseDown;
  ev.x = x;
  ev.y = y;
  ev.touch = touch;
  return ev;
}

class GameSceneRadar : public GameSceneHud {
 protected:
  // A skirmish whose local house owns a powered radar under the shroud, its panel open.
  static std::unique_ptr<GameScene> with_radar() {
    std::unique_ptr<GameScene> scene = skirmish();
    const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
    // The three power structures stand in one row at x offsets -6, -4 and -2, and the radar
    // structure three rows below. Without enough power the radar would not count as active, and
    // the tests built on this would fail at their first press.
    for (int i = 0; i < 3; ++i) place(*scene, "GAPOWR", scene->local_house(), at.x - 6 + 2 * i, at.y + 6);
    place(*scene, "GAAIRC", scene->local_house(), at.x - 6, at.y + 9);
    scene->world().enable_shroud(true);
    // The opening of the panel is timed from this tick, so a value far in the past means it has
    // long finished. It is a global that outlives the scene, so it is set again for each one.
    qv7engine::g_radar_online_since = -1000;
    draw(*scene);  // the minimap is on screen
    return scene;
  }
  // A point inside the radar panel, `fx` and `fy` of the way across it.
  static std::pair<int, int> radar_point(const GameScene& scene, double fx, double fy) {
    // The product is cut down to whole pixels. In a panel 140 wide, 0.7 gives 98 pixels from its
    // left edge. Fractions from 0 up to but not including 1 stay inside the panel.
    const qv7engine::SbRect& r = scene.sidebar_layout().radar;
    return {r.x + static_cast<int>(r.w * fx), r.y + static_cast<int>(r.h * fy)};
  }
  static std::vector<int> own_units(const GameScene& scene, bool own) {
    std::vector<int> out;
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    // Dead units keep their place in the table and are skipped. With `own` false the comparison
    // turns round and yields every live unit that is not the local house's, whoever it belongs to.
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && (units[i].house == scene.local_house()) == own)
        out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(GameSceneRadar, APressOnTheRadarCentresTheViewOnItsCell) {
  const std::unique_ptr<GameScene> scene = with_radar();
  ASSERT_TRUE(scene->radar_active());
  const auto [x, y] = radar_point(*scene, 0.7, 0.6);
  int cx = -1, cy = -1;
  // This makes sure that the point falls on a map cell. Otherwise a view that stays put below
  // could mean a missed map and not a broken press.
  ASSERT_TRUE(scene->radar_cell_at(x, y, cx, cy));
  const qv7engine::Camera before = scene->camera();
  scene->handle(game_scene_hud_press(x, y));
  const qv7engine::Camera after = scene->camera();
  EXPECT_TRUE(after.x != before.x || after.y != before.y);
  // The same cell again keeps the view; another cell moves it.
  scene->handle(game_scene_hud_press(x, y));
  EXPECT_EQ(scene->camera().x, after.x);
  EXPECT_EQ(scene->camera().y, after.y);
  const auto [x2, y2] = radar_point(*scene, 0.3, 0.3);
  scene->handle(game_scene_hud_press(x2, y2));
  EXPECT_TRUE(scene->camera().x != after.x || scene->camera().y != after.y);
}

TEST_F(GameSceneRadar, WithOwnUnitsSelectedAPressOrdersThemThere) {
  const std::unique_ptr<GameScene> scene = with_radar();
  const std::vector<int> own = own_units(*scene, true);
  ASSERT_FALSE(own.empty());
  for (const int u : own) scene->input().selection_.set(u, true);
  scene->update(1.0 / 15);
  // The count is taken after a frame has run with the selection in place, so anything recorded by
  // that frame stays out of the comparison.
  const std::uint32_t commands = scene->recorded_commands();
  const qv7engine::Camera before = scene->camera();
  const auto [x, y] = radar_point(*scene, 0.5, 0.5);
  scene->handle(game_scene_hud_press(x, y));
  // A few frames give the order time to pass through the command queue. The whole selection must
  // add a single command, not one for each unit.
  for (int i = 0; i < 4; ++i) scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), commands + 1);
  EXPECT_EQ(scene->camera().x, before.x);
  EXPECT_EQ(scene->camera().y, before.y);
  // A tap on a touch screen looks instead.
  scene->handle(game_scene_hud_press(x, y, true));
  for (int i = 0; i < 4; ++i) scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), commands + 1);
  EXPECT_TRUE(scene->camera().x != before.x || scene->camera().y != before.y);
}

TEST_F(GameSceneRadar, OnlyEnemiesSelectedThePressCentresTheView) {
  const std::unique_ptr<GameScene> scene = with_radar();
  const std::vector<int> enemy = own_units(*scene, false);
  ASSERT_FALSE(enemy.empty());
  // One unit of another house is enough. A press becomes an order only when the selection holds
  // own units, so here it moves the view and records nothing.
  scene->input().selection_.set(enemy[0], true);
  const std::uint32_t commands = scene->recorded_commands();
  const qv7engine::Camera before = scene->camera();
  const auto [x, y] = radar_point(*scene, 0.5, 0.5);
  scene->handle(game_scene_hud_press(x, y));
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), commands);
  EXPECT_TRUE(scene->camera().x != before.x || scene->camera().y != before.y);
}

TEST_F(GameSceneRadar, WithoutShroudOrRadarThePanelTakesPressesAndDoesNothing) {
  const std::unique_ptr<GameScene> scene = with_radar();
  const auto [x, y] = radar_point(*scene, 0.5, 0.5);
  const qv7engine::Camera before = scene->camera();
  scene->world().enable_shroud(false);
  EXPECT_FALSE(scene->radar_active());
  scene->handle(game_scene_hud_press(x, y));
  EXPECT_EQ(scene->camera().x, before.x);
  EXPECT_EQ(scene->camera().y, before.y);
  scene->world().enable_shroud(true);
  // The panel is still opening: presses are ignored.
  qv7engine::g_radar_online_since = static_cast<int>(qv7engine::g_pres_tick);
  // The opening phase is checked only if the radar art has more than two frames and the radar
  // object exists; without them there is no such phase to test.
  if (scene->building_assets().has_radar && scene->building_assets().sb_radar.frame_count() > 2 &&
      qv7engine::g_radar != nullptr) {
    EXPECT_FALSE(scene->radar_active());
    scene->handle(game_scene_hud_press(x, y));
    EXPECT_EQ(scene->camera().x, before.x);
  }
  qv7engine::g_radar_online_since = -1000;
  // Sold or dying, the radar is gone.
  for (qv7engine::Building& b : scene->world().buildings_)
    if (b.house == scene->local_house() &&
        b.type == qv7engine::roster_index(scene->building_assets(), "GAAIRC"))
      b.state = qv7engine::kBuildingDestroyed;
  // The structure is still in the building list and only its state has changed, while shroud and
  // opening time are back as they were. The state alone must therefore switch the radar off.
  EXPECT_FALSE(scene->radar_active());
  scene->handle(game_scene_hud_press(x, y));
  EXPECT_EQ(scene->camera().x, before.x);
  EXPECT_EQ(scene->camera().y, before.y);
}

std::vector<int> game_scene_hud_own_units(const GameScene& scene) {
  std::vector<int> out;
  const std::vector<qv7engine::Unit>& units = scene.world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive && units[i].house == scene.local_house()) out.push_back(static_cast<int>(i));
  return out;
}

class GameSceneTooltips : public GameSceneHud {
 protected:
  // Rests the pointer at (x, y) for `seconds`, as frames of the scene loop.
  static void rest(GameScene& scene, int x, int y, double seconds) {
    scene.set_pointer(x, y);
    scene.update(0.0);  // the pointer moved: the rest starts
    // The wait is a second frame of its own, so the whole of `seconds` counts as rest. Zero leaves
    // the pointer just arrived.
    if (seconds > 0) scene.update(seconds);
  }
  static std::pair<int, int> centre(const qv7engine::SbRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

TEST_F(GameSceneTooltips, ATooltipWaitsHalfASecondAndFollowsTheSettings) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const auto [x, y] = centre(scene->sidebar_layout().tabs[0]);
  // 0.375 and 0.125 are exact in binary and add up to exactly 0.5, so the limit is met without
  // rounding, and a rest of just half a second is enough.
  rest(*scene, x, y, 0.375);
  EXPECT_EQ(scene->tooltip_now(), "");
  scene->update(0.125);
  EXPECT_EQ(scene->tooltip_now(), "Buildings");
  qv7engine::Settings settings;
  settings.ToolTips = false;
  // The global points at a local object and must be cleared before the test ends. The setting is
  // read on each call, so no frame is needed between the changes, and a null pointer leaves
  // tooltips on.
  qv7engine::g_user_settings = &settings;
  EXPECT_EQ(scene->tooltip_now(), "");
  qv7engine::g_user_settings = nullptr;
  EXPECT_EQ(scene->tooltip_now(), "Buildings");
  // Off the sidebar there is none.
  EXPECT_EQ(scene->tooltip_at(10, 10), "");
}

TEST_F(GameSceneTooltips, TabsButtonsCameosAndThePowerBarHaveTheirTexts) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const qv7engine::SidebarLayout& l = scene->sidebar_layout();
  const auto at = [&](const qv7engine::SbRect& r) {
    const auto [x, y] = centre(r);
    return scene->tooltip_at(x, y);
  };
  EXPECT_EQ(at(l.tabs[0]), "Buildings");
  EXPECT_EQ(at(l.tabs[1]), "Armory Tab");  // the table lacks "TIP:TAB2"
  EXPECT_EQ(at(l.tabs[3]), "Machines");
  // The buttons are as large as their chrome: a point near their corner lies inside.
  const auto near_corner = [&](const qv7engine::SbRect& r) { return scene->tooltip_at(r.x + 2, r.y + 2); };
  ASSERT_TRUE(scene->building_assets().has_repair_sell);
  EXPECT_EQ(near_corner(l.repair), "Repair Mode");
  EXPECT_EQ(near_corner(l.sell), "Sell Mode");
  if (scene->building_assets().has_opt_diplo) {
    EXPECT_EQ(near_corner(l.options), "Options");
  }
  ASSERT_FALSE(l.slots.empty());
  const qv7engine::BuildingTypeDef& first = scene->building_assets().types[std::size_t(l.slots[0].item)];
  EXPECT_EQ(at(l.slots[0].rect), scene->tt_ui_name(first.name) + "\n$" + std::to_string(first.cost));
  // If the table had no entry and the name came back unchanged, the check above would still pass,
  // with the same raw name on both sides. This line rules that out.
  EXPECT_NE(scene->tt_ui_name(first.name), first.name);  // the type's UIName from the table
  const qv7engine::PowerTotals p =
      qv7engine::power_totals(scene->world().buildings(), scene->world().building_types(), scene->local_house());
  EXPECT_EQ(scene->tooltip_at(l.power.x + 2, l.power.y + 2),
            "Power output " + std::to_string(p.output) + "\nPower drain " + std::to_string(p.drain));
}

TEST_F(GameSceneTooltips, ScreenHelpersPlaceCellsAndUnitsInTheView) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = game_scene_hud_own_units(*scene);
  ASSERT_FALSE(own.empty());
  const qv7engine::Unit& u = scene->world().units()[std::size_t(own[0])];
  qv7engine::Camera& cam = scene->input().camera_;
  const int view_w = scene->sidebar_layout().panel.x;
  // The unit's ground point exactly on the view's right edge is outside it; a pixel left, inside.
  cam.x = view_w - 30 - (u.cell_x - u.cell_y) * 30;
  // A unit's ground point is x = (cell_x - cell_y) * 30 + 30 + cam.x and y = (cell_x + cell_y) *
  // 15 + 15 - height * 15 + cam.y. These camera values give x = view_w and y = 200, so only the x
  // edge decides the result.
  cam.y = 200 - (u.cell_x + u.cell_y) * 15 - 15 + u.height * 15;
  EXPECT_FALSE(scene->unit_on_screen(own[0]));
  cam.x -= 1;
  EXPECT_TRUE(scene->unit_on_screen(own[0]));
  EXPECT_FALSE(scene->unit_on_screen(-1));
  EXPECT_FALSE(scene->unit_on_screen(static_cast<int>(scene->world().units().size())));
  // A cell without map data stands at height 0.
  int wx = 0, wy = 0;
  // The cell sum is -8, so the row is -7 * 15 = -105 plus the camera's y. The column is -1 * 30 =
  // -30 plus its x.
  EXPECT_EQ(scene->cell_to_window(-5, -3, wx, wy), (-8 + 1) * 15 + cam.y);
  EXPECT_EQ(wx, (-5 + 3 + 1) * 30 + cam.x);
  EXPECT_EQ(scene->house_text_color(0) >> 24, 0xffu);
}

// A frame with the HUD of this file: a message, a countdown, the selected building's marks and a
// tooltip over the sidebar, kept as a picture.
TEST_F(GameSceneTooltips, AFrameWithMessagesTimersAndATooltipMatchesItsKeptPicture) {
  const std::unique_ptr<GameScene> scene = skirmish();
  for (int i = 0; i < 3; ++i) scene->update(1.0 / 15);
  scene->post_message("Reinforcements have arrived");
  const auto [x, y] = centre(scene->sidebar_layout().tabs[0]);
  rest(*scene, x, y, 0.5);
  // A damaged structure of the player's, selected, and a charging weapon with a timer.
  const std::vector<int> own = game_scene_hud_own_units(*scene);
  ASSERT_FALSE(own.empty());
  const qv7engine::Unit& near = scene->world().units()[std::size_t(own[0])];
  const int plant = place(*scene, "GAPOWR", scene->local_house(), near.cell_x + 2, near.cell_y - 1);
  scene->world().buildings_[std::size_t(plant)].strength /= 3;
  scene->input().selected_building_ = plant;
  qv7engine::World& w = scene->world();
  w.grant_superweapon(scene->local_house(), SuperweaponType::Nuke, 360, 500, 0, 1, {});
  // With 61 of 360 s charged, 299 s remain, which is 04:59. No update follows, so the charge
  // cannot move on before the frame is drawn.
  w.sw_rec(scene->local_house(), SuperweaponType::Nuke)->charge = 61;
  draw(*scene);
  const qv7gamedata::RgbaImage img =
      qv7gamedata::read_frame(platform().renderer(), platform().width(), platform().height());
  const std::string path = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/game_scene_hud_frame.png";
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  // Only the value "1" rewrites the picture; anything else compares. A rewriting run ends here
  // without any comparison, so its passing says nothing about the frame.
  if (update != nullptr && std::string(update) == "1") {
    qv7gamedata::write_png(path, img);
    return;
  }
  const qv7gamedata::RgbaImage kept = qv7gamedata::read_png(path);
  ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
  EXPECT_EQ(img, kept);
}

}  // namespace game_scene_hud_test
