// Field lists of the computer players' data, configuration and house record, members in
// declaration order.
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Gives each record of the computer players one member list that saving, loading and hashing
// share. A count is checked at compile time ahead of the list, the list hands the members to the
// archive one after another, and the instantiation behind it emits the template here, because its
// body is visible to no other source. List order is byte order. The count can't see it: exchanging
// two names still compiles, but existing saves would then load wrongly and peers built with the
// other order would hash differently.
QV7_SAVE_FIELDS(TaskForceMember, 2);
template <class A>
void fields(A& ar, TaskForceMember& m) {
  io_fields(ar, m.count, m.unit_type);
}
QV7_SAVE_INSTANTIATE(TaskForceMember);

QV7_SAVE_FIELDS(TaskForce, 4);
template <class A>
void fields(A& ar, TaskForce& t) {
  io_fields(ar, t.id, t.name, t.group, t.members);
}
QV7_SAVE_INSTANTIATE(TaskForce);

QV7_SAVE_FIELDS(ScriptAction, 2);
template <class A>
void fields(A& ar, ScriptAction& a) {
  io_fields(ar, a.action, a.argument);
}
QV7_SAVE_INSTANTIATE(ScriptAction);

QV7_SAVE_FIELDS(ScriptType, 3);
template <class A>
void fields(A& ar, ScriptType& s) {
  io_fields(ar, s.id, s.name, s.actions);
}
QV7_SAVE_INSTANTIATE(ScriptType);

QV7_SAVE_FIELDS(TeamType, 15);
template <class A>
void fields(A& ar, TeamType& t) {
  // The switches from full to suicide stand side by side, so an exchanged pair would go unnoticed
  // by the compiler and load one switch as another. Append a new member rather than slipping it in
  // among them.
  io_fields(ar, t.id, t.name, t.house, t.task_force, t.script, t.priority, t.max, t.full,
            t.autocreate, t.aggressive, t.reinforce, t.suicide, t.tech_level, t.base_defense,
            t.waypoint);
}
QV7_SAVE_INSTANTIATE(TeamType);

QV7_SAVE_FIELDS(TriggerComparator, 2);
template <class A>
void fields(A& ar, TriggerComparator& c) {
  io_fields(ar, c.count, c.op);
}
QV7_SAVE_INSTANTIATE(TriggerComparator);

// A nested record counts as one initialiser: the comparator is one of the 18 here, although
// TriggerComparator lists two members. A third member there would trip its own check and leave
// this count at 18.
QV7_SAVE_FIELDS(AITriggerType, 18);
template <class A>
void fields(A& ar, AITriggerType& t) {
  io_fields(ar, t.id, t.name, t.team1, t.team2, t.owner, t.tech_level, t.condition, t.object_kind,
            t.object_type, t.comparator, t.weight, t.min_weight, t.max_weight,
            t.usable, t.side, t.blocked, t.difficulty_flags, t.enabled);
}
QV7_SAVE_INSTANTIATE(AITriggerType);

QV7_SAVE_FIELDS(AimdData, 4);
template <class A>
void fields(A& ar, AimdData& d) {
  io_fields(ar, d.task_forces, d.script_types, d.team_types, d.ai_trigger_types);
}
QV7_SAVE_INSTANTIATE(AimdData);

QV7_SAVE_FIELDS(AiCatalog, 12);
template <class A>
void fields(A& ar, AiCatalog& c) {
  io_fields(ar, c.const_yard, c.power_plant, c.refinery, c.barracks, c.war_factory, c.radar, c.base_defenses,
            c.concrete_wall, c.tech_center, c.superweapon_buildings, c.naval_yard, c.naval_yard_adjacency);
}
QV7_SAVE_INSTANTIATE(AiCatalog);

// The 27 are twelve settings up to condition_red, twelve superweapon target values and three that
// follow them.
QV7_SAVE_FIELDS(AiRules, 27);
template <class A>
void fields(A& ar, AiRules& r) {
  io_fields(ar, r.power_surplus, r.power_emergency, r.base_size_add, r.base_spacing,
            r.refinery_ratio, r.refinery_limit, r.war_ratio, r.war_limit, r.defense_ratio,
            r.defense_limit, r.credit_reserve, r.condition_red, r.sw_value_con_yard, r.sw_value_war_factory,
            r.sw_value_power, r.sw_value_tech_center, r.sw_value_base_defense, r.sw_value_harvester,
            r.sw_value_other_building, r.sw_value_other_unit, r.sw_value_engineer, r.sw_value_thief, r.sw_value_mcv,
            r.sw_value_apc, r.extra_refineries, r.wall_defense_percent, r.minor_super_ready);
}
QV7_SAVE_INSTANTIATE(AiRules);

