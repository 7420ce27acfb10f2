// The depth order of the world painter's object pass: keys, ties, high decks, airborne units,
// which buildings enter, and the cached list of map objects.
#include "game/paint/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/world/bridges.h"
#include "engine/world/world.h"
#include "game/paint/unit_painter.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace draw_order_test {

using namespace qv7engine;

using Seq = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (kind, index)

// Drops the sort key and keeps kind and index, so a failed comparison prints the order itself.
// Tests that care about a key check it separately.
Seq kinds(const std::vector<DrawItem>& items) {
  Seq s;
  for (const DrawItem& i : items) s.emplace_back(i.kind, i.index);
  return s;
}

PresMap::Obj obj_at(int x, int y, int fw = 1, int fh = 1) {
  PresMap::Obj o;
  o.x = x, o.y = y, o.w = fw, o.h = fh;
  return o;
}

class DrawOrder : public ::testing::Test {
 protected:
  // world_ is built from map_, so map_ has to stay declared before it. The sprite gets 8 frames
  // because a destroyed building with 7 is not kept as rubble. The globals and the cached dressing
  // list outlive a single test, so they are reset here as well as in the destructor.
  DrawOrder() : map_(qv7engine::testing::flat_map(24, 24)), world_(map_) {
    BuildingTypeDef t;
    t.name = "GAPOWR";
    assets_.types = {t};
    assets_.art.resize(1);
    assets_.art[0].main_shp = qv7rendertest::solid_sprite(4, 4, std::vector<qv7rendertest::SolidFrame>(8, {0, 0, 2, 2, 1}));
    world_.refresh_building_types(assets_.types);
    g_local_house = 0;
    g_map_dressing = nullptr;
    g_fx = nullptr;
    reset_dressing_draw_items();
  }
  // g_map_dressing may point at deck_, a member that is about to be destroyed. The cached list
  // goes too: it is matched by address, count and flag, which a later test's dressing could happen
  // to repeat.
  ~DrawOrder() override {
    g_map_dressing = nullptr;
    g_fx = nullptr;
    g_local_house = 0;
    reset_dressing_draw_items();
  }

  // Adds a building of type 0, the one type in assets_. The result is its index in
  // world_.buildings_, which is also the index its draw item carries.
  int building(int x, int y, int w, int h, int owner = 0) {
    return world_.add_building(0, x, y, w, h, owner, 100, 0, 0, true, 0, false);
  }
  // The world places the unit by whole cell; the exact position is then written over it, so a test
  // can use fractions such as 0.5.
  Unit& unit(double x, double y) {
    Unit& u = world_.add_unit(int(x), int(y), "E1", 0);
    u.pos_x = x, u.pos_y = y;
    return u;
  }
  // A dressing with one bridge piece, drawn as a deck layer, on cell (5, 5); published.
  PresMap& deck_at_5_5() {
    deck_.deck_layers_ = true;
    // The cell is packed into one number with one coordinate scaled by 1000, here 5 + 1000 * 5 =
    // 5005. decks_ below holds indices into overlays_, so its 0 names the piece just added.
    deck_.deck_cells = {5 + 1000 * 5};
    deck_.overlays_ = {obj_at(5, 5)};
    deck_.decks_ = {0};
    g_map_dressing = &deck_;
    return deck_;
  }
  // The unit order is worked out anew on each call, so a test can change a unit and call again.
  // With hold set, airborne units are left out of the result.
  std::vector<DrawItem> pass(const PresMap* dressing = nullptr, bool hold = false) {
    return object_pass_items(world_, &assets_, dressing, unit_draw_order(world_.units_), hold);
  }

  qv7assets::MapFile map_;
  World world_;
  BuildingAssets assets_;
  PresMap deck_;
};

// The key is x + y plus half a cell for each extra cell of width or height, which puts it at the
// middle of the footprint: 7 + 0.5 + 1.0 = 8.5 for 2 by 3. A deck adds 0.99 to its diagonal, so it
// sorts after everything keyed to its own cell but before the next diagonal.
TEST(DrawKeys, FollowTheDiagonal) {
  EXPECT_DOUBLE_EQ(footprint_key(3, 4, 1, 1), 7.0);
  EXPECT_DOUBLE_EQ(footprint_key(3, 4, 2, 3), 7.0 + 0.5 + 1.0);
  EXPECT_DOUBLE_EQ(deck_key(obj_at(4, 6)), 10.99);
}

TEST_F(DrawOrder, UnitsSortByDiagonalThenXThenIndex) {
  unit(5, 1);    // 0: x + y = 6, x 5
  unit(2, 4);    // 1: 6, x 2
  unit(1, 1);    // 2: 2
  unit(2, 4);    // 3: the same place as 1
  world_.add_unit(0, 0, "E1", 0).alive = false;  // 4: dead
  // Carrier 0 is a real index and counts as carried. With a sum of 1 this unit would come before
  // unit 2 if it were not dropped, and so would the dead one at 0.
  unit(0.5, 0.5).carrier = 0;                    // 5: carried
  EXPECT_EQ(unit_draw_order(world_.units_), (std::vector<std::int32_t>{2, 1, 3, 0}));
}

