// The unit painter's rules one by one: the iron-curtain pulse, the tint and translucency, who
// may see a unit, the mirage disguise's object, the frames of sprite-drawn vehicles and the
// high-deck lift.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "assets/ini.h"
#include "engine/world/world.h"
#include "game/paint/unit_painter.h"
#include "render/pres_map.h"
#include "tests/gamedata/unit_painter_fixture.h"
#include "tests/gamedata/vehicle_draw_fixture.h"

namespace unit_painter_test {

using namespace qv7engine;

class UnitPainterRules : public ::testing::Test {
 protected:
  UnitPainterRules() : map_(qv7gamedata::vehicle_flat_map(8, 8)), world_(map_) {
    qv7gamedata::clear_painter_state();
    world_.add_unit(2, 2, "E1", 0);
    g_state_world = &world_;
  }
  ~UnitPainterRules() override {
    unsetenv("QV7_PRES_MIRAGE");
    qv7gamedata::clear_painter_state();
  }

  Unit& unit() { return world_.units_[0]; }
  std::optional<ObjTint> tint(bool deck = false) {
    return unit_obj_tint(world_, unit(), k_, 0, deck);
  }

  qv7assets::MapFile map_;
  World world_;
  UnitLooks k_;
  PresMap dressing_;
};

TEST_F(UnitPainterRules, IronCurtainPulse) {
  struct Case {
    long a, b, want;
  };
  const Case cases[] = {
      {0, 100, 256},  {5, 100, 469},  {6, 100, 512},   {9, 100, 512},  {10, 100, 512},
      {29, 100, 74},  {30, 53, 51},   {200, 53, 51},   {30, 54, 51},   {37, 54, 118},
      {38, 100, 128}, {50, 700, 70},  {61, 100, 118},   {0, 25, 435},   {999, 30, 51},
      {0, 24, 512},   {0, 21, 512},   {0, 20, 512},    {0, 10, 384},   {0, 0, 256},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pres_iron_f256(c.a, c.b), c.want) << c.a << "," << c.b;
  // Past its fade-in the pulse repeats every 24 frames and stays between 51 and 128.
  for (long a = 30; a < 30 + 48; ++a) {
    EXPECT_EQ(pres_iron_f256(a, 700), pres_iron_f256(a + 24, 700)) << a;
    EXPECT_GE(pres_iron_f256(a, 700), 51);
    EXPECT_LE(pres_iron_f256(a, 700), 128);
  }
}

TEST_F(UnitPainterRules, PlainUnitHasNoTint) {
  EXPECT_FALSE(tint());
  qv7gamedata::FixedLight nearly_one(1.0009);
  g_light = &nearly_one;
  EXPECT_FALSE(tint());
  qv7gamedata::FixedLight off(0.5);
  off.active_ = false;
  g_light = &off;
  EXPECT_FALSE(tint());
}

TEST_F(UnitPainterRules, LightScalesModulationAndAddsAboveFullBrightness) {
  struct Case {
    double rel;
    uint8_t mul, add;
  };
  const Case cases[] = {{0.5, 127, 0}, {1.6, 255, 153}, {2.5, 255, 255}, {0.0004, 0, 0}};
  for (const Case& c : cases) {
    qv7gamedata::FixedLight light(c.rel);
    g_light = &light;
    const auto t = tint();
    ASSERT_TRUE(t) << c.rel;
    EXPECT_EQ(t->mul_r, c.mul) << c.rel;
    EXPECT_EQ(t->mul_b, c.mul) << c.rel;
    EXPECT_EQ(t->add_g, c.add) << c.rel;
    EXPECT_EQ(t->alpha, 255) << c.rel;
  }
  // The light of a unit on a high deck is that of its level plus four.
  qv7gamedata::FixedLight light(0.5);
  g_light = &light;
  unit().height = 2;
  tint(true);
  EXPECT_EQ(light.last_level, 6);
}

TEST_F(UnitPainterRules, IronCurtainBrightensTheLight) {
  k_.iron = 25;  // (14136 - 25 * 461) / 6 = 435: L = 1000 * 435 / 256 = 1699
  auto t = tint();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mul_r, 255);
  EXPECT_EQ(t->add_r, 178);
  k_.iron = 22;  // 512: L reaches 2000
  t = tint();
  EXPECT_EQ(t->add_r, 255);
}

