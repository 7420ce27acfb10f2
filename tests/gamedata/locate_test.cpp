// The window points a play script clicks in a skirmish by name: map cells, units and buildings by
// H:TYPE[:N], radar points, cameos and their tabs, the sidebar's buttons, and the view move that
// brings a cell to the middle of the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/presentation/pres_radar.h"
#include "render/pres_state.h"
#include "engine/world/iso_project.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace locate_test {

using qv7engine::Building;
using qv7engine::GameScene;
using qv7engine::SbRect;
using qv7engine::Unit;
using qv7engine::World;

// The tests share scene_ and world() from the base fixture and ask locate() for a target by name;
// it returns whether the name resolved and writes the window point through its last two arguments.
class Locate : public qv7gamedata::ProbeSuite {
 protected:
  int add_unit(int x, int y, int house, const std::string& type) { return place_unit(x, y, type, house); }

  // Halves with integer division, so a width of 5 at x 10 expects 12; locate() has to round the
  // same way.
  void expect_centre(const std::string& target, const SbRect& r) {
    int x = 0, y = 0;
    EXPECT_TRUE(scene_->locate(target, x, y)) << target;
    EXPECT_EQ(x, r.x + r.w / 2) << target;
    EXPECT_EQ(y, r.y + r.h / 2) << target;
  }

  // Finds the type by its exact name and builds it for the local house with the type's own
  // foundation, strength and sight. An unknown name fails the test but does not stop it, and -1
  // comes back.
  int place(const char* id, int x, int y) {
    const std::vector<qv7engine::BuildingTypeDef>& types = world().building_types();
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == id)
        return world().add_building(static_cast<int>(i), x, y, types[i].foundation_w, types[i].foundation_h,
                                    scene_->local_house(), types[i].strength, 0, 0.0, true, types[i].sight, false);
    ADD_FAILURE() << id;
    return -1;
  }

  // Built on the first call and never freed, so tests that draw nothing open no window and later
  // calls reuse the same one.
  static qv7engine::Platform& platform() {
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("locate", GameScene::kWinW, GameScene::kWinH, true);
      return made;
    }();
    return *p;
  }
};

TEST_F(Locate, CellsNeedAComma) {
  const qv7engine::Camera& cam = scene_->camera();
  int x = -1, y = -1;
  EXPECT_FALSE(scene_->locate("cell:5", x, y));
  EXPECT_FALSE(scene_->locate("cell:", x, y));
  // Off the map still answers where the cell would lie.
  ASSERT_TRUE(scene_->locate("cell:-1,3", x, y));
  // A cell step is 30 pixels across and 15 down, and the + 1 moves from the cell's corner to its
  // middle. Cell (-1,3) gives -90 and 45 before the camera is added.
  EXPECT_EQ(x, (-1 - 3 + 1) * 30 + cam.x);
  EXPECT_EQ(y, (-1 + 3 + 1) * 15 + cam.y);
  // A malformed number reads as atoi reads it.
  int ax = 0, ay = 0;
  // "abc" reads as 0 and "2x" as 2, so the answer must equal that of cell:0,2.
  ASSERT_TRUE(scene_->locate("cell:abc,2x", x, y));
  ASSERT_TRUE(scene_->locate("cell:0,2", ax, ay));
  EXPECT_EQ(x, ax);
  EXPECT_EQ(y, ay);
  // Only the return value is checked: numbers too large for an int still count as a target, but
  // the point they give is left open.
  EXPECT_TRUE(scene_->locate("cell:99999999999,-99999999999", x, y));
  EXPECT_FALSE(scene_->locate("cel:1,1", x, y));
  // The point is the cell's middle: a click there lands in that cell.
  for (const auto& [cx, cy] : {std::pair{12, 17}, std::pair{30, 31}, std::pair{5, 40}}) {
    // Centring first puts the cell on the canvas, so the point is one a player could click;
    // resolve_ground_cell then turns it back into a cell.
    scene_->gf_center_cell(cx, cy);
    ASSERT_TRUE(scene_->locate("cell:" + std::to_string(cx) + "," + std::to_string(cy), x, y));
    int rx = -1, ry = -1;
    scene_->input().resolve_ground_cell(x, y, rx, ry);
    EXPECT_EQ(rx, cx);
    EXPECT_EQ(ry, cy);
  }
}

