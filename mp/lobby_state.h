// The skirmish game-setup choices as a plain value, and the operations that keep its rules:
// which rows play, which colours are free, whether the players fit a map. No input or output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

// One row of the set-up: row 0 is the local player, rows 1 to 7 computer players.
struct LobbyRow {
  std::int32_t ai = -1;       // -1 closed; 0 brutal, 1 medium, 2 easy
  std::int32_t country = -2;  // index into the page's country list; -2 random
  std::int32_t color = -2;    // lobby colour 0..7; -2 random
  friend bool operator==(const LobbyRow&, const LobbyRow&) = default;
};

inline constexpr int kLobbyRows = 8;
inline constexpr int kLobbyHandleMax = 19;  // bytes of the player's name
inline constexpr int kLobbyRandom = -2;

struct LobbyState {
  std::string handle;
  std::array<LobbyRow, kLobbyRows> rows{};
  std::int32_t game_mode = 1;
  std::int32_t scen_index = 0;
  std::string scen_file;
  std::int32_t game_speed = 0;
  std::int32_t credits = 0;
  std::int32_t unit_count = 0;
  bool short_game = false;
  bool super_weapons = false;
  bool build_off_ally = false;
  bool mcv_repacks = false;  // the rules' "MCVRedeploys"
  bool crates = false;
  friend bool operator==(const LobbyState&, const LobbyState&) = default;
};

// Limits and defaults of the choices, from the rules' [MultiplayerDialogSettings].
struct LobbyRulesInfo {
  std::int32_t game_speed = 1;
  std::int32_t money = 10000;
  std::int32_t min_money = 5000;
  std::int32_t max_money = 10000;
  std::int32_t money_increment = 100;
  std::int32_t unit_count = 10;
  std::int32_t min_unit_count = 0;
  std::int32_t max_unit_count = 10;
  bool short_game = true;
  bool super_weapons = true;
  bool build_off_ally = true;
  bool mcv_redeploys = true;
  bool crates = true;
};

struct LobbyRgb {
  std::uint8_t r, g, b;
};

// The eight lobby colours as drawn, and the house colour scheme each becomes in the match.
inline constexpr std::array<LobbyRgb, 8> kLobbyColors{{{221, 226, 13},
                                                      {255, 25, 25},
                                                      {42, 116, 226},
                                                      {62, 209, 46},
                                                      {255, 160, 25},
                                                      {50, 215, 230},
                                                      {149, 40, 189},
                                                      {255, 154, 235}}};
inline constexpr std::array<int, 8> kColorScheme{0, 1, 5, 7, 2, 6, 4, 3};

LobbyState lobby_first_run(const LobbyRulesInfo& info);
bool lobby_row_active(const LobbyState& state, int row);
int lobby_ai_count(const LobbyState& state);
// Rows the page shows for a map of `max_players`: 1..8.
int lobby_visible_rows(int max_players);
// The row holding `color` (row 0 first, closed rows skipped), or -1.
int lobby_color_owner(const LobbyState& state, int color);
// Random, then every colour free or held by `row`, ascending.
std::vector<int> lobby_color_choices(const LobbyState& state, int row);
// Rows 1..7 only; a level outside 0..2 closes the row.
void lobby_set_ai(LobbyState& state, int row, int level);
bool lobby_set_color(LobbyState& state, int row, int color);
void lobby_set_country(LobbyState& state, int row, int country);
// Closes the rows a map of `max_players` cannot hold; never reopens one.
void lobby_apply_max_players(LobbyState& state, int max_players);
// 0 the players fit; 1 more players than the map holds; 2 nobody plays against the local player.
int lobby_validate(const LobbyState& state, int max_players);
void lobby_color_rgb(int color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
int lobby_color_to_house(int color);
// A computer level as the settings file's slot type (4 + level, 1 for none) and back.
int lobby_ai_to_slot_type(int level);
int lobby_slot_type_to_ai(int slot_type);
// A computer level as the match difficulty: brutal 2, medium 1, easy 0.
int lobby_ai_difficulty(int level);

}  // namespace qv7engine
