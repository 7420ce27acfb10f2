// The unit roster of a player in a match played with the game's real rules: every infantry,
// vehicle and aircraft type of the rules lists that the player's country may build at the
// match's tech level.
#pragma once

#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"

namespace qv7engine {

// `rules_ini` is the document `rules` views; `allowed`, when given and not empty, holds the
// upper-case type names a campaign lets the player build. A type listed twice counts once, in
// the first list that names it. Writes one "[realplay-roster]" line after the roster table's
// own; the roster table's exceptions pass to the caller.
UnitRoster load_player_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art, const qv7assets::Ini& rules_ini,
                                   const std::string& country, int tech_cap,
                                   const std::vector<std::string>* allowed);

}  // namespace qv7engine
