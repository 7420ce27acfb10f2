// Digest visitors of weapons, projectiles and unit type profiles, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Writes weapon data, unit combat profiles, and projectiles in flight with their events into the
// running hash. Several weapon records share many names but are separate types with separate
// lists, so a member added to one is not picked up by the others. Members that are records or
// containers are expanded by their own overloads, and their bytes land at that point in the
// sequence. UnitCombat is the exception to watch, as it writes the members of its nested loco
// directly.
QV7_DIGEST_FIELDS(ProjectileSpec, 21);
void digest(Hasher& h, const ProjectileSpec& s) {
  digest_fields(h, s.kind, s.arcing, s.inaccurate, s.flak_scatter, s.inviso, s.floater, s.rot,
                s.speed, s.acceleration, s.detonation_altitude, s.range, s.muzzle_forward,
                s.muzzle_lateral, s.muzzle_height, s.level, s.airburst, s.very_high,
                s.course_lock_duration, s.subject_to_cliffs, s.subject_to_elevation,
                s.subject_to_walls);
}

QV7_DIGEST_FIELDS(WeaponSlot, 26);
void digest(Hasher& h, const WeaponSlot& s) {
  // present does not gate the rest: an empty slot still contributes all 26 members, so its unused
  // values must be the same in both runs.
  digest_fields(h, s.present, s.name, s.damage, s.rof, s.range, s.verses, s.cell_spread,
                s.percent_at_max, s.affects_allies, s.projectile, s.anti_air, s.anti_ground, s.omni_fire, s.wall,
                s.inf_death, s.prone_damage, s.burst, s.sonic, s.bomb_disarm, s.wall_flags,
                s.minimum_range, s.shrapnel_count, s.shrapnel_damage, s.shrapnel_range, s.shrapnel_verses,
                s.never_use);
}

QV7_DIGEST_FIELDS(WeaponStats, 17);
void digest(Hasher& h, const WeaponStats& s) {
  // There is no present flag among these 17 members, so this record alone cannot tell an absent
  // weapon from one whose values are all at their defaults.
  digest_fields(h, s.damage, s.rof, s.range, s.verses, s.cell_spread, s.percent_at_max,
                s.affects_allies, s.inf_death, s.prone_damage, s.burst, s.omni_fire, s.sonic,
                s.wall_flags, s.shrapnel_count, s.shrapnel_damage, s.shrapnel_range, s.shrapnel_verses);
}

QV7_DIGEST_FIELDS(WeaponSpec, 22);
void digest(Hasher& h, const WeaponSpec& s) {
  digest_fields(h, s.present, s.damage, s.rof, s.range, s.verses, s.cell_spread, s.percent_at_max,
                s.rad_level, s.special_kind, s.slot_present, s.anti_air, s.anti_ground, s.projectile,
                s.causes_delay_kill, s.delay_kill_frames, s.delay_kill_at_max, s.burst,
                s.omni_fire, s.affects_allies, s.prone_damage, s.inf_death, s.wall_flags);
}

QV7_DIGEST_FIELDS(AbilityProfile, 19);
void digest(Hasher& h, const AbilityProfile& p) {
  digest_fields(h, p.primary_special, p.c4, p.c4_range, p.teleporter, p.explodes, p.death_weapon,
                p.deploy_fire, p.deploy_fire_weapon, p.immune_to_radiation, p.parasiteable,
                p.warpable, p.no_passive_acquire, p.no_retaliate, p.suppression_threshold,
                p.ifv_mode, p.gunner, p.ifv_weapons, p.ifv_elite_weapons, p.infantry);
}

QV7_DIGEST_FIELDS(UnitCombat, 73);
void digest(Hasher& h, const UnitCombat& c) {
  // The members are spread over three calls of 39, 36 and 2 names. Their order carries on from one
  // call to the next, so a new member belongs at its declared position, not simply at the end of
  // the last call.
  digest_fields(h, c.strength, c.armor, c.image, c.damage, c.rof, c.range, c.verses,
                c.cell_spread, c.percent_at_max, c.affects_allies, c.speed_type, c.projectile,
                c.rot, c.has_turret, c.move_speed, c.is_vehicle, c.passengers, c.size_limit,
                c.size, c.flies, c.flight_level, c.climb_rate, c.crash_rate, c.air_speed,
                c.air_turn_rate, c.balloon_hover, c.omni_fire, c.naval, c.move_class,
                c.initial_rank, c.sight, c.cost, c.trainable, c.dont_score, c.self_healing,
                c.crate_goodie, c.veteran_abilities, c.elite_abilities, c.speed);
  // loco is opened up into its five members instead of being passed whole. The three calls list 77
  // names, and counting loco once gives 77 - 4 = 73, the number in the guard. A member added to
  // loco would leave that 73 as it is, so it must be added to this list by hand.
  digest_fields(h, c.has_elite_primary, c.elite_primary, c.secondary, c.elite_secondary,
                c.primary_aa, c.primary_ag, c.elite_projectile, c.has_elite_projectile,
                c.deploy_fire, c.deployed_weapon, c.crusher, c.crushable, c.auto_crush,
                c.infantry, c.terrain_speed, c.loco.kind, c.loco.accelerates, c.loco.acceleration_factor,
                c.loco.deacceleration_factor, c.loco.slowdown_distance, c.deploys_into, c.primary_bridges,
                c.occupier, c.occupy_weapon, c.elite_occupy_weapon, c.shrapnel_count,
                c.shrapnel_damage, c.shrapnel_range, c.shrapnel_verses, c.disguise_when_still,
                c.an_type, c.inf_death, c.prone_damage, c.w6, c.tgt, c.w7);
  digest_fields(h, c.psionic_weapon, c.w5);
}

QV7_DIGEST_FIELDS(ProjectileRules, 4);
void digest(Hasher& h, const ProjectileRules& r) {
  digest_fields(h, r.gravity, r.ballistic_scatter, r.missile_rot_var, r.missile_safety_altitude);
}

QV7_DIGEST_FIELDS(Projectile, 38);
void digest(Hasher& h, const Projectile& p) {
  // Guidance state such as course_lock_count, closing_sum and last_distance is hashed along with
  // position and velocity. Two projectiles at the same point with the same speed still differ if
  // their tracking history does, which exposes a divergence before their paths separate.
  digest_fields(h, p.kind, p.launcher, p.target_unit, p.target_building, p.x, p.y, p.z, p.vx, p.vy,
                p.vz, p.target_x, p.target_y, p.target_z, p.max_speed, p.acceleration,
                p.detonation_altitude, p.inaccurate, p.floater, p.slow, p.launch_frame,
                p.launch_speed, p.max_z, p.slot, p.launcher_building, p.id, p.rot, p.speed, p.level,
                p.airburst, p.very_high, p.course_lock, p.course_lock_count, p.course_locked,
                p.closing_samples, p.closing_sum, p.last_distance, p.target_lost,
                p.target_airborne);
}

QV7_DIGEST_FIELDS(ProjectileEvent, 14);
void digest(Hasher& h, const ProjectileEvent& e) {
  // hit_unit and hit_building are both written for every kind of event, so whichever one does not
  // apply needs a consistent value for equal events to hash alike.
  digest_fields(h, e.kind, e.frame, e.launcher, e.x, e.y, e.z, e.speed, e.scatter_dx, e.scatter_dy,
                e.hit_unit, e.hit_building, e.damage, e.age, e.max_z);
}

}  // namespace qv7engine
