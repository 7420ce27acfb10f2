// Each campaign frame every live map team is driven one step: units the player took over leave
// their teams, done teams let their members go, short teams refill, and a running team is shown
// to the script interpreter, whose answer becomes orders on the World here.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/logging.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "game/campaign/campaign_team_units.h"

namespace qv7engine {

namespace {

// The sign is tested before the cast, because -1 as a size would become a huge number. With size 0
// no index passes.
bool team_script_index(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Within 2.25 cells of the destination.
bool team_script_near(const Unit& u, int x, int y) { return team_cell_distance2(u.cell_x, u.cell_y, x, y) * 16 <= 81; }

// An aircraft with no airfield of its own to return to.
bool team_script_homeless(const World& world, const Unit& u) {
  // The pad must still stand and still belong to the aircraft's own house, so an airfield that has
  // changed owner counts as lost.
  const int home = u.air_naval.home_pad;
  if (home < 0 || static_cast<std::size_t>(home) >= world.buildings_.size()) return true;
  const Building& b = world.buildings_[static_cast<std::size_t>(home)];
  return !b.alive || b.state == kBuildingDestroyed || b.house != u.house;
}

}  // namespace

// The player's orders are taken out of the World first and the list is cleared explicitly, since a
// moved-from vector has no guaranteed content. Each unit named there stops hunting and leaves its
// team before any team is stepped, so no script can override an order the player has just given.
void CampaignRuntime::step_teams() {
  std::vector<std::int32_t> orders = std::move(world_->player_orders_);
  world_->player_orders_.clear();
  for (const std::int32_t u : orders) {
    if (!team_script_index(unit_tracks_.size(), u)) continue;
    Track& track = unit_tracks_[static_cast<std::size_t>(u)];
    track.hunting = false;
    if (!team_script_index(teams_.size(), track.team)) continue;
    std::erase(teams_[static_cast<std::size_t>(track.team)].members, u);
    track.team = -1;
  }
  // A team appended during the pass is stepped in the same pass.
  for (std::size_t n = 0; n < teams_.size(); ++n) step_team(static_cast<int>(n));
}

// An out-of-range type yields a static empty string, so the returned reference never points to a
// temporary.
const std::string& CampaignRuntime::team_type_field(const Team& team, std::string MapTeamType::*field) const {
  static const std::string kNone;
  return team_script_index(teams_data_.teams.size(), team.type) ? teams_data_.teams[static_cast<std::size_t>(team.type)].*field
                                                                : kNone;
}

// Once a team has a flier with room for passengers, only fliers count as its transports. A ground
// carrier in such a team is then treated as a passenger, while in a team without one it is a
// transport itself.
bool CampaignRuntime::team_transport(const TeamLook& look, int unit) const {
  const Unit& u = world_->units_[static_cast<std::size_t>(unit)];
  return u.passengers > 0 && (!look.air_lifted || u.flier);
}

// Gathers what the interpreter needs to know about the team, but is not a pure query: it also
// re-sends members that stalled on the way. The script index must be valid, which step_team checks
// before calling.
CampaignRuntime::TeamLook CampaignRuntime::look_at_team(Team& team) {
  World& world = *world_;
  TeamLook look;
  MapTeamView& view = look.view;
  view.members = static_cast<std::int32_t>(team.members.size());
  view.arrived = false;
  view.track_arrival = true;
  view.target_present = true;
  view.attack_over = false;
  // These start true and are only ever disproved by a member. A team without transports therefore
  // reports unloaded and fully loaded at once.
  view.unloaded = view.loaded = view.fully_loaded = true;
  view.iron_curtain = 0;
  // This needs a loop of its own, because team_transport relies on the finished air_lifted flag
  // for every member.
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    look.air_lifted = look.air_lifted || (u.flier && u.passengers > 0);
  }
  const MapScript& script = teams_data_.scripts[static_cast<std::size_t>(team.script)];
  // A step past the end of the script gives action -1, which matches none of the cases below.
  const bool has_line = team_script_index(script.steps.size(), team.state.step);
  const int action = has_line ? script.steps[static_cast<std::size_t>(team.state.step)].first : -1;
  const int argument = has_line ? script.steps[static_cast<std::size_t>(team.state.step)].second : 0;
  const bool watch = team.dest_x >= 0 && team.state.started &&
                     (action == 3 || action == 4 || action == 47 || action == 53 || action == 54 || action == 58);
  // Members get a few frames to react before standing still means anything: an order given at
  // frame 100 is judged from frame 103 on.
  const bool settled = frame_ - team.order_frame > 2;

