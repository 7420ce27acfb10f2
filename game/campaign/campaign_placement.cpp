// Units the campaign creates at run time: a cell (or sub-cell spot, water cell or far cell) near
// the wanted one, then the unit with its strength, trigger tag, mission and harvester state.
#include <algorithm>
#include <cstdlib>

#include "assets/ini_text.h"
#include "engine/scenario/map_teams.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_rings.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// How many cells around the wanted one are searched; going farther needs far_fallback and is done
// by far_cell.
constexpr int kPlacementRadius = 12;

}  // namespace

// Returns the new unit's index, or -1 when the type is unknown or no place is found. Every failing
// return comes before the unit is added, so a failure leaves the world as it was.
int CampaignRuntime::place_unit(const std::string& rules_id, int house, int x, int y, int strength,
                                const std::string& tag, const std::string& mission, bool far_fallback, int far_x,
                                int far_y, int spot) {
  if (!types_) return -1;
  const UnitCombat* type = types_->unit(rules_id);
  if (!type) return -1;
  World& world = *world_;
  const bool airborne = type->flier;
  const bool ship = type->naval;
  int sx = -1, sy = -1, s = -1;
  const auto clear = [&](int cx, int cy) { return world.unit_at_cell(cx, cy) < 0 && world.building_at_cell(cx, cy) < 0; };
  if (airborne) {
    // std::clamp needs an upper bound that is not below the lower one, so an empty grid is handled
    // apart.
    const int cx = world.grid_w_ < 2 ? 0 : std::clamp(x, 0, world.grid_w_ - 1);
    const int cy = world.grid_h_ < 2 ? 0 : std::clamp(y, 0, world.grid_h_ - 1);
    if (!campaign_ring_search(world, cx, cy, kPlacementRadius, sx, sy, [&](int px, int py) {
          return clear(px, py) && world.occ_.inside(px, py) && world.occ_.at(px, py) == -1;
        }))
      return -1;
  } else if (ship) {
    if (!free_water_near(x, y, sx, sy, kPlacementRadius) && !(far_fallback && far_cell(x, y, true, -1, -1, sx, sy)))
      return -1;
  } else {
    // A foot unit with a wanted spot tries that very cell first. Units already standing there do
    // not rule it out, unlike in the ring search, because several can share a cell on different
    // spots.
    if (!type->vehicle && spot >= 0 && world.occ_.w > 0 && world.occ_.h > 0 && world.walkable(x, y) &&
        world.building_at_cell(x, y) < 0) {
      s = world.occ_.free_spot(x, y, spot, 0, -1);
      if (s != -1) {
        sx = x;
        sy = y;
      }
    }
    if (s == -1) {
      const bool water_first = type->move_class == 2 && !world.walkable(x, y) &&
                               free_water_near(x, y, sx, sy, kPlacementRadius);
      // The order of the tests is the order of preference: water for a type that may use it, then
      // the nearest clear ground, then the far cell. The first that succeeds has filled sx and sy.
      if (!water_first &&
          !campaign_ring_search(world, x, y, kPlacementRadius, sx, sy,
                                    [&](int px, int py) { return world.walkable(px, py) && clear(px, py); }) &&
          !(far_fallback && far_cell(x, y, false, far_x, far_y, sx, sy)))
        return -1;
    }
  }

  // A copy, so the raised rank applies to this unit and not to the shared type.
  UnitCombat profile = *type;
  if (placing_veterancy_ > 0) profile.initial_rank = placing_veterancy_;
  world.add_combat_unit(sx, sy, house, profile);
  const int r = static_cast<int>(world.units_.size()) - 1;
  if (s != -1) world.place_in_spot(r, s);
  Unit& unit = world.units_[static_cast<std::size_t>(r)];
  // Zero or a negative strength leaves the unit as its type made it.
  if (strength > 0) unit.strength = campaign_strength(unit.max_strength, strength, false);
  if (airborne && unit.balloon_hover) {
    world.order_unit_move(r, sx, sy);
    Unit& hover = world.units_[static_cast<std::size_t>(r)];
    if (type->flight_level > 0) {
      hover.flight_level = type->flight_level;
      hover.flight_state = 2;
    } else if (hover.flight_level > 0) {
      hover.flight_state = 2;
    }
  }

  placing_ = true;
  // The new unit must have its track before unit_tracks_ is indexed with r; placing_ is set just
  // for this call.
  sync_tracks();
  placing_ = false;
  Track& track = unit_tracks_[static_cast<std::size_t>(r)];
  const std::string id = qv7assets::to_upper(rules_id);
  track.type = id;
  track.scripted = true;
  Unit& placed = world.units_[static_cast<std::size_t>(r)];
  // Taken after the scaling above, so the track starts with the strength the unit really has.
  track.strength = placed.strength;
  track.tag = tag.empty() ? -1 : trigger_data_.find_tag(tag);
  if (track.tag >= 0 && triggers_) triggers_->attach_tag(track.tag);

  const int m = mission_from_name(mission);
  track.hunting = m == kMissionHunt;
  if (m == kMissionAreaGuard) {
    placed.tgt.area_guard = true;
  } else if (m == kMissionSleep || m == kMissionHarmless) {
    // Asleep or harmless: the mission itself keeps the unit from acquiring and retaliating.
    track.hold = m == kMissionSleep ? 1 : 2;
    placed.target_unit = -1;
    placed.target_building = -1;
    placed.tgt.mission = m;
  } else if (m == kMissionSticky) {
    placed.tgt.mission = m;
  } else if (m == kMissionHarvest && rules_flag_default(id, "Harvester", false)) {
    const int storage = rules_ini_ ? std::atoi(camp::trim_comment(rules_ini_->get(id, "Storage", "0")).c_str()) : 0;
    placed.harvester = true;
    placed.chrono_miner = id == "CMIN";
    // The id was put in upper case above, so the case in the map does not matter. A Storage that
    // is missing or below 1 gives a capacity of 20.
    placed.bale_capacity = storage >= 1 ? storage : 20;
    placed.harvest_paused = true;
  }
  return r;
}

}  // namespace qv7engine
