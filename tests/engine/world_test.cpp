/*
 * Pins the state a World has right after construction and the values it derives from a map's cell
 * list: grid size, passability, cell levels and the start cell. Worlds are built from flat test
 * maps or from hand-written cell lists with coordinates outside the grid. Further tests cover
 * refreshing the building types, copying and comparing whole worlds, the defaults of a unit
 * record, and choosing animation frames. No test here steps a world, so each result comes from
 * construction or a direct call.
 */
#include "engine/world/world.h"

#include <gtest/gtest.h>

#include "engine/world/anim_seq.h"
#include "engine/world/world_map.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

TEST(World, FreshWorldDefaults) {
  const auto map = testing::flat_map(5, 4, 2);
  World w(map);
  EXPECT_EQ(w.grid_w_, 5);
  EXPECT_EQ(w.grid_h_, 4);
  EXPECT_EQ(w.passable_, std::vector<std::uint8_t>(20, 1));
  EXPECT_EQ(w.occ_.holder, std::vector<std::int32_t>(20, -1));
  ASSERT_EQ(w.houses_.size(), 3u);
  EXPECT_EQ(w.houses_[2].side, 3);
  EXPECT_FALSE(w.houses_[2].combatant);
  EXPECT_FALSE(w.houses_configured_);
  EXPECT_EQ(w.human_mask_, 1u);
  EXPECT_EQ(w.winning_team_, -1);
  // Optional features start switched off; a single flag left on makes the whole expression true.
  EXPECT_FALSE(w.projectiles_enabled_ || w.vet_any_ || w.crates_any_ || w.ai_any_ ||
               w.shroud_any_ || w.victory_enabled_ || w.land_speed_armed_ || w.inf_anims_ ||
               w.cargo_any_ || w.aircraft_any_ || w.naval_any_ || w.sw_any_ || w.capture_any_ ||
               w.repair_sell_any_ || w.abilities_any_ || w.deploy_any_ || w.garrison_any_);
  EXPECT_EQ(w.proj_rng_.state, 0x9E3779B9u);
  EXPECT_EQ(w.combat_rng_.state, 0x2545F491u);
  EXPECT_EQ(w.ore_rng_.state, 0x0EC0417Au);
  EXPECT_EQ(w.bridge_rng_, 0x42524447u);
  EXPECT_EQ(w.crate_rng_, GameRandom(0));
  EXPECT_EQ(w.deck_ver_, 0xFFFFFFFFu);
  EXPECT_EQ(w.loco_rules_.close_enough, 576);
  EXPECT_EQ(w.vet_rules_.elite_flash_timer, 150);
  // The world keeps the address of the map, not a copy, so the map must outlive it.
  EXPECT_EQ(w.map_, &map);
  // The level comes from the third argument of flat_map. A cell outside the grid reads as level 0
  // instead of indexing past the end.
  EXPECT_EQ(w.cell_level(3, 3), 2);
  EXPECT_EQ(w.cell_level(30, 3), 0);
  EXPECT_EQ(w.blackout_frames_.size(), 3u);
  EXPECT_EQ(w.explored_.size(), 3u);
}

TEST(World, EmptyMapGivesAnEmptyWorld) {
  qv7assets::MapFile map;
  World w(map);
  EXPECT_EQ(w.grid_w_, 0);
  EXPECT_EQ(w.grid_h_, 0);
  EXPECT_TRUE(w.passable_.empty());
  EXPECT_TRUE(w.occ_.holder.empty());
  EXPECT_EQ(pick_start_cell(map), nullptr);
}

