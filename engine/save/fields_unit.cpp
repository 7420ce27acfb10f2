// Field lists of the unit record and its embedded blocks, members in save order (declaration
// order except where a list says otherwise).
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// One member more than the list holds: crushed_by, a note for the presentation that is only read
// in the step it is written, so a loaded unit starts without it.
QV7_SAVE_FIELDS(Unit, 165);
template <class A>
void fields(A& ar, Unit& u) {
  // Place and sprite.
  io_fields(ar, u.cell_x, u.cell_y, u.level, u.anim_frame, u.type_name, u.path, u.path_pos, u.pos_x,
            u.pos_y, u.anim_clock, u.wait_clock, u.sprite_facing);
  // Ownership and hit points.
  io_fields(ar, u.owner, u.health, u.strength, u.armor);
  // Active weapon.
  io_fields(ar, u.damage, u.rof, u.range, u.verses, u.cell_spread, u.percent_at_max,
            u.affects_allies, u.psionic_weapon);
  // Sub-cell position and speed class.
  io_fields(ar, u.sub_spot, u.sub_x, u.sub_y, u.speed_type, u.speed_mult);
  // Crush and terrain flags sit with the speed class, ahead of the active weapon's projectile.
  io_fields(ar, u.auto_crush, u.crush_chase, u.is_infantry, u.track_driven, u.projectile);
  // Targets and firing.
  io_fields(ar, u.target_unit, u.target_building, u.attack_ordered, u.rearm, u.fire_pose,
            u.inf_death, u.prone_damage, u.inf_anim, u.anchor_x, u.anchor_y);
  // Life, facing and speed.
  io_fields(ar, u.alive, u.dying_clock, u.quiet_removed, u.is_vehicle, u.facing, u.turret_facing,
            u.turn_rate, u.speed_cps);
  // Harvesting.
  io_fields(ar, u.is_harvester, u.harvester_teleports, u.harvest_capacity, u.ore_load, u.gem_load,
            u.harvest_state, u.ore_cell_x, u.ore_cell_y, u.ore_found, u.refinery, u.harvest_timer,
            u.harvest_ordered, u.last_ore_x, u.last_ore_y);
  // Transport.
  io_fields(ar, u.passengers, u.size_limit, u.size, u.cargo, u.transport, u.enter_transport,
            u.unloading, u.unload_count);
  // Flight and movement domain.
  io_fields(ar, u.flies, u.altitude, u.flight_state, u.flight_level, u.climb_rate, u.crash_rate,
            u.air_speed, u.air_turn_rate, u.balloon_hover, u.omni_fire, u.flight_dest_set,
            u.flight_dest_x, u.flight_dest_y, u.is_naval, u.domain);
  // Capture and infiltration.
  io_fields(ar, u.capture_target, u.infiltrate_target, u.infiltrate_kind, u.infiltrate_ratio,
            u.infiltrate_amount);
  // Veterancy, sight and disguise.
  io_fields(ar, u.vet_rank, u.sight, u.detected_by, u.disguised, u.disguise_type, u.disguise_owner,
            u.detects_disguise, u.vet, u.ability);
  // Ability layer state.
  io_fields(ar, u.ability_bound, u.ability_busy, u.ability_until, u.ability_fire_unit,
            u.ability_fire_building, u.bound_to, u.attach_frame, u.reattach_frame, u.bound_health,
            u.ability_target_unit, u.ability_target_building, u.ability_immune, u.bomb_frame,
            u.bomb_planter, u.bomb_owner, u.deployed, u.deploy_stamp, u.ifv_weapon_index,
            u.ability_removed);
  // Weapon slots and class flags.
  io_fields(ar, u.secondary_weapon, u.elite_secondary_weapon, u.primary_aa, u.primary_ag,
            u.projectile_base, u.projectile_elite, u.elite_primary, u.active_slot, u.active_aa,
            u.active_ag, u.can_deploy, u.deployed_slot, u.crusher, u.crushable, u.deploys_into, u.deploy_state,
            u.deploy_cell_x, u.deploy_cell_y, u.consumed, u.primary_hits_bridges, u.occupier,
            u.occupy_weapon, u.elite_occupy_weapon, u.garrison, u.occupy_target, u.target_cell_x,
            u.target_cell_y, u.cell_hit_pending, u.frag_count, u.frag_damage, u.frag_range,
            u.frag_verses, u.disguise_when_still, u.disguise_clock);
  // Embedded blocks and the last fields.
  io_fields(ar, u.an, u.w5, u.w6, u.tgt, u.on_deck, u.loco, u.w7, u.ai_rule_frame);
}
QV7_SAVE_INSTANTIATE(Unit);

QV7_SAVE_FIELDS(Cellxy, 2);
template <class A>
void fields(A& ar, Cellxy& c) {
  io_fields(ar, c.x, c.y);
}
QV7_SAVE_INSTANTIATE(Cellxy);