TEST_F(UnitPainterRules, FlashIsWhiteUpTo1500AndDarkAbove) {
  const int64_t now = painter_frame(world_);
  g_flash_units[0] = now + 2;  // d = 2: a lit frame
  struct Case {
    double rel;
    uint8_t mul, add;
  };
  for (const Case& c : {Case{1.5, 255, 255}, Case{1.501, 127, 0}, Case{1.0, 255, 255}}) {
    qv7gamedata::FixedLight light(c.rel);
    g_light = &light;
    const auto t = tint();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->mul_g, c.mul) << c.rel;
    EXPECT_EQ(t->add_g, c.add) << c.rel;
  }
  g_light = nullptr;
  g_flash_units[0] = now + 1;  // d & 2 clear: an unlit frame of the flash
  EXPECT_FALSE(tint());
  g_flash_units.clear();
  k_.flash = 3;  // the unit's own counter counts as well
  EXPECT_EQ(tint()->add_b, 255);
  g_flash_units[0] = now + 6;  // the larger of the two, 6, has bit 2 set
  k_.flash = 1;
  EXPECT_EQ(tint()->add_b, 255);
}

TEST_F(UnitPainterRules, HalfTransparentStates) {
  struct Case {
    const char* what;
    UnitLooks k;
    bool dressing;
    bool half;
  };
  UnitLooks fade, effect, until, until_now, cloak;
  fade.fade = 1;
  effect.effect = 4;
  until.until_frame = painter_frame(world_) + 1;
  until_now.until_frame = painter_frame(world_);
  cloak.cloaked = true;
  const Case cases[] = {
      {"fade", fade, false, true},          {"effect", effect, false, true},
      {"until", until, false, true},        {"until now", until_now, false, false},
      {"cloak with dressing", cloak, true, true}, {"cloak without", cloak, false, false},
  };
  for (const Case& c : cases) {
    g_map_dressing = c.dressing ? &dressing_ : nullptr;
    const auto t = unit_obj_tint(world_, unit(), c.k, 0, false);
    EXPECT_EQ(bool(t), c.half) << c.what;
    if (t) {
      EXPECT_EQ(t->alpha, 128) << c.what;
      EXPECT_EQ(t->mul_r, 255) << c.what;
      EXPECT_EQ(t->add_r, 0) << c.what;
    }
  }
}

TEST_F(UnitPainterRules, AnotherWorldOnlyShowsTheCloak) {
  World other(map_);
  g_state_world = &other;
  g_flash_units[0] = painter_frame(world_) + 2;
  k_.iron = 25;
  EXPECT_FALSE(tint());
  k_.cloaked = true;
  EXPECT_FALSE(tint());
  g_map_dressing = &dressing_;
  const auto t = tint();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->alpha, 128);
  EXPECT_EQ(t->mul_r, 255);
  EXPECT_EQ(t->add_r, 0);
}

TEST_F(UnitPainterRules, WhoSeesTheUnit) {
  world_.set_house(0, HouseRec{0, 5, "", -1, true, false});
  world_.set_house(1, HouseRec{1, 3, "", -1, true, false});
  world_.enable_shroud(true);
  world_.reveal_source(0, 2, 2, 1);
  Unit& u = unit();
  u.house = 1;
  EXPECT_TRUE(unit_seen(world_, u, k_, 0));
  u.cell_x = u.cell_y = 6;  // unexplored by house 0
  EXPECT_FALSE(unit_seen(world_, u, k_, 0));
  u.house = 0;  // its own units are always seen
  EXPECT_TRUE(unit_seen(world_, u, k_, 0));
  u.house = 1;
  u.cell_x = u.cell_y = 2;

  UnitLooks docked;
  docked.spawned = true;
  docked.launch_stage = 2;
  EXPECT_FALSE(unit_seen(world_, u, docked, 0));
  docked.launch_stage = 3;
  EXPECT_TRUE(unit_seen(world_, u, docked, 0));
  docked.launch_stage = 0;
  docked.launch_state = 1;
  EXPECT_TRUE(unit_seen(world_, u, docked, 0));

  UnitLooks cloaked;
  cloaked.cloaked = true;
  EXPECT_FALSE(unit_seen(world_, u, cloaked, 0));
  cloaked.revealed_to = 1u << 0;
  EXPECT_TRUE(unit_seen(world_, u, cloaked, 0));
  cloaked.revealed_to = 1u << 1;
  EXPECT_FALSE(unit_seen(world_, u, cloaked, 0));
  u.house = 0;
  EXPECT_TRUE(unit_seen(world_, u, cloaked, 0));

  UnitLooks hidden;
  hidden.anim_hidden = true;
  EXPECT_FALSE(unit_seen(world_, u, hidden, 0));

  g_pres_crushed = {1};
  EXPECT_TRUE(unit_seen(world_, u, k_, 0));  // crushed but not dying yet
  u.death_clock = 0.2;
  EXPECT_FALSE(unit_seen(world_, u, k_, 0));
  g_pres_crushed = {0};
  EXPECT_TRUE(unit_seen(world_, u, k_, 0));
}

