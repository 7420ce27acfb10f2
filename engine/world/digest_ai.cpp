// Digest visitors of the computer players' records: the AI data, the configuration and the
// house record, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// The AI data file.
QV7_DIGEST_FIELDS(TaskForceMember, 2);
// The number beside the type in the line above equals the count of members passed here. A member
// added to the record belongs in both places, at its declared position.
void digest(Hasher& h, const TaskForceMember& m) { digest_fields(h, m.count, m.unit_type); }

QV7_DIGEST_FIELDS(TaskForce, 4);
// The id and name are passed along with the contents, so renaming a task force is enough to change
// what is digested.
void digest(Hasher& h, const TaskForce& t) { digest_fields(h, t.id, t.name, t.group, t.members); }

QV7_DIGEST_FIELDS(ScriptAction, 2);
// The argument is passed whatever the action is, even for an action that might not use it.
void digest(Hasher& h, const ScriptAction& a) { digest_fields(h, a.action, a.argument); }

QV7_DIGEST_FIELDS(ScriptType, 3);
void digest(Hasher& h, const ScriptType& s) { digest_fields(h, s.id, s.name, s.actions); }

QV7_DIGEST_FIELDS(TeamType, 15);
// The limits and flags are passed as they stand, with no flag deciding whether another member
// counts. The count of 15 covers the waypoint at the end.
void digest(Hasher& h, const TeamType& t) {
  digest_fields(h, t.id, t.name, t.house, t.task_force, t.script, t.priority, t.max, t.full, t.autocreate,
                t.aggressive, t.reinforce, t.suicide, t.tech_level, t.is_base_defense, t.waypoint);
}

QV7_DIGEST_FIELDS(TriggerComparator, 2);
void digest(Hasher& h, const TriggerComparator& c) { digest_fields(h, c.amount, c.op); }

QV7_DIGEST_FIELDS(AITriggerType, 18);
// Weight, min_weight and max_weight belong to the trigger's definition. AiTriggerState passes
// weights of its own, so definition and running state are both covered.
void digest(Hasher& h, const AITriggerType& t) {
  digest_fields(h, t.id, t.name, t.team1, t.team2, t.house, t.tech_level, t.condition, t.object_kind,
                t.object_type, t.comparator, t.weight, t.min_weight, t.max_weight, t.allowed,
                t.side, t.blocked, t.difficulty_flags, t.enabled);
}

QV7_DIGEST_FIELDS(AimdData, 4);
// Gathers the four tables of the data file. Types that only the tables hold are reached through
// these members.
void digest(Hasher& h, const AimdData& d) {
  digest_fields(h, d.task_forces, d.script_types, d.team_types, d.ai_trigger_types);
}

// The configuration.
QV7_DIGEST_FIELDS(AiCatalog, 12);
void digest(Hasher& h, const AiCatalog& c) {
  digest_fields(h, c.const_yard, c.power, c.refinery, c.barracks, c.war_factory, c.radar, c.base_defenses, c.wall, c.tech_center,
                c.superweapons, c.naval_yard, c.naval_yard_adjacency);
}

QV7_DIGEST_FIELDS(AiRules, 27);
// Swapping two names, or passing one twice and leaving another out, would keep the count at 27.
// The number alone therefore doesn't prove the list right; compare it with the declaration when
// changing it.
void digest(Hasher& h, const AiRules& r) {
  digest_fields(h, r.power_surplus, r.power_emergency, r.base_size_add, r.base_spacing, r.refinery_ratio,
                r.refinery_limit, r.war_ratio, r.war_limit, r.defense_ratio, r.defense_limit, r.credit_reserve,
                r.condition_red, r.sw_value_con_yard, r.sw_value_war_factory, r.sw_value_power, r.sw_value_tech_center,
                r.sw_value_base_defense, r.sw_value_harvester, r.sw_value_other_building, r.sw_value_other_unit, r.sw_value_engineer,
                r.sw_value_thief, r.sw_value_mcv, r.sw_value_apc, r.extra_refineries, r.wall_defense_percent,
                r.minor_super_ready);
}

