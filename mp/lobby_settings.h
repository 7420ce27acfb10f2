// The skirmish choices in the settings file: [MultiPlayer] keeps the player's own name, colour
// and country, [Skirmish] the map, options and the seven computer rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ini_doc.h"
#include "mp/lobby_state.h"

namespace qv7engine {

// Sets the set-up's keys in `doc`; writes nothing else and removes nothing.
void lobby_store(const LobbyState& state, IniDoc& doc, const std::vector<std::string>& countries);
// `defaults` with every key present in `doc` applied, then repaired into the model's rules.
// Never fails: whatever cannot be read keeps its default or is repaired.
LobbyState lobby_load(const IniDoc& doc, const LobbyState& defaults, const LobbyRulesInfo& info,
                      const std::vector<std::string>& countries);
// Every byte as lower-case hex followed by a comma: "abc" is "61,62,63,".
std::string lobby_handle_encode(std::string_view handle);
// The inverse, forgiving: blanks inside a piece are dropped, pieces that are no number or lie
// outside 1..255 are skipped, and the result is cut to 19 bytes.
std::string lobby_handle_decode(std::string_view text);

}  // namespace qv7engine
