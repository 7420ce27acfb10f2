#pragma once
// The computer players' match: four computer houses (easy, medium, brutal and one more medium)
// on the game folder's four-player lake map, launched as a skirmish with the folder's AI data
// and stepped with real play's superweapon grants after every World step. The match test and
// the match benchmark play it. Header-only, like match_tables.h.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/rules/player_rules.h"
#include "game/rules/real_play.h"
#include "game/rules/superweapon_rules.h"
#include "game/skirmish/skirmish_launch.h"
#include "tests/gamedata/ai_four_map.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace qv7gamedata {

inline constexpr int kAiMatchHouses = 4;
inline constexpr int kAiMatchDifficulty[kAiMatchHouses] = {0, 1, 2, 1};

// What every launch of the match reads from the folder, read once.
struct AiMatchTables {
  std::string folder;
  const qv7assets::Ini* rules_ini = nullptr;
  qv7assets::Rules rules;
  qv7engine::BuildingAssets buildings;
  qv7engine::UnitRoster roster;  // both sides' units, each type once
  qv7assets::Ini aimd;
  std::vector<qv7engine::RpSuperweapon> sw_table;
  qv7engine::NukeRules nuke;
};

inline std::unique_ptr<AiMatchTables> load_ai_match_tables(const std::string& folder, const qv7assets::Ini& rules_ini,
                                                           const GorgeBattleRules& battle) {
  auto t = std::make_unique<AiMatchTables>();
  t->folder = folder;
  t->rules_ini = &rules_ini;
  t->rules = qv7assets::Rules::load(rules_ini);
  t->buildings = folder_building_assets(folder, t->rules, battle.art);
  for (const char* country : {"Americans", "Russians"})
    for (qv7engine::UnitTypeDef& u :
         folder_unit_roster(folder, t->rules, rules_ini, battle.art, country, 10).types)
      if (std::none_of(t->roster.types.begin(), t->roster.types.end(),
                       [&](const qv7engine::UnitTypeDef& r) { return r.name == u.name; }))
        t->roster.types.push_back(std::move(u));
  t->aimd = qv7engine::load_aimd_or_empty(folder);
  t->sw_table = qv7engine::rp_superweapon_table(t->buildings, t->rules);
  t->nuke = qv7engine::resolve_superweapon(t->rules);
  return t;
}

inline qv7engine::SkirmishConfig ai_match_config() {
  qv7engine::SkirmishConfig cfg;
  for (int i = 0; i < kAiMatchHouses; ++i)
    cfg.slots.push_back(qv7engine::SkirmishSlot{i % 2, i, i % 2 == 0 ? "Americans" : "Russians", -1, true, true,
                                                kAiMatchDifficulty[i]});
  cfg.unit_count = 4;
  cfg.credits = 10000;
  cfg.use_map_file = true;
  return cfg;
}

// A launched match: the World reads the map's cells from the assets it was launched with.
struct AiMatchRun {
  explicit AiMatchRun(qv7engine::Assets a) : assets(std::move(a)) {}
  qv7engine::Assets assets;
  std::unique_ptr<qv7engine::World> world;
};

// The match at its first frame, its superweapon buildings wired as real play wires them.
inline std::unique_ptr<AiMatchRun> launch_ai_match(const AiMatchTables& t) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(t.folder + qv7engine::kBaseMainArchive);
  auto run =
      std::make_unique<AiMatchRun>(qv7engine::load_assets(t.folder, main, {"multimd.mix", 0, kAiFourMapName}));
  const qv7engine::UnitAssets art = folder_unit_assets(t.folder, main);
  const qv7engine::SkirmishAiData ai{&t.roster, &t.aimd};
  run->world = std::make_unique<qv7engine::World>(qv7engine::launch_skirmish(
      ai_match_config(), run->assets, art, t.buildings, t.rules, t.rules_ini, nullptr, &ai));
  qv7engine::rp_wire_buildings(*run->world, t.buildings, t.rules, t.sw_table);
  return run;
}

// One frame of the match.
inline void step_ai_match(qv7engine::World& w, const AiMatchTables& t) {
  w.step(kMatchDt);
  qv7engine::rp_grant_superweapons(w, t.sw_table, t.nuke);
}

}  // namespace qv7gamedata
