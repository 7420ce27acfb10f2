// The computer players' AI data file (aimd.ini) as the decisions read it: task forces (what a
// team is made of), script types (what it does), team types (who makes it and how) and AI
// trigger types (when a house makes one). Records refer to one another by list position, so
// the lists are never reordered or filtered once read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

struct TaskForceMember {
  std::int32_t count = 1;      // at least 1
  std::int32_t unit_type = 0;  // index into the house's unit roster
  friend bool operator==(const TaskForceMember&, const TaskForceMember&) = default;
};

struct TaskForce {
  std::string id;  // upper-cased, unique within the list
  std::string name;
  std::int32_t group = -1;
  std::vector<TaskForceMember> members;  // never empty
  friend bool operator==(const TaskForce&, const TaskForce&) = default;
};

// One script line: its two numbers as written; what the action does is the team step's.
struct ScriptAction {
  std::int32_t action = 0;
  std::int32_t argument = 0;
  friend bool operator==(const ScriptAction&, const ScriptAction&) = default;
};

struct ScriptType {
  std::string id;  // upper-cased, unique within the list
  std::string name;
  std::vector<ScriptAction> actions;  // never empty
  friend bool operator==(const ScriptType&, const ScriptType&) = default;
};

struct TeamType {
  std::string id;  // upper-cased; two lines naming one identifier give two records
  std::string name;
  std::string house;
  std::int32_t task_force = 0;  // always a valid index into the task forces
  std::int32_t script = 0;      // always a valid index into the script types
  std::int32_t priority = 0;
  std::int32_t max = 0;
  bool full = false;
  bool autocreate = false;
  bool aggressive = false;
  bool reinforce = false;
  bool suicide = false;
  std::int32_t tech_level = 0;
  bool base_defense = false;
  std::int32_t waypoint = -1;  // zero-based, from letters
  friend bool operator==(const TeamType&, const TeamType&) = default;
};

// The observed count stands on the left: op 0 <, 1 <=, 2 ==, 3 >=, 4 >, 5 !=; any other code
// makes the comparison false.
struct TriggerComparator {
  std::int32_t count = 0;
  std::int32_t op = 0;
  friend bool operator==(const TriggerComparator&, const TriggerComparator&) = default;
};

struct AITriggerType {
  std::string id;  // upper-cased key
  std::string name;
  std::int32_t team1 = -1;  // index into the team types
  std::int32_t team2 = -1;  // -1 none
  std::string owner;
  std::int32_t tech_level = 0;
  std::int32_t condition = 0;
  std::int32_t object_kind = 0;  // 0 no object, 1 a unit type, 2 a building type
  std::int32_t object_type = -1;
  TriggerComparator comparator;
  double weight = 0;
  double min_weight = 0;
  double max_weight = 0;
  bool usable = false;
  std::int32_t side = 0;
  bool blocked = false;
  std::array<bool, 3> difficulty_flags{};  // read by 2 minus the configured difficulty
  bool enabled = true;
  friend bool operator==(const AITriggerType&, const AITriggerType&) = default;
};

struct AimdData {
  std::vector<TaskForce> task_forces;
  std::vector<ScriptType> script_types;
  std::vector<TeamType> team_types;
  std::vector<AITriggerType> ai_trigger_types;
  friend bool operator==(const AimdData&, const AimdData&) = default;
};

}  // namespace qv7engine
