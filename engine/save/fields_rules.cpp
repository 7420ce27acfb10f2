// Field lists of the rules blocks, random streams and animation tables, members in save order
// (declaration order except where a list says otherwise).
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Carries rules blocks, random streams and animation tables through saves and the sync hash. Rules
// belong in the hash as much as running state does: two peers with different settings can agree on
// the present state and still part later, and hashing the settings shows it at once. Small records
// such as PowerupDef or InfSeq have lists of their own, so that a record holding them needs to
// name only the member. A change to a small list therefore alters the bytes of its holders too,
// while their counts stay as they are.
QV7_SAVE_FIELDS(InfTables, 3);
template <class A>
void fields(A& ar, InfTables& t) {
  io_fields(ar, t.friendly_house, t.idle_scale, t.tables);
}
QV7_SAVE_INSTANTIATE(InfTables);

// ProjRng and OreRng both hold a single state member but are distinct types, so each needs its own
// list. Their streams advance separately, and one can't stand in for the other on a load.
QV7_SAVE_FIELDS(ProjRng, 1);
template <class A>
void fields(A& ar, ProjRng& r) {
  io_fields(ar, r.state);
}
QV7_SAVE_INSTANTIATE(ProjRng);

// This type is not an aggregate, so its size is compared instead of its members being counted. The
// check is off on other platforms, which makes a build on x86-64 with libstdc++ the one that
// notices a change.
QV7_SAVE_SIZE(GameRandom, 1008);
template <class A>
void fields(A& ar, GameRandom& r) {
  // The three members together are the stream's state. A load that restored only some of them
  // would go on with different draws, and the game would part from a peer that had not loaded.
  io_fields(ar, r.table, r.first, r.second);
}
QV7_SAVE_INSTANTIATE(GameRandom);

QV7_SAVE_FIELDS(OreRng, 1);
template <class A>
void fields(A& ar, OreRng& r) {
  io_fields(ar, r.state);
}
QV7_SAVE_INSTANTIATE(OreRng);

QV7_SAVE_FIELDS(VeterancyRules, 9);
template <class A>
void fields(A& ar, VeterancyRules& r) {
  io_fields(ar, r.veteran_ratio, r.veteran_combat, r.veteran_speed, r.veteran_sight,
            r.veteran_armor, r.veteran_rof, r.veteran_cap, r.repair_rate, r.elite_flash_timer);
}
QV7_SAVE_INSTANTIATE(VeterancyRules);

QV7_SAVE_FIELDS(LocoRules, 7);
template <class A>
void fields(A& ar, LocoRules& r) {
  io_fields(ar, r.path_delay_frames, r.blockage_path_delay, r.close_enough, r.condition_yellow,
            r.hover_acceleration, r.hover_brake, r.hover_boost);
}
QV7_SAVE_INSTANTIATE(LocoRules);

QV7_SAVE_FIELDS(CombatW7Rules, 21);
template <class A>
void fields(A& ar, CombatW7Rules& r) {
  // The IQ ceiling and the arrival distance come before the repair IQ and the credit reserve.
  io_fields(ar, r.enabled, r.player_return_fire, r.player_scatter, r.iq_guard_area, r.iq_auto_crush,
            r.iq_scatter, r.max_iq_levels, r.close_enough, r.iq_repair_sell, r.credit_reserve,
            r.normal_targeting_delay, r.guard_area_targeting_delay, r.incoming,
            r.my_effectiveness_coefficient, r.target_effectiveness_coefficient,
            r.target_special_threat_coefficient, r.target_strength_coefficient,
            r.target_distance_coefficient, r.enemy_house_threat_bonus, r.base_defense_response,
            r.base_defense_delay_frames);
}
QV7_SAVE_INSTANTIATE(CombatW7Rules);

