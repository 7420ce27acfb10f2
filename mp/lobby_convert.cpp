/*
 * Turns a skirmish set-up into a match configuration. lobby_to_config copies the general options,
 * makes one house per slot that lobby_resolve returns, and closes with the neutral house. A single
 * generator serves country and colour draws alike, row by row, so adding, skipping or reordering a
 * draw can change what later rows get from the same seed.
 */
#include "mp/lobby_convert.h"

namespace qv7engine {

namespace {

// The set-up's own random stream: a draw is always the state shifted right by 8.
struct LobbyConvertLcg {
  std::uint32_t x;
  std::uint32_t draw() {
    // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat in short
    // cycles, so `draw() & 7` really uses bits 8 to 10 of the state.
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  }
};

}  // namespace

std::vector<LobbyResolvedSlot> lobby_resolve(const LobbyState& state, const LobbyConvertCtx& ctx) {
  const std::uint32_t n = static_cast<std::uint32_t>(ctx.countries.size());
  const std::uint32_t m = n > 0 ? n : 1;
  LobbyConvertLcg rng{ctx.seed != 0 ? ctx.seed : kDefaultSeed};
  bool used[8] = {};
  int used_count = 0;
  auto mark = [&](int c) {
    if (c >= 0 && c < 8 && !used[c]) {
      used[c] = true;
      ++used_count;
    }
  };
  // Colours chosen in any active row are marked before the first draw, so a random row 0 cannot
  // take the colour picked in row 3.
  for (int r = 0; r < kLobbyRows; ++r)
    if (lobby_row_active(state, r)) mark(state.rows[static_cast<size_t>(r)].color);

  std::vector<LobbyResolvedSlot> out;
  for (int r = 0; r < kLobbyRows; ++r) {
    if (!lobby_row_active(state, r)) continue;
    const LobbyRow& row = state.rows[static_cast<size_t>(r)];
    std::int32_t country = row.country;
    // A negative index becomes huge as unsigned: with 9 countries, -1 turns into 4294967295 and
    // counts as random.
    if (static_cast<std::uint32_t>(country) >= m) {
      const std::uint32_t v = rng.draw();
      country = n >= 2 ? static_cast<std::int32_t>(v % n) : 0;
    }
    std::int32_t color = row.color;
    if (color < 0 || color > 7) {
      int k = static_cast<int>(rng.draw() & 7u);
      // With all eight colours used the loop would never end, so the first draw then stands and a
      // colour repeats.
      if (used_count < 8)
        while (used[k]) k = static_cast<int>(rng.draw() & 7u);
      mark(k);
      color = k;
    }
    out.push_back({r, country, color});
  }
  return out;
}

SkirmishConfig lobby_to_config(const LobbyState& state, const LobbyConvertCtx& ctx) {
  SkirmishConfig cfg;
  cfg.map_file = ctx.scenario;
  cfg.use_map_file = !ctx.scenario.empty();
  cfg.credits = static_cast<double>(state.credits);
  cfg.unit_count = state.unit_count;
  cfg.tech_level = ctx.tech_level;
  cfg.crates = state.crates;
  cfg.superweapons = state.super_weapons;
  cfg.short_game = state.short_game;
  cfg.game_speed = state.game_speed;
  cfg.mcv_repacks = state.mcv_repacks ? 1 : 0;
  cfg.build_off_ally = state.build_off_ally;
  for (const LobbyResolvedSlot& rs : lobby_resolve(state, ctx)) {
    SkirmishSlot slot;
    if (rs.country >= 0 && static_cast<size_t>(rs.country) < ctx.countries.size())
      slot.country = ctx.countries[static_cast<size_t>(rs.country)];
    slot.side = ctx.side_of ? ctx.side_of(slot.country) : 0;
    slot.color = lobby_color_to_house(rs.color);
    slot.team = -1;
    slot.combatant = true;
    slot.computer = rs.row != 0;
    slot.difficulty = rs.row == 0 ? 1 : lobby_ai_difficulty(state.rows[static_cast<size_t>(rs.row)].ai);
    cfg.slots.push_back(slot);
  }
  cfg.slots.push_back(lobby_neutral_slot());
  return cfg;
}

SkirmishSlot lobby_neutral_slot() {
  SkirmishSlot civ;
  civ.side = 3;
  civ.color = 2;
  civ.country = "Civilian";
  civ.team = -1;
  civ.combatant = false;
  civ.computer = false;
  civ.difficulty = 1;
  return civ;
}

}  // namespace qv7engine
