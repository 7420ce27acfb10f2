#pragma once
// A two-house skirmish on one of the game folder's maps with the rules wired as a match wires
// them (economy, abilities, building deaths, veterancy), for the end-to-end tests of the set-up,
// flight and ability features. Header-only, like match_tables.h.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "engine/save/sync_hash.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/building_death_wiring.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/veterancy_rules.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/free_cell.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"
#include "tests/gamedata/match_tables.h"
#include "tests/gamedata/unit_art.h"

namespace qv7gamedata {

// The folder, its rules and the building tables, made once per test program.
struct MatchFolder {
  qv7fixtures::ScratchDir dir;
  std::unique_ptr<qv7assets::Ini> ini;
  std::unique_ptr<GorgeBattleRules> battle;
  std::unique_ptr<qv7assets::Rules> rules;

  MatchFolder() {
    write_game_folder(dir.path());
    ini = std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini"));
    battle = std::make_unique<GorgeBattleRules>(load_gorge_battle_rules());
    rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*ini));
  }

  // Made at first use; the scratch folder goes at the program's exit.
  static MatchFolder& get() {
    static MatchFolder folder;
    return folder;
  }

  qv7engine::BuildingAssets building_tables() const {
    return folder_building_assets(dir.path(), *rules, battle->art);
  }

  qv7engine::UnitCombat unit(std::string_view type) const {
    return qv7engine::resolve_combat_unit(*rules, type).combat;
  }
};

// A launched match. The World keeps a pointer to the map, so the assets live beside it.
struct Match {
  std::unique_ptr<qv7engine::Assets> assets;
  qv7engine::BuildingAssets buildings;
  std::unique_ptr<qv7engine::World> world;

  qv7engine::World& w() { return *world; }

  void step(int frames) {
    for (int f = 0; f < frames; ++f) world->step(kMatchDt);
  }

  // The first free, walkable cell on the rings around (x, y), centre first.
  qv7engine::Cellxy free_cell(int x, int y) const { return free_cell_near(*world, x, y); }

  int add(std::string_view type, int owner, int x, int y) {
    const qv7engine::Cellxy c = free_cell(x, y);
    world->add_combat_unit(c.x, c.y, owner, MatchFolder::get().unit(type));
    return int(world->units().size()) - 1;
  }

  const qv7engine::Unit& unit(int i) const { return world->units()[std::size_t(i)]; }
  std::uint64_t digest() const { return qv7engine::save::world_sync_hash(*world, nullptr); }
};

// Houses 0 (a person, Americans) and 1 (Russians, no computer player) with their start forces
// on the eight-start map (`eight`) or the default map, then the match's rule wiring.
inline Match launch_match(bool eight) {
  MatchFolder& f = MatchFolder::get();
  Match m;
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(f.dir.path() + qv7engine::kBaseMainArchive);
  const qv7engine::MapSelection map =
      eight ? qv7engine::MapSelection{"multimd.mix", 0, kEightMapName}
            : qv7engine::MapSelection{qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""};
  m.assets = std::make_unique<qv7engine::Assets>(qv7engine::load_assets(f.dir.path(), main, map));
  const qv7engine::UnitAssets art = folder_unit_assets(f.dir.path(), main);
  m.buildings = f.building_tables();

  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, false, 1}};
  cfg.unit_count = 3;
  cfg.use_map_file = eight;
  if (eight) cfg.map_file = kEightMapName;
  m.world = std::make_unique<qv7engine::World>(
      qv7engine::launch_skirmish(cfg, *m.assets, art, m.buildings, *f.rules, f.ini.get(), nullptr));

  qv7engine::World& w = *m.world;
  qv7engine::wire_abilities(w, *f.rules, *f.ini);
  qv7engine::wire_building_deaths(w, m.buildings, *f.rules, *f.ini);
  std::vector<std::int32_t> costs;
  for (const qv7engine::BuildingTypeDef& t : m.buildings.types) costs.push_back(t.cost);
  w.enable_veterancy(qv7engine::resolve_veterancy_rules(*f.rules), costs);
  return m;
}

// The cell of house `house`'s construction vehicle, or of its first unit.
inline qv7engine::Cellxy house_home(const Match& m, int house) {
  const auto& units = m.world->units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].house == house && m.world->is_mcv(int(i)))
      return {units[i].cell_x, units[i].cell_y};
  for (const qv7engine::Unit& u : units)
    if (u.house == house) return {u.cell_x, u.cell_y};
  return {-1, -1};
}

inline int count_events(const std::vector<qv7engine::AbilityEvent>& events,
                        qv7engine::AbilityEventKind kind) {
  int n = 0;
  for (const qv7engine::AbilityEvent& e : events) n += e.kind == static_cast<std::int32_t>(kind);
  return n;
}

}  // namespace qv7gamedata
