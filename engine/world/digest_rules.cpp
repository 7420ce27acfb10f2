// Digest visitors of the rules blocks, random streams and animation tables, members in
// declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Random streams.
QV7_DIGEST_FIELDS(ProjRng, 1);
// Hashing the generator's state, not its results, makes a draw that moves the state visible at
// once, before the drawn number has affected anything else in the world.
void digest(Hasher& h, const ProjRng& r) { digest_fields(h, r.state); }

// The guard holds a size here, 1008, where its neighbours hold a member count; the visitor lists
// three members. A change that keeps the size, such as swapping first and second, leaves this
// number valid, so compare the list with the declaration by hand.
QV7_DIGEST_SIZE(GameRandom, 1008);
void digest(Hasher& h, const GameRandom& r) { digest_fields(h, r.table, r.first, r.second); }

QV7_DIGEST_FIELDS(OreRng, 1);
void digest(Hasher& h, const OreRng& r) { digest_fields(h, r.state); }

// Rules blocks.
QV7_DIGEST_FIELDS(VeterancyRules, 9);
void digest(Hasher& h, const VeterancyRules& r) {
  // Any floating-point member is hashed by its bits. A ratio computed in another order and off by
  // its last bit therefore changes the digest, even where the game would behave the same.
  digest_fields(h, r.veteran_ratio, r.veteran_combat, r.veteran_speed, r.veteran_sight,
                r.veteran_armor, r.veteran_rof, r.veteran_cap, r.repair_rate, r.elite_flash_timer);
}

QV7_DIGEST_FIELDS(LocoRules, 7);
void digest(Hasher& h, const LocoRules& r) {
  digest_fields(h, r.path_delay_frames, r.blockage_path_delay, r.close_enough, r.condition_yellow,
                r.hover_acceleration, r.hover_brake, r.hover_boost);
}

QV7_DIGEST_FIELDS(CombatW7Rules, 21);
void digest(Hasher& h, const CombatW7Rules& r) {
  digest_fields(h, r.enabled, r.player_return_fire, r.player_scatter, r.iq_guard_area,
                r.iq_auto_crush, r.iq_scatter, r.iq_repair_sell, r.credit_reserve, r.max_iq_levels,
                r.close_enough, r.normal_targeting_delay, r.guard_area_targeting_delay, r.incoming,
                r.my_effectiveness_coefficient, r.target_effectiveness_coefficient,
                r.target_special_threat_coefficient, r.target_strength_coefficient,
                r.target_distance_coefficient, r.enemy_house_threat_bonus, r.base_defense_response,
                r.base_defense_delay_frames);
}

// The guard says 101 while the visitor lists six names, so this number is not a count of names. It
// fits land_speed being counted by its elements: with the other five members at one each, 96
// remain for it. Resizing that array would change the number, though the list stays as it is.
QV7_DIGEST_FIELDS(LandSpeedRules, 101);
void digest(Hasher& h, const LandSpeedRules& r) {
  digest_fields(h, r.land_speed, r.tracked_uphill, r.tracked_downhill, r.wheeled_uphill,
                r.wheeled_downhill, r.condition_red);
}

QV7_DIGEST_FIELDS(PlayfieldW6, 7);
void digest(Hasher& h, const PlayfieldW6& p) {
  // Both switches and the local rectangle are written unconditionally, so the rectangle's values
  // matter to the hash even while active or enabled is false.
  digest_fields(h, p.active, p.enabled, p.map_width, p.local_x, p.local_y, p.local_w, p.local_h);
}

QV7_DIGEST_FIELDS(CrushRules, 4);
void digest(Hasher& h, const CrushRules& r) {
  digest_fields(h, r.threat_targeting, r.crush_distance, r.crush_enabled, r.player_auto_crush);
}

QV7_DIGEST_FIELDS(ElevRules, 4);
void digest(Hasher& h, const ElevRules& r) {
  digest_fields(h, r.enabled, r.increment, r.increment_bonus, r.bonus_cap);
}

QV7_DIGEST_FIELDS(DepthRules, 6);
void digest(Hasher& h, const DepthRules& r) {
  digest_fields(h, r.occupy_damage_multiplier, r.occupy_rof_multiplier, r.occupy_weapon_range,
                r.bridge_strength, r.destroyable_bridges, r.armed);
}

QV7_DIGEST_FIELDS(HarvestScan, 2);
void digest(Hasher& h, const HarvestScan& s) { digest_fields(h, s.long_scan, s.short_scan); }