TEST_F(UnitPainterRules, ObserverHousesSeeCloakedUnits) {
  world_.enable_shroud(false);
  Unit& u = unit();
  u.house = 1;
  UnitLooks cloaked;
  cloaked.cloaked = true;
  g_local_house = 32;  // beyond the detection bits
  EXPECT_TRUE(unit_seen(world_, u, cloaked, 0));
  g_local_house = -1;  // no bit at all: nothing detected, and no undefined shift
  EXPECT_FALSE(unit_seen(world_, u, cloaked, 0));
}

TEST_F(UnitPainterRules, MirageObjectName) {
  Unit& u = unit();
  u.house = 1;
  u.disguised = true;
  u.disguise_name = "E2";
  k_.mirage_name = "TREE05";
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");  // no dressing
  g_map_dressing = &dressing_;
  EXPECT_EQ(mirage_object_name(world_, u, k_), "TREE05");
  k_.mirage_reveal = 1;
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");
  k_.mirage_reveal = 0;
  u.house = 0;  // its own house sees through it
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");
  u.house = 1;
  u.disguised = false;
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");
  u.disguised = true;

  k_.mirage_name.clear();
  k_.mirage_from_env = true;
  unsetenv("QV7_PRES_MIRAGE");
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");
  setenv("QV7_PRES_MIRAGE", "tree02", 1);
  EXPECT_EQ(mirage_object_name(world_, u, k_), "tree02");
  k_.mirage_from_env = false;
  EXPECT_EQ(mirage_object_name(world_, u, k_), "");
}

TEST_F(UnitPainterRules, SpriteVehicleFrames) {
  // 8 facings of 6 walk frames from 0, 1 standing frame from 48, 2 firing frames from 56.
  const ShpVehicleArt art{8, 6, 2, 1, 0, 48, 56};
  constexpr int kFrames = 128;
  Unit& u = unit();
  u.type_name = "SHPV";
  auto frame = [&](const UnitLooks& k) { return shp_vehicle_frame(art, u, k, 0, kFrames); };

  u.body_facing = 0xC000;  // 49152 >> 12 = 12: ((12 + 1) >> 1) + 1 = 7
  EXPECT_EQ(frame(k_), 7 * 1 + 48);
  u.body_facing = 0;  // ((0 + 1) >> 1) + 1 = 1
  EXPECT_EQ(frame(k_), 49);
  u.body_facing = 0xF000;  // 15: (16 >> 1) + 1 = 9, & 7 = 1
  EXPECT_EQ(frame(k_), 49);
  UnitLooks eight_way;
  eight_way.facing_is_angle = false;
  u.facing = 11;
  EXPECT_EQ(frame(eight_way), 48 + 3);
  EXPECT_EQ(shp_vehicle_frame({4, 6, 2, 1, 0, 48, 56}, u, eight_way, 0, kFrames), 48);

  UnitLooks firing = eight_way;
  firing.firing = 1;
  g_pres_tick = 5;  // 5 / 2 = 2, mod 2 = 0
  EXPECT_EQ(frame(firing), 3 * 2 + 56);
  g_pres_tick = 7;
  EXPECT_EQ(frame(firing), 3 * 2 + 56 + 1);

  // Moving: the walk stage runs the walk frames.
  u.path = {{3, 2}, {4, 2}};
  u.path_step = 1;
  g_walk_stage = {9};
  EXPECT_EQ(frame(eight_way), 3 * 6 + 3);
  u.path_step = 2;  // past its last step: standing
  EXPECT_EQ(frame(eight_way), 51);
  // Without standing frames it stands on its first walk frame.
  EXPECT_EQ(shp_vehicle_frame({8, 6, 2, 0, 4, 48, 56}, u, eight_way, 0, kFrames), 3 * 6 + 4);
  // An index outside the walk stages walks at stage 0.
  u.path_step = 0;
  EXPECT_EQ(shp_vehicle_frame(art, u, eight_way, 5, kFrames), 3 * 6);

  // A positive idle rate keeps an idle unit walking in place.
  const qv7assets::Ini rules = qv7assets::Ini::parse("[SHPV]\nIdleRate=3\n");
  g_walk_rules = &rules;
  reset_walk_rates();  // the rates are read once per section
  u.path.clear();
  EXPECT_EQ(frame(eight_way), 3 * 6 + 3);

  // The second half of the frames are shadows.
  g_walk_rules = nullptr;
  reset_walk_rates();
  EXPECT_EQ(shp_vehicle_frame(art, u, eight_way, 0, 16), 7);
  EXPECT_EQ(shp_vehicle_frame(art, u, eight_way, 0, 1), 0);
}

