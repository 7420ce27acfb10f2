/*
 * Loads a map's scripts, task forces and team types, and steps a team through its script. The
 * parser keeps the links between these records as id text, which the find methods resolve later
 * without regard to case. The interpreter keeps its position in a state object owned by the caller
 * and reads the world only through the view passed on each call. The caller carries out the
 * returned step, then calls again with the same state and a fresh view, which decides whether the
 * line is repeated or completed.
 */
#include "engine/scenario/map_teams.h"

#include <string>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"
#include "engine/scenario/map_trigger.h"

namespace qv7engine {

namespace {

// The position in this table is the mission number, so the order must not change.
// mission_from_name falls back to 5, which has to stay "Guard".
constexpr const char* kNames[] = {
    "Sleep", "Attack",    "Move",    "QMove",  "Retreat", "Guard",  "Sticky",   "Enter",    "Capture",
    "Eaten", "Harvest",   "Area Guard", "Return", "Stop",  "Ambush", "Hunt",     "Unload",   "Sabotage",
    "Construction", "Selling", "Repair", "Rescue", "Missile", "Harmless", "Open", "Patrol",
};

// Only action 43 can complete on a line not yet ordered, so a long run of such lines is what could
// reach this limit. Parsed scripts hold at most 50 lines and end before it.
constexpr std::int32_t kMapTeamLinesPerCall = 64;

std::int32_t map_team_waypoint(std::string_view value) {
  const std::string s = campaign_text::strip(value);
  return s.empty() ? -1 : map_waypoint_letters(s);
}

// The ids of a list section whose own sections exist.
std::vector<std::string> map_team_listed(const qv7assets::Ini& map, std::string_view list) {
  std::vector<std::string> out;
  for (const qv7assets::IniEntry& entry : map.section(list)) {
    // An id listed twice is parsed twice; the find methods then return the first copy.
    std::string id = campaign_text::strip(entry.second);
    if (map.has(id)) out.push_back(std::move(id));
  }
  return out;
}

MapTeamType map_team_type(const qv7assets::Ini& map, const std::string& id) {
  namespace ct = campaign_text;
  const auto get = [&](const char* key, const char* fallback = "") { return map.get(id, key, fallback); };
  MapTeamType t;
  t.id = id;
  // The name is stored as read, while the id fields below are stripped first.
  t.name = get("Name");
  t.house = ct::strip(get("House"));
  t.script = ct::strip(get("Script"));
  t.task_force = ct::strip(get("TaskForce"));
  t.tag = ct::strip(get("Tag"));
  // "None" in any case means no tag, so callers need to test only for an empty string.
  if (qv7assets::iequals(t.tag, "None")) t.tag.clear();
  t.waypoint = map_team_waypoint(get("Waypoint"));
  t.max = map.get_int(id, "Max", 0);
  t.full = ct::yes(get("Full", "no"));
  t.recruitable = ct::yes(get("AreTeamMembersRecruitable", "no"));
  t.veteran_level = map.get_int(id, "VeteranLevel", 0);
  t.priority = map.get_int(id, "Priority", 0);
  t.reinforce = ct::yes(get("Reinforce", "no"));
  t.droppod = ct::yes(get("Droppod", "no"));
  t.use_transport_origin = ct::yes(get("UseTransportOrigin", "no"));
  t.transports_return_on_unload = ct::yes(get("TransportsReturnOnUnload", "no"));
  t.transport_waypoint = map_team_waypoint(get("TransportWaypoint"));
  t.aggressive = ct::yes(get("Aggressive", "no"));
  t.suicide = ct::yes(get("Suicide", "no"));
  t.is_base_defense = ct::yes(get("IsBaseDefense", "no"));
  return t;
}

// Linear search where the first match wins. The id_of accessor lets one loop serve lists with
// different element types.
template <class List, class IdOf>
int map_team_find(const List& list, std::string_view id, IdOf id_of) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (qv7assets::iequals(id_of(list[i]), id)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int MapTeamData::find_team(std::string_view id) const {
  return map_team_find(teams, id, [](const MapTeamType& t) -> std::string_view { return t.id; });
}

int MapTeamData::find_script(std::string_view id) const {
  return map_team_find(scripts, id, [](const MapScript& s) -> std::string_view { return s.id; });
}

// The pointer leads into task_forces, so it is valid only while this object lives and that list is
// unchanged.
const std::vector<MapTaskMember>* MapTeamData::taskforce(std::string_view id) const {
  const int i = map_team_find(task_forces, id, [](const auto& f) -> std::string_view { return f.first; });
  return i < 0 ? nullptr : &task_forces[static_cast<std::size_t>(i)].second;
}

MapTeamData parse_map_teams(const qv7assets::Ini& map) {
  MapTeamData d;
  for (const std::string& id : map_team_listed(map, "ScriptTypes")) {
    MapScript s;
    s.id = id;
    s.name = map.get(id, "Name");
    for (int line = 0; line < 50; ++line) {
      const std::string_view value = map.find(id, std::to_string(line));
      // A script stops at its first gap, which keeps each step's index equal to its line number.
      // The jumps of action 6 rely on that.
      if (value.empty()) break;
      const std::vector<std::string> f = campaign_text::split_csv(value);
      // split_csv gives at least one piece, so f[0] exists. "5,10" becomes {5, 10} and "7" alone
      // becomes {7, 0}.
      s.steps.emplace_back(campaign_text::to_int(f[0]), f.size() >= 2 ? campaign_text::to_int(f[1]) : 0);
    }
    d.scripts.push_back(std::move(s));
  }
  for (const std::string& id : map_team_listed(map, "TaskForces")) {
    std::vector<MapTaskMember> members;
    for (int line = 0; line < 6; ++line) {
      const std::string_view value = map.find(id, std::to_string(line));
      // Unlike in a script, a gap here is skipped and the later members are still read.
      if (value.empty()) continue;
      const std::vector<std::string> f = campaign_text::split_csv(value);
      if (f.size() >= 2) members.push_back(MapTaskMember{campaign_text::to_int(f[0]), f[1]});
    }
    // A force without usable members is still stored, so taskforce() gives an empty list for it
    // and not null.
    d.task_forces.emplace_back(id, std::move(members));
  }
  for (const std::string& id : map_team_listed(map, "TeamTypes")) d.teams.push_back(map_team_type(map, id));
  return d;
}

int mission_from_name(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (qv7assets::iequals(kNames[i], name)) return static_cast<int>(i);
  }
  return 5;
}

MapTeamStep step_map_team(MapTeamState& state, const MapScript& script, const MapTeamView& view,
                          std::int32_t now) {
  using K = MapTeamStepKind;
  MapTeamStep r;
  const auto finish = [&] {
    state.done = true;
    r.kind = K::Finished;
    return r;
  };
  if (state.done) {
    r.kind = K::Finished;
    return r;
  }
  // A negative step is left by a jump that ends the script. The jump's own call returned Nothing,
  // so the end is reported on the next call.
  if (state.step < 0) return finish();
  // Clearing started makes the next line issue its order before its completion test can pass, so a
  // view flag still set from the previous line cannot complete it.
  const auto complete = [&] {
    ++state.step;
    state.started = false;
    state.wait_until = -1;
  };
  const auto complete_and_return = [&](K kind) {
    complete();
    r.kind = kind;
    return r;
  };
  const auto order = [&](K kind) {
    state.started = true;
    r.kind = kind;
    return r;
  };
  for (std::int32_t completed = 0; completed < kMapTeamLinesPerCall; ++completed) {
    // The size test comes before the indexing below. A team with no members finishes too, even in
    // the middle of its script.
    if (static_cast<std::size_t>(state.step) >= script.steps.size() || view.members <= 0) return finish();
    const auto [action, argument] = script.steps[static_cast<std::size_t>(state.step)];
    r.action = action;
    r.argument = argument;
    r.first = !state.started;
    switch (action) {
      case 0:
      case 1:
      case 46:
        // The order is repeated while a target is present and the attack is not over. The line
        // completes once either changes.
        if (!state.started || (view.target_present && !view.attack_over)) {
          return order(action == 0 ? K::Attack : action == 1 ? K::AttackWaypoint : K::AttackBuilding);
        }
        break;
      case 3:
      case 4:
      case 16:
      case 47:
      case 53:
      case 54:
      case 58:
        // With track_arrival off, the line completes on the call after its first order, whether or
        // not the team has arrived.
        if (!(state.started && (view.arrived || !view.track_arrival))) {
          return order(action == 4 ? K::MoveToCell : K::Move);
        }
        break;
      case 5:
        if (!state.started) {
          // Argument 10 at now 100 gives 250: Guard is returned through 249, and at 250 the loop
          // goes on to the next line in the same call.
          state.wait_until = static_cast<std::int32_t>(std::int64_t{now} + 15 * std::int64_t{argument});
          return order(K::Guard);
        }
        if (now < state.wait_until) return order(K::Guard);
        break;
      case 6:
        // Script lines count from 1 in the argument, so argument 3 goes to index 2. Returning here
        // keeps a script that jumps back to itself from looping inside one call.
        state.step = argument <= 0 ? -1 : argument - 1;  // a jump to line 0 or below ends the script
        state.started = false;
        state.wait_until = -1;
        r.kind = K::Nothing;
        return r;
      case 7: return complete_and_return(K::Win);
      case 8:
        if (state.started && view.unloaded) return complete_and_return(K::Unloaded);
        return order(K::Unload);
      case 9: return complete_and_return(K::Deploy);
      // Follow has no completion test, so the script stays on this line until the team has no
      // members.
      case 10: return order(K::Follow);
      case 11: return complete_and_return(K::DoMission);
      case 12: return complete_and_return(K::SetGlobal);
      case 14:
        if (!(state.started && view.loaded)) return order(K::Load);
        break;
      case 18: return complete_and_return(K::ChangeTeam);
      case 19: return complete_and_return(K::Panic);
      case 20: return complete_and_return(K::ChangeHouse);
      case 21: return complete_and_return(K::Scatter);
      case 23: return complete_and_return(K::Lose);
      case 37: return complete_and_return(K::DeleteMembers);
      case 38: return complete_and_return(K::ClearGlobal);
      case 39: return complete_and_return(K::SetLocal);
      case 40: return complete_and_return(K::ClearLocal);
      case 41: return complete_and_return(K::Unpanic);
      case 42: return complete_and_return(K::Face);
      case 43:
        // Waits without an order: started stays false, so first is still true on later calls.
        if (!view.fully_loaded) {
          r.kind = K::Nothing;
          return r;
        }
        break;
      case 50: return complete_and_return(K::Flash);
      case 55:
        if (view.iron_curtain == 2) {
          r.kind = K::Nothing;
          return r;
        }
        return complete_and_return(K::IronCurtain);
      // An unlisted action uses up one call and is reported as Skipped, with its id in r.action.
      default: return complete_and_return(K::Skipped);
    }
    complete();
  }
  // The limit was reached; state already points at the next line, so the next call continues
  // there.
  r.kind = K::Nothing;
  return r;
}

}  // namespace qv7engine