QV7_DIGEST_FIELDS(RepairSellRules, 8);
void digest(Hasher& h, const RepairSellRules& r) {
  digest_fields(h, r.repair_step, r.repair_percent, r.repair_rate, r.refund_percent,
                r.unit_repair_rate, r.allied_survivor_divisor, r.soviet_survivor_divisor,
                r.third_survivor_divisor);
}

QV7_DIGEST_FIELDS(PowerupDef, 4);
void digest(Hasher& h, const PowerupDef& p) {
  digest_fields(h, p.share, p.anim, p.water, p.argument);
}

QV7_DIGEST_FIELDS(CrateRules, 5);
void digest(Hasher& h, const CrateRules& r) {
  digest_fields(h, r.min_crates, r.max_crates, r.radius, r.regen, r.powerups);
}

QV7_DIGEST_FIELDS(RocketWarhead, 5);
void digest(Hasher& h, const RocketWarhead& w) {
  digest_fields(h, w.name, w.cell_spread, w.percent_at_max, w.verses, w.wall_flags);
}

QV7_DIGEST_FIELDS(RocketBlock, 14);
void digest(Hasher& h, const RocketBlock& b) {
  // warhead and elite_warhead are passed whole, so the overload for their type decides their
  // bytes. A change to that visitor shifts the hash of every block as well.
  digest_fields(h, b.pause_frames, b.tilt_frames, b.pitch_initial, b.pitch_final, b.turn_rate,
                b.raise_rate, b.acceleration, b.altitude, b.damage, b.elite_damage,
                b.body_length, b.lazy_curve, b.warhead, b.elite_warhead);
}

QV7_DIGEST_FIELDS(RocketParams, 4);
void digest(Hasher& h, const RocketParams& p) {
  digest_fields(h, p.blocks, p.v3_type, p.dmisl_type, p.cmisl_type);
}

QV7_DIGEST_FIELDS(RulesW5, 11);
void digest(Hasher& h, const RulesW5& r) {
  digest_fields(h, r.prism_support_modifier, r.prism_support_max, r.prism_support_delay,
                r.prism_support_duration, r.self_heal_infantry_frames,
                r.self_heal_infantry_amount, r.self_heal_unit_frames, r.self_heal_unit_amount,
                r.open_topped_range_bonus, r.open_topped_damage_multiplier, r.default_mirage_disguises);
}

QV7_DIGEST_FIELDS(WorldW5, 7);
void digest(Hasher& h, const WorldW5& w) {
  // frame is part of the input along with the rules and counters. Two worlds that agree in
  // everything else but stand at different frames hash differently, so compare digests taken at
  // the same frame.
  digest_fields(h, w.stolen_tech, w.enabled, w.rules, w.profiles, w.frame, w.gap_dirty,
                w.counters);
}

QV7_DIGEST_FIELDS(AbilityRules, 14);
void digest(Hasher& h, const AbilityRules& r) {
  // The 14 of the guard is made up of six rad members, four chrono members, c4_delay and three
  // ivan members.
  digest_fields(h, r.rad_duration_multiple, r.rad_application_delay, r.rad_level_max,
                r.rad_level_delay, r.rad_level_factor, r.rad_site_verses, r.chrono_distance_factor,
                r.chrono_trigger, r.chrono_minimum_delay, r.chrono_range_minimum, r.c4_delay,
                r.ivan_damage, r.ivan_timed_delay, r.ivan_blast);
}

// Animation tables.
QV7_DIGEST_FIELDS(InfSeq, 5);
void digest(Hasher& h, const InfSeq& s) {
  digest_fields(h, s.start, s.count, s.facing_stride, s.facing, s.defined);
}

QV7_DIGEST_FIELDS(InfTable, 5);
void digest(Hasher& h, const InfTable& t) {
  digest_fields(h, t.seqs, t.crawls, t.fearless, t.fraidycat, t.not_human);
}

QV7_DIGEST_FIELDS(SeqEntry, 3);
// Three of its names also occur in InfSeq, but a separate type needs its own visitor: without this
// overload the call would land on the deleted catch-all and fail to compile.
void digest(Hasher& h, const SeqEntry& e) { digest_fields(h, e.start, e.count, e.facing_stride); }

QV7_DIGEST_FIELDS(UnitAnimSeq, 4);
void digest(Hasher& h, const UnitAnimSeq& s) {
  digest_fields(h, s.ready, s.walk, s.fire_up, s.die1);
}

}  // namespace qv7engine
