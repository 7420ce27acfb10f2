// Digest visitors of weapons, projectiles and unit type profiles, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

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
  digest_fields(h, s.present, s.name, s.damage, s.rof, s.range, s.verses, s.cell_spread,
                s.percent_at_max, s.affects_allies, s.projectile, s.aa, s.ag, s.omni_fire, s.wall,
                s.inf_death, s.prone_damage, s.burst, s.sonic, s.bomb_disarm, s.wall_flags,
                s.minimum_range, s.frag_count, s.frag_damage, s.frag_range, s.frag_verses,
                s.never_use);
}

QV7_DIGEST_FIELDS(WeaponStats, 17);
void digest(Hasher& h, const WeaponStats& s) {
  digest_fields(h, s.damage, s.rof, s.range, s.verses, s.cell_spread, s.percent_at_max,
                s.affects_allies, s.inf_death, s.prone_damage, s.burst, s.omni_fire, s.sonic,
                s.wall_flags, s.frag_count, s.frag_damage, s.frag_range, s.frag_verses);
}

QV7_DIGEST_FIELDS(WeaponSpec, 16);
void digest(Hasher& h, const WeaponSpec& s) {
  digest_fields(h, s.present, s.name, s.damage, s.rof, s.burst, s.omni_fire, s.wall_flags, s.range,
                s.verses, s.cell_spread, s.percent_at_max, s.bomb, s.has_projectile_flags, s.aa,
                s.ag, s.projectile);
}

QV7_DIGEST_FIELDS(AbilityProfile, 17);
void digest(Hasher& h, const AbilityProfile& p) {
  digest_fields(h, p.ability_fires, p.ability_ranged, p.ability_range, p.explodes,
                p.passenger_weapons, p.passenger_weapon_list, p.elite_passenger_weapon_list,
                p.ability_no_acquire, p.ability_no_retaliate);
  // Active weapon fields the layer applies from a passenger's weapon.
  digest_fields(h, p.burst, p.weapon_omni_fire, p.wall_flags, p.range, p.verses, p.cell_spread,
                p.percent_at_max, p.bomb);
}

QV7_DIGEST_FIELDS(UnitCombat, 59);
void digest(Hasher& h, const UnitCombat& c) {
  digest_fields(h, c.strength, c.armor, c.image, c.primary, c.projectile, c.has_elite_primary,
                c.elite_primary, c.elite_projectile, c.speed_type, c.rot, c.speed_cps, c.base_speed,
                c.vehicle, c.passengers, c.size_limit, c.size, c.flier, c.flight_level,
                c.climb_rate, c.crash_rate, c.air_speed, c.air_turn_rate, c.balloon_hover,
                c.omni_fire, c.naval, c.domain, c.starting_rank, c.sight, c.cost, c.trainable,
                c.dont_score, c.self_healing, c.veteran_abilities, c.elite_abilities,
                c.secondary_stats, c.secondary_weapon, c.elite_secondary_weapon, c.occupy_weapon,
                c.elite_occupy_weapon, c.primary_aa, c.primary_ag, c.can_deploy, c.deployed_slot,
                c.crusher, c.auto_crush, c.crushable, c.infantry, c.track_driven, c.loco,
                c.deploy_target, c.primary_hits_bridges, c.occupier, c.disguise_when_still,
                c.psionic_weapon, c.an, c.w6, c.tgt, c.w7, c.w5);
}

QV7_DIGEST_FIELDS(ProjectileRules, 4);
void digest(Hasher& h, const ProjectileRules& r) {
  digest_fields(h, r.gravity, r.ballistic_scatter, r.missile_rot_var, r.missile_safety_altitude);
}

QV7_DIGEST_FIELDS(Projectile, 38);
void digest(Hasher& h, const Projectile& p) {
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
  digest_fields(h, e.kind, e.frame, e.launcher, e.x, e.y, e.z, e.speed, e.scatter_dx, e.scatter_dy,
                e.hit_unit, e.hit_building, e.damage, e.age, e.max_z);
}

}  // namespace qv7engine
