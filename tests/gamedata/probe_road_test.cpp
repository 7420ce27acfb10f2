// A skirmish on the probe map driven the way a play script drives it: through the probe a scene
// publishes, its callbacks and its cheats. A power plant armed on the sidebar goes down on the
// site the placement sweep offers, cheats spawn and kill infantry by spec, a soldier walks to the
// far end of the low bridge on real clicks, the finders answer the sea and its shore, and the
// three map dumps show the map's own heights and water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/probe_map.h"
#include "tests/gamedata/sidebar_suite.h"

namespace probe_road_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;
using namespace qv7gamedata;
using Words = std::vector<std::string>;

constexpr double kRoadFrame = 1.0 / 15;

class ProbeRoad : public SidebarSuite {
 protected:
  void SetUp() override {
    SidebarSuite::SetUp();
    qv7engine::SkirmishConfig cfg;
    cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, false, 1}};
    cfg.unit_count = 4;
    cfg.game_speed = 4;
    cfg.use_map_file = true;
    cfg.map_file = kProbeFieldMapName;
    qv7fixtures::capture_log();
    scene_ = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    qv7engine::PlayerEconRules rules = *world().player_econ_rules(house());
    rules.build_speed = kQuickBuildSpeed;
    world().set_player_econ_rules(house(), rules);
    world().set_wallet(house(), 20000);
  }

  World& world() { return scene_->world(); }
  int house() const { return scene_->local_house(); }

  // A fresh probe of the scene, as the script runner takes one each frame.
  qv7play::Probe probe() {
    qv7play::Probe p;
    scene_->play_probe(p);
    return p;
  }
  // The probe's cheat callback; its reply, empty when done.
  std::string cheat(const Words& words) {
    qv7play::Probe p = probe();
    EXPECT_TRUE(p.cheat);
    return p.cheat ? p.cheat(words) : std::string("no cheat callback");
  }
  bool point(const std::string& name, int& x, int& y) {
    qv7play::Probe p = probe();
    double px = 0, py = 0;
    if (!p.find_point || !p.find_point(name, px, py)) return false;
    x = int(px);
    y = int(py);
    return true;
  }

  void click(int sx, int sy) {
    for (const int kind : {qv7engine::kEvMouseMove, qv7engine::kEvMouseDown, qv7engine::kEvMouseUp}) {
      qv7engine::InputEvent ev;
      ev.kind = kind;
      ev.x = sx;
      ev.y = sy;
      ev.time = click_time_;
      scene_->handle(ev);
    }
    click_time_ += 2000;
  }
  // A click on a map cell: the view is centred on it first, as the runner's "cell" location does.
  void click_cell(int x, int y) {
    qv7play::Probe p = probe();
    ASSERT_TRUE(p.center_on);
    p.center_on(x + 0.5, y + 0.5);
    scene_->update(kRoadFrame);
    int sx = 0, sy = 0;
    ASSERT_TRUE(scene_->locate("cell:" + std::to_string(x) + "," + std::to_string(y), sx, sy));
    click(sx, sy);
  }

  // The live units of the local house with this type id.
  std::vector<int> own_of(const std::string& id) {
    std::vector<int> found;
    for (std::size_t i = 0; i < world().units().size(); ++i) {
      const Unit& u = world().units()[i];
      if (u.alive_not_dying() && u.house == house() && scene_->play_unit_id(u) == id) found.push_back(int(i));
    }
    return found;
  }

  // A dump cheat into the scratch folder; the file's lines.
  std::vector<std::string> dump(const std::string& verb) {
    const std::string dir = folder() + "probe_road_dumps/";
    std::filesystem::create_directories(dir);
    const std::string path = dir + verb + ".txt";
    // The dumps are the scene's own cheats, which the runner's "cheat" command reaches too.
    EXPECT_TRUE(scene_->cheat(Words{verb, path})) << verb;
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<GameScene> scene_;
  std::uint32_t click_time_ = 1000;
};