  bool all_near = true;
  for (const int m : team.members) {
    if (team_unit_inside(world.units_[static_cast<std::size_t>(m)])) continue;
    // The leader is the first member that is not inside something. It stays negative if there is
    // none, and callers have to test for that.
    if (look.leader < 0) look.leader = m;
    if (team.dest_x >= 0) {
      const Unit& u = world.units_[static_cast<std::size_t>(m)];
      const bool far = !team_script_near(u, team.dest_x, team.dest_y);
      all_near = all_near && !far;
      // Members that stopped short are sent on again.
      if (watch && far && settled && !team_unit_busy(u)) team_order_move(world, m, team.dest_x, team.dest_y);
    }
    // The unit is looked at again after the possible new order above, so the idle flag reflects
    // its state after that order.
    if (team_unit_busy(world.units_[static_cast<std::size_t>(m)])) look.idle = false;
  }
  for (const int m : team.members) {
    const Unit& u = world.units_[static_cast<std::size_t>(m)];
    const bool transport = team_transport(look, m);
    if (!transport && !team_unit_inside(u)) view.loaded = false;
    if (!transport) continue;
    // A carrier with 2 of 5 places taken is neither unloaded nor fully loaded. An empty one only
    // rules out fully loaded.
    if (u.cargo.empty()) {
      view.fully_loaded = false;
    } else {
      view.unloaded = false;
      if (static_cast<int>(u.cargo.size()) < u.passengers) view.fully_loaded = false;
    }
  }
  // Being idle after the waiting time also counts as arrival; otherwise one member that cannot
  // reach the cell would hold up the script. Without a destination all_near stays true, so the
  // team has arrived at once.
  view.arrived = all_near || (look.idle && settled);

