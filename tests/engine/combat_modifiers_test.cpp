/*
 * Checks the rules World keeps for each house and target: rate of fire and firepower multipliers,
 * the iq, which units and structures are legal targets, the mission table and the seeding of the
 * random streams. The fixture gives each of its tests a new world on a 10x10 map, but within a
 * test the steps build on one another, so a flag set early still holds later unless it is put
 * back. Moving a line can therefore change what a later check proves.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// The map must stay declared before w, which is built from it.
class Modifiers : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(10, 10);
  World w{map};
};

TEST_F(Modifiers, HandicapThenComputerThenOne) {
  // Setting house 2 grows the tables to three entries and fills houses 0 and 1 with neutral
  // values: flag 0, factor 1.0. The rate becomes 30 x 1.5 = 45 frames.
  w.set_house_handicap(2, 1.2, 1.5);
  EXPECT_EQ(w.house_rof_frames(2, 30), 45);
  EXPECT_EQ(w.house_firepower_mul(2), 1.2);
  EXPECT_EQ(w.handicap_set_, (std::vector<std::uint8_t>{0, 0, 1}));
  EXPECT_EQ(w.handicap_fp_, (std::vector<double>{1.0, 1.0, 1.2}));
  // House 1 has no handicap, so its computer settings count: 30 x 2.0 = 60 frames. House 0 has
  // neither and keeps its 31 frames.
  w.ai_houses_.resize(2);
  w.ai_houses_[1].enabled = true;
  w.ai_houses_[1].config.edit([](qv7engine::AiHouseConfig& c) {
    c.mods.fire_power = 0.75;
    c.mods.rof = 2.0;
  });
  EXPECT_EQ(w.house_firepower_mul(1), 0.75);
  EXPECT_EQ(w.house_rof_frames(1, 30), 60);
  EXPECT_EQ(w.house_firepower_mul(0), 1.0);
  EXPECT_EQ(w.house_rof_frames(0, 31), 31);
  // A negative house is ignored, and the tables keep their size.
  w.set_house_handicap(-1, 9, 9);
  EXPECT_EQ(w.handicap_set_.size(), 3u);
}

TEST_F(Modifiers, Iq) {
  EXPECT_EQ(w.house_iq(0), 0);  // human
  EXPECT_EQ(w.house_iq(1), 5);
  EXPECT_EQ(w.house_iq(-2), 5);
  // A set value replaces the default, for the human house too.
  w.set_house_iq(0, 3);
  EXPECT_EQ(w.house_iq(0), 3);
  // -1 means not set, so house 4 answers 5 again, though the table has grown to reach it.
  w.set_house_iq(4, -1);
  EXPECT_EQ(w.house_iq(4), 5);
  EXPECT_EQ(w.house_iq_, (std::vector<std::int32_t>{3, -1, -1, -1, -1}));
}

TEST_F(Modifiers, LegalUnitTargets) {
  w.add_combat_unit(1, 1, 1, UnitCombat{});
  Unit& u = w.units_[0];
  EXPECT_TRUE(w.legal_threat_unit(0, 0));
  u.tgt.mission = kMissionHarmless;
  EXPECT_FALSE(w.legal_threat_unit(0, 0));
  u.tgt.mission = kMissionSelling;
  EXPECT_FALSE(w.legal_threat_unit(0, 0));
  u.tgt.mission = kMissionSleep;
  EXPECT_TRUE(w.legal_threat_unit(0, 0));
  w.passive_houses_ = {0, 1};
  EXPECT_TRUE(w.legal_threat_unit(0, 0));  // reaction rules off
  // The passive list counts only once these rules are on; the same list changed nothing a line
  // earlier.
  w.w7_rules_.enabled = true;
  EXPECT_FALSE(w.legal_threat_unit(0, 0));
  // Each cause is taken back before the next is set, so that every refusal below has a single
  // reason.
  w.passive_houses_.clear();
  u.tgt.tgt_type.insignificant = 1;
  EXPECT_FALSE(w.legal_threat_unit(0, 0));
  u.tgt.tgt_type.insignificant = 0;
  u.carrier = 3;
  EXPECT_FALSE(w.legal_threat_unit(0, 0));
  // An index past the last unit is refused, not read.
  EXPECT_FALSE(w.legal_threat_unit(0, 5));
}

TEST_F(Modifiers, LegalBuildingTargets) {
  const int b = w.add_building(0, 2, 2, 1, 1, 1, 10, 0, 0, true, 0, false);
  EXPECT_TRUE(w.legal_threat_building(0, b));
  w.set_building_target_flags(b, true, true);
  w.passive_houses_ = {0, 1};
  EXPECT_TRUE(w.legal_threat_building(0, b));
  w.w7_rules_.enabled = true;
  EXPECT_FALSE(w.legal_threat_building(0, b));
  w.set_playfield(true, false, 0, 0, 0, 0, 0);
  EXPECT_FALSE(w.legal_threat_building(0, b));  // insignificant and passive
  // The passive list still stands, so clearing the first flag is enough to make the structure
  // legal again. For units the passive list alone refuses.
  w.set_building_target_flags(b, false, true);
  EXPECT_TRUE(w.legal_threat_building(0, b));
  w.set_building_target_flags(b, false, false);
  EXPECT_FALSE(w.legal_threat_building(0, b));
  // An unknown index is ignored here and refused as a target below.
  w.set_building_target_flags(99, true, true);
  EXPECT_FALSE(w.legal_threat_building(0, 99));
}

TEST_F(Modifiers, PsionicTarget) {
  UnitCombat p;
  p.targeting.immune_to_psionics = true;
  w.add_combat_unit(1, 1, 1, p);
  w.add_combat_unit(1, 2, 1, UnitCombat{});
  EXPECT_FALSE(w.psionic_target_ok(0));
  EXPECT_TRUE(w.psionic_target_ok(1));
  // Only units 0 and 1 exist, so index 2 is refused.
  EXPECT_FALSE(w.psionic_target_ok(2));
}

TEST(MissionControl, Table) {
  EXPECT_EQ(mission_control(kMissionSleep), (MissionControl{false, false, false, false, true}));
  EXPECT_EQ(mission_control(kMissionSticky), (MissionControl{false, true, true, false, false}));
  EXPECT_EQ(mission_control(kMissionHarmless), (MissionControl{true, false, false, true, false}));
  EXPECT_EQ(mission_control(kMissionAttackMove), (MissionControl{false, false, true, true, false}));
  // A number such as 77 still gets a full row, the same as that of kMissionAttackMove.
  EXPECT_EQ(mission_control(77), (MissionControl{false, false, true, true, false}));
}

TEST(SessionSeed, ReseedsEveryStream) {
  const auto map = testing::flat_map(4, 4);
  World w(map);
  // The houses must exist before the seed is set, since their streams are seeded by that call.
  w.ai_houses_.resize(2);
  w.set_session_seed(12345);
  EXPECT_EQ(w.session_seed_, 12345u);
  EXPECT_EQ(w.proj_rng_.state, 0xe260873fu);
  EXPECT_EQ(w.combat_rng_.state, 0x3ffe57b0u);
  EXPECT_EQ(w.ore_rng_.state, 0xbe126714u);
  EXPECT_EQ(w.bridge_rng_, 0xe6b009ebu);
  EXPECT_EQ(w.crate_rng_, GameRandom(12345));
  EXPECT_EQ(w.session_stream_seed(24301, 7), 1289293641u);
  // The two streams of one house start from the same base number and differ only by the salts 2
  // and 102.
  EXPECT_EQ(w.ai_houses_[1].base.rng, w.session_stream_seed(0x2545f491u, 2));
  EXPECT_EQ(w.ai_houses_[1].team_rng, w.session_stream_seed(0x2545f491u, 102));

  World z(map);
  z.ai_houses_.resize(1);
  // Both streams are moved on first, to show what seed 0 does: the crate stream stays where it
  // was, while the projectile stream goes back to its fixed start.
  z.crate_rng_.next();
  const GameRandom crates = z.crate_rng_;
  z.proj_rng_.next();
  z.set_session_seed(0);
  EXPECT_EQ(z.crate_rng_, crates);
  EXPECT_EQ(z.proj_rng_.state, 0x9e3779b9u);
  EXPECT_EQ(z.ai_houses_[0].base.rng, 0x2545f491u);
  EXPECT_EQ(z.ai_houses_[0].team_rng, 0x2545f491u);
  // With session seed 0 the base number comes back unmixed, whatever the salt.
  EXPECT_EQ(z.session_stream_seed(77, 3), 77u);

  World a(map), b(map);
  a.set_session_seed(99);
  b.set_session_seed(99);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace qv7engine