// Six names stand against a count of 101 because a C array counts once per element. If the five
// members after land_speed are single values, land_speed supplies the other 96. Adding an element
// to the array therefore trips the check too, although the list itself needs no new name.
QV7_SAVE_FIELDS(LandSpeedRules, 101);
template <class A>
void fields(A& ar, LandSpeedRules& r) {
  io_fields(ar, r.land_speed, r.tracked_uphill, r.tracked_downhill, r.wheeled_uphill, r.wheeled_downhill,
            r.condition_red);
}
QV7_SAVE_INSTANTIATE(LandSpeedRules);

QV7_SAVE_FIELDS(PlayfieldW6, 7);
template <class A>
void fields(A& ar, PlayfieldW6& p) {
  // The map width and the local rectangle are saved as they stand. They are not worked out again
  // here from one another, so a change to one must keep the rest consistent before the save.
  io_fields(ar, p.campaign_threats, p.restricted, p.map_width, p.local_x, p.local_y, p.local_w,
            p.local_h);
}
QV7_SAVE_INSTANTIATE(PlayfieldW6);

QV7_SAVE_FIELDS(CrushRules, 4);
template <class A>
void fields(A& ar, CrushRules& r) {
  io_fields(ar, r.threat_targeting, r.crush_distance, r.crush_enabled, r.player_auto_crush);
}
QV7_SAVE_INSTANTIATE(CrushRules);

QV7_SAVE_FIELDS(ElevRules, 4);
template <class A>
void fields(A& ar, ElevRules& r) {
  io_fields(ar, r.enabled, r.increment, r.increment_bonus, r.bonus_cap);
}
QV7_SAVE_INSTANTIATE(ElevRules);

QV7_SAVE_FIELDS(DepthRules, 6);
template <class A>
void fields(A& ar, DepthRules& r) {
  io_fields(ar, r.occupy_damage_multiplier, r.occupy_rof_multiplier, r.occupy_weapon_range,
            r.bridge_strength, r.destroyable_bridges, r.armed);
}
QV7_SAVE_INSTANTIATE(DepthRules);

QV7_SAVE_FIELDS(HarvestScan, 2);
template <class A>
void fields(A& ar, HarvestScan& s) {
  io_fields(ar, s.long_scan, s.short_scan);
}
QV7_SAVE_INSTANTIATE(HarvestScan);

// Putting the list into declaration order would move the depots' rate from eighth to fifth place
// and push the three survivor divisors back by one. An existing save would then load its allied
// divisor as the depots' rate, with no error from the count of 8.
QV7_SAVE_FIELDS(RepairSellRules, 8);
template <class A>
void fields(A& ar, RepairSellRules& r) {
  // The depots' repair rate, declared fifth, is saved last.
  io_fields(ar, r.repair_step, r.repair_percent, r.repair_rate, r.refund_percent,
            r.allied_survivor_divisor, r.soviet_survivor_divisor, r.third_survivor_divisor,
            r.unit_repair_rate);
}
QV7_SAVE_INSTANTIATE(RepairSellRules);

QV7_SAVE_FIELDS(PowerupDef, 4);
template <class A>
void fields(A& ar, PowerupDef& p) {
  io_fields(ar, p.share, p.anim, p.water, p.argument);
}
QV7_SAVE_INSTANTIATE(PowerupDef);

QV7_SAVE_FIELDS(CrateRules, 5);
template <class A>
void fields(A& ar, CrateRules& r) {
  io_fields(ar, r.min_crates, r.max_crates, r.radius, r.regen, r.powerups);
}
QV7_SAVE_INSTANTIATE(CrateRules);

QV7_SAVE_FIELDS(RocketWarhead, 5);
template <class A>
void fields(A& ar, RocketWarhead& w) {
  io_fields(ar, w.name, w.cell_spread, w.percent_at_max, w.verses, w.wall_flags);
}
QV7_SAVE_INSTANTIATE(RocketWarhead);

