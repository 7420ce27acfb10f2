#pragma once
// A house's production rules: what it may build, from which factories, how fast and how many
// at once, gathered from the match's rosters, building tables and rules. The scene fills the
// sources from its own members (GameScene::make_econ_rules); the World keeps one copy per
// house playing with a player economy.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/rules.h"
#include "engine/world/anim_seq.h"
#include "engine/world/production.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world_records.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

struct EconRulesSources {
  const qv7assets::Rules* rules = nullptr;
  const BuildingAssets* buildings = nullptr;
  const AnimSeqMap* infantry_anims = nullptr;  // by image; null: no infantry sequences
  std::vector<UnitTypeDef> units;              // the house's unit roster
  // Per queue (structure, defense, infantry, vehicle, naval, aircraft): the factory types.
  std::array<std::vector<std::int32_t>, kQueueCount> factory_types;
  bool real_play = false;                    // the real-play wall rules and BaseNormal list
  std::vector<std::uint8_t> base_normal;     // per building type, real play only
  bool build_off_ally = false;
  double build_speed = 0.7;
  double low_power_mod = 1.0;
  double multiple_factory = 0.8;
  // The house's own buildable list from its country (a skirmish house with a set-up slot);
  // otherwise `shared_allowed` (the local player's real-play list) serves.
  bool own_allowed = false;
  std::string country;
  std::int32_t tech_level = 10;
  bool superweapons = true;
  std::vector<std::uint8_t> shared_allowed;
};

// Whether a country may build a building type at a tech limit: TechLevel from 1 to the
// limit, its Owner, RequiredHouses and ForbiddenHouses, and, with superweapons off, no
// standard superweapon marked DisableableFromShell.
bool econ_building_allowed(const qv7assets::Rules& rules, const BuildingTypeDef& type, std::int32_t tech_limit,
                           const std::string& country, bool superweapons);

PlayerEconRules make_player_econ_rules(const EconRulesSources& s);

}  // namespace qv7engine