// The unit is added before the building, so the expected order cannot come from the order of
// insertion. Object 1 leads on its smaller key, and the three items at key 8 are ordered by kind.
TEST_F(DrawOrder, TiesPutBuildingsThenObjectsThenUnits) {
  unit(4, 4);                  // key 8
  building(4, 4, 1, 1);        // key 8
  PresMap dressing;
  dressing.terrain_ = {obj_at(3, 5), obj_at(1, 1)};  // keys 8 and 2
  g_map_dressing = &dressing;
  EXPECT_EQ(kinds(pass(&dressing)),
            (Seq{{kDrawObject, 1}, {kDrawBuilding, 0}, {kDrawObject, 0}, {kDrawUnit, 0}}));
}

TEST_F(DrawOrder, UnitOnTheDeckIsDrawnAfterThePieceAndUnderItBefore) {
  std::vector<std::uint8_t> grid(24 * 24, 0);
  // The grid is stored row by row, so cell (5, 5) of the 24 wide map is entry 5 * 24 + 5 = 125.
  grid[5 * 24 + 5] = 1;
  world_.set_high_bridges(grid);
  PresMap& dressing = deck_at_5_5();
  Unit& u = unit(5, 5);
  ASSERT_TRUE(pres_on_high_deck(world_, u));
  // A unit on the deck gets 5 + 5 + 1.001, just above the piece's 10.99. Passing under, it falls
  // back to the plain 10.0 and is drawn first.
  EXPECT_DOUBLE_EQ(unit_key(world_, u), 11.001);
  EXPECT_EQ(kinds(pass(&dressing)), (Seq{{kDrawDeck, 0}, {kDrawUnit, 0}}));

  u.naval = true;  // a ship passes under the deck
  EXPECT_DOUBLE_EQ(unit_key(world_, u), 10.0);
  EXPECT_EQ(kinds(pass(&dressing)), (Seq{{kDrawUnit, 0}, {kDrawDeck, 0}}));
}

TEST_F(DrawOrder, UnitOnALowBridgeIsDrawnOverItsPlanks) {
  PresMap& dressing = deck_at_5_5();
  Unit& u = unit(5, 5);
  EXPECT_FALSE(pres_on_high_deck(world_, u));
  ASSERT_TRUE(pres_on_low_bridge(world_, u)) << "a piece the World does not track counts as intact";
  EXPECT_DOUBLE_EQ(unit_key(world_, u), 11.001);
  EXPECT_EQ(kinds(pass(&dressing)), (Seq{{kDrawDeck, 0}, {kDrawUnit, 0}}));

  // The World's own record decides: over a destroyed span nothing stands on planks.
  std::vector<int> overlays(std::size_t(world_.grid_w_ * world_.grid_h_), -1);
  // The other cells hold -1, no overlay. Offset 26 in the family is a destroyed span, so the unit
  // loses its raised key and sorts at 10.0, before the piece at 10.99.
  overlays[std::size_t(5 * world_.grid_w_ + 5)] = kLowBridgeFamily1 + 26;
  world_.set_bridges(overlays, {});
  ASSERT_TRUE(low_bridge_destroyed(world_.bridge_overlay_at(5, 5)));
  EXPECT_FALSE(pres_on_low_bridge(world_, u));
  EXPECT_EQ(kinds(pass(&dressing)), (Seq{{kDrawUnit, 0}, {kDrawDeck, 0}}));
  // Writing an intact overlay back to the one cell puts the unit on the planks again, without
  // another set_bridges call.
  world_.set_bridge_cell(5, 5, kLowBridgeFamily1);
  EXPECT_TRUE(pres_on_low_bridge(world_, u));

  u.naval = true;  // a boat passes under it
  EXPECT_DOUBLE_EQ(unit_key(world_, u), 10.0);
}

