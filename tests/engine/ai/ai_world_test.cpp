/*
 * Checks the house-level side of the computer player in a World: its records, base nodes,
 * survival, anger at other houses and defence. AiWorld sets up building types and houses but
 * enables no computer player, so a test calls enable_ai_house for the houses whose records it
 * reads in ai_houses_. Timed behaviour is reached by writing repair_frame_ directly instead of
 * running all the frames before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::flat_map;

// Building types: 0 yard (3x3), 1 refinery, 2 wall; houses 0 to 3 configured, all enemies.
struct AiWorld {
  qv7assets::MapFile map = flat_map(40, 40);
  World w{map};

  AiWorld() {
    std::vector<BuildingTypeDef> types(3);
    types[0].name = "YARD";
    types[0].construction_yard = true;
    types[0].foundation_w = types[0].foundation_h = 3;
    types[0].strength = 1000;
    types[0].cost = 2000;
    types[1].name = "PROC";
    types[1].strength = 900;
    types[1].cost = 2000;
    types[2].name = "WALL";
    types[2].wall = true;
    w.lookup_types_ = types;
    for (int h = 0; h < 4; ++h) w.set_house(h, HouseRec{h, h, "", h, true, h == 0});
  }

  int building(int type, int x, int y, int owner) {
    // Footprint and strength come from the type, so the building starts at full strength.
    const BuildingTypeDef& t = w.lookup_types_[static_cast<std::size_t>(type)];
    return w.add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, 0, 0, true, 0, false);
  }

  int unit(int x, int y, int owner) { return testing::add_test_tank(w, x, y, owner); }
};

TEST(AiHouseRecord, EnablingGrowsSeedsAndKeepsAnActiveEconomy) {
  AiWorld a;
  a.w.enable_ai_house(2, AiHouseConfig{});
  a.w.enable_ai_house(5, AiHouseConfig{});
  ASSERT_EQ(a.w.ai_houses_.size(), 6u);
  // Enabling house 5 grows the list to six records; the ones in the gaps exist but stay disabled.
  for (int h : {0, 1, 3, 4}) EXPECT_FALSE(a.w.ai_enabled(h)) << h;
  EXPECT_EQ(a.w.ai_houses_[4].base.queue_node, (std::array<std::int32_t, 2>{-1, -1}));
  EXPECT_EQ(a.w.ai_houses_[2].base.rng, 0x2545F491u);
  EXPECT_EQ(a.w.ai_houses_[2].team_rng, 0x2545F491u);
  EXPECT_EQ(a.w.ai_state(3), nullptr);
  ASSERT_NE(a.w.ai_state(2), nullptr);

  a.w.set_session_seed(77);
  // The session seed gives the two houses different generators, and enabling house 2 again must
  // not restart its own.
  const std::uint32_t base2 = a.w.ai_houses_[2].base.rng;
  EXPECT_NE(base2, a.w.ai_houses_[5].base.rng);
  a.w.enable_ai_house(2, AiHouseConfig{});
  EXPECT_EQ(a.w.ai_houses_[2].base.rng, base2);

  AiHouseConfig rich;
  rich.start_credits = 5000;
  a.w.enable_ai_house(1, rich);
  EXPECT_DOUBLE_EQ(a.w.ai_credits(1), 5000);
  // House 3 already has an active economy, so its wallet of 700 wins over start_credits and
  // reaches its queues. House 1 had none and starts with the 5000.
  HouseEcon& e = a.w.econ_slot(3);
  e.active = true;
  e.wallet = 700;
  a.w.enable_ai_house(3, rich);
  EXPECT_DOUBLE_EQ(a.w.ai_credits(3), 700);
  for (const ProductionState& q : e.queues.q) EXPECT_DOUBLE_EQ(q.credits, 700);
  EXPECT_EQ(a.w.ai_producing(3, 2), -1);
}

TEST(AiHouseRecord, BaseNodesLinkTheNearerNodeAndCaptureHandsOver) {
  AiWorld a;
  a.w.enable_ai_house(0, AiHouseConfig{});
  a.w.enable_ai_house(1, AiHouseConfig{});
  const int proc = a.building(1, 10, 10, 0);
  // The first two nodes are both 4 cells from the refinery, so the earlier one gets it. The third
  // is only 2 cells away but is of type 0. The given ids of 9 are replaced by a count from 0,
  // which leaves 3 as the next id.
  a.w.set_ai_base_nodes(0, {{9, 1, 14, 10, 5, true}, {9, 1, 6, 10, 5, true}, {9, 0, 10, 12, -1, false}});
  const auto& nodes = a.w.ai_houses_[0].base.nodes;
  EXPECT_EQ(nodes[0].id, 0);
  EXPECT_EQ(nodes[0].building, proc);  // a tie: the earlier node
  EXPECT_EQ(nodes[1].building, -1);
  EXPECT_EQ(a.w.ai_houses_[0].base.next_node_id, 3);

  a.w.set_ai_base_nodes(1, {{0, 1, 30, 30, -1, false}});
  a.w.capture_building(proc, 1, 0);
  EXPECT_TRUE(nodes[0].rebuild);
  EXPECT_EQ(nodes[0].building, -1);
  EXPECT_EQ(nodes[0].x, 10);
  // The new owner's free node of the same type takes the captured building and moves from x 30 to
  // the building's 10.
  EXPECT_EQ(a.w.ai_houses_[1].base.nodes[0].building, proc);
  EXPECT_EQ(a.w.ai_houses_[1].base.nodes[0].x, 10);
}

TEST(AiHouseRecord, WallsAloneAreNotAlive) {
  AiWorld a;
  a.building(2, 5, 5, 1);
  EXPECT_FALSE(a.w.ai_house_alive(1));
  EXPECT_TRUE(a.w.ai_house_out(1));
  a.building(0, 20, 20, 1);
  // The refinery does not pull the centre away from the yard at 20.
  a.building(1, 8, 8, 1);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(a.w.ai_base_centre(1, x, y));
  EXPECT_EQ(x, 20);
  EXPECT_TRUE(a.w.ai_house_out(-1));
  EXPECT_TRUE(a.w.ai_house_out(4));
}

TEST(AiAnger, DamageValueAndEnemyChoice) {
  AiWorld a;
  a.w.enable_ai_house(1, AiHouseConfig{});
  const int yard = a.building(0, 5, 5, 1);
  a.unit(30, 30, 2);
  a.building(0, 30, 30, 2);
  // Damage is valued by cost: 50 points on a yard of strength 1000 and cost 2000 make 50 * 2000 /
  // 1000 = 100.
  a.w.ai_note_damage(true, yard, 2, 50);
  EXPECT_EQ(a.w.ai_houses_[1].anger[2], 100);
  EXPECT_EQ(a.w.ai_houses_[1].enemy_house, 2);
  // A unit of strength 600 and cost 100: one point of damage is worth 0.16, which truncates.
  a.w.ai_houses_[1].config.edit([](AiHouseConfig& c) {
    c.team.unit_types.resize(1);
    c.team.unit_types[0].name = "TANK";
    c.team.unit_types[0].cost = 100;
  });
  const int own = a.unit(6, 9, 1);
  a.w.units_[static_cast<std::size_t>(own)].max_strength = 600;
  a.w.ai_note_damage(false, own, 3, 1);
  EXPECT_EQ(a.w.ai_houses_[1].anger[3], 0);
}

TEST(AiAnger, RivalBaseAfterTheHateDelay) {
  AiWorld a;
  AiHouseConfig cfg;
  cfg.hate_delays = 0;
  a.w.enable_ai_house(0, cfg);
  a.building(0, 5, 5, 0);
  a.building(0, 30, 30, 3);
  a.building(0, 20, 5, 2);
  HouseAiRec& rec = a.w.ai_houses_[0];
  // Even with a hate delay of 0, frame 104 brings no choice and 105 does. House 2's yard is 15
  // cells from house 0's and house 3's about 35, so the nearer rival is picked.
  a.w.repair_frame_ = 104;
  a.w.ai_pick_enemy_house(0, rec);
  EXPECT_EQ(rec.enemy_house, -1);
  a.w.repair_frame_ = 105;
  a.w.ai_pick_enemy_house(0, rec);
  EXPECT_EQ(rec.enemy_house, 2);
  EXPECT_EQ(rec.anger[2], 1);
}

TEST(AiHouseStep, DefenceChecksIntrudersWithinTwelveCells) {
  // The offsets are from the yard's cell: (12,0) is exactly 12 cells away and still counts, (12,1)
  // is about 12.04 and does not.
  for (const auto& [dx, dy, attacks] : {std::tuple{12, 0, true}, std::tuple{12, 1, false}}) {
    AiWorld a;
    a.w.houses_configured_ = true;
    a.w.enable_ai_house(0, AiHouseConfig{});
    a.building(0, 10, 10, 0);
    const int guard = a.unit(12, 14, 0);
    const int intruder = a.unit(10 + dx, 10 + dy, 1);
    // Unit 0 is the guard, the first unit added. Putting its type name in the roster makes it a
    // unit the house can command.
    a.w.ai_houses_[0].config.edit([&](AiHouseConfig& c) {
      c.team.unit_types.push_back({});
      c.team.unit_types[0].name = a.w.units_[0].type_name;
    });
    a.w.repair_frame_ = 210;
    a.w.step_ai_houses(1.0 / 15);
    EXPECT_EQ(a.w.units_[static_cast<std::size_t>(guard)].target_unit == intruder, attacks) << dx << "," << dy;
  }
}

}  // namespace
}  // namespace qv7engine
