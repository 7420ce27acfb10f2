// One campaign logic frame: the shadow records caught up, the frame's events raised and the
// triggers run, the map teams stepped, the standing orders given and the outcome latched.
// Trigger effects, team steps and reinforcements add units and buildings mid-frame, so nothing
// here holds a reference into the World's or the runtime's lists across such a call: objects
// are reached by index each time.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "engine/world/bridges.h"
#include "engine/world/building_lookup.h"
#include "engine/world/mission.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_enemy_list.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// True on frame 0 and on every 15th after it; both the hunters' orders and the fire sales wait for
// it.
bool campaign_frame_standing_orders(std::int32_t frame) { return frame % 15 == 0; }

// Whether the bridge piece on the cell is down.
bool campaign_frame_bridge_broken(const World& world, int x, int y) {
  if (world.high_bridge_cell(x, y)) return world.high_bridge_destroyed(x, y);
  if (world.bridge_ovl_.empty()) return false;
  const int o = world.bridge_overlay_at(x, y);
  return o >= 0 && is_low_bridge_overlay(o) && low_bridge_destroyed(o);
}

}  // namespace

// The order of the steps matters, as later ones read what earlier ones changed: tracks are caught
// up before they are walked, team demands follow the team steps, and the triggers' outcome is
// looked at after all of them.
void CampaignRuntime::frame() {
  // An ended mission goes on for borrowed_frames: with the end at frame 100 and 30 borrowed
  // frames, frame 129 still runs and frame 130 returns. frame_ is not advanced then, so later
  // calls return too.
  if (end_.outcome != 0 && frame_ - end_.frame >= end_.borrowed_frames) return;
  World& world = *world_;

  sync_tracks();
  wake_held_units();
  poll_entered();
  triggers_->tick(*host_);
  drain_log();
  arm_production_houses();
  poll_objects();
  scan_bridges();
  step_teams();
  store_team_demands();
  if (campaign_frame_standing_orders(frame_)) order_hunters();
  for (std::size_t k = 0; k < preferred_target_.size(); ++k) {
    // 1 leaves the World's entry alone, and it is also the filler for the entries the resize adds.
    if (preferred_target_[k] == 1) continue;
    if (world.sw_quarry_.size() <= k) world.sw_quarry_.resize(k + 1, 1);
    world.sw_quarry_[k] = preferred_target_[k];
  }
  // Comes after order_hunters(), so units set hunting by a sale get their first hunting order 15
  // frames later.
  if (campaign_frame_standing_orders(frame_)) run_fire_sales();
  store_team_flags();
  const int outcome = triggers_->outcome_;
  if (outcome != 0 && end_.outcome == 0) flag_end(outcome);
  ++frame_;
}

// Ends a unit's hold once something has put it to work: steps to walk, an attack order, or a
// mission other than sleep and harmless. A sleeping unit with none of these stays held.
void CampaignRuntime::wake_held_units() {
  World& world = *world_;
  for (std::size_t i = 0; i < unit_tracks_.size() && i < world.units_.size(); ++i) {
    Track& track = unit_tracks_[i];
    Unit& unit = world.units_[i];
    if (track.gone || track.hold == 0 || !unit.alive_not_dying()) continue;
    const int mission = unit.tgt.mission;
    const bool acting = unit_has_steps(unit) || (mission != kMissionSleep && mission != kMissionHarmless) ||
                        unit.attack_ordered;
    if (!acting) continue;
    track.hold = 0;
    // The rules say what is allowed and the unit's ability what is forbidden, hence the negation.
    unit.ability.no_passive_acquire = !rules_flag_default(track.type, "CanPassiveAquire", true);
    unit.ability.no_retaliate = !rules_flag_default(track.type, "CanRetaliate", true);
    // A unit with steps or an attack order may still be in one of these missions; a unit in
    // another mission needs no waking.
    if (mission == kMissionSleep || mission == kMissionHarmless) world.wake_unit(static_cast<int>(i));
  }
}