// The normal and the elite warhead count as one member each, whatever they contain. A new warhead
// property is caught by the check of RocketWarhead, not by this 14.
QV7_SAVE_FIELDS(RocketBlock, 14);
template <class A>
void fields(A& ar, RocketBlock& b) {
  io_fields(ar, b.pause_frames, b.tilt_frames, b.pitch_initial, b.pitch_final, b.turn_rate,
            b.raise_rate, b.acceleration, b.altitude, b.damage, b.elite_damage, b.body_length,
            b.lazy_curve, b.warhead, b.elite_warhead);
}
QV7_SAVE_INSTANTIATE(RocketBlock);

QV7_SAVE_FIELDS(RocketParams, 4);
template <class A>
void fields(A& ar, RocketParams& p) {
  io_fields(ar, p.blocks, p.v3_type, p.dmisl_type, p.cmisl_type);
}
QV7_SAVE_INSTANTIATE(RocketParams);

QV7_SAVE_FIELDS(RulesW5, 11);
template <class A>
void fields(A& ar, RulesW5& r) {
  io_fields(ar, r.prism_support_modifier, r.prism_support_max, r.prism_support_delay,
            r.prism_support_duration, r.self_heal_infantry_frames, r.self_heal_infantry_amount,
            r.self_heal_unit_frames, r.self_heal_unit_amount, r.open_topped_range_bonus,
            r.open_topped_damage_multiplier, r.default_mirage_disguises);
}
QV7_SAVE_INSTANTIATE(RulesW5);

// Rules and running state share this record: the frame, the gap flag and the event counters change
// during play, while rules and profiles describe settings. Both kinds are needed for a loaded game
// to continue alike.
QV7_SAVE_FIELDS(WorldW5, 7);
template <class A>
void fields(A& ar, WorldW5& w) {
  io_fields(ar, w.stolen_tech, w.enabled, w.rules, w.profiles, w.w5_frame, w.gap_dirty,
            w.event_counters);
}
QV7_SAVE_INSTANTIATE(WorldW5);

// Six radiation settings, four chrono settings, the C4 delay and three ivan settings make the 14.
QV7_SAVE_FIELDS(AbilityRules, 14);
template <class A>
void fields(A& ar, AbilityRules& r) {
  io_fields(ar, r.rad_duration_multiple, r.rad_application_delay, r.rad_level_max,
            r.rad_level_delay, r.rad_level_factor, r.rad_site_verses, r.chrono_distance_factor,
            r.chrono_trigger, r.chrono_minimum_delay, r.chrono_range_minimum, r.c4_delay,
            r.ivan_damage, r.ivan_timed_delay, r.ivan_blast);
}
QV7_SAVE_INSTANTIATE(AbilityRules);

// InfSeq and SeqEntry both begin with start, count and facing_stride, but InfSeq goes on with
// facing and defined. Their encodings differ in length, so a member can't change from one type to
// the other without breaking existing saves.
QV7_SAVE_FIELDS(InfSeq, 5);
template <class A>
void fields(A& ar, InfSeq& s) {
  io_fields(ar, s.start, s.count, s.facing_stride, s.facing, s.defined);
}
QV7_SAVE_INSTANTIATE(InfSeq);

QV7_SAVE_FIELDS(InfTable, 5);
template <class A>
void fields(A& ar, InfTable& t) {
  io_fields(ar, t.seqs, t.crawls, t.fearless, t.fraidycat, t.not_human);
}
QV7_SAVE_INSTANTIATE(InfTable);

QV7_SAVE_FIELDS(SeqEntry, 3);
template <class A>
void fields(A& ar, SeqEntry& e) {
  io_fields(ar, e.start, e.count, e.facing_stride);
}
QV7_SAVE_INSTANTIATE(SeqEntry);

// The four sequences count once each. What a sequence contains is guarded by the list of its own
// type.
QV7_SAVE_FIELDS(UnitAnimSeq, 4);
template <class A>
void fields(A& ar, UnitAnimSeq& s) {
  io_fields(ar, s.ready, s.walk, s.fire_up, s.die1);
}
QV7_SAVE_INSTANTIATE(UnitAnimSeq);

}  // namespace qv7engine::save
