// What the computer players' house and team steps ask of the World about units: a unit's type
// in the house's roster, the house's idle units, and what a team still lacks.
#include <algorithm>

#include "engine/world/world.h"

namespace qv7engine {

int World::ai_unit_type_of(const HouseAiRec& rec, int unit) const {
  if (!valid_unit(unit)) return -1;
  const std::string& name = units_[static_cast<std::size_t>(unit)].type_name;
  if (name.empty()) return -1;
  const auto& roster = rec.config->team.unit_types;
  for (std::size_t k = 0; k < roster.size(); ++k)
    if (roster[k].name == name) return static_cast<int>(k);
  return -1;
}

std::vector<IdleUnitView> World::ai_idle_units(int house, const HouseAiRec& rec) const {
  // Team membership as one mark per unit, in a buffer kept from call to call: the houses ask
  // every frame.
  thread_local std::vector<std::uint8_t> member;
  member.assign(units_.size(), 0);
  for (const TeamInstance& t : rec.teams)
    for (std::int32_t m : t.members)
      if (valid_unit(m)) member[static_cast<std::size_t>(m)] = 1;
  std::vector<IdleUnitView> out;
  // Idle units come in runs of one type: the roster is searched again only for another name.
  const std::string* last_name = nullptr;
  int last_type = -1;
  live_units_.for_each(units_, [&](std::size_t i) {
    const Unit& u = units_[i];
    if (u.house != house || member[i] != 0 || !u.alive_not_dying() || u.carrier >= 0 || u.harvester)
      return;
    if (u.path_step < static_cast<std::int64_t>(u.path.size())) return;
    if (u.attack_ordered) return;
    if (u.flier && u.altitude > 0) return;
    if (last_name == nullptr || u.type_name != *last_name) {
      last_type = ai_unit_type_of(rec, static_cast<int>(i));
      last_name = &u.type_name;
    }
    const int type = last_type;
    if (type < 0) return;
    out.push_back({static_cast<std::int32_t>(i), type});
  });
  return out;
}

const std::vector<TaskForceMember>* World::ai_team_force(const TeamInstance& team, const AimdData& aimd) {
  if (team.type < 0 || static_cast<std::size_t>(team.type) >= aimd.team_types.size()) return nullptr;
  const std::int32_t tf = aimd.team_types[static_cast<std::size_t>(team.type)].task_force;
  if (tf < 0 || static_cast<std::size_t>(tf) >= aimd.task_forces.size()) return nullptr;
  return &aimd.task_forces[static_cast<std::size_t>(tf)].members;
}

int World::ai_team_need(const TeamInstance& team, const AimdData& aimd, int unit_type) const {
  const std::vector<TaskForceMember>* force = ai_team_force(team, aimd);
  if (force == nullptr) return 0;
  std::int64_t need = 0;
  for (const TaskForceMember& m : *force)
    if (m.unit_type == unit_type) need += m.count;
  need -= std::count(team.member_types.begin(), team.member_types.end(), unit_type);
  return static_cast<int>(std::clamp<std::int64_t>(need, -1000000, 1000000));
}

}  // namespace qv7engine
