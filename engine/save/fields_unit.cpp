// Field lists of the unit record and its embedded blocks, members in save order. The records
// are laid out for the frame's reads, so their declaration order is no guide to this one.
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Two members more than the list holds: crushed_by, a note for the presentation that is only read
// in the step it is written, so a loaded unit starts without it; and roster_id, the name play
// scripts know a produced unit by, which a loaded unit takes from its type again.
QV7_SAVE_FIELDS(Unit, 166);
// Passes the unit to the archive in fifteen calls that run strictly in turn, so the groups are
// only for the reader and the bytes form one sequence. The calls name 164 members, which with the
// two left out gives the guard's 166. A member left out on purpose raises that difference, so
// update the count and the note on omissions together. The embedded blocks near the end are named
// once each here, and their contents are covered by lists further down.
template <class A>
void fields(A& ar, Unit& u) {
  // Place and sprite.
  io_fields(ar, u.cell_x, u.cell_y, u.height, u.anim_frame, u.type_name, u.path, u.path_step,
            u.pos_x, u.pos_y, u.walk_clock, u.blocked_time, u.facing);
  // Ownership and hit points.
  io_fields(ar, u.house, u.strength, u.max_strength, u.armor);
  // Active weapon.
  io_fields(ar, u.damage, u.rof, u.range, u.verses, u.cell_spread, u.percent_at_max,
            u.affects_allies, u.mind_control);
  // Sub-cell position and speed class.
  io_fields(ar, u.sub_spot, u.offset_x, u.offset_y, u.speed_type, u.speed_factor);
  // Crush and terrain flags sit with the speed class, ahead of the active weapon's projectile.
  io_fields(ar, u.auto_crush, u.crushing, u.infantry, u.terrain_speed, u.projectile);
  // Targets and firing.
  io_fields(ar, u.target_unit, u.target_building, u.attack_ordered, u.rearm, u.fire_timer,
            u.inf_death, u.prone_factor, u.anim, u.anchor_x, u.anchor_y);
  // Life, facing and speed.
  io_fields(ar, u.alive, u.death_clock, u.quiet_removed, u.vehicle, u.body_facing, u.turret_facing,
            u.turn_rate, u.speed);
  // Harvesting.
  io_fields(ar, u.harvester, u.chrono_miner, u.bale_capacity, u.ore_bales, u.gem_bales,
            u.harvest_state, u.harvest_x, u.harvest_y, u.has_harvest_cell, u.refinery,
            u.harvest_timer, u.harvest_paused, u.last_harvest_x, u.last_harvest_y);
  // Transport.
  io_fields(ar, u.passengers, u.size_limit, u.size, u.cargo, u.carrier, u.boarding, u.unloading,
            u.unload_count);
  // Flight and movement domain.
  io_fields(ar, u.flier, u.altitude, u.flight_state, u.flight_level, u.climb_rate, u.descent_rate,
            u.cruise_speed, u.air_turn_rate, u.balloon_hover, u.omni_fire, u.move_ordered, u.move_x,
            u.move_y, u.naval, u.move_class);
  // Capture and infiltration.
  io_fields(ar, u.capture_target, u.enter_target, u.infiltrate_purpose, u.steal_fraction,
            u.blackout_frames);
  // Veterancy, sight and disguise.
  io_fields(ar, u.rank, u.sight, u.visible_mask, u.disguised, u.disguise_name, u.disguise_house,
            u.detects_disguise, u.vet, u.ability);
  // Ability layer state.
  io_fields(ar, u.ability_bound, u.frozen, u.frozen_until, u.ability_unit, u.ability_building,
            u.parasite, u.parasite_tick_frame, u.suppressed_until, u.infected_strength, u.warp_unit,
            u.warp_building, u.warp_remaining, u.bomb_frame, u.bomber, u.bomb_house, u.deployed,
            u.deploy_fire_frame, u.ifv_weapon, u.ability_death_done);
  // Weapon slots and class flags.
  io_fields(ar, u.secondary, u.elite_secondary, u.primary_aa, u.primary_ag, u.primary_projectile,
            u.elite_projectile, u.has_elite_primary, u.weapon_slot, u.weapon_aa, u.weapon_ag,
            u.deploy_fire, u.deployed_weapon, u.crusher, u.crushable, u.deploys_into, u.mcv_state,
            u.mcv_x, u.mcv_y, u.remove_pending, u.primary_bridges, u.occupier, u.occupy_weapon,
            u.elite_occupy_weapon, u.garrisoned, u.occupy_target, u.attack_cell_x, u.attack_cell_y,
            u.cell_shot_pending, u.shrapnel_count, u.shrapnel_damage, u.shrapnel_range,
            u.shrapnel_verses, u.disguise_when_still, u.still_frames);
  // Embedded blocks and the last fields.
  io_fields(ar, u.air_naval, u.w5, u.w6, u.tgt, u.on_deck, u.loco, u.w7, u.idle_since);
}
// Emits the list for the archives. The template's body is visible only in this source, so code
// elsewhere that saves, loads or hashes a unit has to link against what is emitted here.
QV7_SAVE_INSTANTIATE(Unit);

