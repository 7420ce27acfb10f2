// Trigger effects on objects: the units and buildings a trigger's tag marks, or everything a
// house owns. Tracks and World objects share their index, so every walk stops at the shorter
// of the two lists.
#include <algorithm>
#include <string>

#include "engine/world/building_lookup.h"
#include "engine/world/mission.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

std::size_t campaign_apply_units(const std::vector<CampaignRuntime::Track>& tracks, const World& world) {
  return std::min(tracks.size(), world.units_.size());
}

std::size_t campaign_apply_buildings(const std::vector<CampaignRuntime::Track>& tracks, const World& world) {
  return std::min(tracks.size(), world.buildings_.size());
}

// Grows a per-house list to hold house h with new entries of fill, then sets h's entry.
template <typename T>
void campaign_apply_set_house(std::vector<T>& list, int h, T fill, T value) {
  // With two entries and h = 4 the list grows to five: entries 2 and 3 get fill, entry 4 gets
  // value. h must not be negative, which the callers ensure by returning early when the house is
  // unknown.
  if (list.size() < static_cast<std::size_t>(h) + 1) list.resize(static_cast<std::size_t>(h) + 1, fill);
  list[static_cast<std::size_t>(h)] = value;
}

// Takes a building for the house; the owner is set even where the capture itself declines.
void campaign_apply_take_building(World& world, std::size_t b, int house) {
  world.capture_building(static_cast<int>(b), house, 0);
  world.buildings_[b].house = house;
}

}  // namespace

// Ends each running team of the named type by releasing its members and then marking it done.
// Teams already done are passed over, so a second call with no new team of that type returns
// false.
bool CampaignRuntime::apply_team_end(const TriggerEffect& effect) {
  const int type = teams_data_.find_team(effect.team);
  if (type < 0) return false;  // an unknown name must not match the teams that have no type
  bool ended = false;
  for (std::size_t n = 0; n < teams_.size(); ++n) {
    if (teams_[n].type != type || teams_[n].state.done) continue;
    for (const int m : teams_[n].members) release_team_member(static_cast<int>(n), m);
    teams_[n].state.done = true;
    ended = true;
  }
  return ended;
}

// Only sets the hunting mark on the house's tracks; no order is given to the units here. A known
// house gives true even when it has no units left.
bool CampaignRuntime::apply_all_to_hunt(const TriggerEffect& effect) {
  const int h = engine_house_of(effect.house);
  if (h < 0) return false;
  const std::size_t n = campaign_apply_units(unit_tracks_, *world_);
  for (std::size_t k = 0; k < n; ++k)
    if (!unit_tracks_[k].gone && world_->units_[k].house == h) unit_tracks_[k].hunting = true;
  return true;
}

// Marks the house in fire_sale_, starts selling its standing buildings and sets its living units
// hunting. Like apply_all_to_hunt(), it reports true for a known house even if there was nothing
// to sell or send.
bool CampaignRuntime::apply_fire_sale(const TriggerEffect& effect) {
  const int h = engine_house_of(effect.house);
  if (h < 0) return false;
  World& world = *world_;
  campaign_apply_set_house<std::uint8_t>(fire_sale_, h, 0, 1);
  // This loop reads no track and so covers all World buildings. The unit loop below writes to the
  // track of the same index and has to stop at the shorter list.
  for (std::size_t b = 0; b < world.buildings_.size(); ++b) {
    const Building& building = world.buildings_[b];
    // A building already on sale is skipped, so firing the trigger again does not restart its
    // sale.
    if (building_standing(building) && building.house == h && !building.selling)
      world.begin_sell(static_cast<int>(b), h, false);
  }
  const std::size_t n = campaign_apply_units(unit_tracks_, world);
  for (std::size_t k = 0; k < n; ++k)
    if (world.units_[k].alive_not_dying() && world.units_[k].house == h)
      unit_tracks_[k].hunting = true;
  return true;
}

