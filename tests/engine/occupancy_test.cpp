/*
 * Pins how infantry share a cell: three spots, numbered 2 to 4, exist beside the single whole-cell
 * holder, with a second set for the deck layer. The first tests write the tables of a bare grid by
 * hand, so lookups and fallbacks are checked without a world. The later ones go through a World,
 * where adding a unit, enabling subcells and changing spots must keep the spot table, the unit's
 * own spot and offset, and its claims in step.
 */
#include "engine/world/occupancy.h"

#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// reset() alone leaves free_spot answering -1, so the spot table is filled here: three entries per
// cell, spot number s at 3 * cell + s - 2. A 1 in spot_user sends a unit to a spot instead of the
// whole cell.
Occupancy spotted(int w, int h, int units) {
  Occupancy o;
  o.reset(w, h);
  o.spots.assign(static_cast<std::size_t>(3 * w * h), Occupancy::kEmpty);
  o.spot_user.assign(static_cast<std::size_t>(units), 1);
  return o;
}

TEST(Occupancy, FreeSpotFallbacks) {
  struct Case {
    std::vector<int> taken;  // spot numbers held by others
    int want, rot, expect;
  };
  // With want 0 the rotation names the first choice: 1 gives 2, 2 gives 3, 3 gives 4. A taken 3
  // falls back to 4, then 2; a taken 2 to 4, then 3; a full cell gives -1. So {3} with rotation 2
  // tries 3 and ends on 4.
  const Case cases[] = {
      {{3}, 3, 0, 4},       {{3, 4}, 3, 0, 2}, {{2, 3, 4}, 3, 0, -1}, {{2}, 2, 0, 4},
      {{2, 4}, 2, 0, 3},    {{4}, 4, 0, 2},    {{}, 1, 0, 2},         {{}, 0, 2, 3},
      {{3}, 0, 2, 4},       {{}, 0, 3, 4},     {{4}, 0, 3, 2},        {{}, 0, 1, 2},
      {{}, 0, 7, 4},  // rotation masked to 3
  };
  for (const Case& c : cases) {
    Occupancy o = spotted(2, 2, 8);
    for (int s : c.taken) o.spots[3 * 3 + static_cast<std::size_t>(s - 2)] = 5;
    EXPECT_EQ(o.free_spot(1, 1, c.want, c.rot, 0), c.expect) << c.want << " " << c.rot;
  }
}

TEST(Occupancy, FreeSpotRefusesHeldCellAndOutside) {
  Occupancy o = spotted(2, 2, 8);
  // A whole-cell holder blocks the cell even though its three spots are empty.
  o.holder[0] = 7;
  EXPECT_EQ(o.free_spot(0, 0, 2, 0, 0), -1);
  EXPECT_EQ(o.free_spot(0, 0, 2, 0, -1), -1);
  EXPECT_EQ(o.free_spot(-1, 0, 2, 0, 0), -1);
  Occupancy bare;
  bare.reset(2, 2);
  EXPECT_EQ(bare.free_spot(1, 1, 2, 0, 0), -1);
  // Deck layer: a taken deck spot is not free on layer 1 or -1, still free on the ground.
  o.grow_deck();
  o.deck_spots[3 * 3 + 0] = 4;
  EXPECT_EQ(o.free_spot(1, 1, 2, 0, 1), 4);
  EXPECT_EQ(o.free_spot(1, 1, 2, 0, -1), 4);
  EXPECT_EQ(o.free_spot(1, 1, 2, 0, 0), 2);
}

TEST(Occupancy, SpotUnitByLayer) {
  Occupancy o = spotted(2, 2, 8);
  o.spots[1] = 3;  // cell 0, spot number 3
  EXPECT_EQ(o.spot_unit(0, 0, 3, 0), 3);
  EXPECT_EQ(o.spot_unit(0, 0, 3, 1), -1);  // no deck tables
  EXPECT_EQ(o.spot_unit(0, 0, 1, 0), -1);
  EXPECT_EQ(o.spot_unit(5, 0, 3, 0), -1);
  o.grow_deck();
  o.deck_spots[2] = 6;
  // Layer -1 searches both tables: spot 4 is found on the deck, spot 3 on the ground.
  EXPECT_EQ(o.spot_unit(0, 0, 4, -1), 6);
  EXPECT_EQ(o.spot_unit(0, 0, 3, -1), 3);
}

TEST(Occupancy, ForgetClaimKeepsCellsStillHeld) {
  Occupancy o = spotted(3, 1, 4);
  // Unit 0 is made a whole-cell user, so its two set() calls write holder and leave two claims.
  o.spot_user[0] = 0;
  o.set(0, 0, 0, 0);
  o.set(1, 0, 0, 0);
  o.forget_claim(0, 1, 0);  // still holds it
  EXPECT_EQ(o.claims[0].size(), 2u);
  o.holder[1] = Occupancy::kEmpty;
  o.forget_claim(0, 1, 0);
  EXPECT_EQ(o.claims[0], std::vector<std::int32_t>{0});
  o.forget_claim(3, 0, 0);  // no claim list: nothing
  // While the claims are marked stale, forget_claim leaves the list alone, even for a cell the
  // unit has lost.
  o.claims_stale = true;
  o.holder[0] = Occupancy::kEmpty;
  o.forget_claim(0, 0, 0);
  EXPECT_EQ(o.claims[0].size(), 1u);
}