TEST_F(ProbeRoad, APowerPlantArmedOnTheSidebarGoesDownOnTheSweepsSite) {
  // A construction yard beside the first start, where the match's units stand.
  const int yard_type = type_index(*scene_, "GACNST");
  ASSERT_GE(yard_type, 0);
  const qv7engine::BuildingTypeDef& yt = scene_->building_assets().types[std::size_t(yard_type)];
  const Unit& first = world().units()[std::size_t(own_unit(*scene_))];
  ASSERT_GE(world().add_building(yard_type, first.cell_x + 3, first.cell_y - 4, yt.foundation_w, yt.foundation_h,
                                 house(), yt.strength, 0, 0.0, true, 4, false),
            0);
  const int power = type_index(*scene_, "GAPOWR");
  ASSERT_GE(power, 0);
  arm(*scene_, 0, power);
  const std::size_t before = world().buildings().size();

  int x = 0, y = 0;
  qv7play::Probe p = probe();
  ASSERT_TRUE(p.auto_place);
  ASSERT_TRUE(p.auto_place(x, y));
  click_cell(x, y);
  for (int f = 0; f < 10; ++f) scene_->update(kRoadFrame);

  const qv7engine::BuildingTypeDef& t = scene_->building_assets().types[std::size_t(power)];
  ASSERT_GT(world().buildings().size(), before);
  const qv7engine::Building& b = world().buildings().back();
  EXPECT_EQ(b.type, power);
  EXPECT_EQ(b.house, house());
  EXPECT_EQ(b.cell_x, x - t.foundation_w / 2);
  EXPECT_EQ(b.cell_y, y - t.foundation_h / 2);
  EXPECT_EQ(scene_->input().place_type_, -1);
}

TEST_F(ProbeRoad, CheatsSpawnAndKillInfantryBySpec) {
  const std::string h = std::to_string(house());
  const std::size_t before = own_of("E1").size();
  const int x = kGorgeStarts[0][0] - 3, y = kGorgeStarts[0][1] + 3;
  ASSERT_EQ(cheat(Words{"spawn", "E1", h, "cell", std::to_string(x), std::to_string(y)}), "");
  ASSERT_EQ(cheat(Words{"spawn", "E1", h, "cell", std::to_string(x + 1), std::to_string(y)}), "");
  std::vector<int> soldiers = own_of("E1");
  ASSERT_EQ(soldiers.size(), before + 2);
  const Unit& last = world().units()[std::size_t(soldiers.back())];
  EXPECT_LE(std::abs(last.cell_x - (x + 1)) + std::abs(last.cell_y - y), 2);

  // The last of them by its ordinal; then the selector finds nobody that far.
  const std::string spec = h + ":E1:" + std::to_string(soldiers.size() - 1);
  ASSERT_EQ(cheat(Words{"infkill", spec, "1"}), "");
  for (int f = 0; f < 3; ++f) scene_->update(kRoadFrame);
  EXPECT_EQ(own_of("E1").size(), soldiers.size() - 1);
  EXPECT_FALSE(world().units()[std::size_t(soldiers.back())].alive_not_dying());
  EXPECT_EQ(cheat(Words{"infkill", h + ":E1:" + std::to_string(soldiers.size() + 3), "1"}).rfind("no unit ", 0), 0u);
  EXPECT_EQ(cheat(Words{"infkill", "nonsense", "1"}).rfind("bad spec ", 0), 0u);
}

