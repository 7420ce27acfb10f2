// The high-deck test of the painters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/bridges.h"
#include "engine/world/world.h"
#include "game/pres_on_high_deck.h"
#include "render/pres_state.h"

namespace {

using namespace qv7engine;

// Checks pres_on_high_deck by changing one condition at a time from a state where the answer is
// yes. The fixture stands a unit on (3, 2), where the World's bridge grid and the painters' deck
// set agree, and the tests then alter the dressing, the set, the unit or the World. The dressing
// here is just the address of a static int: it serves as a non-null pointer and must not be
// dereferenced.
const PresMap* fake_dressing() {
  static int token = 0;
  return reinterpret_cast<const PresMap*>(&token);
}

qv7assets::MapFile flat_map() {
  qv7assets::MapFile m;
  m.width = m.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) m.cells.push_back({x, y, 0, 0, 0});
  // Built last, once the cells it covers are in place.
  m.build_index();
  return m;
}

class HighDeck : public testing::Test {
 protected:
  HighDeck() : world_(map_) {
    std::vector<std::uint8_t> grid(64, 0);
    grid[2 * 8 + 3] = 1;  // a standing deck over (3, 2)
    world_.set_high_bridges(grid);
    decks_.high_deck = true;
    // A cell is coded as x + 1000 * y. The second one, (5, 5), has no deck in the World's grid,
    // which lets a test tell the two sources apart.
    decks_.cells = {3 + 1000 * 2, 5 + 1000 * 5};
    g_map_dressing = fake_dressing();
    g_pres_decks = &decks_;
    u_.cell_x = 3;
    u_.cell_y = 2;
  }
  ~HighDeck() override {
    g_map_dressing = nullptr;
    g_pres_decks = nullptr;
  }
  qv7assets::MapFile map_ = flat_map();
  World world_;
  PresDeckCells decks_;
  Unit u_;
};

TEST_F(HighDeck, AGroundUnitOnADeckCellIsOnTheDeck) { EXPECT_TRUE(pres_on_high_deck(world_, u_)); }

TEST_F(HighDeck, NoDressingNoFlagOrACellOutsideTheSetIsNotOnTheDeck) {
  g_map_dressing = nullptr;
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
  g_map_dressing = fake_dressing();
  decks_.high_deck = false;
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
  decks_.high_deck = true;
  u_.cell_x = 4;
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
  u_.cell_x = 5, u_.cell_y = 5;  // in the dressing's set, but the World has no deck there
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
}

TEST_F(HighDeck, ShipsFlyersAndPassengersAreNeverOnTheDeck) {
  Unit ship = u_, flyer = u_, grounded = u_, rider = u_;
  ship.is_naval = true;
  flyer.flies = true;
  flyer.altitude = 10;
  grounded.flies = true;  // landed: altitude 0
  // 0 already names a transport, so a passenger cannot be recognised by a non-zero value.
  rider.transport = 0;
  EXPECT_FALSE(pres_on_high_deck(world_, ship));
  EXPECT_FALSE(pres_on_high_deck(world_, flyer));
  EXPECT_TRUE(pres_on_high_deck(world_, grounded));
  EXPECT_FALSE(pres_on_high_deck(world_, rider));
}

TEST_F(HighDeck, ABrokenDeckCarriesNobody) {
  // The deck bit stays set beside the broken flag, so testing the cell for non-zero would not be
  // enough.
  world_.hbridge_[2 * 8 + 3] = 1 | kDeckBroken;
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
}

TEST_F(HighDeck, OnceTheLandTablesAreArmedTheUnitsOwnMarkDecides) {
  // The cell keeps its standing deck, yet the answer turns to no until the unit's own on_deck is
  // set.
  world_.arm_land_speed(std::vector<std::uint8_t>(64, 0), std::vector<std::uint8_t>(64, 0), {});
  EXPECT_FALSE(pres_on_high_deck(world_, u_));
  u_.on_deck = 1;
  EXPECT_TRUE(pres_on_high_deck(world_, u_));
}

}  // namespace
