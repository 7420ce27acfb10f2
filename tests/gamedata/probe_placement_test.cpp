// The in-game probe's view and placement callbacks on the game folder: window pixels of map
// positions with their height and the play area's margin, centring the view, the placement
// sweep that offers a new site on every call, and the placement keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "assets/map.h"
#include "engine/world/building.h"
#include "engine/world/building_lookup.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/sidebar_suite.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/match_config.h"
#include "tests/fixtures/log_capture.h"

namespace probe_placement_test {

using qv7engine::GameScene;
using qv7engine::InputEvent;
using qv7engine::QueueCat;

constexpr double kFrame = 1.0 / 15;

class ProbePlacement : public qv7gamedata::SidebarSuite {
 protected:
  // A complete structure of `house` beside the local house's first unit.
  static int add_at(GameScene& scene, const char* name, int house, int dx, int dy) {
    const int type = type_index(scene, name);
    const qv7engine::BuildingTypeDef& t = scene.building_assets().types[static_cast<std::size_t>(type)];
    const qv7engine::Unit& u = scene.world().units()[static_cast<std::size_t>(own_unit(scene))];
    return scene.world().add_building(type, u.cell_x + dx, u.cell_y + dy, t.foundation_w, t.foundation_h, house,
                                      t.strength, 0, 0.0, true, 4, false);
  }

  static InputEvent mouse(int kind, int x, int y, int button) {
    InputEvent ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    ev.button = button;
    return ev;
  }

  static int playfield_w(const GameScene& scene) { return GameScene::kWinW - scene.sidebar_layout().panel.w; }
};

// The map position whose ground pixel is (sx, sy) for the scene's camera.
std::pair<double, double> position_at(const GameScene& scene, int sx, int sy) {
  const double d = (sx - 30 - scene.camera().x) / 30.0, s = (sy - 15 - scene.camera().y) / 15.0;
  return {(s + d) / 2, (s - d) / 2};
}

TEST_F(ProbePlacement, ThePixelMustKeepFortyPixelsFromThePlayAreasEdgesButOnScreenNeedsNone) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int w = playfield_w(*scene), h = GameScene::kWinH;
  struct Case {
    int sx, sy;
    bool margin, on;
  };
  const Case cases[] = {
      {39, 300, false, true},     {40, 300, true, true},     {w - 41, 300, true, true},
      {w - 40, 300, false, true}, {w, 300, false, false},    {-1, 300, false, false},
      {300, 39, false, true},     {300, h - 41, true, true}, {300, h - 40, false, true},
      {300, h, false, false},
  };
  for (const Case& c : cases) {
    const auto [x, y] = position_at(*scene, c.sx, c.sy);
    int sx = 0, sy = 0;
    EXPECT_EQ(scene->cell_to_screen(x, y, sx, sy), c.margin) << c.sx << "," << c.sy;
    // The synthetic skirmish map is level everywhere.
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
    EXPECT_EQ(scene->on_screen(x, y), c.on) << c.sx << "," << c.sy;
  }
  // A script's position that is no number, or far off any map, is never on screen.
  const double nan = std::nan("");
  int sx0 = 0, sy0 = 0;
  EXPECT_FALSE(scene->cell_to_screen(nan, 5, sx0, sy0));
  EXPECT_FALSE(scene->on_screen(5, nan));
  EXPECT_FALSE(scene->cell_to_screen(1e300, -1e300, sx0, sy0));
  EXPECT_FALSE(scene->on_screen(-1e300, 1e300));
  const qv7engine::Camera before = scene->camera();
  scene->center_on(nan, nan);
  EXPECT_EQ(scene->camera().x, before.x);
  EXPECT_EQ(scene->camera().y, before.y);

  // The probe's callback is the same conversion.
  qv7play::Probe probe;
  scene->play_probe(probe);
  ASSERT_TRUE(probe.cell_to_screen);
  const auto [x, y] = position_at(*scene, 39, 300);
  int sx = 0, sy = 0;
  EXPECT_FALSE(probe.cell_to_screen(x, y, sx, sy));
  EXPECT_EQ(sx, 39);
}

TEST_F(ProbePlacement, ACellFourLevelsUpIsDrawnSixtyPixelsHigher) {
  qv7fixtures::capture_log();
  GameScene scene(true, qv7gamedata::match_config(2, qv7gamedata::kGorgeFieldMapName));
  qv7fixtures::captured_log();
  // The west upland and the gorge floor on one screen row (same x + y).
  const qv7assets::MapFile map = qv7assets::MapFile::parse(qv7gamedata::gorge_field_map());
  const int ux = 30, uy = 37, fx = 37, fy = 30;
  ASSERT_NE(map.at(ux, uy), nullptr);
  ASSERT_NE(map.at(fx, fy), nullptr);
  ASSERT_EQ(map.at(ux, uy)->level, 4);
  ASSERT_EQ(map.at(fx, fy)->level, 0);
  int usx = 0, usy = 0, fsx = 0, fsy = 0;
  scene.cell_to_screen(ux, uy, usx, usy);
  scene.cell_to_screen(fx, fy, fsx, fsy);
  EXPECT_EQ(fsy - usy, 60);
  EXPECT_EQ(usx, (ux - uy) * 30 + scene.camera().x + 30);
  EXPECT_EQ(fsy, (fx + fy) * 15 + scene.camera().y + 15);
  // The height is read at the rounded position: 29.6 rounds to the upland's 30.
  int rsx = 0, rsy = 0;
  scene.cell_to_screen(29.6, 37.0, rsx, rsy);
  EXPECT_EQ(rsy, static_cast<int>(std::lround(15 * 66.6 - 60)) + scene.camera().y + 15);
}

