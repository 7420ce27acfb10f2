// Veterancy chevrons: which units show one, which frame, and where it lands.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "game/assets/p5_art.h"
#include "game/paint/p5_chevrons.h"
#include "game/paint/unit_painter.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace p5_chevrons_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

// Each colour differs from the others and from the white canvas, so one sampled pixel tells both
// the frame and the palette that drew it.
constexpr Rgb kVeteran{200, 0, 0};
constexpr Rgb kElite{0, 200, 0};
constexpr Rgb kOwnVeteran{0, 0, 200};  // index 14 in the P5 palette's place: the unit palette

qv7assets::MapFile flat_map() {
  qv7assets::MapFile m;
  m.width = m.height = 12;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) m.cells.push_back({x, y, 0, 0, 0});
  // The index is built last, once all 144 cells are in the list.
  m.build_index();
  return m;
}

// Pips canvas 40 by 20; frames 14 and 15 are 6 by 4 boxes at (12, 4), indices 14 and 15.
qv7assets::ShpFile pips_sprite() {
  std::vector<SolidFrame> fs;
  // Frames 0 to 13 are 2 by 2 fillers, so the list reaches frame 15.
  for (int i = 0; i < 16; ++i) fs.push_back({12, 4, i >= 14 ? 6 : 2, i >= 14 ? 4 : 2, uint8_t(i)});
  return solid_sprite(40, 20, fs);
}