// A fourth infantry unit written into a cell whose three spots are taken used to take spot
// index 0 from its occupant, which kept a claim on a cell it no longer stood in.
TEST(Occupancy, SpotUserIntoFullCellIsRefused) {
  Occupancy o = spotted(2, 1, 4);
  for (int u = 0; u < 3; ++u) o.set(0, 0, u, 0);
  o.set(0, 0, 3, 0);
  EXPECT_EQ(o.spots[0], 0);
  EXPECT_EQ(o.spots[1], 1);
  EXPECT_EQ(o.spots[2], 2);
  // The refused unit may have no claim list or an empty one; both mean that it claims nothing.
  EXPECT_TRUE(o.claims.size() <= 3 || o.claims[3].empty());
  // Every claim still names a cell its unit holds.
  for (std::size_t u = 0; u < o.claims.size(); ++u)
    for (int cell : o.claims[u]) EXPECT_TRUE(o.holds_cell(static_cast<int>(u), cell % 2, cell / 2));
}

struct SubWorld : ::testing::Test {
  qv7assets::MapFile map = testing::flat_map(4, 4);
  World world{map};
  int infantry(int x, int y) {
    UnitCombat p;
    p.infantry = true;
    world.add_combat_unit(x, y, 0, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  int tank(int x, int y) {
    UnitCombat p;
    p.vehicle = true;
    world.add_combat_unit(x, y, 0, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
};

// The units are added before subcells exist, so enabling must move the infantry from holder into a
// spot and leave the tank holding its whole cell.
TEST_F(SubWorld, EnableSubcellsPlacesInfantryInSpots) {
  const int a = infantry(1, 1);
  const int t = tank(2, 2);
  world.enable_subcells();
  const Occupancy& o = world.occ_;
  EXPECT_EQ(o.spot_unit(1, 1, 2, 0), a);
  EXPECT_EQ(o.holder[o.cell_index(1, 1)], Occupancy::kEmpty);
  EXPECT_EQ(o.holder[o.cell_index(2, 2)], t);
  EXPECT_EQ(world.units_[static_cast<std::size_t>(a)].sub_spot, 2);
  EXPECT_EQ(world.units_[static_cast<std::size_t>(a)].offset_x, 64);
  EXPECT_EQ(world.units_[static_cast<std::size_t>(a)].offset_y, -64);
  EXPECT_EQ(world.units_[static_cast<std::size_t>(t)].sub_spot, 0);
  const auto spots = o.spots;
  world.enable_subcells();  // second call changes nothing
  EXPECT_EQ(world.occ_.spots, spots);
}

TEST_F(SubWorld, PlaceInSpotMovesOnlyIntoFreeSpot) {
  world.enable_subcells();
  const int a = infantry(1, 1);
  const int b = infantry(1, 1);
  EXPECT_EQ(world.occ_.spot_unit(1, 1, 3, 0), b);
  world.place_in_spot(a, 3);  // taken by b
  EXPECT_EQ(world.occ_.spot_unit(1, 1, 2, 0), a);
  world.place_in_spot(a, 4);
  EXPECT_EQ(world.occ_.spot_unit(1, 1, 2, 0), -1);
  EXPECT_EQ(world.occ_.spot_unit(1, 1, 4, 0), a);
  EXPECT_EQ(world.units_[static_cast<std::size_t>(a)].sub_spot, 4);
  // Changing spots inside one cell must not add a second claim on that cell.
  EXPECT_EQ(world.occ_.claims[static_cast<std::size_t>(a)],
            std::vector<std::int32_t>{static_cast<std::int32_t>(world.occ_.cell_index(1, 1))});
}

TEST_F(SubWorld, OffsetBlendsHalfWayToNextSpot) {
  world.enable_subcells();
  const int a = infantry(1, 1);  // spot 2 at (+64, -64)
  Unit& u = world.units_[static_cast<std::size_t>(a)];
  u.path = {{1, 1}, {2, 1}};
  u.path_step = 1;
  // Reserves the spot in the next cell by hand. At x 1.5 the unit is half way, so the offsets
  // average: 64 * 0.5 - 64 * 0.5 = 0 on x, and likewise on y.
  world.occ_.spots[3 * world.occ_.cell_index(2, 1) + 1] = a;  // spot 3 at (-64, +64)
  u.pos_x = 1.5;
  world.update_sub_offsets();
  EXPECT_EQ(u.sub_spot, 2);
  EXPECT_DOUBLE_EQ(u.offset_x, 0);
  EXPECT_DOUBLE_EQ(u.offset_y, 0);
}

}  // namespace
}  // namespace qv7engine
