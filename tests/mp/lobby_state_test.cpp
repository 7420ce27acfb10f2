/*
 * Exercises the rules of the lobby's eight rows: row 0 is the player and rows 1 to 7 are computers
 * or closed. Each LobbyRow holds computer level, country and colour in that order, with -1 for no
 * computer and -2 for a random country or colour. Tests start from the first-run state, change it
 * through the setters and compare whole rows or states, so an unwanted side effect also fails. The
 * limit checks and the number conversions are tested as tables.
 */
#include <gtest/gtest.h>

#include "mp/lobby_state.h"

namespace lobby_state_test {

using namespace qv7engine;

LobbyState first_run() { return lobby_first_run(LobbyRulesInfo{}); }

// Row 0 has level -1, as a closed row does, yet it is in use; code that looks for closed rows has
// to treat it separately.
TEST(LobbyStateModel, FirstRunHasOneEasyOpponentAndFitsEightPlayers) {
  const LobbyState s = first_run();
  EXPECT_EQ(lobby_ai_count(s), 1);
  EXPECT_EQ(s.rows[1], (LobbyRow{2, -2, -2}));
  EXPECT_EQ(s.rows[0], (LobbyRow{-1, 0, 0}));
  EXPECT_EQ(lobby_validate(s, 8), 0);
  EXPECT_EQ(s.credits, 10000);
  EXPECT_EQ(s.unit_count, 10);
  EXPECT_EQ(s.game_speed, 1);
}

TEST(LobbyStateModel, FirstRunClampsTheRulesDefaults) {
  LobbyRulesInfo info;
  info.game_speed = 9;
  info.money = 50;      // below the minimum
  info.unit_count = 40;  // above the maximum
  const LobbyState s = lobby_first_run(info);
  EXPECT_EQ(s.game_speed, 6);
  EXPECT_EQ(s.credits, 5000);
  EXPECT_EQ(s.unit_count, 10);
}

// A row's own colour stays among its choices, so row 0 is still offered 0 while row 1 is not.
TEST(LobbyStateModel, ColourChoicesOfferRandomThenFreeColours) {
  const LobbyState s = first_run();
  EXPECT_EQ(lobby_color_choices(s, 0), (std::vector<int>{-2, 0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(lobby_color_choices(s, 1), (std::vector<int>{-2, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(LobbyStateModel, SetColourRefusesTakenAndOutOfRangeColours) {
  LobbyState s = first_run();
  lobby_set_ai(s, 3, 1);
  const LobbyState before = s;
  EXPECT_FALSE(lobby_set_color(s, 3, 0));  // held by row 0
  EXPECT_EQ(s, before);
  // Setting the colour a row already holds succeeds, because a row does not clash with itself.
  EXPECT_TRUE(lobby_set_color(s, 0, 0));
  lobby_set_ai(s, 2, 0);
  EXPECT_FALSE(lobby_set_color(s, 2, 9));
  EXPECT_TRUE(lobby_set_color(s, 2, 3));
  // Random can be shared: row 1 already has -2 and row 2 may take it too.
  EXPECT_TRUE(lobby_set_color(s, 2, -2));
  EXPECT_EQ(s.rows[2].color, -2);
  EXPECT_FALSE(lobby_set_color(s, 5, 4));  // closed row
  EXPECT_FALSE(lobby_set_color(s, 8, 4));
}

// Changing between levels 0 and 2 keeps the country and colour, while a level outside them closes
// the row and resets both to -2. Row 0 ignores the call.
TEST(LobbyStateModel, SetAiOutsideTheLevelsClosesTheRow) {
  LobbyState s = first_run();
  lobby_set_ai(s, 3, 0);
  lobby_set_color(s, 3, 5);
  lobby_set_country(s, 3, 4);
  lobby_set_ai(s, 3, 1);
  EXPECT_EQ(s.rows[3], (LobbyRow{1, 4, 5}));
  LobbyState by_seven = s, by_minus_one = s;
  lobby_set_ai(by_seven, 3, 7);
  lobby_set_ai(by_minus_one, 3, -1);
  EXPECT_EQ(by_seven, by_minus_one);
  EXPECT_EQ(by_seven.rows[3], (LobbyRow{-1, -2, -2}));
  const LobbyState before = s;
  lobby_set_ai(s, 0, 2);
  EXPECT_EQ(s, before);
}

TEST(LobbyStateModel, SetCountryIgnoresClosedRowsAndStoresNegativeAsRandom) {
  LobbyState s = first_run();
  lobby_set_country(s, 4, 3);
  EXPECT_EQ(s.rows[4].country, -2);
  lobby_set_country(s, 1, -7);
  EXPECT_EQ(s.rows[1].country, -2);
  lobby_set_country(s, 0, 6);
  EXPECT_EQ(s.rows[0].country, 6);
}

// Rows numbered at or above the limit are closed, so a limit of 2 leaves rows 0 and 1. Raising the
// limit later does not bring the lost computers back, and a limit of 0 closes row 1 as well.
TEST(LobbyStateModel, MaxPlayersClosesRowsAndNeverReopens) {
  LobbyState s = first_run();
  for (int r = 2; r < 8; ++r) lobby_set_ai(s, r, 1);
  lobby_apply_max_players(s, 2);
  EXPECT_EQ(lobby_ai_count(s), 1);
  for (int r = 2; r < 8; ++r) EXPECT_EQ(s.rows[static_cast<size_t>(r)], (LobbyRow{-1, -2, -2}));
  lobby_apply_max_players(s, 8);
  EXPECT_EQ(lobby_ai_count(s), 1);
  lobby_apply_max_players(s, 0);
  EXPECT_EQ(lobby_ai_count(s), 0);
}

// The result is 2 with no computers, 1 when the computers plus the player exceed the limit, and 0
// otherwise. Three computers make four players, which fails a limit of 3 and passes 4. The lack of
// computers is reported whatever the limit.
TEST(LobbyStateModel, ValidateTable) {
  struct Case {
    int computers;
    int limit;
    int want;
  } cases[] = {{0, 1, 2}, {0, 8, 2}, {3, 3, 1}, {3, 4, 0}, {1, 2, 0}, {1, 1, 1}, {7, 8, 0}};
  for (const Case& c : cases) {
    LobbyState s = first_run();
    // The first-run computer is removed first so that the loop sets the exact count, including
    // zero.
    lobby_set_ai(s, 1, -1);
    for (int r = 1; r <= c.computers; ++r) lobby_set_ai(s, r, 2);
    EXPECT_EQ(lobby_validate(s, c.limit), c.want) << c.computers << " vs " << c.limit;
  }
}

TEST(LobbyStateModel, ConversionsTable) {
  EXPECT_EQ(lobby_visible_rows(0), 1);
  EXPECT_EQ(lobby_visible_rows(12), 8);
  EXPECT_EQ(lobby_visible_rows(4), 4);
  std::uint8_t r = 0, g = 0, b = 0;
  lobby_color_rgb(8, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{96, 96, 96}));
  lobby_color_rgb(2, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{42, 116, 226}));
  EXPECT_EQ(lobby_color_to_house(-2), 0);
  EXPECT_EQ(lobby_color_to_house(3), 7);
  // Levels 0 to 2 survive the trip to a slot type and back; 5 is no level and returns as -1,
  // closed.
  for (int level : {-1, 0, 1, 2, 5}) EXPECT_EQ(lobby_slot_type_to_ai(lobby_ai_to_slot_type(level)), level >= 0 && level <= 2 ? level : -1);
  EXPECT_EQ(lobby_ai_to_slot_type(-1), 1);
  EXPECT_EQ(lobby_slot_type_to_ai(7), -1);
  // Difficulty runs opposite to the level, as 2 minus level, and a row with no computer gets the
  // middle value 1.
  EXPECT_EQ(lobby_ai_difficulty(0), 2);
  EXPECT_EQ(lobby_ai_difficulty(1), 1);
  EXPECT_EQ(lobby_ai_difficulty(2), 0);
  EXPECT_EQ(lobby_ai_difficulty(-1), 1);
}

TEST(LobbyStateModel, ColourOwnerSkipsClosedRows) {
  LobbyState s = first_run();
  // The colour is written directly because lobby_set_color refuses closed rows.
  s.rows[4].color = 6;  // a closed row holding a colour does not own it
  EXPECT_EQ(lobby_color_owner(s, 6), -1);
  EXPECT_EQ(lobby_color_owner(s, 0), 0);
  // Random has no owner, although row 1 holds -2 here.
  EXPECT_EQ(lobby_color_owner(s, -2), -1);
}

}  // namespace lobby_state_test