// Raises event 31 for a cell tag when the bridge on its cell goes from whole to broken.
// bridge_broken_ holds one entry per cell tag, and a differing length marks the first pass, at the
// start or after restore().
void CampaignRuntime::scan_bridges() {
  const World& world = *world_;
  const std::size_t n = trigger_data_.cell_tags.size();
  const std::uint32_t version = world.bridge_version_;
  if (bridge_broken_.size() != n) {
    // The first pass only notes what is already down: a bridge broken before the mission
    // started raises nothing.
    bridge_broken_.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      const MapCellTag& c = trigger_data_.cell_tags[k];
      bridge_broken_[k] = campaign_frame_bridge_broken(world, c.x, c.y) ? 1 : 0;
    }
    bridge_version_seen_ = version;
    return;
  }
  if (version == bridge_version_seen_) return;
  bridge_version_seen_ = version;
  for (std::size_t k = 0; k < n; ++k) {
    const MapCellTag c = trigger_data_.cell_tags[k];
    const bool broken = campaign_frame_bridge_broken(*world_, c.x, c.y);
    if (broken && bridge_broken_[k] == 0 && triggers_->tag_waits_on(c.tag, 31)) {
      if (triggers_->raise_cell(c.x, c.y, 31, RaiseContext{}, *host_)) ++raised_;
      char line[96];
      std::snprintf(line, sizeof line, "[camp] f%ld bridge broken under cell tag (%d,%d) -> event 31",
                    static_cast<long>(frame_), c.x, c.y);
      log_.emplace_back(line);
    }
    // Noted even when no tag waited: a trigger that starts to wait later gets no event for a
    // bridge already down, while a bridge repaired and broken again can raise one.
    bridge_broken_[k] = broken ? 1 : 0;
  }
}

// Tells the World which unit types the recruiting teams of each AI house still lack, summed over
// the house's teams.
void CampaignRuntime::store_team_demands() {
  World& world = *world_;
  const int houses = static_cast<int>(house_names_.size());
  std::vector<std::map<std::string, std::int32_t>> lack(house_names_.size());
  for (const Team& team : teams_) {
    if (team.state.done || !team.recruiting) continue;
    if (team.house < 1 || team.house >= houses || world.human_commanded(team.house) || !world.ai_enabled(team.house))
      continue;
    if (team.type < 0 || static_cast<std::size_t>(team.type) >= teams_data_.teams.size()) continue;
    const std::vector<MapTaskMember>* force =
        teams_data_.taskforce(teams_data_.teams[static_cast<std::size_t>(team.type)].task_force);
    if (force == nullptr) continue;
    // Each member takes one off the first line of its type that is still open. With 2 of A and 1
    // of B wanted and three A as members, A drops to 0, the third A takes nothing, and 1 B is left
    // to ask for.
    std::vector<std::pair<std::string, std::int32_t>> needs;
    for (const MapTaskMember& line : *force) needs.emplace_back(qv7assets::to_upper(line.type), line.count);
    for (const std::int32_t member : team.members) {
      if (member < 0 || static_cast<std::size_t>(member) >= unit_tracks_.size()) continue;
      const std::string& type = unit_tracks_[static_cast<std::size_t>(member)].type;
      for (auto& need : needs) {
        if (need.first != type || need.second <= 0) continue;
        --need.second;
        break;
      }
    }
    for (const auto& need : needs)
      if (need.second >= 1) lack[static_cast<std::size_t>(team.house)][need.first] += need.second;
  }
  // Both lists are written even when nothing is lacking, which clears the demands of the frame
  // before. They are filled together, so the count at a position belongs to the id at the same
  // position.
  for (int h = 1; h < houses; ++h) {
    if (!world.ai_enabled(h)) continue;
    const std::size_t at = static_cast<std::size_t>(h);
    if (world.ai_demand_ids_.size() <= at) {
      world.ai_demand_ids_.resize(at + 1);
      world.ai_demand_counts_.resize(at + 1);
    }
    std::vector<std::string> ids;
    std::vector<std::int32_t> counts;
    for (const auto& [id, count] : lack[at]) {
      ids.push_back(id);
      counts.push_back(count);
    }
    world.ai_demand_ids_[at] = std::move(ids);
    world.ai_demand_counts_[at] = std::move(counts);
  }
}

