// Real play: the local player builds what the game's own rules allow. The set-up builds the
// factory lists, the superweapon table, the buildable list and the types superweapons and
// spawners create, once per match; after every World step the houses' superweapons follow
// their structures.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "app/deferred_scene.h"
#include "game/campaign/camp_player_rules.h"
#include "game/rules/econ_rules.h"
#include "game/scene/game_scene.h"
#include "game/rules/player_rules.h"
#include "game/rules/real_play.h"
#include "game/rules/w5_wiring.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// An art frame count: a decimal, truncated, at least 1 (0 or a non-number gives 1).
int game_scene_rp_frames(const qv7assets::Ini& art_ini, const std::string& image, const char* key) {
  // A missing key reads as "1". from_chars does not skip leading blanks, so the parse starts at
  // the first character that is neither space nor tab; it stops where the number ends, so "6
  // frames" gives 6.
  const std::string text = art_ini.get(image, key, "1");
  const std::size_t start = text.find_first_not_of(" \t");
  double v = 0;
  if (start == std::string::npos ||
      std::from_chars(text.data() + start, text.data() + text.size(), v).ec != std::errc())
    return 1;
  // The range is limited before the cast because a double too large for int has no defined
  // conversion: 6.9 gives 6, -2 gives 1 and 2e9 gives 1000000.
  const double floored = v < 1 ? 1 : v > 1e6 ? 1e6 : v;
  return static_cast<int>(floored);
}

// The match is on the art image, not the type name, so types that share an image count as one.
// Null entries and art that failed to load are passed over.
bool game_scene_rp_has_voxel(const std::vector<const VehicleAssets*>& list, const std::string& image) {
  for (const VehicleAssets* va : list)
    if (va && va->ok && va->combat.image == image) return true;
  return false;
}

}  // namespace