TEST_F(ProbePlacement, CentringBringsThePositionToTheMiddleOfThePlayArea) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const qv7engine::Unit& u = scene->world().units()[static_cast<std::size_t>(own_unit(*scene))];
  // Off to one side first, so that the view has to move.
  scene->input().pan(200, -100);
  scene->center_on(u.cell_x + 0.5, u.cell_y);
  int sx = 0, sy = 0;
  EXPECT_TRUE(scene->cell_to_screen(u.cell_x + 0.5, u.cell_y, sx, sy));
  EXPECT_EQ(sx, playfield_w(*scene) / 2);
  EXPECT_EQ(sy, GameScene::kWinH / 2);
}

TEST_F(ProbePlacement, EachSearchOffersANewSiteUntilAnotherTypeIsArmed) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int yard = add_at(*scene, "GACNST", scene->local_house(), 4, 0);
  add_at(*scene, "GAPOWR", scene->local_house(), -4, 0);
  add_at(*scene, "GAPILE", scene->local_house(), 0, 4);
  const int power = type_index(*scene, "GAPOWR");
  const std::vector<int> defenses = scene->tab_buildable(1);
  ASSERT_FALSE(defenses.empty());
  const int defense = defenses.front();
  arm(*scene, 1, defense);
  arm(*scene, 0, power);

  const qv7engine::BuildingTypeDef& t = scene->world().building_types()[static_cast<std::size_t>(power)];
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  ASSERT_TRUE(scene->auto_place(x1, y1));
  ASSERT_TRUE(scene->auto_place(x2, y2));
  EXPECT_NE(std::make_pair(x1, y1), std::make_pair(x2, y2));
  for (const auto& [x, y] : {std::make_pair(x1, y1), std::make_pair(x2, y2)}) {
    // The centre cell of a foundation the player may place there, near the yard.
    const int left = x - t.foundation_w / 2, top = y - t.foundation_h / 2;
    EXPECT_TRUE(scene->world().econ_placement(scene->local_house(), power, left, top).ok) << x << "," << y;
    const qv7engine::Building& b = scene->world().buildings()[static_cast<std::size_t>(yard)];
    const int cx = b.cell_x + b.width / 2, cy = b.cell_y + b.height / 2;
    EXPECT_LE(std::max(std::abs(left - cx), std::abs(top - cy)), 24);
  }

  // The defence's placement takes over the sweep; the plant's first site is offered again.
  arm(*scene, 1, defense);
  int dx = 0, dy = 0;
  EXPECT_TRUE(scene->auto_place(dx, dy));
  arm(*scene, 0, power);
  int x3 = -1, y3 = -1;
  ASSERT_TRUE(scene->auto_place(x3, y3));
  EXPECT_EQ(std::make_pair(x3, y3), std::make_pair(x1, y1));
}

// On level ground every corner of the 24 rings that the placement rules accept is offered once,
// nearest ring first, and nothing else is; then the search has nothing left.
TEST_F(ProbePlacement, TheSweepOffersEveryAcceptedCornerOfTheRingsOnce) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const qv7engine::World& w = scene->world();
  const int yard = add_at(*scene, "GACNST", scene->local_house(), 4, 0);
  add_at(*scene, "GAPOWR", scene->local_house(), -4, 0);
  add_at(*scene, "GAPOWR", scene->local_house(), 2, 5);
  const int power = type_index(*scene, "GAPOWR");
  arm(*scene, 0, power);
  const qv7engine::BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(power)];
  const qv7engine::Building& b = w.buildings()[static_cast<std::size_t>(yard)];
  const int cx = b.cell_x + b.width / 2, cy = b.cell_y + b.height / 2;
  std::vector<std::pair<int, int>> accepted;
  for (int r = 1; r <= 24; ++r)
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
        // Every corner here lies well inside the map, where the ground is level.
        ASSERT_TRUE(w.on_map(x - 1, y - 1) && w.on_map(x + t.foundation_w, y + t.foundation_h)) << x << "," << y;
        if (w.econ_placement(scene->local_house(), power, x, y).ok) accepted.emplace_back(x, y);
      }
  ASSERT_FALSE(accepted.empty());
  std::vector<std::pair<int, int>> offered;
  int x = 0, y = 0;
  while (offered.size() <= accepted.size() && scene->auto_place(x, y))
    offered.emplace_back(x - t.foundation_w / 2, y - t.foundation_h / 2);
  EXPECT_EQ(offered, accepted);
  EXPECT_FALSE(scene->auto_place(x, y));
}

