// The objects and map points a play script names in a running skirmish: H:TYPE[:N] specs, the
// building finder's ":near" and nearest-to-selection forms, the unit finder's enemy and
// empty-transport forms, and the named points around the selection and the own base. Each case
// clears the match's own objects and lays out what it needs on the folder's map.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/bridges.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace finders_test {

using qv7engine::Building;
using qv7engine::BuildingTypeDef;
using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;

class Finders : public qv7gamedata::ProbeSuite {
 protected:
  void SetUp() override {
    ProbeSuite::SetUp();
    World& w = world();
    // An empty field of open land: the match's own units and structures gone, no water, no
    // bridges, nobody in any cell.
    clear_objects();
    const std::size_t cells = static_cast<std::size_t>(w.grid_w_) * static_cast<std::size_t>(w.grid_h_);
    w.passable_.assign(cells, 1);
    w.water_passable_.assign(cells, 0);
    w.bridge_ovl_.assign(cells, -1);
    w.occ_.reset(w.grid_w_, w.grid_h_);
    w.ore_ = qv7engine::OreField(w.grid_w_, w.grid_h_);
    w.speed_land_.assign(cells, 0);
    scene_->input().selection_.clear();
  }

  int add_unit(int x, int y, int house, const std::string& type, bool select = false) {
    const int i = place_unit(x, y, type, house);
    if (select) select_unit(i);
    return i;
  }

  // A structure type the rules do not have, for the flags the folder's map structures carry.
  int add_type(const std::string& name, bool occupiable, bool hut) {
    World& w = world();
    std::vector<BuildingTypeDef>& types = w.types_.empty() ? w.lookup_types_ : w.types_;
    BuildingTypeDef t;
    t.name = name;
    t.foundation_w = t.foundation_h = 2;
    t.can_be_occupied = occupiable;
    t.bridge_repair_hut = hut;
    types.push_back(t);
    return static_cast<int>(types.size()) - 1;
  }

  int add_building(const std::string& name, int x, int y, int house, int w = 2, int h = 2) {
    const int type = type_index(name);
    EXPECT_GE(type, 0) << name;
    return world().add_building(type, x, y, w, h, house, 100, 0, 0.0, true, 2, false);
  }

  void set_water(int x0, int y0, int x1, int y1) {
    World& w = world();
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (!w.on_map(x, y)) continue;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
        w.water_passable_[i] = 1;
        w.passable_[i] = 0;
      }
  }

  // Whether the named point is found, and at (px, py).
  ::testing::AssertionResult point_at(const char* name, double px, double py) {
    double x = 0, y = 0;
    if (!scene_->play_find_point(name, x, y)) return ::testing::AssertionFailure() << name << " not found";
    if (x != px || y != py)
      return ::testing::AssertionFailure() << name << " at (" << x << ", " << y << "), not (" << px << ", " << py << ")";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Finders, SpecsSplitAsScriptsWriteThem) {
  struct Case {
    const char* spec;
    bool ok;
    int house;
    const char* type;
    int n;
  };
  const Case cases[] = {
      {"0:HTNK", true, 0, "HTNK", 0},
      {"0:HTNK:0", true, 0, "HTNK", 0},
      {"1:HTNK:2", true, 1, "HTNK", 2},
      {"0:GAWEAP:near", true, 0, "GAWEAP", -1},
      {"0:GAWEAP:-1", true, 0, "GAWEAP", -1},
      {"x:HTNK", true, 0, "HTNK", 0},        // a letter reads as house 0
      {"1a:E1:3b", true, 1, "E1", 3},        // atoi stops at the first non-digit
      {"2:*:Near", true, 2, "*", 0},         // only "near" itself is the nearest form
      {"99999999999:E1", true, INT_MAX, "E1", 0},
      {"0:E1:x:y", true, 0, "E1", 0},
      {"HTNK", false, 0, "", 0},
      {"0:", false, 0, "", 0},
      {"0::3", false, 0, "", 0},
  };
  for (const Case& c : cases) {
    int house = 0, n = 0;
    std::string type;
    EXPECT_EQ(GameScene::play_parse_spec(c.spec, house, type, n), c.ok) << c.spec;
    if (!c.ok) continue;
    EXPECT_EQ(house, c.house) << c.spec;
    EXPECT_EQ(type, c.type) << c.spec;
    EXPECT_EQ(n, c.n) << c.spec;
  }
}

