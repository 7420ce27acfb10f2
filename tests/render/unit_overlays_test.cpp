/*
 * Checks what is drawn over one unit: a row of small pips for cargo, passengers, docked craft or
 * ammunition, a self-heal mark and a team label. A test fills in a Unit, draws it at a fixed point
 * of a software canvas and reads pixels back, where the colour of a pip tells its kind. Drawing
 * adds to what is already there, so clear() has to come before a draw whose pixels are judged
 * alone. The pip art and the HUD font are reached through globals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "engine/world/world.h"
#include "render/hud_font.h"
#include "render/pip_art.h"
#include "render/unit_pips.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/ufnt_writer.h"
#include "tests/render/hud_font_fixture.h"
#include "tests/render/pip_fixture.h"

namespace unit_overlays_test {

using namespace qv7engine;
using qv7rendertest::kPipGround;
using qv7rendertest::pip_colour;
using qv7test::Rgb;

// The point handed to the drawing code; the expected positions below are offsets from it.
constexpr int kX = 60;
constexpr int kY = 50;
constexpr int kNone = -1;

// Value spellings differ in case (Veviziri and veviziri, Ammo and ammo) and must work alike. TRNS,
// HTNK, JUMPJET and NOSUCH have no section, so they show what happens without settings.
constexpr const char* kRules =
    "[HARV]\nPipScale=Veviziri\n"
    "[SMIN]\nPipScale=veviziri ; own storage\nStorage=40\n"
    "[CARRIER]\nSpawnsNumber=3\n"
    "[ORCA]\nPipScale=Ammo\nAmmo=5\n"
    "[BOMBER]\nPipScale=ammo\nAmmo=6\nPipWrap=3\n"
    "[E1]\nPip=PersonGreen\n"
    "[E2]\nPip=personyellow\n"
    "[ENGINEER]\nPip=Red\n"
    "[MEDIC]\nPip=blue\n"
    "[DOG]\nPip=\n"
    "[TERROR]\nOrganic=yes\n";

class UnitOverlays : public ::testing::Test {
 protected:
  UnitOverlays() : canvas_(120, 90), cache_(canvas_.renderer()), world_(map_) { clear(); }
  void clear() { canvas_.clear(kPipGround.r, kPipGround.g, kPipGround.b); }

  // A vehicle (large bar) of threat type `name`, or infantry (small bar).
  static Unit unit_of(const std::string& name, bool infantry = false) {
    Unit u;
    u.type_name = name;
    // Both names are set because the rules are looked up by the threat type's name, and by
    // type_name when that is empty.
    u.tgt.tgt_type.name = name;
    u.infantry = infantry;
    // Full strength keeps the heal mark from blinking unless a test lowers it.
    u.strength = u.max_strength = 100;
    return u;
  }
  // Cargo lists hold these indices, not pointers, so they stay valid when the vector grows.
  int add(const Unit& u) {
    units_.push_back(u);
    return static_cast<int>(units_.size()) - 1;
  }
  void draw(const Unit& u, int team = 0, std::uint32_t colour = 0, int inf_sites = 0,
            int veh_sites = 0, int inf_period = 0, int veh_period = 0) {
    // The defaults ask for no team label and no heal mark, which leaves only the pip row.
    draw_unit_overlays(canvas_.renderer(), cache_, world_, units_, u, kX, kY, team, colour,
                       inf_sites, veh_sites, inf_period, veh_period);
  }
  // The small pip kinds at n row places from (x, y), 4 pixels apart; kNone where none shows.
  std::vector<int> row(int x, int y, int n) const {
    std::vector<int> kinds;
    for (int i = 0; i < n; ++i) {
      int kind = kNone;
      // One pixel is sampled per place. Tests often ask for one place more than the row should
      // have, so that a row that runs on is caught.
      for (int k = 0; k < 20; ++k)
        if (canvas_.at(x + 4 * i, y) == pip_colour(qv7rendertest::kSmallPipIndex + k)) kind = k;
      kinds.push_back(kind);
    }
    return kinds;
  }
  int ground_pixels() const { return canvas_.count({0, 0, 120, 90}, kPipGround); }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  // Must be declared before world_, which is built from it, just as canvas_ must come before
  // cache_. Members are built in the order of declaration.
  qv7assets::MapFile map_ = qv7rendertest::pip_map();
  World world_;
  std::vector<Unit> units_;
  qv7rendertest::PipArtScope art_;
  qv7rendertest::PipRulesScope rules_{kRules};
};

TEST_F(UnitOverlays, HarvestedCargoInFifthsOfTheCapacity) {
  struct Case {
    const char* type;
    int capacity;
    double gems, ore;
    std::vector<int> kinds;
  };
  // Kind 5 is gems, 2 is ore and 0 an empty place. With a capacity of 20 a pip stands for 4 bales,
  // so 8 and 8 give two each. With Storage=40 it stands for 8, so 8 and 24 give one and three.
  const Case cases[] = {
      {"HARV", 20, 8, 8, {5, 5, 2, 2, 0}},
      {"HARV", 20, 0, 0, {0, 0, 0, 0, 0}},
      {"HARV", 20, 30, 0, {5, 5, 5, 5, 5}},    // never more than five
      {"HARV", 20, 12, 12, {5, 5, 5, 2, 2}},   // the ore fills what the gems leave
      {"HARV", 20, 3.9, 19.9, {2, 2, 2, 2, 0}},  // whole fifths only: 0.975 and 4.975
      {"HARV", 0, 1, 0, {5, 5, 5, 5, 5}},      // a capacity of at least 1
      {"SMIN", 20, 8, 24, {5, 2, 2, 2, 0}},    // the type's Storage= over the unit's capacity
  };
  for (const Case& c : cases) {
    clear();
    Unit u = unit_of(c.type);
    u.bale_capacity = c.capacity;
    u.gem_bales = c.gems;
    u.ore_bales = c.ore;
    draw(u);
    EXPECT_EQ(row(kX - 15, kY + 10, 6), [&] {
      std::vector<int> k = c.kinds;
      k.push_back(kNone);
      return k;
    }()) << c.type << " " << c.gems << "/" << c.ore;
  }
}

TEST_F(UnitOverlays, PassengersFillTheirSlotsFromTheLastAboard) {
  Unit big = unit_of("E1", true);
  // Size is the number of slots a passenger takes: the first shows its kind and the rest are
  // white.
  big.size = 2;
  const int b = add(big);
  Unit transport = unit_of("TRNS");
  transport.passengers = 5;
  transport.cargo = {b};
  draw(transport);
  // The passenger's own kind in slot 0, white in slot 1, empty slots 2 to 4.
  EXPECT_EQ(row(kX - 15, kY + 10, 6), (std::vector<int>{7, 3, 0, 0, 0, kNone}));

  clear();
  Unit a = unit_of("E2", true);
  Unit c = unit_of("ENGINEER", true);
  c.size = 3;
  // clear() wipes only the canvas, so index b from above still names the passenger of size 2.
  const int ia = add(a), ic = add(c);
  transport.passengers = 6;
  transport.cargo = {ia, -1, 99, b, ic};  // indices outside the table are skipped
  draw(transport);
  // Cargo is taken in list order: 8 for the first, 7 and 3 for the one of size 2, then 4, 3, 3 for
  // the one of size 3, which fills all six slots.
  EXPECT_EQ(row(kX - 15, kY + 10, 7), (std::vector<int>{8, 7, 3, 4, 3, 3, kNone}));
}

TEST_F(UnitOverlays, AKindForEachPassenger) {
  struct Case {
    const char* what;
    const char* threat_name;
    const char* image;
    bool infantry, flies, fixed_wing;
    int kind;
  };
  // The vehicle row shows that Pip= is ignored for a vehicle, since ENGINEER does have one. In the
  // last row the threat name is empty, and the image name alone leads to the same section's red,
  // kind 4, though the infantry flag is off.
  const Case cases[] = {
      {"aircraft", "ORCA", "ORCA", false, true, true, 5},
      {"jumpjet", "JUMPJET", "JUMPJET", true, true, false, 1},
      {"vehicle", "ENGINEER", "ENGINEER", false, false, false, 1},
      {"infantry, Pip=blue", "MEDIC", "MEDIC", true, false, false, 5},
      {"infantry, empty Pip", "DOG", "DOG", true, false, false, 1},
      {"infantry, no section", "NOSUCH", "NOSUCH", true, false, false, 1},
      {"no threat settings: by image", "", "ENGINEER", false, false, false, 4},
  };
  for (const Case& c : cases) {
    clear();
    // Emptying the table makes each case's passenger index 0 again.
    units_.clear();
    Unit p;
    p.tgt.tgt_type.name = c.threat_name;
    p.type_name = c.image;
    p.infantry = c.infantry;
    p.flier = c.flies;
    p.air_naval.an_type.uses_ammo = c.fixed_wing;
    Unit t = unit_of("TRNS");
    t.passengers = 2;
    t.cargo = {add(p)};
    draw(t);
    EXPECT_EQ(row(kX - 15, kY + 10, 2), (std::vector<int>{c.kind, 0})) << c.what;
  }
}

TEST_F(UnitOverlays, PassengersBeyondTheCapacityShowEmptySlots) {
  Unit p = unit_of("E1", true);
  // Three slots are needed and two exist. The passenger is left out whole, not cut to fit, and
  // both slots stay empty.
  p.size = 3;
  Unit t = unit_of("TRNS");
  t.passengers = 2;
  t.cargo = {add(p)};
  draw(t);
  EXPECT_EQ(row(kX - 15, kY + 10, 3), (std::vector<int>{0, 0, kNone}));
}

TEST_F(UnitOverlays, AGunnerLeavesAGapAfterItsFirstSlot) {
  Unit t = unit_of("TRNS");
  t.passengers = 3;
  t.cargo = {add(unit_of("E1", true))};
  t.ability.gunner = true;
  draw(t);
  // The gap takes a place but isn't a slot: three slots spread over four places, with the second
  // place bare.
  EXPECT_EQ(row(kX - 15, kY + 10, 5), (std::vector<int>{7, kNone, 0, 0, kNone}));
}

TEST_F(UnitOverlays, DockedCraftOfACarrier) {
  struct Case {
    int ready;
    std::vector<int> kinds;
  };
  // SpawnsNumber=3 sets the length of the row. The docked count is held between 0 and that, so 7
  // fills three pips and -1 fills none.
  const Case cases[] = {{2, {1, 1, 0, kNone}}, {7, {1, 1, 1, kNone}}, {-1, {0, 0, 0, kNone}}};
  for (const Case& c : cases) {
    clear();
    Unit u = unit_of("CARRIER");
    u.air_naval.spawns_docked = c.ready;
    draw(u);
    EXPECT_EQ(row(kX - 15, kY + 10, 4), c.kinds) << c.ready;
  }
}

TEST_F(UnitOverlays, AmmunitionRowsAreThreeRowsHigher) {
  struct Case {
    const char* type;
    int ammo;
    std::vector<int> kinds;
  };
  // Without PipWrap each round is one pip and spent rounds leave nothing. With PipWrap=3 the
  // rounds are dealt over three places, and a place shows 14 plus the rounds it got: 4 rounds give
  // 2, 1, 1 and so 16, 15, 15.
  const Case cases[] = {
      {"ORCA", 3, {13, 13, 13, kNone}},
      {"ORCA", 9, {13, 13, 13, 13, 13, kNone}},  // never more than the type holds
      {"ORCA", -2, {kNone}},
      {"BOMBER", 4, {16, 15, 15, kNone}},  // wrapped in rows of 3: levels 0 and 1
      {"BOMBER", 1, {15, 14, 14, kNone}},
      {"BOMBER", 6, {16, 16, 16, kNone}},
      {"BOMBER", 0, {14, 14, 14, kNone}},
  };
  for (const Case& c : cases) {
    clear();
    Unit u = unit_of(c.type);
    u.air_naval.ammo = c.ammo;
    draw(u);
    EXPECT_EQ(row(kX - 15, kY + 7, static_cast<int>(c.kinds.size())), c.kinds) << c.type << c.ammo;
    // Nothing may appear at the height used for cargo, which shows that the row moved up and
    // wasn't drawn twice.
    EXPECT_EQ(row(kX - 15, kY + 10, 1), std::vector<int>{kNone}) << c.type << c.ammo;
  }
}

TEST_F(UnitOverlays, TheSmallBarRowStartsFourPixelsLeft) {
  Unit u = unit_of("HARV", true);
  // With a capacity of 5 a pip is one bale, so a single gem bale fills exactly one place.
  u.bale_capacity = 5;
  u.gem_bales = 1;
  draw(u);
  EXPECT_EQ(row(kX - 4, kY + 10, 6), (std::vector<int>{5, 0, 0, 0, 0, kNone}));
}

TEST_F(UnitOverlays, SelfHealMarksForInfantryAndVehicles) {
  const Rgb infantry = pip_colour(qv7rendertest::kHealMarkIndex);
  const Rgb vehicle = pip_colour(qv7rendertest::kHealMarkIndex + 1);
  // Both kinds of site are present, so only the unit itself decides which mark appears.
  draw(unit_of("E1", true), 0, 0, 1, 1);
  EXPECT_EQ(canvas_.at(kX + 9, kY - 25), infantry);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, vehicle), 0);
  // The cache key gives the image used: 13 for the infantry mark, 20 for the vehicle mark.
  EXPECT_NE(cache_.peek("pipdf:13"), nullptr);

  clear();
  draw(unit_of("HTNK"), 0, 0, 1, 1);
  EXPECT_EQ(canvas_.at(kX + 28, kY - 22), vehicle);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, infantry), 0);
  EXPECT_NE(cache_.peek("pipdf:20"), nullptr);

  clear();
  draw(unit_of("TERROR"), 0, 0, 1, 0);  // an organic vehicle type takes the infantry mark
  EXPECT_EQ(canvas_.at(kX + 9, kY - 25), infantry);

  clear();
  // Each unit is given only the other kind's site. Neither draw may leave a pixel, so no clear is
  // needed between them.
  draw(unit_of("E1", true), 0, 0, 0, 1);
  draw(unit_of("HTNK"), 0, 0, 1, 0);
  EXPECT_EQ(ground_pixels(), 120 * 90);
  // With this flag off the mark is left out even though both kinds of site are there.
  art_.art().pips_df_ok = false;
  draw(unit_of("E1", true), 0, 0, 1, 1);
  EXPECT_EQ(ground_pixels(), 120 * 90);
}

TEST_F(UnitOverlays, AHurtUnitsMarkBlinks) {
  const Rgb full = pip_colour(qv7rendertest::kHealMarkIndex);
  struct Case {
    int health;
    int period;
    std::uint64_t frame;
    bool blinks;
  };
  // The remainder of frame by period decides: 0 and 5 blink, 6 does not. A period of 0 means
  // steady, and must be caught before the remainder is taken, as that would divide by zero.
  const Case cases[] = {
      {50, 30, 35, true},    // 35 mod 30 = 5
      {50, 30, 36, false},   // 6
      {50, 30, 60, true},
      {100, 30, 35, false},  // unhurt
      {50, 0, 35, false},    // no period
  };
  for (const Case& c : cases) {
    clear();
    world_.ability_frame_ = c.frame;
    Unit u = unit_of("E1", true);
    u.strength = c.health;
    draw(u, 0, 0, 1, 0, c.period, 0);
    const Rgb got = canvas_.at(kX + 9, kY - 25);
    if (c.blinks) {
      // A blinking mark is drawn half transparent rather than hidden, so the pixel matches neither
      // the full colour nor the ground.
      EXPECT_NE(got, full) << c.frame;
      EXPECT_NE(got, kPipGround) << c.frame;
      // Half of the mark's colour over half of the ground.
      EXPECT_NEAR(got.g, (full.g + kPipGround.g) / 2, 2) << c.frame;
    } else {
      EXPECT_EQ(got, full) << c.health << " " << c.period << " " << c.frame;
    }
  }
}

TEST_F(UnitOverlays, TeamLabelsWithTheBlockFont) {
  const std::uint32_t colour = 0x00FF8040;  // red 0x40, green 0x80, blue 0xFF
  const Rgb ink{0x40, 0x80, 0xFF};
  // Team 0 means no team, so no label appears.
  draw(unit_of("E1", true), 0, colour);
  EXPECT_EQ(ground_pixels(), 120 * 90);

  draw(unit_of("E1", true), 10, colour);
  // Team 10 reads "0": a box 6 + 4 wide from (x - 16, y - 30), the digit at (x - 14, y - 32).
  const SDL_Rect box{kX - 16, kY - 30, 10, 11};
  // The expected picture is painted on a second canvas and compared pixel by pixel. Fill, outline
  // and digit must go in this order, as the digit starts 2 pixels above the box and crosses its
  // outline.
  qv7test::SoftCanvas want(120, 90);
  want.clear(kPipGround.r, kPipGround.g, kPipGround.b);
  SDL_SetRenderDrawColor(want.renderer(), 0, 0, 0, 255);
  SDL_RenderFillRect(want.renderer(), &box);
  SDL_SetRenderDrawColor(want.renderer(), ink.r, ink.g, ink.b, 255);
  SDL_RenderDrawRect(want.renderer(), &box);
  draw_text(want.renderer(), "0", kX - 14, kY - 32, 1, ink.r, ink.g, ink.b);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas_.at(x, y), want.at(x, y)) << x << "," << y;
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(canvas_.renderer(), &mode);
  // The blend mode outlasts the call, so the state left on the renderer is checked as well.
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);

  // The large bar's label sits 3 pixels lower; team 27 reads "7".
  clear();
  draw(unit_of("HTNK"), 27, colour);
  const SDL_Rect outline = canvas_.bounds(ink);
  EXPECT_EQ(outline.x, kX - 16);
  EXPECT_EQ(outline.y, kY - 27 - 2);  // the digit's top row reaches 2 pixels over the box
  // The box is 10 wide and 11 high, so its last column is at +9 and its last row at +10; the next
  // column must still be ground.
  EXPECT_EQ(canvas_.at(kX - 16, kY - 27), ink);
  EXPECT_EQ(canvas_.at(kX - 16 + 9, kY - 27 + 10), ink);
  EXPECT_EQ(canvas_.at(kX - 16 + 10, kY - 27 + 10), kPipGround);
}

TEST_F(UnitOverlays, TeamLabelsWithTheHudFont) {
  using qv7rendertest::solid_glyph;
  // The font is global state, so the test starts from none, loads one whose only glyph is a 4
  // pixel wide 7, and resets it at the end.
  hud_font_reset();
  hud_font_load(qv7rendertest::main_with_local(
      {{"game.fnt", qv7fixtures::write_ufnt(1, qv7rendertest::kCell, qv7rendertest::kLine,
                                            {solid_glyph('7', 4, 4)})}}));
  ASSERT_NE(g_hud_font, nullptr);
  const Rgb ink{0x10, 0xC0, 0x20};
  draw(unit_of("HTNK"), 7, 0x0020C010);
  // Row t is inside the box: rows t to t + 8 are black beside the digit, and the outline's bottom
  // row is t + 9.
  const int t = kY - 26;
  // Box 4 + 4 wide; the glyph, 4 by 9, at (x - 14, t - 3) in the colour.
  EXPECT_EQ(canvas_.count({kX - 14, t - 3, 4, 9}, ink), 36);
  EXPECT_EQ(canvas_.at(kX - 16, t + 9), ink);
  EXPECT_EQ(canvas_.at(kX - 16 + 7, t + 9), ink);
  EXPECT_EQ(canvas_.at(kX - 16 + 8, t + 9), kPipGround);
  EXPECT_EQ(canvas_.at(kX - 15, t + 8), (Rgb{0, 0, 0}));
  Uint8 r = 0, g = 0, b = 0;
  // The cached glyph texture is shared, so its tint must be back at white; otherwise later text
  // would take on the team's colour.
  SDL_GetTextureColorMod(hud_glyph_tex(cache_, '7'), &r, &g, &b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));

  // A digit the font lacks draws only its 4-pixel-wide box.
  clear();
  draw(unit_of("HTNK"), 8, 0x0020C010);
  // A missing glyph adds no width, which leaves the 4 pixels of padding: two outline columns with
  // two black ones between them.
  EXPECT_EQ(canvas_.bounds(ink).w, 4);
  EXPECT_EQ(canvas_.count({kX - 15, t, 2, 9}, Rgb{0, 0, 0}), 18);
  hud_font_reset();
}

TEST_F(UnitOverlays, NothingWithoutTheArt) {
  g_pips = nullptr;
  Unit u = unit_of("HARV");
  u.gem_bales = 10;
  u.bale_capacity = 10;
  // Cargo, a team label and both kinds of site are all asked for, so each part has to stay away
  // when the art is absent.
  draw(u, 3, 0xFFFFFF, 1, 1);
  EXPECT_EQ(ground_pixels(), 120 * 90);
}

}  // namespace unit_overlays_test
