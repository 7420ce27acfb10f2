// Field lists of weapons, projectiles and unit type profiles. The save order is the file
// format; where it departs from the declaration order a list says so.
#include "engine/save/record_fields.h"

namespace qv7engine::save {

QV7_SAVE_FIELDS(ProjectileSpec, 21);
template <class A>
void fields(A& ar, ProjectileSpec& s) {
  io_word8(ar, s.kind);  // a full word, though the member is one byte
  io_fields(ar, s.arcing, s.inaccurate, s.flak_scatter, s.inviso, s.floater, s.rot, s.speed,
            s.acceleration, s.detonation_altitude, s.range, s.muzzle_forward, s.muzzle_lateral,
            s.muzzle_height, s.level, s.airburst, s.very_high, s.course_lock_duration,
            s.subject_to_cliffs, s.subject_to_elevation, s.subject_to_walls);
}
QV7_SAVE_INSTANTIATE(ProjectileSpec);

QV7_SAVE_FIELDS(WeaponSlot, 26);
template <class A>
void fields(A& ar, WeaponSlot& s) {
  io_fields(ar, s.present, s.name, s.damage, s.rof, s.range, s.verses, s.cell_spread,
            s.percent_at_max, s.affects_allies, s.projectile, s.anti_air, s.anti_ground, s.omni_fire, s.wall,
            s.inf_death, s.prone_damage, s.burst, s.sonic, s.bomb_disarm, s.wall_flags);
  // The shrapnel block is saved before the minimum range that precedes it in memory.
  io_fields(ar, s.shrapnel_count, s.shrapnel_damage, s.shrapnel_range, s.shrapnel_verses, s.minimum_range,
            s.never_use);
}
QV7_SAVE_INSTANTIATE(WeaponSlot);

QV7_SAVE_FIELDS(WeaponStats, 17);
template <class A>
void fields(A& ar, WeaponStats& s) {
  // Omni-fire is saved beside the verses, away from its place after the burst in memory.
  io_fields(ar, s.damage, s.rof, s.range, s.verses, s.omni_fire, s.cell_spread, s.percent_at_max,
            s.affects_allies, s.inf_death, s.prone_damage, s.burst, s.sonic, s.wall_flags,
            s.shrapnel_count, s.shrapnel_damage, s.shrapnel_range, s.shrapnel_verses);
}
QV7_SAVE_INSTANTIATE(WeaponStats);

QV7_SAVE_FIELDS(WeaponSpec, 22);
template <class A>
void fields(A& ar, WeaponSpec& s) {
  io_fields(ar, s.present, s.damage, s.rof, s.range, s.verses, s.cell_spread, s.percent_at_max,
            s.rad_level);
  io_word8(ar, s.special_kind);
  io_fields(ar, s.slot_present, s.anti_air, s.anti_ground, s.projectile,
            s.causes_delay_kill, s.delay_kill_frames, s.delay_kill_at_max, s.burst, s.omni_fire,
            s.affects_allies, s.prone_damage, s.inf_death, s.wall_flags);
}
QV7_SAVE_INSTANTIATE(WeaponSpec);

QV7_SAVE_FIELDS(AbilityProfile, 19);
template <class A>
void fields(A& ar, AbilityProfile& p) {
  io_word8(ar, p.primary_special);
  io_fields(ar, p.c4, p.c4_range, p.teleporter, p.explodes, p.death_weapon,
            p.deploy_fire, p.deploy_fire_weapon, p.immune_to_radiation, p.parasiteable, p.warpable,
            p.no_passive_acquire, p.no_retaliate, p.suppression_threshold, p.ifv_mode, p.gunner,
            p.ifv_weapons, p.ifv_elite_weapons, p.infantry);
}
QV7_SAVE_INSTANTIATE(AbilityProfile);

QV7_SAVE_FIELDS(UnitCombat, 73);
template <class A>
void fields(A& ar, UnitCombat& c) {
  // The primary warhead's death and prone numbers, the crush and terrain flags and the
  // locomotion settings are saved away from their places in memory.
  io_fields(ar, c.strength, c.inf_death, c.prone_damage, c.armor, c.image, c.damage, c.rof,
            c.range, c.verses, c.cell_spread, c.percent_at_max, c.affects_allies, c.primary_projectile,
            c.rot, c.has_turret, c.speed, c.speed_type, c.auto_crush, c.infantry,
            c.terrain_speed, c.vehicle, c.passengers, c.size_limit, c.size, c.flier,
            c.flight_level, c.climb_rate, c.descent_rate, c.cruise_speed, c.air_turn_rate,
            c.balloon_hover, c.omni_fire, c.naval, c.move_class, c.initial_rank, c.sight,
            c.cost, c.trainable, c.dont_score, c.self_healing, c.crate_goodie);
  io_fields(ar, c.veteran_abilities, c.elite_abilities, c.rules_speed, c.has_elite_stats,
            c.elite_stats, c.secondary, c.elite_secondary, c.primary_aa, c.primary_ag,
            c.elite_projectile, c.has_elite_primary, c.deploy_fire, c.deployed_weapon,
            c.crusher, c.crushable, c.deploys_into, c.primary_bridges, c.occupier, c.occupy_weapon,
            c.elite_occupy_weapon, c.shrapnel_count, c.shrapnel_damage, c.shrapnel_range,
            c.shrapnel_verses, c.disguise_when_still, c.an_type, c.w6, c.targeting);
  io_fields(ar, c.loco, c.w7);
  // The mind-control flag and the feature-wave profile follow the whole rules profile.
  io_fields(ar, c.psionic_weapon, c.w5);
}
QV7_SAVE_INSTANTIATE(UnitCombat);

QV7_SAVE_FIELDS(ProjectileRules, 4);
template <class A>
void fields(A& ar, ProjectileRules& r) {
  io_fields(ar, r.gravity, r.ballistic_scatter, r.missile_rot_var, r.missile_safety_altitude);
}
QV7_SAVE_INSTANTIATE(ProjectileRules);

namespace {

// A shot's or a shot event's kind is an 8-bit value in a full word: a word above 255 is refused.
template <class A>
void projectile_kind_word(A& ar, std::int32_t& kind) {
  auto low = static_cast<std::uint8_t>(kind);
  io_word8(ar, low);
  if constexpr (kReading<A>) kind = low;
}

}  // namespace

QV7_SAVE_FIELDS(Projectile, 38);
template <class A>
void fields(A& ar, Projectile& p) {
  projectile_kind_word(ar, p.kind);
  io_fields(ar, p.shooter, p.target_unit, p.target_building, p.x, p.y, p.z, p.vx, p.vy, p.vz,
            p.target_x, p.target_y, p.target_z, p.max_speed, p.acceleration, p.detonation_altitude,
            p.inaccurate, p.floater, p.slow, p.launch_frame, p.launch_speed, p.apex, p.weapon_slot,
            p.firing_building, p.homing_id, p.rot, p.speed, p.level, p.airburst, p.very_high,
            p.course_lock_duration, p.course_lock_frames, p.course_locked, p.closing_samples,
            p.closing_avg, p.last_distance, p.target_lost, p.target_airborne);
}
QV7_SAVE_INSTANTIATE(Projectile);

QV7_SAVE_FIELDS(ProjectileEvent, 14);
template <class A>
void fields(A& ar, ProjectileEvent& e) {
  projectile_kind_word(ar, e.kind);
  io_fields(ar, e.frame, e.shooter, e.x, e.y, e.z, e.launch_speed, e.scatter_x, e.scatter_y,
            e.victim, e.victim_building, e.damage, e.flight_frames, e.apex);
}
QV7_SAVE_INSTANTIATE(ProjectileEvent);

}  // namespace qv7engine::save
