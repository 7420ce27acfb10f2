// A fired trigger action's effect on the World, by action id. Reveals, shrouds and the storm
// always act for the player; everything else names its houses by trigger house type, which the
// runtime turns into engine houses here.
#include <algorithm>
#include <string>

#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

// Searches house_type_of_ backwards, from trigger house type to engine house, and the lowest
// engine house wins: with {5, 3, 3}, type 3 gives 1. Negative types are turned away first, so they
// cannot match a negative entry in the list.
int CampaignRuntime::engine_house_of(int house) const {
  if (house < 0) return -1;
  for (std::size_t e = 0; e < house_type_of_.size(); ++e)
    if (house_type_of_[e] == house) return static_cast<int>(e);
  return -1;
}

// An untagged track, with a tag below 0, belongs to no trigger, and without triggers_ nothing
// matches.
bool CampaignRuntime::tagged_by(const Track& track, int trigger_index) const {
  return track.tag >= 0 && triggers_ && triggers_->tag_has_trigger(track.tag, trigger_index);
}

// Picks the handler by effect.kind and passes its result on; a kind not listed here gives false.
// The apply_ handlers use world_ without testing it, so they rely on the null check at the top.
bool CampaignRuntime::apply(const TriggerEffect& effect) {
  if (world_ == nullptr) return false;
  World& world = *world_;
  int x = -1, y = -1;
  // Fills x and y as a side effect, so it has to run before they are read. The cases below ensure
  // this with an early return or with the left-to-right order of &&, which also skips the strike
  // or crate when the waypoint has no cell.
  const auto at_waypoint = [&] { return waypoint_cell(effect.waypoint, x, y); };
  // The lightning effects strike for the effect's house, or for the player when it has none.
  const auto striker = [&] { return std::max(engine_house_of(effect.house), 0); };
  switch (effect.kind) {
    case 4:
      return create_team(effect.team, false, -1);
    case 5:
      return apply_team_end(effect);
    case 6:
      return apply_all_to_hunt(effect);
    case 7:
      return create_team(effect.team, true, -1);
    case 9:
      return apply_fire_sale(effect);
    case 14:
      return apply_change_owner(effect);
    case 16:
      // The player is engine house 0, here and in the other reveal and shroud cases.
      world.reveal_all_house(0);
      return true;
    case 17:
      if (!at_waypoint()) return false;
      world.reveal_source(0, x, y, reveal_radius_);
      return true;
    case 18:
      return apply_flood_reveal(effect);
    case 32:
      return apply_destroy_tagged(effect);
    case 35:
      return apply_preferred_target(effect);
    case 36:
      return apply_hand_over(effect);
    case 37:
    case 38:
      return apply_alliance(effect);
    case 40:
      return apply_resize_view(effect);
    case 42:
      return apply_weapon_strike(effect);
    case 44:
      return apply_storm(effect);
    case 51:
      world.reshroud_house(0);
      return true;
    case 60:
      return apply_sell_tagged(effect);
    case 61:
    case 62:
      return apply_power_tagged(effect);
    case 63:
      return apply_bridge_break(effect);
    case 77:
    case 78:
      team_note_ = "[ratio recorded; AI-2 has no ratio input]";
      return true;
    case 80:
    // Unlike kinds 4 and 7, which pass -1, these hand the effect's waypoint on to the team.
    case 107:
      return create_team(effect.team, true, effect.waypoint);
    case 81:
    case 82:
    case 83:
      return apply_wake(effect);
    case 90:
      return at_waypoint() && world.trigger_lightning_strike(striker(), x, y);
    case 101:
      if (!at_waypoint()) return false;
      world.reshroud_area(0, x, y, reveal_radius_);
      return true;
    case 102:
      return at_waypoint() && world.trigger_lightning_storm(striker(), x, y);
    case 108:
      // A value of 20 is passed on as -1, any other value unchanged.
      return at_waypoint() && world.place_crate(x, y, effect.value == 20 ? -1 : effect.value);
    case 111:
      return apply_evict_tagged(effect);
    case 125:
      return apply_create_building(effect);
    default:
      return false;
  }
}

}  // namespace qv7engine