TEST_F(Finders, UnitsByOrdinalCountOnlyLiveFreeOnes) {
  add_unit(5, 5, 1, "HTNK");
  const int dying = add_unit(6, 5, 0, "HTNK");
  world().units_[static_cast<std::size_t>(dying)].death_clock = 0.5;
  const int carried = add_unit(7, 5, 0, "HTNK");
  world().units_[static_cast<std::size_t>(carried)].carrier = 0;
  const int first = add_unit(8, 5, 0, "HTNK");
  world().units_[static_cast<std::size_t>(first)].offset_x = 64;  // a quarter cell into its cell
  add_unit(9, 6, 0, "HTNK");
  const qv7play::Probe p = publish();
  ASSERT_TRUE(p.find_unit && p.find_building && p.building_cells && p.find_point);
  double x = 0, y = 0, x0 = 0, y0 = 0;
  ASSERT_TRUE(p.find_unit("0:HTNK", x, y));
  ASSERT_TRUE(p.find_unit("0:HTNK:0", x0, y0));
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  EXPECT_DOUBLE_EQ(x, 8.25);
  EXPECT_DOUBLE_EQ(y, 5.0);
  ASSERT_TRUE(p.find_unit("0:HTNK:1", x, y));
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 6);
  EXPECT_FALSE(p.find_unit("0:HTNK:2", x, y));
  ASSERT_TRUE(p.find_unit("0:*", x, y));
  EXPECT_DOUBLE_EQ(x, 8.25);
  EXPECT_FALSE(p.find_unit("HTNK", x, y));
  EXPECT_FALSE(p.find_unit("3:HTNK", x, y));
}

TEST_F(Finders, EmptyTransportSkipsOneWithPassengers) {
  const int full = add_unit(5, 5, 0, "SAPC");
  const int rider = add_unit(5, 5, 0, "E1");
  world().units_[static_cast<std::size_t>(full)].cargo.push_back(rider);
  world().units_[static_cast<std::size_t>(rider)].carrier = full;
  add_unit(12, 7, 0, "SAPC");
  double x = 0, y = 0;
  ASSERT_TRUE(scene_->play_find_unit("0:SAPC", x, y));
  EXPECT_EQ(x, 5);
  ASSERT_TRUE(scene_->play_find_unit("0:SAPC~", x, y));
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 7);
  EXPECT_FALSE(scene_->play_find_unit("0:SAPC~:1", x, y));
  EXPECT_FALSE(scene_->play_find_unit("0:~", x, y));
}

TEST_F(Finders, NearestEnemyWithinNineCells) {
  add_unit(20, 20, 0, "E1", true);
  const int far = add_unit(29, 21, 1, "HTNK");  // just over nine cells
  (void)far;
  double x = 0, y = 0;
  EXPECT_FALSE(scene_->play_find_unit("e:*:near", x, y));
  add_unit(29, 20, 1, "HTNK");  // exactly nine
  ASSERT_TRUE(scene_->play_find_unit("e:*:near", x, y));
  EXPECT_EQ(x, 29);
  EXPECT_EQ(y, 20);
  // Two at the same distance: the later one in table order.
  add_unit(23, 24, 1, "HTNK");
  add_unit(24, 23, 1, "HTNK");
  const int flier = add_unit(21, 20, 1, "HTNK");  // nearest, but in the air
  world().units_[static_cast<std::size_t>(flier)].flier = true;
  ASSERT_TRUE(scene_->play_find_unit("e:*:near", x, y));
  EXPECT_EQ(x, 24);
  EXPECT_EQ(y, 23);
  // Own house and type instead of enemies; nothing selected: nothing to be near.
  add_unit(22, 22, 0, "E1");
  ASSERT_TRUE(scene_->play_find_unit("0:E1:near", x, y));
  EXPECT_EQ(x, 20);  // the selected unit itself is the nearest of its house
  scene_->input().selection_.clear();
  EXPECT_FALSE(scene_->play_find_unit("e:*:near", x, y));
}

