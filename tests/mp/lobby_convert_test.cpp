/*
 * Pins down how a lobby state turns into a match config. lobby_resolve settles the country and
 * colour of the open rows, and lobby_to_config builds the houses from the result and adds a
 * civilian house at the end. In a row the second value is the country and the third the colour,
 * and -2 asks for a random pick. All picks draw from one generator seeded by the context, so the
 * order and number of draws are part of the expected result, and two tests repeat the generator's
 * formula by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "mp/lobby_convert.h"

namespace lobby_convert_test {

using namespace qv7engine;

LobbyConvertCtx ctx_of(std::vector<std::string> countries, std::uint32_t seed) {
  LobbyConvertCtx ctx;
  ctx.countries = std::move(countries);
  ctx.seed = seed;
  ctx.tech_level = 7;
  ctx.scenario = "twinford.map";
  return ctx;
}

// Seven open rows compete for colours 0 to 7. Row 4 is closed, because -1 in the first place
// closes a row other than row 0, and row 5 holds country 1 and colour 3. The remaining six leave
// both choices to the generator.
LobbyState busy_state() {
  LobbyState s = lobby_first_run({});
  s.rows[0] = {-1, -2, -2};
  for (int r = 1; r < 8; ++r) s.rows[static_cast<size_t>(r)] = {r % 3, -2, -2};
  s.rows[4] = {-1, -2, -2};
  s.rows[5] = {0, 1, 3};
  return s;
}

TEST(LobbyConvert, SameStateAndSeedGiveTheSameMatch) {
  const LobbyState s = busy_state();
  const auto ctx = ctx_of({"A", "B", "C"}, 1234);
  EXPECT_EQ(lobby_to_config(s, ctx), lobby_to_config(s, ctx));
  // Seed 0 stands for kDefaultSeed, which the tests that pass 0 below rely on.
  EXPECT_EQ(lobby_resolve(s, ctx_of({"A", "B", "C"}, 0)), lobby_resolve(s, ctx_of({"A", "B", "C"}, kDefaultSeed)));
}

TEST(LobbyConvert, RandomColoursAreAllDifferentAndAvoidHeldOnes) {
  const LobbyState s = busy_state();
  for (std::uint32_t seed : {1u, 2u, 99u, 0xFFFFFFFFu}) {
    std::set<int> seen;
    for (const LobbyResolvedSlot& rs : lobby_resolve(s, ctx_of({"A", "B"}, seed))) {
      EXPECT_TRUE(seen.insert(rs.color).second) << "seed " << seed;
      // Rows 0 to 3 are settled before row 5, so their draws must already respect a colour that is
      // fixed further down the list.
      if (rs.row != 5) {
        EXPECT_NE(rs.color, 3);
      }
    }
    EXPECT_EQ(seen.size(), 7u);
  }
}

TEST(LobbyConvert, FixedChoicesUseNoGeneratorStep) {
  LobbyState s = lobby_first_run({});
  s.rows[0] = {-1, 1, 4};
  s.rows[1] = {2, 0, 6};
  const auto a = lobby_resolve(s, ctx_of({"A", "B"}, 1));
  const auto b = lobby_resolve(s, ctx_of({"A", "B"}, 77777));
  EXPECT_EQ(a, b);
  // Each entry reads row, country, colour. The seeds differ but nothing is left to draw, so the
  // result is the rows' own values.
  EXPECT_EQ(a, (std::vector<LobbyResolvedSlot>{{0, 1, 4}, {1, 0, 6}}));
}

// The generator's first steps from the built-in seed, worked by hand: one colour draw for row 0.
TEST(LobbyConvert, DrawsFollowTheDocumentedGenerator) {
  LobbyState s = lobby_first_run({});
  s.rows[0] = {-1, 0, -2};
  s.rows[1] = {-1, -2, -2};
  // One draw is one step of the generator, and the colour is taken from bits 8 to 10 of the new
  // state, giving 0 to 7.
  std::uint32_t x = kDefaultSeed * 1664525u + 1013904223u;
  const auto got = lobby_resolve(s, ctx_of({"A"}, 0));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].color, static_cast<int>((x >> 8) & 7u));
}

// A country draw costs its step even when the list has no or one name to pick from. Skipping the
// step for short lists would shift every later draw of the same seed.
TEST(LobbyConvert, FewerThanTwoCountriesStillStepButResolveToZero) {
  LobbyState s = lobby_first_run({});
  s.rows[0] = {-1, -2, 0};
  s.rows[1] = {2, -2, -2};
  // Row 0's country costs one step even though it resolves to 0, so row 1's colour moves on.
  std::uint32_t x = kDefaultSeed;
  x = x * 1664525u + 1013904223u;  // row 0 country
  x = x * 1664525u + 1013904223u;  // row 1 country
  int k = 0;
  // Row 0 holds colour 0, so row 1 draws again while it gets 0, and each repeat costs another
  // step.
  do {
    x = x * 1664525u + 1013904223u;
    k = static_cast<int>((x >> 8) & 7u);
  } while (k == 0);
  for (const std::vector<std::string>& countries : {std::vector<std::string>{}, std::vector<std::string>{"Only"}}) {
    const auto got = lobby_resolve(s, ctx_of(countries, 0));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].country, 0);
    EXPECT_EQ(got[1].country, 0);
    EXPECT_EQ(got[1].color, k);
  }
}

TEST(LobbyConvert, EmptyCountryListGivesEmptyNamesAndTheSideOfEmpty) {
  LobbyState s = lobby_first_run({});
  auto ctx = ctx_of({}, 5);
  SkirmishConfig cfg = lobby_to_config(s, ctx);
  EXPECT_EQ(cfg.slots[0].country, "");
  EXPECT_EQ(cfg.slots[0].side, 0);
  // Without side_of the side is 0. Once it is set it is asked even for an empty name, so both
  // houses get its answer for "", which is 2.
  ctx.side_of = [](const std::string& name) { return name.empty() ? 2 : 1; };
  cfg = lobby_to_config(s, ctx);
  EXPECT_EQ(cfg.slots[0].side, 2);
  EXPECT_EQ(cfg.slots[1].side, 2);
}

TEST(LobbyConvert, FirstRunWithTwoCountriesGivesThreeHouses) {
  const LobbyState s = lobby_first_run({});
  auto ctx = ctx_of({"Americans", "Russians"}, 42);
  ctx.side_of = [](const std::string& name) { return name == "Russians" ? 1 : 0; };
  const SkirmishConfig cfg = lobby_to_config(s, ctx);
  ASSERT_EQ(cfg.slots.size(), 3u);
  EXPECT_EQ(cfg.slots[0].country, "Americans");
  EXPECT_FALSE(cfg.slots[0].computer);
  EXPECT_EQ(cfg.slots[0].difficulty, 1);
  EXPECT_EQ(cfg.slots[0].color, lobby_color_to_house(0));
  EXPECT_TRUE(cfg.slots[1].computer);
  EXPECT_EQ(cfg.slots[1].difficulty, 0);
  EXPECT_TRUE(cfg.slots[1].combatant);
  EXPECT_EQ(cfg.slots[1].team, -1);
  EXPECT_EQ(cfg.slots[1].side, cfg.slots[1].country == "Russians" ? 1 : 0);
  // The civilian house follows the players' houses, belongs to no lobby row and has fixed values.
  const SkirmishSlot& civ = cfg.slots[2];
  EXPECT_EQ(civ.country, "Civilian");
  EXPECT_EQ(civ.side, 3);
  EXPECT_EQ(civ.color, 2);
  EXPECT_FALSE(civ.combatant);
  EXPECT_FALSE(civ.computer);
  EXPECT_EQ(civ.difficulty, 1);
}

TEST(LobbyConvert, OptionsAndMapAreCopied) {
  LobbyState s = lobby_first_run({});
  s.credits = 7500;
  s.unit_count = 4;
  s.game_speed = 2;
  s.crates = true;
  s.super_weapons = false;
  s.short_game = false;
  s.mcv_repacks = true;
  // Running both values shows that the flag is copied, since a fixed default could match just one
  // of them.
  for (bool boa : {true, false}) {
    s.build_off_ally = boa;
    const SkirmishConfig cfg = lobby_to_config(s, ctx_of({"A"}, 1));
    EXPECT_EQ(cfg.build_off_ally, boa);
    // The context's scenario goes to map_file, while map_name keeps this fixed value.
    EXPECT_EQ(cfg.map_name, "mapsmd03");
    EXPECT_EQ(cfg.map_file, "twinford.map");
    EXPECT_TRUE(cfg.use_map_file);
    EXPECT_EQ(cfg.credits, 7500.0);
    EXPECT_EQ(cfg.unit_count, 4);
    EXPECT_EQ(cfg.tech_level, 7);
    EXPECT_EQ(cfg.game_speed, 2);
    EXPECT_TRUE(cfg.crates);
    EXPECT_FALSE(cfg.superweapons);
    EXPECT_FALSE(cfg.short_game);
    EXPECT_EQ(cfg.mcv_repacks, 1);
    EXPECT_TRUE(cfg.shroud);
  }
  auto no_map = ctx_of({"A"}, 1);
  no_map.scenario.clear();
  EXPECT_FALSE(lobby_to_config(s, no_map).use_map_file);
}

TEST(LobbyConvert, ClosedRowsLeaveNoGapInHouseNumbers) {
  LobbyState s = lobby_first_run({});
  // Row 2 stays closed, so rows 0, 1 and 3 become houses 0, 1 and 2 and the civilian house is
  // number 3. The row's first value 0 comes out as difficulty 2.
  s.rows[3] = {0, 0, 5};
  const SkirmishConfig cfg = lobby_to_config(s, ctx_of({"A", "B"}, 3));
  ASSERT_EQ(cfg.slots.size(), 4u);
  EXPECT_EQ(cfg.slots[2].difficulty, 2);
  EXPECT_EQ(cfg.slots[2].color, lobby_color_to_house(5));
}

}  // namespace lobby_convert_test