// Gives the units and buildings marked by the trigger's tag to the effect's house. It is true only
// if at least one object was tagged; the note records the outcome either way, such as "[changed=3
// to=1]".
bool CampaignRuntime::apply_change_owner(const TriggerEffect& effect) {
  const int h = engine_house_of(effect.house);
  if (h < 0) return false;
  World& world = *world_;
  int changed = 0;
  const std::size_t units = campaign_apply_units(unit_tracks_, world);
  for (std::size_t k = 0; k < units; ++k) {
    if (unit_tracks_[k].gone || !tagged_by(unit_tracks_[k], effect.trigger_index)) continue;
    world.set_unit_owner(static_cast<int>(k), h);
    ++changed;
  }
  const std::size_t buildings = campaign_apply_buildings(building_tracks_, world);
  for (std::size_t b = 0; b < buildings; ++b) {
    if (building_tracks_[b].gone || !tagged_by(building_tracks_[b], effect.trigger_index)) continue;
    // Counted without asking whether the capture went through, since the helper sets the owner in
    // either case.
    campaign_apply_take_building(world, b, h);
    ++changed;
  }
  team_note_ = "[changed=" + std::to_string(changed) + " to=" + std::to_string(h) + "]";
  return changed > 0;
}

// Moves everything house g owns to h, whatever its tag: g comes from the trigger's own house, h
// from the effect. No track is needed, so both loops run over the full World lists and test for
// living units and standing buildings instead of the gone mark.
bool CampaignRuntime::apply_hand_over(const TriggerEffect& effect) {
  const int g = engine_house_of(effect.trigger_house);
  const int h = engine_house_of(effect.house);
  if (g < 0 || h < 0) return false;
  World& world = *world_;
  for (std::size_t k = 0; k < world.units_.size(); ++k)
    if (world.units_[k].alive_not_dying() && world.units_[k].house == g)
      world.set_unit_owner(static_cast<int>(k), h);
  for (std::size_t b = 0; b < world.buildings_.size(); ++b)
    if (building_standing(world.buildings_[b]) && world.buildings_[b].house == g)
      campaign_apply_take_building(world, b, h);
  return true;
}

// Kind 37 allies the trigger's house with the effect's house, and kind 38 ends the alliance. Both
// must be known and different, as a house cannot be paired with itself.
bool CampaignRuntime::apply_alliance(const TriggerEffect& effect) {
  const int f = engine_house_of(effect.trigger_house);
  const int h = engine_house_of(effect.house);
  if (f < 0 || h < 0 || f == h) return false;
  World& world = *world_;
  if (effect.kind == 37) {
    // A house joining an alliance must take part in the match first.
    for (const int house : {f, h}) {
      // A house already in the match keeps its record; building a new one would overwrite its team
      // and country.
      if (world.house_combatant(house)) continue;
      HouseRec rec;
      rec.side = world.house_side(house);
      rec.color = world.house_color(house);
      // The country comes from the map INI section named after the house. A house beyond the list
      // of names keeps the default of HouseRec.
      if (static_cast<std::size_t>(house) < house_names_.size())
        rec.country = map_ini_.get(house_names_[static_cast<std::size_t>(house)], "Country", "");
      // Derived from the house number so that no two houses enrolled here share a team: house 3
      // gets 203, house 4 gets 204. The alliance itself is set for the pair below.
      rec.team = house + 200;
      rec.combatant = true;
      rec.human = house != 0 && world.human_commanded(house);
      world.set_house(house, rec);
    }
  }
  world.set_pair_alliance(f, h, effect.kind == 37);
  return true;
}

// Stores the value twice, in the runtime's own list and in the World's sw_quarry_, so the two have
// to be changed together. Houses added only to fill the gap below h get 1.
bool CampaignRuntime::apply_preferred_target(const TriggerEffect& effect) {
  const int h = engine_house_of(effect.house);
  if (h < 0) return false;
  campaign_apply_set_house<std::int32_t>(preferred_target_, h, 1, effect.value);
  campaign_apply_set_house<std::int32_t>(world_->sw_quarry_, h, 1, effect.value);
  return true;
}

bool CampaignRuntime::apply_destroy_tagged(const TriggerEffect& effect) {
  World& world = *world_;
  int count = 0;
  const std::size_t units = campaign_apply_units(unit_tracks_, world);
  for (std::size_t k = 0; k < units; ++k) {
    if (unit_tracks_[k].gone || !tagged_by(unit_tracks_[k], effect.trigger_index)) continue;
    // A tagged unit that is already dying is not counted, so a trigger that finds only such units
    // and fallen buildings returns false.
    if (!world.units_[k].alive_not_dying()) continue;
    world.ability_kill_unit(static_cast<int>(k), -1);
    ++count;
  }
  const std::size_t buildings = campaign_apply_buildings(building_tracks_, world);
  for (std::size_t b = 0; b < buildings; ++b) {
    if (building_tracks_[b].gone || !tagged_by(building_tracks_[b], effect.trigger_index)) continue;
    if (!building_standing(world.buildings_[b])) continue;
    // The damage equals the strength the building has left at this moment, not the full strength
    // of its type.
    world.ability_damage_building(static_cast<int>(b), world.buildings_[b].strength);
    ++count;
  }
  return count > 0;
}