TEST_F(Finders, NearBuildingUsesFirstSelectedUnitAndMinusOneTheOwnSelection) {
  const int first = add_building("GAWEAP", 10, 10, 0, 3, 3);
  const int second = add_building("GAWEAP", 40, 40, 0, 3, 3);
  // No selection: the nearest form has no reference; -1 falls back to the first in table order.
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:near"), -1);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:-1"), first);
  // The first selected unit belongs to the other house and stands by the second works; the
  // player's own selection stands by the first.
  add_unit(42, 44, 1, "HTNK", true);
  add_unit(12, 14, 0, "E1", true);
  add_unit(9, 10, 0, "E1", true);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:near"), second);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:-1"), first);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP"), first);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:1"), second);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:2"), -1);
  // One being destroyed is never found.
  world().buildings_[static_cast<std::size_t>(second)].state = qv7engine::kBuildingDestroyed;
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:near"), first);
  EXPECT_EQ(scene_->play_find_building("0:GAWEAP:1"), -1);
}

TEST_F(Finders, AnyBuildingNearSkipsInsignificantTypes) {
  add_unit(30, 30, 0, "E1", true);
  const int wall = add_building("GAWALL", 31, 30, 0, 1, 1);
  const int power = add_building("GAPOWR", 36, 36, 0);
  EXPECT_EQ(scene_->play_find_building("0:*:near"), power);
  EXPECT_EQ(scene_->play_find_building("0:*:-1"), wall);
  EXPECT_EQ(scene_->play_find_building("0:GAWALL:near"), wall);
  EXPECT_EQ(scene_->play_find_building("0:*"), wall);
}

TEST_F(Finders, BuildingPointsAndFoundation) {
  const int works = add_building("GAWEAP", 10, 20, 0, 3, 2);
  const qv7play::Probe p = publish();
  double x = 0, y = 0;
  ASSERT_TRUE(p.find_building("0:GAWEAP", x, y));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 21);
  int cx = 0, cy = 0, cw = 0, ch = 0;
  ASSERT_TRUE(p.building_cells("0:GAWEAP", cx, cy, cw, ch));
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 20);
  EXPECT_EQ(cw, 3);
  EXPECT_EQ(ch, 2);
  EXPECT_FALSE(p.building_cells("1:GAWEAP", cx, cy, cw, ch));
  EXPECT_FALSE(p.find_building("0:GAPOWR", x, y));

  // The nearest form answers a point that a click picks the works by and no unit holds.
  add_unit(10, 20, 0, "E1", true);
  scene_->gf_center_cell(11, 21);
  ASSERT_TRUE(p.find_building("0:GAWEAP:near", x, y));
  const qv7engine::Camera& cam = scene_->camera();
  const int level = world().cell_level(10, 20);  // the folder's map is flat there
  const int wx = static_cast<int>(std::lround((x - y + 1) * 30)) + cam.x;
  const int wy = static_cast<int>(std::lround((x + y + 1 - level) * 15)) + cam.y;
  EXPECT_EQ(scene_->input().pick_building(wx, wy, scene_->input().mod_touch_), works);
  EXPECT_LT(scene_->input().unit_under(wx, wy), 0);
  EXPECT_FALSE(x == 10 && y == 20);  // not the fallback, the covered top-left cell
}