  if (look.leader < 0) {
    // all_of is true for an empty list, so a team with no members left also reports no target and
    // arrival.
    const bool garrisoned = std::all_of(team.members.begin(), team.members.end(), [&](int m) {
      return world.units_[static_cast<std::size_t>(m)].garrisoned >= 0;
    });
    if (garrisoned) {
      view.target_present = false;
      view.arrived = true;
    }
  } else if (has_line) {
    const Unit& leader = world.units_[static_cast<std::size_t>(look.leader)];
    bool is_building = false;
    if (action == 0) {
      view.target_present = nearest_enemy(team.house, leader.cell_x, leader.cell_y, argument, is_building) >= 0;
    } else if (action == 46) {
      view.target_present = find_team_building(team, argument, leader.cell_x, leader.cell_y, false) >= 0;
    } else if (action == 1) {
      int x = -1, y = -1;
      // waypoint_cell comes first because it fills x and y for the two lookups. Something standing
      // on the cell, whoever owns it, counts as a target.
      view.target_present =
          waypoint_cell(argument, x, y) && (world.building_at_cell(x, y) >= 0 || world.unit_at_cell(x, y) >= 0);
      view.attack_over = look.idle && settled;
    }
  }
  if (action == 55) view.iron_curtain = iron_curtain_state(team.house);
  return look;
}

// Acts only if the unit's track still names team n, so a unit that has since joined another team
// is left alone. The member list is not touched here, because step_team is looping over it and
// clears it afterwards.
void CampaignRuntime::release_team_member(int n, int m) {
  if (!team_script_index(unit_tracks_.size(), m) || unit_tracks_[static_cast<std::size_t>(m)].team != n) return;
  unit_tracks_[static_cast<std::size_t>(m)].team = -1;
  World& world = *world_;
  const Unit& u = world.units_[static_cast<std::size_t>(m)];
  if (std::getenv("QV7_CAMP_DEBUG")) {
    LogLine() << "[camp-debug] f" << frame_ << " leave? " << m << " " << u.type_name
              << " air=" << (u.flier ? 1 : 0) << " fw=" << (u.air_naval.an_type.uses_ammo ? 1 : 0)
              << " home=" << u.air_naval.home_pad << "\n";
  }
  // Aircraft with nowhere to land fly off the map.
  if (u.alive_not_dying() && u.flier && u.air_naval.an_type.uses_ammo &&
      !world.human_commanded(u.house) && team_script_homeless(world, u))
    world.order_leave_map(m);
}

// Members are checked first, then gaps are filled, then the script runs. Each early return holds
// the script where it is until a later frame.
void CampaignRuntime::step_team(int n) {
  World& world = *world_;
  Team& team = teams_[static_cast<std::size_t>(n)];
  // The emptied team keeps its slot in teams_, because tracks refer to teams by index and removing
  // one would shift the others.
  if (team.state.done) {
    for (const int m : team.members) release_team_member(n, m);
    team.members.clear();
    return;
  }

  std::erase_if(team.members, [&](int m) {
    return !world.valid_unit(m) || !world.units_[static_cast<std::size_t>(m)].alive_not_dying() ||
           world.units_[static_cast<std::size_t>(m)].house != team.house;
  });
  const int total = team_strength(team);
  const bool reinforce = team_script_index(teams_data_.teams.size(), team.type) &&
                         teams_data_.teams[static_cast<std::size_t>(team.type)].reinforce;
  // With a full strength of 6, a team down to 2 meets 6 / 3 >= 2 and stops its script until it is
  // full again. With 4 left it also recruits, but the script goes on meanwhile.
  const int count = static_cast<int>(team.members.size());
  bool recruited = false;
  if (team.recruiting) {
    recruited = recruit(team);
  } else if (total > 0 && reinforce && total / 3 >= count) {
    team.recruiting = true;
    recruited = recruit(team);
  } else if (count < total && reinforce) {
    recruited = recruit(team);
  }
  if (recruited) {
    adopt(team, n);
    team.recruit_frame = frame_;
  }
  if (static_cast<int>(team.members.size()) >= total) {
    team.recruiting = false;
  } else if (team.recruiting) {
    return;  // the script waits until the team is full again
  }

  if (team.dropping) {
    // The script waits until nobody is inside a carrier any more. An empty team passes at once.
    const bool aboard = std::any_of(team.members.begin(), team.members.end(),
                                    [&](int m) { return team_unit_inside(world.units_[static_cast<std::size_t>(m)]); });
    if (aboard) return;
    team.dropping = false;
  }
  // A team without a usable script is only marked here; its members are released on its next step,
  // through the branch at the top.
  if (!team_script_index(teams_data_.scripts.size(), team.script)) {
    team.state.done = true;
    return;
  }

  const TeamLook look = look_at_team(team);
  const MapTeamStep step =
      step_map_team(team.state, teams_data_.scripts[static_cast<std::size_t>(team.script)], look.view, frame_);
  const int a = step.argument;
  switch (step.kind) {
    case MapTeamStepKind::Move:
    case MapTeamStepKind::MoveToCell:
      team_move(team, look, step);
      break;
    case MapTeamStepKind::Attack:
    case MapTeamStepKind::AttackWaypoint:
    case MapTeamStepKind::AttackBuilding:
      // Targets are handed out on the first frame of the step and again whenever no member outside
      // is busy.
      if (look.idle || step.first) team_attack(team, step);
      break;
    case MapTeamStepKind::Win:
    case MapTeamStepKind::Lose:
      // The first outcome stands, so a later win or lose step cannot overwrite it.
      if (end_.outcome == 0) flag_end(step.kind == MapTeamStepKind::Win ? 1 : 2);
      break;
    case MapTeamStepKind::SetGlobal:
    case MapTeamStepKind::ClearGlobal:
      if (triggers_) triggers_->set_global(a, step.kind == MapTeamStepKind::SetGlobal);
      break;
    case MapTeamStepKind::SetLocal:
    case MapTeamStepKind::ClearLocal:
      if (triggers_) triggers_->set_local(a, step.kind == MapTeamStepKind::SetLocal);
      break;
    case MapTeamStepKind::ChangeHouse: {
      // The argument is a house type, and its position in house_type_of_ is the house number: if
      // entry 3 holds 5, argument 5 gives the units to house 3. Negative arguments are refused
      // even if the list contains such a value.
      const auto house = std::find(house_type_of_.begin(), house_type_of_.end(), a);
      if (a < 0 || house == house_type_of_.end()) break;
      for (const int m : team.members) world.set_unit_owner(m, static_cast<int>(house - house_type_of_.begin()));
      team.state.done = true;
      break;
    }
    case MapTeamStepKind::Scatter:
      team_scatter(team);
      break;
    case MapTeamStepKind::DeleteMembers:
      for (const int m : team.members) world.ability_erase_unit(m);
      // The list is emptied at once so that no index of an erased unit stays behind in the team.
      team.members.clear();
      break;
    case MapTeamStepKind::DoMission:
      // Argument 15 is the only mission acted on: it sets the hunting flag, which step_teams
      // clears again when the player gives the unit an order.
      if (a == 15)
        for (const int m : team.members)
          if (team_script_index(unit_tracks_.size(), m)) unit_tracks_[static_cast<std::size_t>(m)].hunting = true;
      break;
    case MapTeamStepKind::Deploy:
      for (const int m : team.members)
        if (world.is_mcv(m)) world.order_deploy_mcv(m);
      break;
    case MapTeamStepKind::Unload:
      for (const int m : team.members)
        if (!team_unit_inside(world.units_[static_cast<std::size_t>(m)]) && team_transport(look, m)) world.order_unload(m);
      break;
    case MapTeamStepKind::Unloaded:
      team_unloaded(team, look, a);
      break;
    case MapTeamStepKind::Load:
      team_load(team, look);
      break;
    case MapTeamStepKind::Face:
      team_face(team, a);
      break;
    case MapTeamStepKind::IronCurtain:
      // The leader's cell is copied to x and y before firing, so the log line does not depend on
      // the unit afterwards.
      if (look.leader >= 0 && iron_curtain_state(team.house) == 1) {
        const Unit& leader = world.units_[static_cast<std::size_t>(look.leader)];
        const int x = leader.cell_x, y = leader.cell_y;
        const bool fired = world.fire_superweapon_at(team.house, SuperweaponType::IronCurtain, x, y, -1, -1);
        char line[120];
        std::snprintf(line, sizeof line, "[camp] f%ld team %s IronCurtainMe at %d,%d -> %s", static_cast<long>(frame_),
                      team_type_field(team, &MapTeamType::name).c_str(), x, y,
                      fired ? "fired" : "refused");
        log_.emplace_back(line);
      }
      break;
    case MapTeamStepKind::Panic:
    case MapTeamStepKind::Unpanic:
      for (const int m : team.members) {
        Unit& u = world.units_[static_cast<std::size_t>(m)];
        // Only units on foot that can feel fear are changed, and those inside something keep their
        // value.
        if (team_unit_inside(u) || u.vehicle || u.flier || u.naval || u.anim.fearless) continue;
        u.anim.fear = step.kind == MapTeamStepKind::Panic ? 300 : 0;
      }
      break;
    case MapTeamStepKind::Follow:
      team_follow(team, look, n, step.first);
      break;
    case MapTeamStepKind::Flash: {
      // The effect is queued as a request instead of being drawn here, and names the team by its
      // id.
      VisualRequest request;
      request.action = 104;
      request.value = a;
      request.team = team_type_field(team, &MapTeamType::id);
      visuals_.push_back(std::move(request));
      break;
    }
    case MapTeamStepKind::ChangeTeam:
      team_change(n, a);  // appends to teams_: the team reference is not used after this
      break;
    default:
      break;
  }
}

}  // namespace qv7engine
