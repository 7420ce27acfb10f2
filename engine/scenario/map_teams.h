// A map's scripted forces: script types, task forces and team types, the mission-name table,
// and the interpreter that walks one map team through its script a step at a time. The
// interpreter only decides the order of the script; the caller carries each step out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

struct MapScript {
  std::string id;
  std::string name;
  std::vector<std::pair<std::int32_t, std::int32_t>> steps;  // action id, argument
};

struct MapTaskMember {
  std::int32_t count = 0;
  std::string type;
};

struct MapTeamType {
  std::string id;
  std::string name;
  std::string house;
  std::string script;
  std::string task_force;
  std::string tag;
  std::int32_t waypoint = -1;
  std::int32_t max = 0;
  bool full = false;
  bool recruitable = false;
  std::int32_t veteran_level = 0;
  std::int32_t priority = 0;
  bool reinforce = false;
  bool droppod = false;
  bool use_transport_origin = false;
  bool transports_return_on_unload = false;
  std::int32_t transport_waypoint = -1;
  bool aggressive = false;
  bool suicide = false;
  bool is_base_defense = false;
};

struct MapTeamData {
  std::vector<MapScript> scripts;
  std::vector<MapTeamType> teams;
  std::vector<std::pair<std::string, std::vector<MapTaskMember>>> task_forces;

  int find_team(std::string_view id) const;
  int find_script(std::string_view id) const;
  // Null when no task force has that id.
  const std::vector<MapTaskMember>* taskforce(std::string_view id) const;
};

MapTeamData parse_map_teams(const qv7assets::Ini& map);

// The index of a mission name ("Area Guard" is 11), 5 (Guard) for an unknown one.
int mission_from_name(std::string_view name);

struct MapTeamState {
  std::int32_t step = 0;
  bool started = false;
  std::int32_t wait_until = -1;
  bool done = false;
};

// What the caller sees of the map team on this call.
struct MapTeamView {
  std::int32_t members = 0;
  bool arrived = false;
  bool track_arrival = true;
  bool target_present = false;
  bool attack_over = false;
  bool unloaded = false;
  bool loaded = false;
  bool fully_loaded = false;
  std::int32_t iron_curtain = 0;
};

enum class MapTeamStepKind : std::int32_t {
  Nothing,
  Move,
  MoveToCell,
  Attack,
  AttackWaypoint,
  Guard,
  Win,
  Lose,
  SetGlobal,
  ClearGlobal,
  SetLocal,
  ClearLocal,
  ChangeHouse,
  Scatter,
  DeleteMembers,
  DoMission,
  AttackBuilding,
  Skipped,
  Finished,
  Deploy,
  Unload,
  Unloaded,
  Load,
  Face,
  IronCurtain,
  Panic,
  Unpanic,
  Follow,
  Flash,
  ChangeTeam,
};

struct MapTeamStep {
  MapTeamStepKind kind = MapTeamStepKind::Nothing;
  std::int32_t argument = 0;
  std::int32_t action = -1;
  bool first = false;  // the line had not been ordered before this call
};

// Advances the map team by one call: orders the current line, or completes lines (at most 64)
// until one asks the caller for something.
MapTeamStep step_map_team(MapTeamState& state, const MapScript& script, const MapTeamView& view,
                          std::int32_t now);

}  // namespace qv7engine
