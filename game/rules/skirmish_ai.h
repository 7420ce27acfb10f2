// The computer players' configuration from the game's rules, the building tables, the unit
// roster and the AI data file, and the arming of a skirmish's computer slots. Everything here
// runs once at match set-up; nothing fails: absent keys give their defaults and unknown names
// resolve to nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/ai_house_config.h"
#include "game/assets/building_assets.h"
#include "engine/world/skirmish_config.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"

namespace qv7engine {

class World;

// The base half of a computer player's configuration; `team` stays at its defaults.
AiHouseConfig make_ai_config(const BuildingAssets& assets, const qv7assets::Rules& rules,
                             AiDifficulty difficulty, double credits, int side,
                             const std::string& country);

// The team side: roster, AI data with its triggers, factories, waypoints around (x, y) (the
// map's own replace them by number) and the team rules. Logs the "[ai-trigger]" and "[ai-team]"
// count lines unless `report` is false.
AiTeamConfig make_ai_team_config(const BuildingAssets& assets, const UnitRoster& roster,
                                 const qv7assets::Rules& rules, const qv7assets::Ini& aimd,
                                 AiDifficulty difficulty, int x, int y, bool triggers_enabled,
                                 const qv7assets::MapFile* map, bool report = true);

// The rules' [BuildingTypes] positions in the roster, and the role bits of every roster building.
void fill_ai_building_maps(AiTeamConfig& teams, const BuildingAssets& assets, const qv7assets::Rules& rules,
                           const qv7assets::Ini& rules_ini);

// The 32 script waypoints: the eight cells at distance 4 around (x, y), four times over.
std::vector<Cellxy> make_ai_waypoints(int x, int y);

// A complete configuration for one computer slot. Logs the "[ai] slot side=" line (and the
// team side's count lines) unless `report` is false.
AiHouseConfig make_ai_slot_config(const SkirmishSlot& slot, double credits, const BuildingAssets& assets,
                                  const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini,
                                  const UnitRoster& roster, const qv7assets::Ini& aimd, int x, int y,
                                  const qv7assets::MapFile* map, bool report = true);

// Enables every active computer slot of the set-up as a computer house, its waypoints around
// the first human building (or unit, or the map centre). `report` false: an arming that its
// caller replaces (see SkirmishAiData::armed_again) logs no slot lines.
void arm_skirmish_ai(World& w, const SkirmishConfig& cfg, const BuildingAssets& assets,
                     const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini, const UnitRoster& roster,
                     const qv7assets::Ini& aimd, const qv7assets::MapFile* map, const UnitAssets& unit_art,
                     bool report = true);

namespace aiside {

// The items of a comma list before any ';', trimmed, upper-cased, empty ones dropped.
std::vector<std::string> csv_tokens(std::string value);

// The country a computer player of the side plays: the given one when the side's [Sides] list
// names it (or the list is empty, or there are no rules), else "Russians" (side 1) or "Americans".
std::string house_country(int side, const std::string& country, const qv7assets::Rules* rules);

// Whether a building or unit type belongs to the side and country by its planning side and
// its owner, required and forbidden house lists.
bool owned_by(const qv7assets::Rules& rules, const std::string& type, int side, const std::string& country);

// The roster index of the first owned item of an [AI] list when it is usable; -1 otherwise.
std::int32_t pick_from_list(const qv7assets::Rules& rules, const char* key, int side, const std::string& country,
                            const BuildingAssets& assets);

}  // namespace aiside

}  // namespace qv7engine