TEST_F(Finders, CoveredBuildingAnswersItsTopLeftCell) {
  add_building("GAPOWR", 20, 20, 0);
  for (int y = 18; y <= 23; ++y)
    for (int x = 18; x <= 23; ++x) add_unit(x, y, 1, "HTNK", x == 18 && y == 18);
  scene_->gf_center_cell(20, 20);
  double x = 0, y = 0;
  ASSERT_TRUE(scene_->play_find_building_at("0:GAPOWR:near", x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);
}

TEST_F(Finders, SelectionPointsNeedAnOwnSelectedUnit) {
  add_unit(10, 10, 1, "HTNK", true);  // selected, but not the player's
  add_building("GADEPT", 30, 30, 0, 3, 3);
  set_water(33, 25, 45, 40);
  for (const char* name : {"sel_pack", "water_near_sel", "yard_dock", "shore_near_sel", "beach_near_sel",
                           "shore_far_sel", "ore_near", "clear_near"}) {
    double x = -7, y = -7;
    EXPECT_FALSE(scene_->play_find_point(name, x, y)) << name;
    EXPECT_EQ(x, -7) << name;
    EXPECT_EQ(y, -7) << name;
  }
  double x = 0, y = 0;
  EXPECT_FALSE(scene_->play_find_point("no_such_point", x, y));
}

TEST_F(Finders, SelectionPackAndShoreDistances) {
  add_unit(10, 10, 0, "E1", true);
  add_unit(11, 10, 0, "E1", true);
  add_unit(30, 30, 0, "E1", true);
  ASSERT_TRUE(point_at("sel_pack", 10, 9));

  // Shore around two single water cells east of the anchor (10, 10): one three cells off, one
  // twelve. The far shore starts at a squared distance of 121: the near shore (at most 17) is
  // skipped, (21, 10) at 121 wins over (21, 9) at 122.
  set_water(13, 10, 13, 10);
  set_water(22, 10, 22, 10);
  ASSERT_TRUE(point_at("shore_near_sel", 12, 10));
  ASSERT_TRUE(point_at("shore_far_sel", 21, 10));
  // Held, (21, 10) gives way to the next: (21, 9) and (21, 11) at 122, the upper one first.
  add_unit(21, 10, 1, "HTNK");
  ASSERT_TRUE(point_at("shore_far_sel", 21, 9));
  ASSERT_TRUE(point_at("beach_near_sel", 13, 10));
}

TEST_F(Finders, OpenWaterRingAndDock) {
  const int ship = add_unit(20, 20, 0, "DEST", true);
  world().units_[static_cast<std::size_t>(ship)].move_class = 1;
  set_water(22, 17, 40, 23);
  double x = 0, y = 0;
  // Ring 6 in scan order: (26, 17) lies at the coast, (26, 18) has water all round.
  ASSERT_TRUE(point_at("water_near_sel", 26, 18));

  // The first repair bay stands inland: no dock, whatever stands by the water later.
  const int inland = add_building("GADEPT", 5, 5, 0, 3, 3);
  add_building("GADEPT", 19, 24, 0, 3, 3);
  EXPECT_FALSE(scene_->play_find_point("yard_dock", x, y));
  world().buildings_[static_cast<std::size_t>(inland)].alive = false;
  set_water(22, 24, 30, 30);
  // The ring's water cells are x = 22, y 23..27; the dock point is (22, 25) itself.
  ASSERT_TRUE(point_at("yard_dock", 22, 25));
}

TEST_F(Finders, OreAndClearGround) {
  add_unit(30, 30, 0, "E1", true);
  world().ore_.set(33, 33, qv7engine::kOreOre, 5, 0);
  world().ore_.set(24, 30, qv7engine::kOreGems, 5, 0);
  double x = 0, y = 0;
  ASSERT_TRUE(point_at("ore_near", 33, 33));
  ASSERT_TRUE(scene_->play_find_point("clear_near", x, y));
  // Six cells along the row: (24, 30) holds gems, so (36, 30); nothing off the row band.
  EXPECT_EQ(x, 36);
  EXPECT_EQ(y, 30);
  add_unit(36, 30, 1, "HTNK");
  ASSERT_TRUE(point_at("clear_near", 24, 29));
}

TEST_F(Finders, GarrisonsAndHuts) {
  const int neutral = scene_->map_neutral_house();
  ASSERT_GE(neutral, 0);
  const int grange = add_type("TESTGRANGE", true, false);
  const int hut = add_type("TESTHUT", false, true);
  World& w = world();
  add_building("GAPOWR", 1, 1, 0);  // the own anchor (1, 1)
  const int held = w.add_building(grange, 3, 3, 2, 2, neutral, 100, 0, 0.0, true, 2, false);
  w.buildings_[static_cast<std::size_t>(held)].occupants.push_back(0);
  w.add_building(grange, 4, 8, 2, 2, 1, 100, 0, 0.0, true, 2, false);  // a combatant's
  w.add_building(grange, 10, 10, 2, 2, neutral, 100, 0, 0.0, true, 2, false);
  const int own = w.add_building(grange, 20, 20, 2, 2, 0, 100, 0, 0.0, true, 2, false);
  w.buildings_[static_cast<std::size_t>(own)].occupants.push_back(0);
  w.add_building(hut, 30, 2, 1, 1, neutral, 100, 0, 0.0, true, 2, false);
  ASSERT_TRUE(point_at("garrison", 11, 11));
  ASSERT_TRUE(point_at("garrisoned", 21, 21));
  ASSERT_TRUE(point_at("hut", 30, 2));
}

// A low bridge along x from x0 to x1 on rows y - 1 to y + 1, of pieces that run along the
// first axis (their section is the column).
int intact_axis_one_piece() {
  for (int id = qv7engine::kLowBridgeFamily1; id < qv7engine::kLowBridgeFamily1 + qv7engine::kLowBridgePieces; ++id)
    if (qv7engine::is_low_bridge_overlay(id) && !qv7engine::low_bridge_destroyed(id) &&
        qv7engine::low_bridge_axis(id) == qv7engine::LowAxis::One)
      return id;
  return -1;
}

TEST_F(Finders, LowBridgeEnds) {
  const int piece = intact_axis_one_piece();
  ASSERT_GE(piece, 0);
  World& w = world();
  const auto put = [&](int x, int y, int id) {
    w.bridge_ovl_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x)] =
        static_cast<std::int16_t>(id);
  };
  for (int x = 20; x <= 29; ++x)
    for (int y = 14; y <= 16; ++y) put(x, y, piece);
  set_water(20, 10, 29, 20);  // the river under it
  add_unit(4, 15, 0, "E1");   // the own anchor (4, 15), west of the bridge
  double x = 0, y = 0;
  ASSERT_TRUE(point_at("bridge", 20, 15));
  // Land beyond both ends: (19, 15) and (30, 15) end the walk, the answers one step further.
  ASSERT_TRUE(point_at("bridge_near", 18, 15));
  ASSERT_TRUE(point_at("bridge_far", 31, 15));
  ASSERT_TRUE(point_at("bridge_span", 22, 15));
  // The near bank impassable: only the far end is left, which "bridge_near" takes and
  // "bridge_far" refuses.
  set_water(19, 15, 19, 15);
  ASSERT_TRUE(scene_->play_find_point("bridge_near", x, y));
  EXPECT_EQ(x, 31);
  EXPECT_FALSE(scene_->play_find_point("bridge_far", x, y));
  // Four in from the far end is still deck.
  ASSERT_TRUE(scene_->play_find_point("bridge_span", x, y));
  EXPECT_EQ(x, 27);
}

}  // namespace finders_test