// A change to this small list would shift the bytes of any record that holds such a cell, while
// the counts of those records would stay the same.
QV7_SAVE_FIELDS(Cellxy, 2);
template <class A>
void fields(A& ar, Cellxy& c) {
  io_fields(ar, c.x, c.y);
}
QV7_SAVE_INSTANTIATE(Cellxy);

QV7_SAVE_FIELDS(InfAnimState, 19);
template <class A>
void fields(A& ar, InfAnimState& s) {
  // Besides the sequence and its step, the tick remainders, the idle countdown and its random
  // state are saved. Without them a loaded soldier would show the right pose but change it at
  // another moment, and its later idle draws would differ.
  io_fields(ar, s.seq, s.seq_step, s.frame_ticks, s.tick_accum, s.ticks, s.idle_countdown,
            s.idle_rng, s.fear, s.prone, s.has_sequences, s.fearless, s.panicky, s.death_kind,
            s.dying, s.deployed_pose, s.last_fire_timer, s.cheer_request, s.fire_request,
            s.was_airborne);
}
QV7_SAVE_INSTANTIATE(InfAnimState);

QV7_SAVE_FIELDS(UnitVet, 22);
template <class A>
void fields(A& ar, UnitVet& v) {
  // The base speed and sight are saved apart from the veterancy and crate values. A load restores
  // them as they stood and applies no bonus here, so a bonus already contained in another member
  // is not counted twice by this step.
  io_fields(ar, v.veterancy, v.rank_seen, v.elite_flash, v.crate_firepower, v.crate_armor,
            v.crate_speed, v.vet_armed, v.vet_armor, v.killer, v.kill_credited, v.vet_value,
            v.trainable, v.no_kill_credit, v.self_heal, v.vet_abilities, v.elite_abilities,
            v.speed_rating, v.weapon_stats, v.has_elite_stats, v.elite_stats, v.base_speed,
            v.base_sight);
}
QV7_SAVE_INSTANTIATE(UnitVet);