bool CampaignRuntime::apply_sell_tagged(const TriggerEffect& effect) {
  World& world = *world_;
  int count = 0;
  const std::size_t buildings = campaign_apply_buildings(building_tracks_, world);
  for (std::size_t b = 0; b < buildings; ++b) {
    if (building_tracks_[b].gone || !tagged_by(building_tracks_[b], effect.trigger_index)) continue;
    if (!building_standing(world.buildings_[b])) continue;
    // The sale is made in the name of the building's present owner, and only sales that
    // begin_sell() accepts are counted.
    count += world.begin_sell(static_cast<int>(b), world.buildings_[b].house, false) ? 1 : 0;
  }
  return count > 0;
}

// Kind 61 switches the tagged buildings off, kind 62 on. The state is kept both in the track and
// in the World, so both are written together. A building counts even if it was already in the
// wanted state.
bool CampaignRuntime::apply_power_tagged(const TriggerEffect& effect) {
  World& world = *world_;
  const bool off = effect.kind == 61;
  int count = 0;
  const std::size_t buildings = campaign_apply_buildings(building_tracks_, world);
  for (std::size_t b = 0; b < buildings; ++b) {
    if (building_tracks_[b].gone || !tagged_by(building_tracks_[b], effect.trigger_index)) continue;
    building_tracks_[b].powered_off = off;
    world.set_building_power(static_cast<int>(b), off ? 0 : 1);
    ++count;
  }
  team_note_ = "[buildings=" + std::to_string(count) + "]";
  return count > 0;
}

bool CampaignRuntime::apply_evict_tagged(const TriggerEffect& effect) {
  World& world = *world_;
  int count = 0;
  const std::size_t buildings = campaign_apply_buildings(building_tracks_, world);
  for (std::size_t b = 0; b < buildings; ++b) {
    if (building_tracks_[b].gone || !tagged_by(building_tracks_[b], effect.trigger_index)) continue;
    const Building& building = world.buildings_[b];
    // Empty buildings are passed over and do not count, so the result says whether at least one
    // occupied building was told to unload.
    if (!building_standing(building) || building.occupants.empty()) continue;
    world.unload_occupants(static_cast<int>(b), false);
    ++count;
  }
  return count > 0;
}

bool CampaignRuntime::apply_wake(const TriggerEffect& effect) {
  World& world = *world_;
  int count = 0;
  const std::size_t units = campaign_apply_units(unit_tracks_, world);
  for (std::size_t k = 0; k < units; ++k) {
    Track& track = unit_tracks_[k];
    if (track.gone) continue;
    // Kind 81 wakes tagged units under either sort of hold. Kind 82 wakes all units with hold 1
    // and kind 83 all with hold 2, whatever their tags.
    const bool wakes = effect.kind == 81   ? track.hold != 0 && tagged_by(track, effect.trigger_index)
                       : effect.kind == 82 ? track.hold == 1
                                           : track.hold == 2;
    if (!wakes) continue;
    // Clearing the hold takes the unit out of reach of later wake effects, since all three
    // conditions above need a hold other than 0.
    track.hold = 0;
    Unit& u = world.units_[k];
    // Both restrictions are set anew from the unit type's rules. A type that does not mention the
    // keys counts as able to do both, so both restrictions are lifted.
    u.ability.no_passive_acquire = !rules_flag_default(track.type, "CanPassiveAquire", true);
    u.ability.no_retaliate = !rules_flag_default(track.type, "CanRetaliate", true);
    // Units on another mission keep it; for them only the hold and the two restrictions change.
    if (u.tgt.mission == kMissionSleep || u.tgt.mission == kMissionHarmless) world.wake_unit(static_cast<int>(k));
    ++count;
  }
  return count > 0;
}

}  // namespace qv7engine