TEST_F(ProbePlacement, ASearchAroundTheBaseNeedsAStandingOwnStructureAndOneAroundACellDoesNot) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::World& w = scene->world();
  const int yard = add_at(*scene, "GACNST", scene->local_house(), 4, 0);
  const int power = type_index(*scene, "GAPOWR");
  int x = -7, y = -7;
  // Nothing armed yet.
  EXPECT_FALSE(scene->auto_place(x, y));
  arm(*scene, 0, power);

  // The yard is dying: no own structure is left to centre on.
  qv7engine::kill_building(w.buildings_[static_cast<std::size_t>(yard)]);
  EXPECT_FALSE(scene->auto_place(x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-7, -7));

  // An ally's yard that the rules let the player build beside: a search centred on it finds a
  // site, though the player has no structure of his own.
  const int ally = 1;
  w.set_pair_alliance(scene->local_house(), ally, true);
  qv7engine::PlayerEconRules rules = *w.player_econ_rules(scene->local_house());
  rules.build_off_ally = true;
  rules.ally_eligible.assign(w.building_types().size(), 0);
  rules.ally_eligible[static_cast<std::size_t>(type_index(*scene, "GACNST"))] = 1;
  w.set_player_econ_rules(scene->local_house(), rules);
  const int ally_yard = add_at(*scene, "GACNST", ally, -8, 0);
  const qv7engine::Building& b = w.buildings()[static_cast<std::size_t>(ally_yard)];
  EXPECT_FALSE(scene->auto_place(x, y));
  ASSERT_TRUE(scene->auto_place_near(b.cell_x, b.cell_y, x, y));
  const qv7engine::BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(power)];
  EXPECT_TRUE(w.econ_placement(scene->local_house(), power, x - t.foundation_w / 2, y - t.foundation_h / 2).ok);
  // A negative cell means the base, as auto_place.
  EXPECT_FALSE(scene->auto_place_near(-1, b.cell_y, x, y));
}

TEST_F(ProbePlacement, ThePlacementKeysFollowWhatIsArmedAndKeepOlderKeysWhenNothingIs) {
  const std::unique_ptr<GameScene> scene = skirmish();
  add_at(*scene, "GACNST", scene->local_house(), 4, 0);
  const int power = type_index(*scene, "GAPOWR");

  qv7play::Probe probe;
  probe.nums["place_origin_x"] = 11;
  probe.nums["place_origin_y"] = 12;
  probe.nums["place_target_x"] = 13;
  probe.texts["placing_type"] = "OLD";
  scene->play_probe(probe);
  EXPECT_EQ(probe.nums["placing"], 0);
  EXPECT_EQ(probe.texts["placing_type"], "");
  EXPECT_EQ(probe.nums["place_origin_x"], 11);
  EXPECT_EQ(probe.nums["place_origin_y"], 12);
  EXPECT_EQ(probe.nums["place_target_x"], 13);
  EXPECT_EQ(probe.nums.count("place_target_y"), 0u);

  arm(*scene, 0, power);
  const qv7engine::BuildingTypeDef& t = scene->world().building_types()[static_cast<std::size_t>(power)];
  qv7play::Probe armed;
  scene->play_probe(armed);
  EXPECT_EQ(armed.nums["placing"], 1);
  EXPECT_EQ(armed.texts["placing_type"], "GAPOWR");
  int cx = 0, cy = 0;
  scene->input().placement_cell(cx, cy);
  EXPECT_EQ(armed.nums["place_origin_x"], cx);
  EXPECT_EQ(armed.nums["place_origin_y"], cy);
  // No site tried yet: no target.
  EXPECT_EQ(armed.nums.count("place_target_x"), 0u);

  int x = 0, y = 0;
  ASSERT_TRUE(armed.auto_place);
  ASSERT_TRUE(armed.auto_place(x, y));
  scene->play_probe(armed);
  EXPECT_EQ(armed.nums["place_target_x"], x - t.foundation_w / 2);
  EXPECT_EQ(armed.nums["place_target_y"], y - t.foundation_h / 2);

  // A right click gives the structure back; the scene's next update forgets the sweep, so the
  // same site is offered again once the plant is armed anew.
  const int mx = playfield_w(*scene) / 2, my = GameScene::kWinH / 2;
  scene->handle(mouse(qv7engine::kEvMouseDown, mx, my, 1));
  scene->handle(mouse(qv7engine::kEvMouseUp, mx, my, 1));
  ASSERT_EQ(scene->input().place_type_, -1);
  scene->update(kSidebarFrame);
  scene->play_probe(armed);
  EXPECT_EQ(armed.nums["placing"], 0);
  EXPECT_EQ(armed.texts["placing_type"], "");
  EXPECT_EQ(armed.nums["place_target_x"], x - t.foundation_w / 2);
  arm(*scene, 0, power);
  int again_x = 0, again_y = 0;
  ASSERT_TRUE(scene->auto_place(again_x, again_y));
  EXPECT_EQ(std::make_pair(again_x, again_y), std::make_pair(x, y));
}

}  // namespace probe_placement_test