TEST_F(Locate, ViewCentresOnACell) {
  scene_->gf_center_cell(12, 17);
  int x = 0, y = 0;
  ASSERT_TRUE(scene_->locate("cell:12,17", x, y));
  EXPECT_EQ(x, GameScene::kWinW / 2);
  EXPECT_EQ(y, GameScene::kWinH / 2);
}

TEST_F(Locate, UnitsBySelector) {
  clear_objects();
  // Added before the live tank, so if dying units were counted this one would be ordinal 0 and the
  // plain selector would answer at (6,6).
  const int dying = add_unit(6, 6, 0, "HTNK");
  world().units_[static_cast<std::size_t>(dying)].death_clock = 0.2;
  const int tank = add_unit(8, 5, 0, "HTNK");
  Unit& t = world().units_[static_cast<std::size_t>(tank)];
  // A position between cells shows that the point follows the unit itself and not its cell: (8.5 -
  // 5.25) * 30 is 97.5, which lround takes to 98.
  t.pos_x = 8.5;
  t.pos_y = 5.25;
  const qv7engine::Camera& cam = scene_->camera();
  int x = 0, y = 0;
  ASSERT_TRUE(scene_->locate("unit:0:HTNK", x, y));
  EXPECT_EQ(x, static_cast<int>(std::lround((8.5 - 5.25) * 30)) + cam.x + 30);
  EXPECT_EQ(y, static_cast<int>(std::lround((8.5 + 5.25) * 15 - t.height * 15)) + cam.y + 5);
  int x0 = 0, y0 = 0;
  ASSERT_TRUE(scene_->locate("unit:0:HTNK:0", x0, y0));
  EXPECT_EQ(x0, x);
  // The dying tank is not counted, so house 0 has a single HTNK and ordinal 1 finds nothing.
  EXPECT_FALSE(scene_->locate("unit:0:HTNK:1", x, y));
  EXPECT_FALSE(scene_->locate("unit:0:HTNK:x", x, y));  // the ordinal must be a number
  EXPECT_FALSE(scene_->locate("unit:x:HTNK", x, y));
  EXPECT_FALSE(scene_->locate("unit:0:*", x, y));      // no wildcard here
  EXPECT_FALSE(scene_->locate("unit:0:htnk", x, y));   // type names are exact

  // An aircraft at altitude answers above its ground point.
  int gx = 0, gy = 0;
  const int plane = add_unit(12, 12, 1, "ORCA");
  // Taken before the altitude is set, so that the two answers differ by the climb alone.
  ASSERT_TRUE(scene_->locate("unit:1:ORCA", gx, gy));
  Unit& p = world().units_[static_cast<std::size_t>(plane)];
  p.flier = true;
  p.altitude = 512;
  ASSERT_TRUE(scene_->locate("unit:1:ORCA", x, y));
  EXPECT_EQ(x, gx);
  EXPECT_EQ(y, gy - qv7engine::altitude_to_screen_dy(512));
  // Window y grows downwards, so higher means smaller. Without this check an altitude offset of
  // zero would satisfy the line above.
  EXPECT_GT(gy - y, 0);
}