QV7_SAVE_FIELDS(InfAnimState, 19);
template <class A>
void fields(A& ar, InfAnimState& s) {
  io_fields(ar, s.seq, s.frame, s.subframe, s.clock, s.ticks, s.idle_timer, s.rand, s.fear, s.prone,
            s.initialised, s.fearless, s.fraidycat, s.death_kind, s.dead_still, s.deployed,
            s.last_fire_pose, s.cheer, s.fire_request, s.airborne);
}
QV7_SAVE_INSTANTIATE(InfAnimState);

QV7_SAVE_FIELDS(UnitVet, 22);
template <class A>
void fields(A& ar, UnitVet& v) {
  io_fields(ar, v.value, v.rank, v.flash_frames, v.firepower, v.armor_mul, v.speed_mul, v.tracked,
            v.veteran_armor, v.killer, v.credited, v.cost, v.gains, v.no_credit, v.self_heal,
            v.veteran_abilities, v.elite_abilities, v.base_speed, v.primary, v.has_elite_primary,
            v.elite_primary, v.base_speed_cps, v.base_sight);
}
QV7_SAVE_INSTANTIATE(UnitVet);

QV7_SAVE_FIELDS(AnType, 42);
template <class A>
void fields(A& ar, AnType& a) {
  io_fields(ar, a.naval_targeting, a.land_targeting, a.no_passive_acquire, a.organic, a.teleporter,
            a.underwater, a.cloakable, a.sensors, a.sensors_sight, a.crashable, a.weight,
            a.minimum_range, a.uses_ammo, a.ammo, a.flight_speed, a.spawned, a.missile_spawn,
            a.rocket_damage, a.spawner_kind, a.spawns, a.spawns_number, a.spawn_regen_rate,
            a.spawn_reload_rate, a.landable, a.reserved_double);
  // The rocket kind, its speed and the shadow flag follow the spare double.
  io_fields(ar, a.rocket_kind, a.rocket_speed_scaled, a.no_shadow, a.jumpjet_accel, a.plain_projectile, a.fighter,
            a.slowdown_distance, a.cell_rangefinding, a.airport_bound, a.death_weapon,
            a.spawner_range, a.ambient_damage, a.elite_ambient_damage, a.distributed_fire,
            a.radial_fire_segments, a.radar_invisible, a.hover_attack);
}
QV7_SAVE_INSTANTIATE(AnType);

QV7_SAVE_FIELDS(AnUnit, 60);
template <class A>
void fields(A& ar, AnUnit& a) {
  io_fields(ar, a.type, a.afloat, a.submerged, a.submerge_timer, a.detected_by, a.sunk,
            a.iron_curtain_frames, a.chrono_frames, a.crashing, a.plane_ammo, a.mission, a.pad,
            a.pad_slot, a.service_frames, a.target_unit, a.target_building, a.dest_x, a.dest_y,
            a.spare_a, a.spawn_ready, a.spawn_out, a.spare_b, a.spare_c, a.spawn_pending);
  io_fields(ar, a.spawn_request_unit, a.spawn_request_building, a.spawner_owner, a.land_pending,
            a.para_count, a.para_type, a.drop_x, a.drop_y, a.exit_x, a.exit_y, a.elite,
            a.rocket_outcome, a.rocket, a.para_fall, a.speed_now, a.throttle, a.burst_left);
  io_fields(ar, a.slot_state, a.slot_timer, a.slot_unit, a.spawn_tick, a.launch_delay,
            a.target_mode, a.spawn_target_unit, a.spawn_target_building, a.next_target_unit,
            a.next_target_building, a.launch_hold, a.leave_permit, a.crash_hp, a.on_water,
            a.fired_at, a.spare_d);
  // The paradrop pass state closes the record.
  io_fields(ar, a.drop_passes, a.dropping, a.drop_timer);
}
QV7_SAVE_INSTANTIATE(AnUnit);

QV7_SAVE_FIELDS(UnitProfileW5, 14);
template <class A>
void fields(A& ar, UnitProfileW5& p) {
  io_fields(ar, p.electric_assault, p.electric_assault_rof, p.open_topped, p.deploy_time_frames,
            p.airstrike_team, p.elite_airstrike_team, p.airstrike_team_type, p.airstrike_recharge_time,
            p.elite_airstrike_recharge_time, p.airstrike_range, p.paralyzes, p.culling);
  // The two transport flags, declared first, close the record.
  io_fields(ar, p.occupies_on_attack, p.passengers_earn_kills);
}
QV7_SAVE_INSTANTIATE(UnitProfileW5);

QV7_SAVE_FIELDS(UnitW5, 18);
template <class A>
void fields(A& ar, UnitW5& w) {
  io_fields(ar, w.bound, w.profile, w.assault_building, w.next_assault_frame, w.unload_frame,
            w.defuse_unit, w.defuse_building, w.repair_mode, w.repair_target, w.disguise,
            w.air_speed_base, w.an_speed_base, w.last_strength, w.next_airstrike_frame,
            w.strike_designator, w.strike_building, w.an_count, w.defense_ref);
}
QV7_SAVE_INSTANTIATE(UnitW5);

