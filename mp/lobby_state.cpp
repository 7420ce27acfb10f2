/*
 * Holds the rules for the rows of a skirmish lobby. Row 0 is the player and counts as active
 * whatever its fields say; the later rows are computer players or closed. The setters enforce that
 * a colour belongs to one active row at a time by asking lobby_color_owner, while random may be
 * shared. The remaining functions check a set-up before the game starts and translate levels and
 * colours into other numberings.
 */
#include "mp/lobby_state.h"

#include <algorithm>

namespace qv7engine {

namespace {

// Resets every field, so the row's earlier country and colour are forgotten.
void lobby_state_close_row(LobbyRow& row) { row = LobbyRow{}; }

bool lobby_state_valid_row(int row) { return row >= 0 && row < kLobbyRows; }

}  // namespace

LobbyState lobby_first_run(const LobbyRulesInfo& info) {
  LobbyState s;
  s.rows[0] = {-1, 0, 0};
  // One opponent at level 2, so a first set-up passes lobby_validate wherever two players are
  // allowed.
  s.rows[1] = {2, kLobbyRandom, kLobbyRandom};
  s.game_speed = std::clamp(info.game_speed, 0, 6);
  s.credits = std::max(std::min(info.money, info.max_money), info.min_money);
  s.unit_count = std::max(std::min(info.unit_count, info.max_unit_count), info.min_unit_count);
  s.short_game = info.short_game;
  s.super_weapons = info.super_weapons;
  s.build_off_ally = info.build_off_ally;
  s.mcv_repacks = info.mcv_redeploys;
  s.crates = info.crates;
  return s;
}

bool lobby_row_active(const LobbyState& state, int row) {
  if (row == 0) return true;
  return row > 0 && row < kLobbyRows && state.rows[static_cast<size_t>(row)].ai != -1;
}

int lobby_ai_count(const LobbyState& state) {
  int n = 0;
  for (int r = 1; r < kLobbyRows; ++r) {
    const int ai = state.rows[static_cast<size_t>(r)].ai;
    if (ai >= 0 && ai <= 2) ++n;
  }
  return n;
}

int lobby_visible_rows(int max_players) { return std::clamp(max_players, 1, kLobbyRows); }

int lobby_color_owner(const LobbyState& state, int color) {
  if (color < 0 || color > 7) return -1;
  for (int r = 0; r < kLobbyRows; ++r) {
    // A colour left in a closed row does not block others.
    if (!lobby_row_active(state, r)) continue;
    if (state.rows[static_cast<size_t>(r)].color == color) return r;
  }
  return -1;
}

std::vector<int> lobby_color_choices(const LobbyState& state, int row) {
  std::vector<int> out{kLobbyRandom};
  for (int c = 0; c < 8; ++c) {
    const int owner = lobby_color_owner(state, c);
    // The row's own colour stays on offer. If row 0 holds 0 and row 1 holds 3, row 1 may choose
    // random or 1 to 7.
    if (owner == -1 || owner == row) out.push_back(c);
  }
  return out;
}

void lobby_set_ai(LobbyState& state, int row, int level) {
  if (row < 1 || row >= kLobbyRows) return;
  LobbyRow& r = state.rows[static_cast<size_t>(row)];
  // Changing the level keeps country and colour; any other level closes the row.
  if (level >= 0 && level <= 2)
    r.ai = level;
  else
    lobby_state_close_row(r);
}

bool lobby_set_color(LobbyState& state, int row, int color) {
  if (!lobby_state_valid_row(row) || !lobby_row_active(state, row)) return false;
  if (color != kLobbyRandom) {
    if (color < 0 || color > 7) return false;
    const int owner = lobby_color_owner(state, color);
    // All tests come before the write, so a refusal changes nothing. Choosing the colour already
    // held succeeds.
    if (owner != -1 && owner != row) return false;
  }
  state.rows[static_cast<size_t>(row)].color = color;
  return true;
}

void lobby_set_country(LobbyState& state, int row, int country) {
  if (!lobby_state_valid_row(row) || !lobby_row_active(state, row)) return;
  // There is no upper check here, so the caller must pass an index from its own country list.
  state.rows[static_cast<size_t>(row)].country = country < 0 ? kLobbyRandom : country;
}

void lobby_apply_max_players(LobbyState& state, int max_players) {
  if (max_players >= kLobbyRows) return;
  // A limit of 4 closes rows 4 and up. The floor of 1 protects the player's row from a limit of 0
  // or less.
  for (int r = std::max(max_players, 1); r < kLobbyRows; ++r) lobby_state_close_row(state.rows[static_cast<size_t>(r)]);
}

int lobby_validate(const LobbyState& state, int max_players) {
  const int n = 1 + lobby_ai_count(state);
  // 1 means too many players, 2 no opponent. Three computers on a two-player map make 4 > 2, so 1.
  if (n > max_players) return 1;
  if (n == 1) return 2;
  return 0;
}

void lobby_color_rgb(int color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  // Random is no index into the table, so it is shown as grey.
  if (color < 0 || color > 7) {
    r = g = b = 96;
    return;
  }
  const LobbyRgb& c = kLobbyColors[static_cast<size_t>(color)];
  r = c.r;
  g = c.g;
  b = c.b;
}

int lobby_color_to_house(int color) {
  return color < 0 || color > 7 ? 0 : kColorScheme[static_cast<size_t>(color)];
}

// Levels 0, 1 and 2 become 4, 5 and 6, and everything else 1; lobby_slot_type_to_ai turns that 1
// back into -1.
int lobby_ai_to_slot_type(int level) { return level >= 0 && level <= 2 ? 4 + level : 1; }

int lobby_slot_type_to_ai(int slot_type) { return slot_type >= 4 && slot_type <= 6 ? slot_type - 4 : -1; }

int lobby_ai_difficulty(int level) {
  // The scale runs the other way: 0, 1, 2 become 2, 1, 0, and an unknown level gets the middle.
  if (level == 0) return 2;
  if (level == 2) return 0;
  return 1;
}

}  // namespace qv7engine
