// The units a skirmish map places for its neutral and civilian owners: each goes to its own cell
// (or sub-cell spot) or the nearest free land or water cell within three rings, with the map's
// strength, facing, veterancy and standing orders. Units of player houses are the players' own
// business and are left out.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "assets/ini_text.h"
#include "engine/scenario/map_objects.h"
#include "engine/scenario/map_teams.h"
#include "engine/scenario/scenario_basic.h"
#include "engine/world/mission.h"
#include "game/campaign/campaign_rings.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kMapUnitRings = 3;

bool map_units_neutral_owner(const std::string& owner) {
  const std::string o = qv7assets::to_upper(owner);
  return o == "NEUTRAL" || o == "SPECIAL" || o == "CIVILIAN";
}

bool map_units_water_cell(const World& w, int x, int y) {
  const std::size_t at = std::size_t(y) * std::size_t(w.grid_w_) + std::size_t(x);
  return at < w.water_passable_.size() && w.water_passable_[at] != 0;
}

// A cell nobody holds: no unit, no building and no occupant of the occupancy grid.
bool map_units_free_cell(const World& w, int x, int y) {
  return w.unit_at_cell(x, y) < 0 && w.building_at_cell(x, y) < 0 && w.occ_.inside(x, y) && w.occ_.at(x, y) == -1;
}

}  // namespace

void GameScene::place_map_units(const qv7assets::Ini& map_ini) {
  const int neutral = map_neutral_house();
  if (neutral < 0) return;
  campaign_types_ = std::make_unique<camp::Types>(install_dir_, main_mix_, unit_assets_, rules_, art_, rules_ini_);
  int placed = 0, skipped = 0, foreign = 0;
  for (const MapObjectRec& o : parse_map_objects(map_ini)) {
    if (o.kind == 0) continue;
    if (!map_units_neutral_owner(o.house)) {
      ++foreign;
      continue;
    }
    const UnitCombat* type = campaign_types_->unit(o.type);
    if (!type) {
      ++skipped;
      continue;
    }
    const bool water_only = type->naval || type->move_class == 1;
    int x = -1, y = -1, spot = -1;
    if (!type->naval && !type->flier && !world_.occ_.spots.empty() && world_.walkable(o.x, o.y) &&
        world_.building_at_cell(o.x, o.y) < 0) {
      spot = world_.occ_.free_spot(o.x, o.y, o.subcell, 0, -1);
      if (spot != -1) x = o.x, y = o.y;
    }
    if (spot == -1 &&
        !campaign_ring_search(world_, o.x, o.y, kMapUnitRings, x, y, [&](int cx, int cy) {
          if (water_only) return map_units_water_cell(world_, cx, cy) && map_units_free_cell(world_, cx, cy);
          return (type->flier || world_.walkable(cx, cy)) && map_units_free_cell(world_, cx, cy);
        })) {
      ++skipped;
      continue;
    }

    UnitCombat profile = *type;
    profile.initial_rank = o.veterancy >= 200 ? 2 : o.veterancy >= 100 ? 1 : 0;
    world_.add_combat_unit(x, y, neutral, profile);
    const int r = static_cast<int>(world_.units_.size()) - 1;
    if (spot != -1) world_.place_in_spot(r, spot);
    Unit& u = world_.units_[std::size_t(r)];
    if (o.strength >= 1 && o.strength <= 255)
      u.strength = campaign_strength(u.max_strength, o.strength, false);
    if (u.flier || u.naval) {
      u.body_facing = u.turret_facing = map_object_body_facing(o.facing);
    } else {
      const int eight = map_object_sprite_facing(o.facing);
      if (eight != -1) u.facing = eight;
    }
    const int m = mission_from_name(o.mission);
    if (m == kMissionAreaGuard) u.tgt.area_guard = true;
    // Asleep and harmless map units wait to be woken: they neither pick targets nor shoot back.
    if (m == kMissionSleep || m == kMissionHarmless) u.ability.no_passive_acquire = u.ability.no_retaliate = true;
    const auto anim = unit_assets_.anims.find(u.type_name);
    if (anim != unit_assets_.anims.end()) world_.set_anim(u.type_name, anim->second);
    ++placed;
  }
  for (const std::unique_ptr<VehicleAssets>& art : campaign_types_->vehicle_art) prewarm_vehicles_.push_back(art.get());
  SDL_Log("[map-units] skirmish map objects placed=%d skipped=%d foreign-owner=%d (house %d)", placed,
          skipped, foreign, neutral);
}

}  // namespace qv7engine