// The first call names 25 members and the second 17, together 42.
QV7_SAVE_FIELDS(AnType, 42);
template <class A>
void fields(A& ar, AnType& a) {
  // reserved_double holds a place in the bytes even though its name gives it no role. Removing it
  // would move the seventeen members after it and make existing saves load wrongly.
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

// The four calls name 23, 13, 14 and 3 members, together 53. an_type counts as one of them, and a
// property added to the type is caught by the check of AnType.
QV7_SAVE_FIELDS(AnUnit, 53);
template <class A>
void fields(A& ar, AnUnit& a) {
  // an_spare_real, an_spare_a and an_spare_b are saved and hashed like the rest. A stray value in
  // one would make two peers' hashes differ, so they must be set alike everywhere.
  io_fields(ar, a.an_type, a.on_water_target, a.submerged, a.surface_frames, a.detected_by,
            a.sinking, a.curtain_frames, a.warp_frames, a.crashing, a.ammo, a.wing_state,
            a.home_pad, a.home_slot, a.reload_count, a.target_unit, a.target_building,
            a.target_cell, a.an_spare_real, a.spawns_docked, a.spawns_out, a.an_spare_a,
            a.an_spare_b, a.spawns_removed);
  io_fields(ar, a.spawn_order, a.spawner, a.ground_landed, a.drops_left, a.drop_type, a.route,
            a.rocket_elite, a.rocket_state, a.rocket, a.chute_height, a.jumpjet_speed, a.throttle,
            a.strafe_shots);
  // State, timer and unit of the spawn slots are three separate members, saved one after another
  // and not slot by slot. Nothing here checks that they agree in length, so code that changes the
  // slots must keep them in step.
  io_fields(ar, a.spawn_slot_state, a.spawn_slot_timer, a.spawn_slot_unit, a.spawn_tick,
            a.launch_delay, a.spawn_mode, a.spawn_target, a.spawn_next, a.rockets_out, a.drop_plane,
            a.fall_frames, a.on_water, a.fire_targets, a.shot_count);
  // The paradrop pass state closes the record.
  io_fields(ar, a.drop_approach, a.dropping, a.jump_countdown);
}
QV7_SAVE_INSTANTIATE(AnUnit);

// Twelve names in the first call and the two transport flags in the second make 14. Moving the
// flags to the front, where they are declared, would shift the other twelve.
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
  // prev_strength is saved although it is a past value: the next comparison after a load would
  // otherwise start from a wrong figure. The two spare members at the end keep their place in the
  // bytes.
  io_fields(ar, w.w5_armed, w.profile, w.charge_building, w.next_charge_frame, w.unload_frame,
            w.defuse_unit, w.defuse_building, w.repair_mode, w.repair_target, w.mirage_disguise,
            w.air_speed_base, w.an_speed_base, w.prev_strength, w.next_strike_frame,
            w.strike_caller, w.strike_target, w.w5_spare_frame, w.w5_spare);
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

// The type block counts as one member and the nine names after it bring the count to 10.
QV7_SAVE_FIELDS(UnitW6, 10);
template <class A>
void fields(A& ar, UnitW6& w) {
  // The type block is written first by a direct call to its own list, which stands above this one.
  // burst, omni_fire and wall_flags occur in both records; a load restores each copy from its own
  // bytes and derives neither from the other.
  fields(ar, w.type_w6);
  io_fields(ar, w.burst, w.burst_shot, w.omni_fire, w.parasite_hitter, w.parasite_hit,
            w.parasite_purge, w.wall_flags, w.unpowered, w.spin);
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

QV7_SAVE_FIELDS(UnitTgt, 20);
template <class A>
void fields(A& ar, UnitTgt& t) {
  // Runs the type's list before the unit's own 19 members, so the type's fourteen values lead the
  // record. A member added to the type block moves everything that follows here, though this count
  // stays at 20.
  fields(ar, t.tgt_type);
  // The resume cell and its area guard flag go with override_active, so that a unit saved during
  // an override still knows what to return to.
  io_fields(ar, t.in_playfield, t.area_guard, t.mission, t.scan_delay, t.guard_chase,
            t.override_active, t.resume_cell, t.resume_area_guard, t.guard_cell, t.attack_move_cell,
            t.help_frame, t.team_opportunity_fire, t.team_no_retaliate, t.scatter_cell, t.w7_rof,
            t.rof_frames, t.rof_mul, t.firepower_mul, t.vet_rof_mul);
}
QV7_SAVE_INSTANTIATE(UnitTgt);

// selectable_combatant and default_to_guard_area also stand in UnitTypeTgt. They are separate
// members with separate bytes, so code that sets one copy has to set the other as well if the two
// are meant to agree.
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
  // As in UnitW6 and UnitTgt, the type block comes first and counts as one, here beside thirteen
  // members of the unit's own.
  fields(ar, w.type_w7);
  io_fields(ar, w.blink_frames, w.redisguise_frames, w.was_firing, w.w7_spare_flag,
            w.reinfest_frame, w.parasite_damage, w.w7_spare_frame, w.deploy_frame, w.eraser,
            w.depot, w.controller, w.controlled, w.psionic_target);
}
QV7_SAVE_INSTANTIATE(UnitW7);

QV7_SAVE_FIELDS(LocoType, 5);
template <class A>
void fields(A& ar, LocoType& t) {
  // slowdown_distance is also the name of a member of AnType. The two are saved independently,
  // each with its own record.
  io_fields(ar, t.kind, t.accelerates, t.acceleration_factor, t.deacceleration_factor,
            t.slowdown_distance);
}
QV7_SAVE_INSTANTIATE(LocoType);

QV7_SAVE_FIELDS(UnitLoco, 18);
template <class A>
void fields(A& ar, UnitLoco& l) {
  // A unit can be saved halfway along a track. The step, the distance covered, the middle and end
  // cells with their layers and the mid_entered flag go together: restoring the step without the
  // flag could make the unit enter the middle cell twice or not at all. The waiting counters
  // follow, so a blocked unit does not begin its patience afresh after a load.
  io_fields(ar, l.loco, l.speed_frac, l.speed_target, l.track_leptons, l.track, l.track_flags,
            l.track_step, l.track_end_facing, l.track_end, l.track_mid, l.track_via_mid,
            l.mid_entered, l.mid_layer, l.end_layer, l.hover_frac, l.block_wait, l.block_patience,
            l.ally_blocks);
}
QV7_SAVE_INSTANTIATE(UnitLoco);

}  // namespace qv7engine::save