// Deck items carry the overlay index, not the position in decks_. Overlay 1 at (0, 0) has key
// 0.99, overlay 0 at (1, 1) has 2.99 and the object at (2, 2) has 4, which gives the order below.
// The entry 7 is skipped.
TEST_F(DrawOrder, DeckPiecesFollowTheHighDeckFlagAndTheCacheIsRebuilt) {
  PresMap dressing;
  dressing.terrain_ = {obj_at(2, 2)};
  dressing.overlays_ = {obj_at(1, 1), obj_at(0, 0)};
  dressing.decks_ = {1, 0, 7};  // 7 is outside the table
  dressing.deck_layers_ = false;
  EXPECT_EQ(kinds(dressing_draw_items(dressing)), (Seq{{kDrawObject, 0}}));
  dressing.deck_layers_ = true;
  EXPECT_EQ(kinds(dressing_draw_items(dressing)), (Seq{{kDrawDeck, 1}, {kDrawDeck, 0}, {kDrawObject, 0}}));

  // Moving an object keeps the cache: only the address, the count and the flag are watched.
  dressing.terrain_[0].x = 0, dressing.terrain_[0].y = 0;
  // At (0, 0) the object would have key 0 and come first, so finding it last shows that the old
  // list was returned. The push_back below changes the count and forces a rebuild with the new
  // position.
  EXPECT_EQ(dressing_draw_items(dressing).back().kind, kDrawObject);
  dressing.terrain_.push_back(obj_at(9, 9));
  EXPECT_EQ(kinds(dressing_draw_items(dressing)),
            (Seq{{kDrawObject, 0}, {kDrawDeck, 1}, {kDrawDeck, 0}, {kDrawObject, 1}}));
}

TEST_F(DrawOrder, AirborneUnitsAreHeldBackOnlyWhenAsked) {
  unit(9, 9).flier = true;
  world_.units_[0].altitude = 300;
  unit(1, 1);
  building(3, 3, 1, 1);
  EXPECT_EQ(kinds(pass()), (Seq{{kDrawUnit, 1}, {kDrawBuilding, 0}, {kDrawUnit, 0}}));
  EXPECT_EQ(kinds(pass(nullptr, true)), (Seq{{kDrawUnit, 1}, {kDrawBuilding, 0}}));
}

// Without assets there are no building items and no sorting by key: units are copied in
// unit_draw_order with key 0. The hold flag has no effect on this path, so the airborne unit stays
// in the list.
TEST_F(DrawOrder, WithoutBuildingAssetsUnitsKeepTheirDrawOrder) {
  unit(6, 6).flier = true;
  world_.units_[0].altitude = 300;
  unit(1, 2);
  building(0, 0, 1, 1);
  const std::vector<DrawItem> items =
      object_pass_items(world_, nullptr, nullptr, unit_draw_order(world_.units_), true);
  EXPECT_EQ(kinds(items), (Seq{{kDrawUnit, 1}, {kDrawUnit, 0}}));
  EXPECT_EQ(items[0].key, 0.0);
}

TEST_F(DrawOrder, ShroudHidesEnemyBuildingsUntilOneCellIsExplored) {
  const int own = building(1, 1, 2, 2, 0);
  const int enemy = building(10, 10, 3, 2, 1);
  EXPECT_EQ(kinds(pass()), (Seq{{kDrawBuilding, own}, {kDrawBuilding, enemy}}));
  world_.enable_shroud(true);
  EXPECT_EQ(kinds(pass()), (Seq{{kDrawBuilding, own}}));
  // Entry 0 is the table of house 0, the local house. The enemy covers x 10 to 12 and y 10 to 11,
  // so (12, 11) is its last cell, and one explored cell is enough to show it.
  world_.explored_[0][std::size_t(11 * world_.grid_w_ + 12)] = 1;  // the far corner
  EXPECT_EQ(kinds(pass()), (Seq{{kDrawBuilding, own}, {kDrawBuilding, enemy}}));
}

// Each case after the first breaks one condition for rubble, and the building must then vanish
// from the pass. The same building is reused, so the loop sets every field again and no case leaks
// into the next.
TEST_F(DrawOrder, DeadBuildingStaysOnlyAsRubble) {
  enum Spoil { kNone, kNoRubble, kSevenFrames, kSold, kNoEffects, kTypeOutside };
  const std::pair<Spoil, bool> cases[] = {{kNone, true},       {kNoRubble, false},
                                          {kSevenFrames, false}, {kSold, false},
                                          {kNoEffects, false}, {kTypeOutside, false}};
  const int b = building(2, 2, 1, 1);
  for (const auto& [spoil, stays] : cases) {
    PresFx fx;
    fx.bld_rules_["GAPOWR"].leave_rubble = spoil != kNoRubble;
    g_fx = spoil == kNoEffects ? nullptr : &fx;
    assets_.art[0].main_shp = qv7rendertest::solid_sprite(
        4, 4, std::vector<qv7rendertest::SolidFrame>(spoil == kSevenFrames ? 7 : 8, {0, 0, 2, 2, 1}));
    Building& dead = world_.buildings_[std::size_t(b)];
    dead.state = kBuildingDestroyed;
    dead.alive = false;
    dead.selling = spoil == kSold;  // a completed sale
    dead.type = spoil == kTypeOutside ? 3 : 0;
    const Seq want = stays ? Seq{{kDrawBuilding, b}} : Seq{};
    EXPECT_EQ(kinds(pass()), want) << int(spoil);
    // fx lives for one turn of the loop, so the global must let go of it here.
    g_fx = nullptr;
  }
}

}  // namespace draw_order_test
