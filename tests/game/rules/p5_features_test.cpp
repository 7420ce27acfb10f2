/*
 * Checks which optional match features enable_p5_features switches on in a World and how the crate
 * random numbers are seeded. A test edits the configuration of a P5 and then calls run, since the
 * settings are read at that moment. The override and the last seed used are globals shared between
 * tests, so the fixture resets them. Equal seeds are expected to give equal crates and an equal
 * generator state.
 */
#include "game/rules/p5_features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/rules_text.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::RulesText;

// Holds two human slots and one computer. As w is built from map, map has to be declared before
// it.
struct P5 {
  qv7assets::MapFile map = testing::flat_map(24, 24);
  World w{map};
  RulesText rules{"[General]\nVeteranRatio=4\n[CrateRules]\nCrateRegen=2\n"};
  BuildingAssets buildings;
  SkirmishConfig cfg;
  std::vector<std::vector<UnitTypeDef>> rosters;

  P5() {
    buildings.types.resize(2);
    buildings.types[0].cost = 800;
    buildings.types[1].cost = 2500;
    cfg.slots.resize(3);
    cfg.slots[2].computer = true;
    g_crate_seed_override = -1;
    g_crate_seed_used = 0;
  }
  // Clears the override so that a seed forced by one test does not reach the next.
  ~P5() { g_crate_seed_override = -1; }
  void run() { enable_p5_features(w, rules.rules, buildings, cfg, rosters); }
  // Unplaced entries stay in crates_ with a cell_x of -1, so the vector's size would not give the
  // number on the map.
  int laid() const {
    int n = 0;
    for (const Crate& c : w.crates_) n += c.cell_x != -1 ? 1 : 0;
    return n;
  }
};

UnitTypeDef entry(const std::string& name, std::uint8_t kind, bool goodie) {
  UnitTypeDef d;
  d.name = name;
  d.kind = kind;
  d.combat.image = name;
  d.combat.crate_goodie = goodie;
  return d;
}

TEST(EnableP5Features, ASkirmishWithoutCratesGetsVeterancyOnly) {
  P5 p;
  p.run();
  EXPECT_TRUE(p.w.vet_any_);
  EXPECT_EQ(p.w.vet_rules_.veteran_ratio, 4.0);
  EXPECT_EQ(p.w.vet_building_costs_, (std::vector<std::int32_t>{800, 2500}));
  EXPECT_FALSE(p.w.crates_any_);
  EXPECT_TRUE(p.w.crates_.empty());
}

// The pool runs through the rosters in order. E1 is left out despite its goodie mark because its
// kind is 0, and MTNK because it lacks the mark.
TEST(EnableP5Features, TwoHumansAndAComputerStartWithTwoCrates) {
  P5 p;
  p.cfg.crates = true;
  p.rosters = {{entry("E1", 0, true), entry("HTNK", 1, true), entry("MTNK", 1, false)},
               {entry("APOC", 1, true)}};
  p.run();
  ASSERT_TRUE(p.w.crates_any_);
  EXPECT_EQ(p.laid(), 2);
  EXPECT_EQ(p.w.crate_rules_.regen, 2.0);
  ASSERT_EQ(p.w.crate_pool_.size(), 2u);
  EXPECT_EQ(p.w.crate_pool_[0].image, "HTNK");
  EXPECT_EQ(p.w.crate_pool_[1].image, "APOC");
  EXPECT_EQ(g_crate_seed_used, 0x51563752u);
}

TEST(EnableP5Features, TheSessionSeedSeedsTheCrates) {
  P5 p;
  p.cfg.crates = true;
  p.w.set_session_seed(1234);
  p.run();
  EXPECT_EQ(g_crate_seed_used, 1234u);
}

// Crates are on here although cfg.crates was never set. Placing one by hand in both worlds shows
// that the spelling of the map name changes neither the crates nor the generator.
TEST(EnableP5Features, ACampaignMissionIsSeededFromItsMapNameWithoutInitialCrates) {
  P5 a;
  a.cfg.campaign_map = "all03t.map";
  a.run();
  ASSERT_TRUE(a.w.crates_any_);
  EXPECT_EQ(a.laid(), 0);
  EXPECT_EQ(g_crate_seed_used, crate_map_seed("ALL03T.MAP"));
  EXPECT_EQ(a.w.crate_rng_, GameRandom(crate_map_seed("all03t.map")));
  ASSERT_TRUE(a.w.place_crate(5, 5, -1));

  P5 b;
  b.cfg.campaign_map = "ALL03T.MAP";
  b.run();
  ASSERT_TRUE(b.w.place_crate(5, 5, -1));
  EXPECT_EQ(a.w.crates_, b.w.crates_);
  EXPECT_EQ(a.w.crate_rng_, b.w.crate_rng_);
}

TEST(EnableP5Features, TheMapSeedIsFnv1aOfTheUpperCaseName) {
  EXPECT_EQ(crate_map_seed(""), 0x811c9dc5u);
  EXPECT_EQ(crate_map_seed("a"), 0xc40bf6ccu);  // FNV-1a of "A"
  EXPECT_EQ(crate_map_seed("a"), crate_map_seed("A"));
}

TEST(EnableP5Features, AnOverrideOf7SeedsEveryMatch) {
  for (int campaign = 0; campaign < 2; ++campaign) {
    P5 p;
    p.cfg.crates = true;
    if (campaign != 0) p.cfg.campaign_map = "sov01.map";
    p.w.set_session_seed(99);
    // Must follow the construction of p, whose constructor resets the override.
    g_crate_seed_override = 7;
    p.run();
    EXPECT_EQ(g_crate_seed_used, 7u);
    // Constructing q sets g_crate_seed_used back to 0, so the seed has to be checked before this
    // point. The second world is set up directly, with two players for the two human slots, as the
    // yardstick for the first.
    P5 q;
    q.w.enable_veterancy(VeterancyRules{}, {});
    World::CrateConfig c;
    c.seed = 7;
    c.players = 2;
    c.initial_crates = campaign == 0;
    c.rules.regen = 2.0;
    ASSERT_TRUE(q.w.enable_crates(c));
    EXPECT_EQ(p.w.crates_, q.w.crates_);
    EXPECT_EQ(p.w.crate_rng_, q.w.crate_rng_);
  }
}

}  // namespace
}  // namespace qv7engine