TEST_F(ProbeRoad, ASoldierClickedToTheBridgesFarEndWalksThere) {
  const std::string h = std::to_string(house());
  const int sx = kGorgeStarts[0][0] + 2, sy = kGorgeStarts[0][1];
  ASSERT_EQ(cheat(Words{"spawn", "E1", h, "cell", std::to_string(sx), std::to_string(sy)}), "");
  const int soldier = own_of("E1").back();
  int fx = 0, fy = 0, nx = 0, ny = 0;
  ASSERT_TRUE(point("bridge_far", fx, fy));
  ASSERT_TRUE(point("bridge_near", nx, ny));
  // A low bridge's ends beyond the beaches, across the gorge from each other: the intact one's
  // or the destroyed one's, whose end pieces on the beaches still stand.
  EXPECT_GE(fy, kGorgeLowBridgeFirstRow);
  EXPECT_LT(fy, kProbeBrokenBridgeFirstRow + 3);
  EXPECT_EQ(fy, ny);
  EXPECT_GT(fx, kGorgeEastBeach);
  EXPECT_LT(nx, kGorgeWestBeach);

  const Unit& u = world().units()[std::size_t(soldier)];
  int ux = 0, uy = 0;
  qv7play::Probe p = probe();
  p.center_on(u.pos_x, u.pos_y);
  scene_->update(kRoadFrame);
  ASSERT_TRUE(scene_->locate("unit:" + std::to_string(soldier), ux, uy));
  scene_->input().selection_.clear();
  click(ux, uy - 4);
  scene_->update(kRoadFrame);
  ASSERT_TRUE(scene_->input().selection_.selected(soldier));
  click_cell(fx, fy);

  const auto near_end = [&] {
    const Unit& v = world().units()[std::size_t(soldier)];
    return std::abs(v.cell_x - fx) <= 1 && std::abs(v.cell_y - fy) <= 1;
  };
  ASSERT_FALSE(near_end());
  for (int f = 0; f < 6000 && !near_end(); ++f) {
    scene_->update(kRoadFrame);
    // A walk that stalled is sent again, as a script repeats its click.
    if (f % 600 == 599) click_cell(fx, fy);
  }
  const Unit& v = world().units()[std::size_t(soldier)];
  EXPECT_TRUE(near_end()) << v.cell_x << "," << v.cell_y << " for " << fx << "," << fy;
  EXPECT_TRUE(v.alive_not_dying());
}

TEST_F(ProbeRoad, TheFindersAnswerTheSeaAndItsShore) {
  const std::string h = std::to_string(house());
  // Nothing selected: none of the selection's points.
  int x = 0, y = 0;
  scene_->input().selection_.clear();
  EXPECT_FALSE(point("shore_near_sel", x, y));
  EXPECT_FALSE(point("water_near_sel", x, y));

  // A soldier on the shore's landward side: the nearest shore cell is the shore column.
  const int ax = kProbeShoreX + 3, ay = (kProbeSeaFirstRow + kProbeSeaLastRow) / 2;
  ASSERT_EQ(cheat(Words{"spawn", "E1", h, "cell", std::to_string(ax), std::to_string(ay)}), "");
  const int soldier = own_of("E1").back();
  const Unit& s = world().units()[std::size_t(soldier)];
  scene_->input().selection_.set(soldier, true);
  ASSERT_TRUE(point("shore_near_sel", x, y));
  EXPECT_EQ(x, kProbeShoreX) << s.cell_x << "," << s.cell_y << " -> " << x << "," << y;
  EXPECT_LE(std::abs(y - s.cell_y), 1) << s.cell_x << "," << s.cell_y << " -> " << x << "," << y;
  EXPECT_TRUE(world().walkable(x, y));
  ASSERT_TRUE(point("beach_near_sel", x, y));
  EXPECT_EQ(x, kProbeSeaEastX);
  // Infantry cannot swim: no open water for it.
  EXPECT_FALSE(point("water_near_sel", x, y));
  // The repair depot inland is the house's first repair-capable building: no dock on the water.
  const int depot = type_index(*scene_, "GADEPT");
  ASSERT_GE(depot, 0);
  const qv7engine::BuildingTypeDef& dt = scene_->building_assets().types[std::size_t(depot)];
  ASSERT_GE(world().add_building(depot, kProbeDepotX, kProbeDepotY, dt.foundation_w, dt.foundation_h, house(),
                                 dt.strength, 0, 0.0, true, 4, false),
            0);
  EXPECT_FALSE(point("yard_dock", x, y));

  // A destroyer on the sea by the shore finds open water, a 3 by 3 block, 6 to 12 cells off.
  const int wx = kProbeSeaEastX, wy = ay;
  ASSERT_EQ(cheat(Words{"spawn", "DEST", h, "cell", std::to_string(wx), std::to_string(wy)}), "");
  const std::vector<int> ships = own_of("DEST");
  ASSERT_FALSE(ships.empty());
  const Unit& ship = world().units()[std::size_t(ships.back())];
  scene_->input().selection_.clear();
  scene_->input().selection_.set(ships.back(), true);
  ASSERT_TRUE(point("water_near_sel", x, y));
  const int ring = std::max(std::abs(x - ship.cell_x), std::abs(y - ship.cell_y));
  EXPECT_GE(ring, 6);
  EXPECT_LE(ring, 12);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      EXPECT_LE(x + dx, kProbeSeaEastX) << x << "," << y;
      EXPECT_GE(y + dy, kProbeSeaFirstRow) << x << "," << y;
      EXPECT_LE(y + dy, kProbeSeaLastRow) << x << "," << y;
    }
  // Its shore far off: land beside the sea at least 11 cells away.
  ASSERT_TRUE(point("shore_far_sel", x, y));
  EXPECT_TRUE(world().walkable(x, y));
  EXPECT_TRUE(x <= kProbeShoreX && y >= kProbeSeaFirstRow - 1 && y <= kProbeSeaLastRow + 1) << x << "," << y;
  const int dx = x - ship.cell_x, dy = y - ship.cell_y;
  EXPECT_GE(dx * dx + dy * dy, 121);
}