void CampaignRuntime::order_hunters() {
  World& world = *world_;
  // An attack order changes only the unit given it, so the lists stay right once that unit is
  // listed again; a deploy may change anything.
  CampaignEnemyList enemies;
  for (std::size_t j = 0; j < unit_tracks_.size() && j < world.units_.size(); ++j) {
    if (!unit_tracks_[j].hunting || unit_tracks_[j].gone) continue;
    const Unit& unit = world.units_[j];
    if (!unit.alive_not_dying() || unit_has_steps(unit) || unit_has_target(unit)) continue;
    const int k = static_cast<int>(j);
    if (unit.deployed && (unit.deploy_fire || unit.deploys_into >= 0) &&
        !world.human_commanded(unit.house)) {
      world.order_deploy(k);
      enemies.clear();
    }
    // The deploy order may have changed the World's lists: read the unit again.
    const Unit& now = world.units_[j];
    bool is_building = false;
    const int t = enemies.nearest(world, now.house, now.cell_x, now.cell_y, is_building);
    if (t < 0) continue;
    // order_fixed_wing() is tried first, with the target in the unit or the building slot; only
    // when it returns false does the ordinary attack order go out.
    if (is_building) {
      if (!world.order_fixed_wing(k, -1, t, -1, -1)) world.ai_order_attack_building(k, t);
    } else if (!world.order_fixed_wing(k, t, -1, -1, -1)) {
      world.ai_order_attack(k, t);
    }
    // The hunter may itself be a target in another house's list, so its entry is brought up to
    // date before the next hunter asks.
    enemies.refresh_unit(world, k);
  }
}

// fire_sale_ is not cleared here, so each standing-order frame repeats the sale and catches
// buildings added since; the selling test keeps one already being sold from being started again.
void CampaignRuntime::run_fire_sales() {
  World& world = *world_;
  for (std::size_t l = 0; l < fire_sale_.size(); ++l) {
    if (fire_sale_[l] == 0) continue;
    const int house = static_cast<int>(l);
    for (std::size_t m = 0; m < world.buildings_.size(); ++m) {
      const Building& b = world.buildings_[m];
      if (!building_standing(b) || b.house != house || b.selling) continue;
      world.begin_sell(static_cast<int>(m), house, false);
    }
    for (std::size_t m = 0; m < world.units_.size() && m < unit_tracks_.size(); ++m) {
      const Unit& u = world.units_[m];
      if (u.alive_not_dying() && u.house == house) unit_tracks_[m].hunting = true;
    }
  }
}

// Gives each unit the combined bits of the teams it belongs to: 1 member, 2 base defense, 4
// aggressive, 8 suicide. An aggressive suicide team gives 1 + 4 + 8 = 13. The whole list is
// replaced, so a unit that has left its team falls back to 0.
void CampaignRuntime::store_team_flags() {
  World& world = *world_;
  std::vector<std::uint8_t> flags(world.units_.size(), 0);
  for (const Team& team : teams_) {
    if (team.type < 0 || static_cast<std::size_t>(team.type) >= teams_data_.teams.size()) continue;
    const MapTeamType& type = teams_data_.teams[static_cast<std::size_t>(team.type)];
    const std::uint8_t f = static_cast<std::uint8_t>(1 | (type.is_base_defense ? 2 : 0) | (type.aggressive ? 4 : 0) |
                                                     (type.suicide ? 8 : 0));
    for (const std::int32_t m : team.members)
      if (m >= 0 && static_cast<std::size_t>(m) < flags.size()) flags[static_cast<std::size_t>(m)] |= f;
  }
  world.campaign_team_flags_ = std::move(flags);
}

}  // namespace qv7engine
