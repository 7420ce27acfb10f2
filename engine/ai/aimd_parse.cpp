// Task forces, script types and team types of the AI data file.
#include "engine/ai/aimd_parse.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/ai/aimd_text.h"

namespace qv7engine {

namespace {

// The empty test is needed because all_of is true for an empty range; without it a nameless key
// would count as a member or script line.
bool aimd_digit_key(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A task force read from its own section; nothing when a member line is unusable or no member
// line exists.
bool aimd_read_task_force(const qv7assets::Ini& ini, TaskForce& tf, const AimdResolver& unit_of) {
  std::string count_text;
  std::string unit_text;
  // The section is looked up by the record's own id, so the caller must fill in `id` before
  // calling.
  for (const auto& [key, value] : ini.section(tf.id)) {
    if (key == "NAME") {
      tf.name = std::string(value);
    } else if (key == "GROUP") {
      tf.group = aimd_text::to_int(value);
    } else if (aimd_digit_key(key)) {
      // One bad member line rejects the whole force, not just that member: the caller then gives
      // it no position, and every team type naming it is left out too.
      if (!split2(value, count_text, unit_text)) return false;
      const std::int32_t count = aimd_text::to_int(count_text);
      if (count <= 0) return false;
      const std::int32_t unit = unit_of(aimd_text::upper(unit_text));
      if (unit < 0) return false;
      tf.members.push_back({std::min(count, aimd_format::kMaxMemberCount), unit});
    }
  }
  return !tf.members.empty();
}

// More lenient than the task force reader: a line without a comma is skipped and the others stand.
// The line cap sits in the condition, so a NAME key after the last accepted line is still read.
// False when no usable line remains.
bool aimd_read_script(const qv7assets::Ini& ini, ScriptType& sc) {
  std::string action;
  std::string rest;
  for (const auto& [key, value] : ini.section(sc.id)) {
    if (key == "NAME") {
      sc.name = std::string(value);
    } else if (aimd_digit_key(key) && sc.actions.size() < aimd_format::kMaxScriptLines) {
      if (!split2(value, action, rest)) continue;
      // The rest may hold further commas, but to_int stops at the first character that is not a
      // digit, so "5,3,9" gives action 5 and argument 3.
      sc.actions.push_back({aimd_text::to_int(action), aimd_text::to_int(rest)});
    }
  }
  return !sc.actions.empty();
}

// Walks a listing section: each line's value, upper-cased, names a record section. A name tried
// once is not tried again, since it would give the same answer.
template <typename Read>
void aimd_each_listed(const qv7assets::Ini& ini, std::string_view listing, std::map<std::string, std::int32_t>& ids,
                      Read read) {
  std::set<std::string> tried;
  for (const auto& entry : ini.section(listing)) {
    std::string id = aimd_text::upper(entry.second);
    if (id.empty() || !ini.has(id) || !tried.insert(id).second) continue;
    // A successful read appends exactly one record to its list, so the map's size before the
    // insertion equals that record's position. A failed read must append nothing, or every later
    // position would be off.
    if (read(id)) ids.emplace(std::move(id), static_cast<std::int32_t>(ids.size()));
  }
}

}  // namespace

bool split2(std::string_view text, std::string& first, std::string& second) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  first.assign(text.substr(0, comma));
  second.assign(text.substr(comma + 1));
  return true;
}

std::int32_t waypoint_from_letter(std::string_view text) {
  if (text.empty() || text.size() > aimd_format::kMaxWaypointLetters) return -1;
  std::int32_t value = 0;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return -1;
    // Each letter counts 1 to 26, not 0 to 25, so that A and AA differ: AA runs 1, then 1 * 26 + 1
    // = 27, and the final minus one gives 26. Six letters reach at most 321272405, which fits.
    value = value * 26 + (c - 'A' + 1);
  }
  return value - 1;
}

AimdData parse_aimd(const qv7assets::Ini& ini, const AimdResolver& unit_of) {
  AimdData data;
  std::map<std::string, std::int32_t> forces;
  std::map<std::string, std::int32_t> scripts;

  // Forces and scripts must be read before the team types, which turn names into positions through
  // the two maps filled here.
  aimd_each_listed(ini, "TaskForces", forces, [&](const std::string& id) {
    TaskForce tf;
    tf.id = id;
    if (!aimd_read_task_force(ini, tf, unit_of)) return false;
    data.task_forces.push_back(std::move(tf));
    return true;
  });
  aimd_each_listed(ini, "ScriptTypes", scripts, [&](const std::string& id) {
    ScriptType sc;
    sc.id = id;
    if (!aimd_read_script(ini, sc)) return false;
    data.script_types.push_back(std::move(sc));
    return true;
  });

  // This walk does not use aimd_each_listed, because a repeated identifier has to give a second
  // record here instead of being skipped.
  for (const auto& entry : ini.section("TeamTypes")) {
    const std::string id = aimd_text::upper(entry.second);
    if (id.empty() || !ini.has(id)) continue;
    const auto tf = forces.find(aimd_text::upper(ini.find(id, "TaskForce")));
    const auto sc = scripts.find(aimd_text::upper(ini.find(id, "Script")));
    // A team type needs both references; dropping it here is what keeps `task_force` and `script`
    // valid indices. An empty name cannot match, since empty ids never enter the maps.
    if (tf == forces.end() || sc == scripts.end()) continue;
    TeamType t;
    t.id = id;
    t.name = ini.get(id, "Name");
    t.house = ini.get(id, "House");
    t.task_force = tf->second;
    t.script = sc->second;
    t.priority = ini.get_int(id, "Priority", 0);
    t.max = ini.get_int(id, "Max", 0);
    t.full = aimd_text::flag(ini.find(id, "Full"));
    t.autocreate = aimd_text::flag(ini.find(id, "Autocreate"));
    t.aggressive = aimd_text::flag(ini.find(id, "Aggressive"));
    t.reinforce = aimd_text::flag(ini.find(id, "Reinforce"));
    t.suicide = aimd_text::flag(ini.find(id, "Suicide"));
    t.tech_level = ini.get_int(id, "TechLevel", 0);
    t.base_defense = aimd_text::flag(ini.find(id, "IsBaseDefense"));
    const std::string_view waypoint = ini.find(id, "Waypoint");
    t.waypoint = waypoint.empty() ? -1 : waypoint_from_letter(waypoint);
    data.team_types.push_back(std::move(t));
  }
  return data;
}

}  // namespace qv7engine