TEST_F(ProbeRoad, TheMapDumpsShowTheLedgeTheDeckAndTheSea) {
  const std::vector<std::string> levels = dump("map_levels");
  const std::vector<std::string> ascii = dump("map_ascii");
  const std::vector<std::string> terrain = dump("map_terrain");
  ASSERT_EQ(levels.size(), std::size_t(world().grid_h_));
  ASSERT_EQ(ascii.size(), std::size_t(world().grid_h_));
  const auto at = [&](const std::vector<std::string>& rows, int x, int y) {
    return rows[std::size_t(y)].at(std::size_t(x));
  };
  // The ledge two levels above the floor beside it, the uplands at four, the stair's foot at 0.
  EXPECT_EQ(at(levels, kProbeLedgeX, kProbeLedgeY), '2');
  EXPECT_EQ(at(levels, kProbeLedgeX + 1, kProbeLedgeY), '0');
  EXPECT_EQ(at(levels, kProbeStairTopX, kProbeStairY), '4');
  EXPECT_EQ(at(levels, kProbeStairFootX, kProbeStairY), '0');
  EXPECT_EQ(at(levels, kProbeDeckWestX - 1, kProbeDeckY), '4');
  // The sea keeps the upland's level.
  EXPECT_EQ(at(levels, kProbeSeaEastX, kProbeSeaFirstRow + 4), '4');
  // Water is no ground for walking; the shore is.
  EXPECT_EQ(at(ascii, kProbeSeaEastX - 1, kProbeSeaFirstRow + 5), '#');
  EXPECT_EQ(at(ascii, kProbeShoreX, kProbeSeaLastRow - 1), '.');

  // The terrain lines: the water grid marks the sea and the river, not the shore.
  const auto line_of = [&](int x, int y) -> std::vector<long> {
    const std::string head = std::to_string(x) + " " + std::to_string(y) + " ";
    for (const std::string& line : terrain)
      if (line.rfind(head, 0) == 0) {
        std::istringstream in(line);
        std::vector<long> v;
        for (long n = 0; in >> n;) v.push_back(n);
        return v;
      }
    return {};
  };
  struct Cell {
    int x, y;
    bool water;
  };
  for (const Cell& c : {Cell{kProbeSeaEastX - 2, kProbeSeaFirstRow + 5, true}, Cell{kProbeSeaEastX, kProbeSeaLastRow, true},
                        Cell{kGorgeWaterFirst + 1, kProbeDeckY + 6, true}, Cell{kProbeShoreX, kProbeSeaFirstRow + 5, false},
                        Cell{kProbeShoreX + 4, kProbeSeaFirstRow + 5, false}}) {
    const std::vector<long> v = line_of(c.x, c.y);
    ASSERT_EQ(v.size(), 13u) << c.x << "," << c.y;
    EXPECT_EQ(v[6] > 0, c.water) << c.x << "," << c.y;
    EXPECT_EQ(v[5], c.water ? 0 : 1) << c.x << "," << c.y;
  }
}

}  // namespace probe_road_test