TEST(World, PassabilityFollowsTheCellList) {
  qv7assets::MapFile map;
  // The largest x kept is 2 and the largest y is 4, giving a 3 by 5 grid. The cell at x = -3 still
  // stretches the height but opens nothing. The third field, 5 in the second cell, does not affect
  // passability.
  map.cells = {{2, 1, 0, 0, 0}, {0, 0, 5, 0, 0}, {-3, 4, 0, 0, 0}, {600, 2, 0, 0, 0}};
  int w = 0, h = 0;
  const auto grid = build_passability(map.cells, w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 5);  // a negative x counts as 0; the out-of-grid cell is dropped
  EXPECT_EQ(grid[1 * 3 + 2], 1);
  EXPECT_EQ(grid[0], 1);
  EXPECT_EQ(grid[4 * 3 + 0], 0);
  EXPECT_EQ(grid[1], 0);
}

// A cell list's coordinates come from 16-bit fields: a damaged list must not size the grids
// past the map's 512 by 512 index grid.
TEST(World, MapSizeStopsAtTheIndexGrid) {
  qv7assets::MapFile map;
  // The first two cells sit on the last valid column and row and set the size to 512 by 512. The
  // other three go past the limit in x, in y and in both.
  map.cells = {{511, 3, 0, 0, 0}, {2, 511, 0, 0, 0}, {512, 0, 0, 0, 0}, {0, 65535, 0, 0, 0}, {70000, 70000, 0, 0, 0}};
  World w(map);
  EXPECT_EQ(w.grid_w_, 512);
  EXPECT_EQ(w.grid_h_, 512);
  EXPECT_EQ(w.passable_.size(), 512u * 512u);
  EXPECT_EQ(w.occ_.holder.size(), 512u * 512u);
  EXPECT_EQ(w.passable_[3 * 512 + 511], 1);
  EXPECT_EQ(w.passable_[511 * 512 + 2], 1);
  EXPECT_EQ(w.passable_[0], 0);  // (512, 0) was dropped, not wrapped onto the next row
  qv7assets::MapFile far;
  // With its only cell dropped, the map counts as empty, not as one cut to 512.
  far.cells = {{600, 600, 0, 0, 0}};
  World empty(far);
  EXPECT_EQ(empty.grid_w_, 0);
  EXPECT_EQ(empty.grid_h_, 0);
}