TEST_F(UnitPainterRules, HighDeck) {
  Unit& u = unit();
  const std::size_t cells = 64;
  world_.arm_land_speed(std::vector<std::uint8_t>(cells, 1), std::vector<std::uint8_t>(cells, 0),
                        {});
  u.on_deck = 1;
  EXPECT_FALSE(pres_on_high_deck(world_, u));  // no dressing
  g_map_dressing = &dressing_;
  EXPECT_FALSE(pres_on_high_deck(world_, u));  // its high-deck flag is off
  dressing_.deck_layers_ = true;
  EXPECT_FALSE(pres_on_high_deck(world_, u));  // not a deck cell
  dressing_.deck_cells.insert(2 + 1000 * 2);
  EXPECT_TRUE(pres_on_high_deck(world_, u));
  u.on_deck = 0;  // the armed tables leave it to the unit's own mark
  EXPECT_FALSE(pres_on_high_deck(world_, u));
  u.on_deck = 1;
  u.naval = true;
  EXPECT_FALSE(pres_on_high_deck(world_, u));
  u.naval = false;
  u.flier = true;
  u.altitude = 10;
  EXPECT_FALSE(pres_on_high_deck(world_, u));
  u.altitude = 0;
  EXPECT_TRUE(pres_on_high_deck(world_, u));
  u.carrier = 0;
  EXPECT_FALSE(pres_on_high_deck(world_, u));
}

TEST_F(UnitPainterRules, HighDeckWithoutArmedTablesAsksTheWorldsDeckCells) {
  Unit& u = unit();
  u.on_deck = 1;
  g_map_dressing = &dressing_;
  dressing_.deck_layers_ = true;
  dressing_.deck_cells = {2 + 1000 * 2, -1 + 1000 * 0};
  // This map has no high bridge: the World marks no deck cell.
  EXPECT_FALSE(pres_on_high_deck(world_, u));
  u.cell_x = -1;
  u.cell_y = 0;
  EXPECT_FALSE(pres_on_high_deck(world_, u));
}

TEST_F(UnitPainterRules, DeckOfAHighBridgeLiftsUntilItBreaks) {
  Unit& u = unit();
  g_map_dressing = &dressing_;
  dressing_.deck_layers_ = true;
  dressing_.deck_cells = {2 + 1000 * 2};
  std::vector<std::uint8_t> grid(64, 0);
  grid[2 * 8 + 2] = 2;
  world_.set_high_bridges(grid);
  EXPECT_TRUE(pres_on_high_deck(world_, u));  // the World's deck cell decides
  world_.break_high_bridge(2, 2);
  ASSERT_TRUE(world_.high_bridge_destroyed(2, 2));
  EXPECT_FALSE(pres_on_high_deck(world_, u));
}

TEST_F(UnitPainterRules, VehicleArtByImage) {
  std::vector<VehicleAssets> list(3);
  list[0].combat.image = "HTNK";  // failed to load
  list[1].combat.image = "MTNK";
  list[1].ok = true;
  list[2].combat.image = "HTNK";
  list[2].ok = true;
  EXPECT_EQ(va_for_image(nullptr, "HTNK"), nullptr);
  EXPECT_EQ(va_for_image(&list, "HTNK"), &list[2]);
  EXPECT_EQ(va_for_image(&list, "MTNK"), &list[1]);
  EXPECT_EQ(va_for_image(&list, "E1"), nullptr);
  Unit& u = unit();
  u.type_name = "MTNK";
  EXPECT_EQ(unit_sprite_size(nullptr, u), 0);
  EXPECT_EQ(unit_sprite_size(&list, u), 0);  // no models: an empty hull sprite
}

}  // namespace unit_painter_test