QV7_SAVE_FIELDS(DifficultyMods, 8);
template <class A>
void fields(A& ar, DifficultyMods& m) {
  io_fields(ar, m.cost_mult, m.time_mult, m.build_delay, m.build_slowdown, m.defense_target,
            m.fire_power, m.rof, m.repair_delay);
}
QV7_SAVE_INSTANTIATE(DifficultyMods);

// The names credit_reserve and build_slowdown also occur in AiRules and DifficultyMods. They are
// separate members, saved with their own records, and a load does not bring them into line with
// each other.
QV7_SAVE_FIELDS(AiTeamRules, 8);
template <class A>
void fields(A& ar, AiTeamRules& r) {
  io_fields(ar, r.team_delay, r.autocreate_time, r.team_cap, r.dissolve_delay,
            r.release_unfilled, r.credit_reserve, r.infantry_reserve, r.build_slowdown);
}
QV7_SAVE_INSTANTIATE(AiTeamRules);

QV7_SAVE_FIELDS(AiTeamConfig, 15);
template <class A>
void fields(A& ar, AiTeamConfig& c) {
  io_fields(ar, c.enabled, c.aimd, c.unit_types, c.infantry_factories, c.vehicle_factories,
            c.naval_factories, c.waypoints, c.country, c.aimd_building_types, c.building_roles,
            c.harvesters_per_refinery, c.team_rules, c.triggers_enabled, c.trigger_side, c.house_level);
}
QV7_SAVE_INSTANTIATE(AiTeamConfig);

QV7_SAVE_FIELDS(AiHouseConfig, 17);
template <class A>
void fields(A& ar, AiHouseConfig& c) {
  io_fields(ar, c.difficulty, c.catalog, c.rules, c.mods, c.building_types, c.buildup_durations,
            c.prerequisite_groups, c.build_speed, c.low_power_penalty, c.start_credits, c.team,
            c.multiple_factory, c.fire_superweapons, c.virtual_purifiers, c.hate_delays,
            c.auto_deploy_delay, c.protect_flags);
}
QV7_SAVE_INSTANTIATE(AiHouseConfig);

QV7_SAVE_FIELDS(PlannedNode, 6);
template <class A>
void fields(A& ar, PlannedNode& n) {
  io_fields(ar, n.id, n.type, n.x, n.y, n.building, n.rebuild);
}
QV7_SAVE_INSTANTIATE(PlannedNode);

// The random state is saved with the timers so that the next draws after a load match those of a
// game that ran on. next_node_id goes along with the nodes, so numbering resumes where it stood.
QV7_SAVE_FIELDS(AiBaseState, 10);
template <class A>
void fields(A& ar, AiBaseState& s) {
  io_fields(ar, s.difficulty, s.think_timer, s.think_interval, s.nodes, s.rng, s.repair_timer,
            s.queue_node, s.next_node_id, s.money_building, s.money_unit);
}
QV7_SAVE_INSTANTIATE(AiBaseState);

QV7_SAVE_FIELDS(TeamInstance, 14);
template <class A>
void fields(A& ar, TeamInstance& t) {
  // The script step, its frame count and the stall measures are part of the record, which lets a
  // loaded team carry on in the middle of a step instead of beginning its script again.
  io_fields(ar, t.type, t.state, t.members, t.member_types, t.script_step, t.step_frames,
            t.gather_time, t.target_x, t.target_y, t.order_given, t.stall_retries, t.best_distance,
            t.stall_time, t.succeeded);
}
QV7_SAVE_INSTANTIATE(TeamInstance);

QV7_SAVE_FIELDS(AiTriggerState, 11);
template <class A>
void fields(A& ar, AiTriggerState& s) {
  io_fields(ar, s.weights, s.successes, s.outcomes, s.rng, s.fired, s.last_fired, s.adjustments,
            s.last_adjusted, s.last_success, s.weight_before, s.weight_after);
}
QV7_SAVE_INSTANTIATE(AiTriggerState);

// team_rng is a stream apart from the rng members of AiBaseState and AiTriggerState. Each has its
// own state, so dropping one from its list would change later draws even if the others were
// restored.
QV7_SAVE_FIELDS(HouseAiRec, 12);
template <class A>
void fields(A& ar, HouseAiRec& r) {
  io_fields(ar, r.enabled, r.config, r.base, r.teams, r.team_timer, r.autocreate_timer, r.team_rng,
            r.teams_created, r.triggers, r.enemy_house, r.anger, r.ai_steps);
}
QV7_SAVE_INSTANTIATE(HouseAiRec);

}  // namespace qv7engine::save
