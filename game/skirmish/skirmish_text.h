// The labels, hover texts and country names that the skirmish and multiplayer lobby pages draw,
// each the string table's text with an English fallback.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "mp/lobby_preview.h"

namespace qv7engine::skp {

struct Text {
  std::string skirmish_game, start_game, choose_map, back, battle, none, none_player;
  std::string ai_easy, ai_normal, ai_hard, random_ex, random_as_symbols;
  std::array<std::string, 8> color_abbrevs;
  std::string short_game_label, mcv_repacks_label, crates_label, super_weapons_label, build_off_ally_label;
  std::string game_speed_label, credits_label, unit_count_label;
  std::string select_engagement, game_type, game_map, use_map, random_map, cancel;
  std::string scenario_too_small, need_two_players, ok;
  std::vector<std::string> country_names;
  std::map<std::string, std::string> tips;  // by "STT:" key

  // Fills every entry; `countries` are rules names, shown as their "Name:" text when the table
  // has one.
  void load(const std::vector<std::string>& countries);
  // The hover text of a key, empty when none.
  const std::string& tip(const std::string& key) const;
  // A computer level's label: 0 hard, 1 normal, 2 easy, anything else none.
  const std::string& ai_label(int level) const;
};

}  // namespace qv7engine::skp