TEST_F(Locate, BuildingsBySelector) {
  clear_objects();
  const std::vector<qv7engine::BuildingTypeDef>& types = world().building_types();
  int power = -1;
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == "GAPOWR") power = static_cast<int>(i);
  ASSERT_GE(power, 0);
  World& w = world();
  // House 0 ends up with standing buildings at (4,4), (16,4) and (20,7), which are ordinals 0, 1
  // and 2. The destroyed one at (8,4) and house 1's at (12,4) lie between them in building order
  // and must not be counted.
  w.add_building(power, 4, 4, 2, 2, 0, 100, 0, 0.0, true, 2, false);
  const int dead = w.add_building(power, 8, 4, 2, 2, 0, 100, 0, 0.0, true, 2, false);
  w.buildings_[static_cast<std::size_t>(dead)].state = qv7engine::kBuildingDestroyed;
  w.add_building(power, 12, 4, 2, 2, 1, 100, 0, 0.0, true, 2, false);
  w.add_building(power, 16, 4, 2, 2, 0, 100, 0, 0.0, true, 2, false);
  w.add_building(power, 20, 7, 3, 2, 0, 100, 0, 0.0, true, 2, false);
  int x = 0, y = 0, ex = 0, ey = 0;
  // The third standing building of house 0 is the one at (20, 7): its middle cell (21, 8).
  ASSERT_TRUE(scene_->locate("building:0:*:2", x, y));
  ASSERT_TRUE(scene_->locate("cell:21,8", ex, ey));
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  ASSERT_TRUE(scene_->locate("building:0:GAPOWR:1", x, y));
  // The middle cell is the corner plus half the foundation, rounded down: 16 + 2/2 and 4 + 2/2
  // give (17,5). For the 3 by 2 building, 20 + 3/2 gives 21.
  ASSERT_TRUE(scene_->locate("cell:17,5", ex, ey));
  EXPECT_EQ(x, ex);
  EXPECT_FALSE(scene_->locate("building:0:*:3", x, y));
  EXPECT_FALSE(scene_->locate("building:0:GAPOWR:near", x, y));
  EXPECT_FALSE(scene_->locate("building:2:*", x, y));
}

TEST_F(Locate, SidebarButtonsAnyCase) {
  const qv7engine::SidebarLayout& s = scene_->sidebar_layout();
  int x = 0, y = 0;
  expect_centre("button:repair", s.repair);
  expect_centre("button:REPAIR", s.repair);
  expect_centre("button:Sell", s.sell);
  expect_centre("button:radar", s.radar);
  ASSERT_TRUE(scene_->locate("button:diplomacy", x, y));
  // These two buttons answer with a point near their left edge instead of the centre, so
  // expect_centre does not fit them.
  EXPECT_EQ(x, s.diplomacy.x + 8);
  EXPECT_EQ(y, s.diplomacy.y + 4);
  ASSERT_TRUE(scene_->locate("button:options", x, y));
  EXPECT_EQ(x, s.options.x + 8);
  EXPECT_EQ(y, 24);
  EXPECT_FALSE(scene_->locate("button:map", x, y));
  EXPECT_FALSE(scene_->locate("button:", x, y));
}