class Chevrons : public ::testing::Test {
 protected:
  // Members are built in declaration order: canvas_ must stay ahead of cache_, and map_ ahead of
  // world_, because each later one is constructed from the earlier one.
  Chevrons() : canvas_(400, 300), cache_(canvas_.renderer()), world_(map_) {
    g_local_house = 0;
    art_.pips = pips_sprite();
    art_.pips_ok = true;
    art_.palette = qv7rendertest::palette_of({{14, kVeteran}, {15, kElite}});
    art_.palette_ok = true;
    g_p5_art = &art_;
    // White serves as "nothing drawn" in the checks below.
    canvas_.clear(255, 255, 255);
  }
  // The globals outlive the test, while g_p5_art points into this fixture and g_map_dressing may
  // point at a test's local, so both are dropped here.
  ~Chevrons() override {
    g_p5_art = nullptr;
    g_map_dressing = nullptr;
    g_pres_crushed.clear();
  }
  static Unit infantry(int x, int y, int rank) {
    Unit u;
    u.cell_x = x, u.cell_y = y;
    u.pos_x = x, u.pos_y = y;
    u.type_name = "E1";
    u.infantry = true;
    u.rank = rank;
    return u;
  }
  void draw() {
    draw_p5_chevrons(canvas_.renderer(), cache_, world_, unit_pal_, cam_, 400, 300);
  }
  // The chevron colour of the unit, white when none.
  Rgb at_unit(const Unit& u) const {
    // 40, 20, 12 and 4 repeat the canvas size and box corner of pips_sprite() and must change with
    // it. The sample point (2, 1) lies inside the 6 by 4 box.
    const SDL_Point p = chevron_position(world_, u, cam_, 40, 20, 12, 4);
    return canvas_.at(p.x + 2, p.y + 1);
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_ = flat_map();
  World world_;
  P5Art art_;
  qv7assets::Palette unit_pal_ = qv7rendertest::palette_of({{14, kOwnVeteran}});
  Camera cam_{100, 50};
};

TEST_F(Chevrons, ThePositionFollowsTheFormula) {
  // Offsets count 256ths of a cell: 3 + 64/256 = 3.25 and 1 - 128/256 = 0.5. The expected sums add
  // the camera, the rounded cell position, the infantry offset (5, 2), the frame corner less half
  // the sprite canvas, and half a cell (30, 15), which gives (210, 102).
  Unit u = infantry(3, 1, 1);
  u.pos_x = 3, u.pos_y = 1, u.offset_x = 64, u.offset_y = -128, u.height = 1;
  // x' = 3.25, y' = 0.5: sx = lround(82.5) = 83, sy = lround(56.25 - 15) = 41.
  EXPECT_EQ(chevron_position(world_, u, cam_, 40, 20, 12, 4).x, 100 + 83 + 5 - 20 + 12 + 30);
  EXPECT_EQ(chevron_position(world_, u, cam_, 40, 20, 12, 4).y, 50 + 41 + 2 + 4 - 10 + 15);
  Unit v = u;
  v.infantry = false;  // a rules type that is not infantry takes the larger offset
  EXPECT_EQ(chevron_position(world_, v, cam_, 40, 20, 12, 4).x, 210 + 5);
  EXPECT_EQ(chevron_position(world_, v, cam_, 40, 20, 12, 4).y, 102 + 4);
  // With neither a type name nor the infantry flag, the unit still takes the small offset; the
  // vehicle flag alone switches it to the larger one.
  Unit nameless = u;
  nameless.type_name.clear();
  nameless.infantry = false;
  EXPECT_EQ(chevron_position(world_, nameless, cam_, 40, 20, 12, 4).x, 210);
  nameless.vehicle = true;  // a continuous facing
  EXPECT_EQ(chevron_position(world_, nameless, cam_, 40, 20, 12, 4).x, 215);
  // The infantry flag is still set in this copy, yet a flier takes the larger offset: 102 + 4 =
  // 106, less the lift for its altitude.
  Unit air = u;
  air.flier = true;
  air.altitude = 512;
  EXPECT_EQ(chevron_position(world_, air, cam_, 40, 20, 12, 4).y,
            106 - altitude_to_screen_dy(512));
  // A lift of zero would let the check above pass without altitude having any effect.
  EXPECT_GT(altitude_to_screen_dy(512), 0);
}

TEST_F(Chevrons, AUnitOnAHighDeckIsLiftedBySixtyPixels) {
  std::vector<std::uint8_t> grid(144, 0);
  // The same cell (3, 1) is marked twice in different forms: index 1 * 12 + 3 = 15 in the world's
  // grid, and key 3 + 1000 * 1 = 1003 in the dressing.
  grid[1 * 12 + 3] = 1;
  world_.set_high_bridges(grid);
  PresMap decks;
  decks.deck_layers_ = true;
  decks.deck_cells = {3 + 1000 * 1};
  g_map_dressing = &decks;
  Unit u = infantry(3, 1, 1);
  u.pos_x = 3.25, u.pos_y = 0.5, u.height = 1;
  // Guards the setup: if the unit did not count as on the deck, the position below would test the
  // wrong case.
  ASSERT_TRUE(pres_on_high_deck(world_, u));
  // sy = lround(56.25 - (60 + 15)) = lround(-18.75) = -19.
  EXPECT_EQ(chevron_position(world_, u, cam_, 40, 20, 12, 4).y, 50 - 19 + 2 + 4 - 10 + 15);
}

// With vet_any_ off, any of the stored ranks tried above zero gives frame 14, even rank 2. With it
// on, the stored rank is ignored: veterancy 1.0 and 2.0 are inclusive thresholds for frames 14 and
// 15, and 0.99 gives -1 although rank is 2.
TEST_F(Chevrons, StoredRanksShowTheVeteranFrameWhileVeterancyIsOff) {
  Unit u = infantry(3, 3, 2);
  EXPECT_EQ(chevron_frame(world_, u), 14);
  u.rank = 1;
  EXPECT_EQ(chevron_frame(world_, u), 14);
  u.rank = 0;
  EXPECT_EQ(chevron_frame(world_, u), -1);
  world_.vet_any_ = true;  // ranks now come from the veterancy value
  u.vet.veterancy = 1.0f;
  EXPECT_EQ(chevron_frame(world_, u), 14);
  u.vet.veterancy = 2.0f;
  EXPECT_EQ(chevron_frame(world_, u), 15);
  u.vet.veterancy = 0.99f;
  u.rank = 2;
  EXPECT_EQ(chevron_frame(world_, u), -1);
}

TEST_F(Chevrons, VeteranAndEliteFramesAreDrawnWithTheP5Palette) {
  world_.vet_any_ = true;
  world_.units_ = {infantry(2, 3, 0), infantry(5, 3, 0), infantry(8, 3, 0)};
  world_.units_[0].vet.veterancy = 1.5f;
  world_.units_[1].vet.veterancy = 2.5f;
  draw();
  EXPECT_EQ(at_unit(world_.units_[0]), kVeteran);
  EXPECT_EQ(at_unit(world_.units_[1]), kElite);
  EXPECT_EQ(at_unit(world_.units_[2]), Rgb({255, 255, 255}));
  EXPECT_NE(cache_.peek("p5:pips:14"), nullptr);
  EXPECT_NE(cache_.peek("p5:pips:15"), nullptr);
}

TEST_F(Chevrons, WithoutTheP5PaletteTheUnitPaletteIsUsed) {
  art_.palette_ok = false;
  // Rank 1 with vet_any_ off selects frame 14, whose pixels have index 14, the entry that
  // unit_pal_ defines as kOwnVeteran.
  world_.units_ = {infantry(2, 3, 1)};
  draw();
  EXPECT_EQ(at_unit(world_.units_[0]), kOwnVeteran);
}

// The three draws share one canvas without clearing, so the single count at the end catches a
// stray pixel from any of them.
TEST_F(Chevrons, NothingWithoutPipsOrWithTooFewFrames) {
  world_.units_ = {infantry(2, 3, 1)};
  art_.pips_ok = false;
  draw();
  g_p5_art = nullptr;
  draw();
  art_.pips_ok = true;
  // The only frame is painted with index 14, so drawing frame 0 in place of the absent frame 14
  // would leave visible pixels.
  art_.pips = solid_sprite(40, 20, {{0, 0, 4, 4, 14}});
  g_p5_art = &art_;
  draw();
  EXPECT_EQ(canvas_.count({0, 0, 400, 300}, {255, 255, 255}), 400 * 300);
}

TEST_F(Chevrons, ADisguisedEnemyShowsNoChevronButADisguisedAllyDoes) {
  // Houses 0 and 2 share the value 0 in the fourth field, which makes them allies; the two asserts
  // below confirm it before anything is drawn.
  for (int h = 0; h < 3; ++h) world_.set_house(h, HouseRec{0, h, "", h == 2 ? 0 : h, true, false});
  world_.units_ = {infantry(2, 3, 1), infantry(5, 3, 1), infantry(8, 3, 1)};
  world_.units_[0].house = 1;
  world_.units_[0].disguised = true;
  world_.units_[1].house = 2;
  world_.units_[1].disguised = true;
  world_.units_[2].house = 1;  // not disguised: shown where seen
  ASSERT_TRUE(world_.are_allied(0, 2));
  ASSERT_FALSE(world_.are_allied(0, 1));
  draw();
  EXPECT_EQ(at_unit(world_.units_[0]), Rgb({255, 255, 255}));
  EXPECT_EQ(at_unit(world_.units_[1]), kVeteran);
  EXPECT_EQ(at_unit(world_.units_[2]), kVeteran);
}

TEST_F(Chevrons, ForeignUnitsNeedTheirCellSeenOwnUnitsDoNot) {
  world_.enable_shroud(true);
  world_.units_ = {infantry(2, 3, 1), infantry(5, 3, 1), infantry(8, 3, 1)};
  world_.units_[1].house = 1;
  world_.units_[2].house = 1;
  // Of the three cells only (8, 3) is explored. The own unit at (2, 3) is therefore shown in an
  // unexplored cell, while the foreign one at (5, 3) is hidden.
  world_.explored_[0][size_t(3 * 12 + 8)] = 1;  // explored, not visible
  draw();
  EXPECT_EQ(at_unit(world_.units_[0]), kVeteran);
  EXPECT_EQ(at_unit(world_.units_[1]), Rgb({255, 255, 255}));
  EXPECT_EQ(at_unit(world_.units_[2]), kVeteran);  // fog off: explored is enough
  // Without this clear, the chevron from the first draw would still be there and hide the effect
  // of the fog.
  canvas_.clear(255, 255, 255);
  world_.fog_of_war_ = true;
  draw();
  EXPECT_EQ(at_unit(world_.units_[2]), Rgb({255, 255, 255}));
}

TEST_F(Chevrons, DeadCarriedCrushedAndSubmergedUnitsShowNone) {
  // Each unit has one reason to be tested, by index: 0 not alive, 1 dying, 2 carried, 3 crushed, 4
  // submerged unseen, 5 submerged but detected. All have rank 1, so otherwise each would show a
  // chevron.
  world_.units_ = {infantry(1, 3, 1), infantry(3, 3, 1), infantry(5, 3, 1), infantry(7, 3, 1),
                   infantry(9, 3, 1), infantry(9, 6, 1)};
  world_.units_[0].alive = false;
  world_.units_[1].death_clock = 0.2;
  world_.units_[2].carrier = 4;
  world_.units_[4].house = 1;
  world_.units_[4].air_naval.submerged = true;
  world_.units_[5].house = 1;
  world_.units_[5].air_naval.submerged = true;
  world_.units_[5].air_naval.detected_by = 1;  // detected by house 0
  // The crushed list runs parallel to units_, one entry per unit index, so its size follows the
  // six units above.
  g_pres_crushed.assign(6, 0);
  g_pres_crushed[3] = 1;
  draw();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(at_unit(world_.units_[size_t(i)]), Rgb({255, 255, 255})) << i;
  EXPECT_EQ(at_unit(world_.units_[5]), kVeteran);
}

}  // namespace p5_chevrons_test