QV7_DIGEST_FIELDS(DifficultyMods, 8);
// build_slowdown here and the member of the same name in AiTeamRules are separate values, and each
// is passed by its own visitor.
void digest(Hasher& h, const DifficultyMods& m) {
  digest_fields(h, m.cost, m.time_mult, m.build_delay, m.build_slowdown, m.defense_target, m.firepower, m.rof,
                m.repair_delay);
}

QV7_DIGEST_FIELDS(AiTeamRules, 8);
// credit_reserve likewise exists in AiRules too; neither visitor covers the other's value.
void digest(Hasher& h, const AiTeamRules& r) {
  digest_fields(h, r.team_delay, r.autocreate_time, r.team_cap, r.dissolve_delay, r.release_unfilled,
                r.credit_reserve, r.infantry_reserve, r.build_slowdown);
}

QV7_DIGEST_FIELDS(AiTeamConfig, 15);
// Carries the AI data, the factory lists and the team rules together, so a difference in setup
// shows up as well as one in play.
void digest(Hasher& h, const AiTeamConfig& c) {
  digest_fields(h, c.enabled, c.aimd, c.unit_types, c.infantry_factories, c.vehicle_factories, c.naval_factories,
                c.waypoints, c.country, c.aimd_building_types, c.building_roles, c.harvesters_per_refinery, c.rules,
                c.triggers_enabled, c.side, c.tech_level);
}

QV7_DIGEST_FIELDS(AiHouseConfig, 17);
// The rules, modifiers and team setup are passed as whole members, so a field added to one of
// those records is handled in its own visitor and the 17 here stays.
void digest(Hasher& h, const AiHouseConfig& c) {
  digest_fields(h, c.difficulty, c.catalog, c.rules, c.mods, c.building_types, c.buildup_total, c.groups,
                c.build_speed, c.low_power_mod, c.start_credits, c.teams, c.multiple_factory,
                c.fire_superweapons, c.virtual_purifiers, c.hate_delays, c.auto_deploy_delay, c.to_protect);
}

// The house record.
QV7_DIGEST_FIELDS(PlannedNode, 6);
// The building link and the rebuild member are passed with the plan itself, so two equal layouts
// with different progress are told apart.
void digest(Hasher& h, const PlannedNode& n) {
  digest_fields(h, n.id, n.type, n.x, n.y, n.building, n.rebuild);
}

QV7_DIGEST_FIELDS(AiBaseState, 10);
// The generator and the clocks are part of the state: two bases that look alike but would draw or
// think differently next must not pass as equal. next_node_id is included for the same reason, as
// it bears on nodes still to come.
void digest(Hasher& h, const AiBaseState& s) {
  digest_fields(h, s.difficulty, s.think_clock, s.think_delay, s.nodes, s.rng, s.repair_clock, s.queue_node,
                s.next_node_id, s.wanted_building, s.wanted_unit);
}

QV7_DIGEST_FIELDS(TeamInstance, 14);
// Includes the progress measures, such as stuck_strikes and best_distance, and not just the
// members and the target. Teams standing in the same place can still differ in them.
void digest(Hasher& h, const TeamInstance& t) {
  digest_fields(h, t.type, t.state, t.members, t.member_types, t.line, t.line_clock, t.phase_clock, t.target_x,
                t.target_y, t.order_issued, t.stuck_strikes, t.best_distance, t.stuck_clock, t.succeeded);
}

QV7_DIGEST_FIELDS(AiTriggerState, 11);
// The bookkeeping of the last adjustment is passed beside the weights, so equal weights reached by
// different histories still differ here.
void digest(Hasher& h, const AiTriggerState& s) {
  digest_fields(h, s.weights, s.successes, s.tries, s.seed, s.fired, s.last_fired, s.adjustments, s.last_adjusted,
                s.last_success, s.last_old_weight, s.last_new_weight);
}

QV7_DIGEST_FIELDS(HouseAiRec, 12);
// The top of the house's records: configuration, base, teams and triggers are passed from here.
// The enabled member is passed like the rest and doesn't cut the others short, so a switched-off
// record is still digested in full.
void digest(Hasher& h, const HouseAiRec& r) {
  digest_fields(h, r.enabled, r.config, r.base, r.teams, r.team_clock, r.autocreate_clock, r.team_seed,
                r.teams_created, r.triggers, r.enemy, r.anger, r.age);
}

}  // namespace qv7engine