QV7_SAVE_FIELDS(UnitTypeW6, 13);
template <class A>
void fields(A& ar, UnitTypeW6& t) {
  io_fields(ar, t.burst, t.omni_fire, t.sonic, t.bomb_disarm, t.open_transport_weapon,
            t.air_range_bonus, t.deployed_crushable, t.can_approach_target, t.omni_crusher,
            t.omni_crush_resistant, t.wall_flags, t.decloak_to_fire, t.powered_unit);
}
QV7_SAVE_INSTANTIATE(UnitTypeW6);

QV7_SAVE_FIELDS(UnitW6, 10);
template <class A>
void fields(A& ar, UnitW6& w) {
  fields(ar, static_cast<UnitTypeW6&>(w));
  io_fields(ar, w.burst, w.burst_fired, w.weapon_omni_fire, w.marks_bound_hit, w.bound_hit,
            w.w6_flag, w.wall_flags, w.w6_state_flag, w.w6_state_value);
}
QV7_SAVE_INSTANTIATE(UnitW6);

QV7_SAVE_FIELDS(UnitTypeTgt, 14);
template <class A>
void fields(A& ar, UnitTypeTgt& t) {
  io_fields(ar, t.name, t.insignificant, t.legal_target, t.immune_to_psionics, t.guard_range,
            t.default_to_guard_area, t.opportunity_fire, t.selectable_combatant, t.to_protect,
            t.threat_posed, t.special_threat_value, t.attack_cursor_on_friendlies,
            t.prevent_attack_move, t.cost);
}
QV7_SAVE_INSTANTIATE(UnitTypeTgt);

QV7_SAVE_FIELDS(UnitTgt, 23);
template <class A>
void fields(A& ar, UnitTgt& t) {
  fields(ar, static_cast<UnitTypeTgt&>(t));
  io_fields(ar, t.in_playfield, t.area_guard, t.mission, t.scan_clock, t.acquired_moving,
            t.return_pending, t.return_x, t.return_y, t.return_area_guard, t.guard_home_x,
            t.guard_home_y, t.attack_move_x, t.attack_move_y, t.help_call_frame,
            t.acquire_moving_now, t.suicide_team, t.crush_warned_cell, t.crew_rof, t.crew_rof_count,
            t.crew_rof_frames, t.house_firepower_mul, t.crew_rof_mult);
}
QV7_SAVE_INSTANTIATE(UnitTgt);

QV7_SAVE_FIELDS(UnitTypeW7, 16);
template <class A>
void fields(A& ar, UnitTypeW7& t) {
  io_fields(ar, t.agent, t.infiltrate, t.engineer, t.perma_disguise, t.detect_disguise,
            t.selectable_combatant, t.move_to_shroud, t.default_to_guard_area, t.turret,
            t.primary_blink_time, t.elite_blink_time, t.deploy_fire_area, t.undeploy_delay,
            t.mind_control_capacity, t.infinite_mind_control, t.build_time_multiplier);
}
QV7_SAVE_INSTANTIATE(UnitTypeW7);

QV7_SAVE_FIELDS(UnitW7, 14);
template <class A>
void fields(A& ar, UnitW7& w) {
  fields(ar, static_cast<UnitTypeW7&>(w));
  io_fields(ar, w.disguise_delay, w.disguise_cooldown, w.was_firing, w.w7_state_flag, w.w7_frame_a,
            w.bound_max_hit, w.w7_frame_b, w.w7_frame_c, w.w7_ref_a, w.depot_target, w.w7_ref_b,
            w.held_units, w.psionic_target);
}
QV7_SAVE_INSTANTIATE(UnitW7);

QV7_SAVE_FIELDS(LocoType, 5);
template <class A>
void fields(A& ar, LocoType& t) {
  io_fields(ar, t.kind, t.accelerates, t.acceleration_factor, t.deacceleration_factor,
            t.slowdown_distance);
}
QV7_SAVE_INSTANTIATE(LocoType);

QV7_SAVE_FIELDS(UnitLoco, 20);
template <class A>
void fields(A& ar, UnitLoco& l) {
  io_fields(ar, l.loco, l.speed_frac, l.max_speed_frac, l.track_travel, l.track, l.track_flags,
            l.track_step, l.track_end_facing, l.track_head_x, l.track_head_y, l.track_mid_x,
            l.track_mid_y, l.track_two_cell, l.track_mid_reached, l.track_mid_deck,
            l.track_head_deck, l.hover_throttle, l.block_wait, l.block_clock, l.block_count);
}
QV7_SAVE_INSTANTIATE(UnitLoco);

}  // namespace qv7engine::save