void GameScene::rp_setup() {
  load_progress("SIDEBAR");
  rp_active_ = true;
  SkirmishSlot slot{};
  if (local_house_ >= 0 && local_house_ < static_cast<int>(config_.slots.size()))
    slot = config_.slots[std::size_t(local_house_)];
  const bool campaign = !config_.campaign_map.empty();
  camp::PlayerRules player;
  int tech_limit = config_.tech_level;
  // A mission leaves this true, since the config's superweapons switch is read for a skirmish
  // only; rp_after_world_step repeats the same condition for types added later.
  bool sw_allowed = true;
  if (campaign) {
    player = camp::campaign_player_rules(install_dir_, main_mix_, config_.campaign_map, config_.campaign_side);
    rp_country_ = player.country;
    tech_limit = player.tech_level;
  } else {
    rp_country_ = rp_player_country(rules_, slot);
    sw_allowed = config_.superweapons;
  }

  const auto factories = [&](const char* kind, bool naval) {
    const std::vector<std::int32_t> list = rp_factory_types(building_assets_, rules_, kind, naval);
    return std::vector<int>(list.begin(), list.end());
  };
  infantry_factories_ = factories("InfantryType", false);
  war_factories_ = factories("UnitType", false);
  naval_factories_ = factories("UnitType", true);
  air_factories_ = factories("AircraftType", false);
  building_factories_ = factories("BuildingType", false);

  rp_sw_table_ = rp_superweapon_table(building_assets_, rules_);
  // The rows are cleared before rp_wire_buildings receives the table. The 0 starts at the first
  // row, where rp_after_world_step passes the old size to leave earlier rows alone.
  if (!sw_allowed) rp_clear_disableable(rp_sw_table_, 0);
  nuke_params_ = resolve_superweapon(rules_);
  rp_wire_buildings(world_, building_assets_, rules_, rp_sw_table_);

  const RpSpawnTypes spawned = rp_register_spawn_types(world_, rules_, {&player_roster_.types, &ai_roster_.types});
  for (const std::string& name : spawned.flying) {
    if (game_scene_rp_has_voxel(prewarm_vehicles_, rules_.image(name))) continue;
    VehicleAssets va = load_vehicle_assets(install_dir_, main_mix_, unit_assets_.pal, name);
    if (!va.ok) {
      SDL_Log("[w2] no voxel art for spawned %s", name.c_str());
      continue;
    }
    // prewarm_vehicles_ holds a plain pointer into spawned_vehicle_art_, so the elements must stay
    // where they are while the list is in use. start_vxl_prewarm hands this list to its worker, so
    // additions belong before that call.
    spawned_vehicle_art_.push_back(std::move(va));
    prewarm_vehicles_.push_back(&spawned_vehicle_art_.back());
  }
  if (!spawned.other.empty()) gf_load_assets(spawned.other);

  // Flying units the art draws as sprites (the ships and craft without voxel models).
  for (const UnitRoster* roster : {&player_roster_, &ai_roster_}) {
    for (const UnitTypeDef& u : roster->types) {
      const std::string& image = u.combat.image;
      if (!rp_unit_flies(rules_, u.name, u.combat) || art_.voxel(image)) continue;
      if (game_scene_rp_has_voxel(prewarm_vehicles_, image) || unit_assets_.shps.contains(image)) continue;
      try {
        const qv7assets::MixFile tarrock = main_mix_.open_nested("tarrock.mix");
        // The right side of the assignment is evaluated first, so a load that throws leaves no
        // empty entry under this image to mislead the contains test above. The catch gives up this
        // one type and the loop goes on.
        unit_assets_.shps[image] = load_unit_shp(tarrock, image);
        const int walk = game_scene_rp_frames(art_ini_, image, "WalkFrames");
        const int fire = game_scene_rp_frames(art_ini_, image, "FiringFrames");
        UnitAnimSeq seq;
        // With 6 walk and 4 firing frames this gives ready {0, 1, 6}, walk {0, 6, 6} and fire_up
        // {48, 4, 4}: the firing frames begin after eight runs of walk frames.
        seq.ready = {0, 1, walk};
        seq.walk = {0, walk, walk};
        seq.fire_up = {8 * walk, fire, fire};
        seq.die1 = {0, 1, 0};
        unit_assets_.anims[image] = seq;
        world_.set_anim(image, seq);
        SDL_Log("[w2] SHP ship %s image=%s", u.name.c_str(), image.c_str());
      } catch (const std::exception& e) {
        SDL_Log("[w2] SHP ship %s art unavailable (%s)", u.name.c_str(), e.what());
      }
    }
  }
  SDL_Log("[w2] setup pads=%zu an-types=%zu+%zu", world_.an_.pad_docks.size(), spawned.flying.size(),
          spawned.other.size());

  const std::size_t buildings = building_assets_.types.size();
  rp_base_normal_.assign(buildings, 1);
  rp_buildable_.assign(buildings, 0);
  for (std::size_t i = 0; i < buildings; ++i) {
    const BuildingTypeDef& t = building_assets_.types[i];
    // Only a key that is present replaces the default of 1, so a type without BaseNormal keeps 1
    // while one that states a false value gets 0.
    if (!rules_.section_string(t.name, "BaseNormal", "").empty())
      rp_base_normal_[i] = rp_flag(rules_, t.name, "BaseNormal") ? 1 : 0;
    rp_buildable_[i] = econ_building_allowed(rules_, t, tech_limit, rp_country_, sw_allowed) &&
                       camp::allowed_type(player, t.name);
  }
  rp_build_limits_.clear();
  for (const UnitTypeDef& u : player_roster_.types)
    rp_build_limits_.push_back(om::ftol32(rules_.section_double(u.name, "BuildLimit", 0)));

  sidebar_layout_ = SidebarLayout::compute(kWinW, kWinH, tab_items_, 0);
}

void GameScene::rp_after_world_step() {
  if (!rp_active_) return;
  const std::size_t buildings = building_assets_.types.size();
  // The table has one row per building type, so a differing size shows that the type list changed.
  // Growing from 300 to 302 types copies only rows 300 and 301; taking the fresh table whole would
  // bring back superweapons that the set-up cleared.
  if (rp_sw_table_.size() != buildings) {
    const std::size_t old = rp_sw_table_.size();
    const std::vector<RpSuperweapon> fresh = rp_superweapon_table(building_assets_, rules_);
    rp_sw_table_.resize(fresh.size());
    for (std::size_t i = old; i < fresh.size(); ++i) rp_sw_table_[i] = fresh[i];
    // Structures added during the match are held to the set-up's superweapons switch too.
    if (config_.campaign_map.empty() && !config_.superweapons) rp_clear_disableable(rp_sw_table_, old);
    world_.an_.sw_building_types.clear();
    for (std::size_t i = 0; i < buildings; ++i)
      world_.an_.sw_building_types.push_back(i < rp_sw_table_.size() ? rp_sw_table_[i].kind : 0);
    w5_arm_building_art(building_assets_, art_ini_);
    world_.refresh_building_types(building_assets_.types);
    for (int h = 0; h < world_.house_count(); ++h)
      if (world_.player_economy(h)) world_.set_player_econ_rules(h, make_econ_rules(h));
  }
  // This runs on each call, after any growth of the table, so types added meanwhile take part in
  // the same step.
  rp_grant_superweapons(world_, rp_sw_table_, nuke_params_);
}

}  // namespace qv7engine