TEST(World, PickStartCell) {
  qv7assets::MapFile map;
  // Tile-0 cells at (0,0), (4,0), (2,2), (2,-2): centroid (2,0); (0,0)/(4,0) tie at 4 but
  // (2,2) and (2,-2) also sit at 4; the first listed wins.
  map.cells = {{9, 9, 3, 0, 0}, {0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {2, 2, 0, 0, 0}, {2, -2, 0, 0, 0}};
  EXPECT_EQ(pick_start_cell(map), &map.cells[1]);
  // The sum of y is now 1 over five cells, so the centroid is (2, 0.2), or (2, 0) if rounded down.
  // The new cell is the closest in either case. pick_start_cell returns a pointer into map.cells,
  // which this push_back may invalidate, so it is called again.
  map.cells.push_back({2, 1, 0, 0, 0});
  EXPECT_EQ(pick_start_cell(map)->y, 1);
  qv7assets::MapFile none;
  // Without a tile-0 cell there is still a result, here the middle cell. The empty map above gives
  // null.
  none.cells = {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {2, 0, 1, 0, 0}};
  EXPECT_EQ(pick_start_cell(none), &none.cells[1]);
}

TEST(World, RefreshBuildingTypes) {
  const auto map = testing::flat_map(2, 2);
  World w(map);
  BuildingTypeDef t;
  t.name = "YARD";
  w.refresh_building_types({t});
  // An empty types_ stays empty and only the lookup list is filled. Once types_ has entries, a
  // refresh replaces them, here one by two.
  EXPECT_TRUE(w.types_.empty());
  EXPECT_EQ(w.lookup_types_.size(), 1u);
  w.types_ = {BuildingTypeDef{}};
  w.refresh_building_types({t, t});
  EXPECT_EQ(w.types_.size(), 2u);
}

TEST(World, CopiesAreIndependentAndEqual) {
  const auto map = testing::flat_map(4, 4);
  World a(map);
  a.add_unit(1, 1, "E1", 0).path = {{1, 2}, {1, 3}};
  World b = a;
  EXPECT_EQ(a, b);
  // Path and cargo are vectors inside the unit, so these two changes show that the copy owns its
  // own buffers.
  b.units_[0].path.push_back({2, 3});
  b.units_[0].cargo.push_back(4);
  EXPECT_EQ(a.units_[0].path.size(), 2u);
  EXPECT_TRUE(a.units_[0].cargo.empty());
  EXPECT_NE(a, b);
}

TEST(UnitRecord, DefaultsAndHeight) {
  Unit u;
  EXPECT_EQ(u.strength, 1);
  EXPECT_EQ(u.max_strength, 1);
  EXPECT_EQ(u.facing, 4);
  EXPECT_EQ(u.body_facing, 32768);
  EXPECT_EQ(u.turret_facing, 32768);
  EXPECT_EQ(u.death_clock, -1.0);
  EXPECT_EQ(u.visible_mask, 0xFFFFFFFFu);
  EXPECT_EQ(u.target_unit, -1);
  EXPECT_EQ(u.carrier, -1);
  EXPECT_EQ(u.garrisoned, -1);
  EXPECT_EQ(u.w7.psionic_target, -1);
  EXPECT_EQ(u.tgt.mission, -1);
  EXPECT_TRUE(u.tgt.in_playfield);
  EXPECT_EQ(u.loco.block_patience, -1.0);
  EXPECT_EQ(u.vet.rank_seen, -1);
  u.height = 2;
  u.on_deck = 1;
  // A level is 104 leptons and the deck counts as four more: (2 + 4) * 104 = 624.
  EXPECT_EQ(u.height_leptons(), 624);
  Unit f;
  f.height = 1;
  f.flier = true;
  f.altitude = 300.7;
  // One level plus the altitude cut to a whole number: 104 + 300 = 404. Rounding would give 405.
  EXPECT_EQ(f.height_leptons(), 404);
  // A unit with no speed of its own uses the default passed in. Once speed is set, the default is
  // ignored and the factor applies: 2.0 * 0.5 = 1.0.
  EXPECT_EQ(unit_speed_cps(f, 3.0), 3.0);
  f.speed = 2.0;
  f.speed_factor = 0.5;
  EXPECT_EQ(unit_speed_cps(f, 3.0), 1.0);
}

TEST(AnimSeq, DefaultSetAndFrames) {
  AnimSeqMap anims;
  const UnitAnimSeq& d = anim_for_image(anims, "E1");
  EXPECT_EQ(seq_frame(d.walk, 2, 3), 23);
  // A frame past the end holds on the last one: 40 becomes 14 for an entry of 15 frames, and 134 +
  // 14 = 148.
  EXPECT_EQ(seq_frame(SeqEntry{134, 15, 0}, 5, 40), 148);
  EXPECT_EQ(seq_frame(d.walk, 1, -4), 14);
  EXPECT_EQ(seq_frame(SeqEntry{10, 0, 2}, 1, 0), 11);
  const auto map = testing::flat_map(2, 2);
  World w(map);
  UnitAnimSeq mine;
  mine.walk = {100, 4, 4};
  w.set_anim("E1", mine);
  EXPECT_EQ(anim_for_image(w.anims_, "E1").walk.start, 100);
  // Names are matched by case, so "e1" misses the entry for "E1" and gets the default set.
  EXPECT_EQ(anim_for_image(w.anims_, "e1"), default_anim());
  mine.walk.start = 200;
  w.set_anim("E1", mine);
  EXPECT_EQ(anim_for_image(w.anims_, "E1").walk.start, 200);
  EXPECT_EQ(UnitAnimSeq{}.ready, (SeqEntry{0, 1, 0}));
}

}  // namespace
}  // namespace qv7engine