TEST_F(Locate, CameoOnlyOnItsOwnTab) {
  // The first entry of a later tab whose name no earlier tab lists, looked for from tab 0.
  const auto entry_name = [&](int t, int i) {
    const std::size_t k = static_cast<std::size_t>(i);
    return t <= 1 ? scene_->building_assets().types[k].name : scene_->player_roster().types[k].name;
  };
  int tab = -1, item = -1;
  std::string name;
  // The break below leaves only the inner loop; the tab < 0 condition then ends the outer one, so
  // the first match is kept.
  for (int t = 1; t < 4 && tab < 0; ++t)
    for (const int i : scene_->tab_buildable(t)) {
      bool earlier = false;
      for (int e = 0; e < t; ++e)
        for (const int j : scene_->tab_buildable(e)) earlier = earlier || entry_name(e, j) == entry_name(t, i);
      if (earlier) continue;
      tab = t;
      item = i;
      name = entry_name(t, i);
      break;
    }
  ASSERT_GE(tab, 1);
  // With tab 0 open the cameo is not on show and cameo: must fail, while cameotab: already names
  // the tab to click. A script therefore clicks the tab first and the cameo second.
  scene_->switch_tab(0);
  int x = 0, y = 0;
  EXPECT_FALSE(scene_->locate("cameo:" + name, x, y)) << name;
  expect_centre("cameotab:" + name, scene_->sidebar_layout().tabs[static_cast<std::size_t>(tab)]);
  scene_->switch_tab(tab);
  ASSERT_TRUE(scene_->locate("cameo:" + name, x, y)) << name;
  const qv7engine::SidebarLayout& s = scene_->sidebar_layout();
  const int slot = s.cameo_at(x, y);
  ASSERT_GE(slot, 0);
  // Compares the slot's item index too, since a point on some other cameo would also yield a valid
  // slot.
  EXPECT_EQ(s.slots[static_cast<std::size_t>(slot)].item, item);
  EXPECT_FALSE(scene_->locate("cameo:NOSUCHTYPE", x, y));
  EXPECT_FALSE(scene_->locate("cameotab:NOSUCHTYPE", x, y));
}

TEST_F(Locate, RadarPointsNearTheCell) {
  // A powered radar of the player's under the shroud, its minimap drawn once.
  std::size_t first_own = 0;
  while (first_own + 1 < world().units().size() && world().units()[first_own].house != scene_->local_house()) ++first_own;
  const qv7engine::Unit& own = world().units()[first_own];
  for (int i = 0; i < 3; ++i) place("GAPOWR", own.cell_x - 6 + 2 * i, own.cell_y + 6);
  place("GAAIRC", own.cell_x - 6, own.cell_y + 9);
  world().enable_shroud(true);
  qv7engine::g_radar_online_since = -1000;
  {
    // The texture cache ends with this block, while the window it draws into stays for the rest of
    // the program.
    qv7engine::Platform& p = platform();
    qv7engine::TextureCache cache(p.renderer());
    p.begin_frame();
    scene_->render(p, cache);
  }
  const SbRect& panel = scene_->sidebar_layout().radar;
  // An empty panel would let the pixel loops below pass without checking anything.
  ASSERT_GT(panel.h, 0);
  int x = 0, y = 0;
  const int tx = world().grid_w_ / 2, ty = world().grid_h_ / 2;
  ASSERT_TRUE(scene_->locate("radar:" + std::to_string(tx) + "," + std::to_string(ty), x, y));
  int cx = 0, cy = 0;
  // Maps the pixel back to a cell. The distance is counted as columns plus rows, and a small miss
  // is allowed because a minimap pixel need not fall exactly on the cell asked for.
  ASSERT_TRUE(scene_->radar_cell_at(x, y, cx, cy));
  const int got = std::abs(cx - tx) + std::abs(cy - ty);
  EXPECT_LT(got, 3);
  // Every pixel before it in the panel's reading order shows a farther cell, and none after it
  // a nearer one.
  for (int py = panel.y; py < panel.y + panel.h; ++py)
    for (int px = panel.x; px < panel.x + panel.w; ++px) {
      int mx = 0, my = 0;
      if (!scene_->radar_cell_at(px, py, mx, my)) continue;
      const int d = std::abs(mx - tx) + std::abs(my - ty);
      const bool before = py < y || (py == y && px < x);
      if (before) {
        // Strictly farther before the chosen pixel, but equal allowed from it onwards: when
        // several pixels are equally near, the first one in reading order must win.
        ASSERT_GT(d, got) << px << "," << py;
      }
      ASSERT_GE(d, got) << px << "," << py;
    }
  // Far off the map nothing is close enough; a missing comma is no target.
  EXPECT_FALSE(scene_->locate("radar:-50,-50", x, y));
  EXPECT_FALSE(scene_->locate("radar:10", x, y));
}

}  // namespace locate_test
