// Field lists of buildings, building types and the per-cell records, members in save order
// (declaration order except where a list says otherwise).
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Carries buildings, their types and the per-cell layers through saves and the sync hash. A
// building's running state and its type's properties are separate records with separate lists, and
// BuildingTypeDef holds its ability block as a member with a list of its own. The sequence of
// names fixes the bytes, even where it departs from the sequence in memory. Tidying a list to
// match its declaration would therefore make existing saves load wrongly.
QV7_SAVE_FIELDS(Building, 66);
// The calls name 69 values for 66 members. Four of them, last_weapon, burst_count and the two
// prism support slots, are reached through accessors and belong to one member, the weapon state:
// 65 plus 1 gives 66. A further slot inside that state would not change the count, so it has to be
// added here by hand.
template <class A>
void fields(A& ar, Building& b) {
  // The computer player's repair flags lead the record.
  io_fields(ar, b.ai_repairable, b.captured);
  io_fields(ar, b.type, b.cell_x, b.cell_y, b.width, b.height, b.house, b.strength, b.max_strength,
            b.armor, b.sight, b.reveals_map, b.state, b.buildup_elapsed, b.buildup_duration,
            b.death_timer, b.alive, b.footprint_released, b.primary, b.rally_x, b.rally_y,
            b.has_rally, b.grants_superweapon, b.repairing, b.selling, b.sell_elapsed, b.erased,
            b.veterancy_tracked, b.armor_factor, b.killer, b.kill_credited, b.delayed_kill,
            b.delayed_kill_frame, b.c4_planter, b.bomb_frame, b.bomb_planter, b.bomb_house,
            b.warp_remaining, b.death_processed, b.target_unit, b.rearm_frames, b.turret_facing);
  // The weapon state's four slots are spread over the record.
  io_fields(ar, b.last_weapon(), b.fire_cooldown, b.offline, b.occupants, b.next_occupant,
            b.garrison_rearm_frames, b.garrison_target_unit, b.invulnerable_frames, b.prism_state,
            b.prism_charge_frames, b.prism_supporters(), b.prism_support_target(), b.chargers,
            b.charged, b.gap_active, b.powered_down, b.burst_count(), b.wall_stage,
            b.target_building, b.in_playfield, b.insignificant, b.legal_target,
            b.next_service_frame, b.service_client, b.warping, b.garrison_target_building);
}
QV7_SAVE_INSTANTIATE(Building);

// The three calls hold 41, 6 and 5 names, together 52.
QV7_SAVE_FIELDS(BuildingTypeDef, 52);
template <class A>
void fields(A& ar, BuildingTypeDef& t) {
  io_fields(ar, t.name, t.foundation_w, t.foundation_h, t.strength, t.armor, t.cost, t.own_cost,
            t.power, t.adjacent, t.tech_level, t.construction_yard, t.prerequisites, t.image, t.buildup,
            t.cameo, t.explosion, t.produce_cash_startup, t.produce_cash_amount,
            t.produce_cash_delay, t.sight, t.spy_sat, t.unsellable, t.click_repairable, t.crewed,
            t.deploy_facing, t.ore_purifier, t.capturable, t.spyable, t.unit_repair, t.factory_kind,
            t.soylent, t.weapons, t.armed, t.powered, t.rot, t.turret, t.guard_range,
            t.can_be_occupied, t.can_occupy_fire, t.max_occupants, t.bridge_repair_hut);
  // The ability block comes before the wall and insignificant flags it follows in memory.
  io_fields(ar, t.w5, t.wall, t.insignificant, t.damage_levels, t.powers_unit_image, t.gate);
  // overpowerable and delayed_fire_delay also exist in BldTypeW5. Both copies are saved, and a
  // load restores each from its own bytes without comparing them.
  io_fields(ar, t.prism_type, t.overpowerable, t.delayed_fire_delay, t.engineer_repairable,
            t.undeploys);
}
QV7_SAVE_INSTANTIATE(BuildingTypeDef);

QV7_SAVE_FIELDS(BldTypeW5, 15);
template <class A>
void fields(A& ar, BldTypeW5& t) {
  io_fields(ar, t.ai_category, t.radar, t.prism_tower, t.overpowerable, t.gap_radius,
            t.infantry_self_heal, t.units_self_heal, t.cloning, t.psychic_detection_radius,
            t.sensors_sight, t.delayed_fire_delay, t.explodes, t.eligible_for_delay_kill,
            t.death_weapon, t.can_c4);
}
QV7_SAVE_INSTANTIATE(BldTypeW5);

QV7_SAVE_FIELDS(Occupancy, 10);
template <class A>
void fields(A& ar, Occupancy& o) {
  // The stale flag travels with the claims it belongs to. Saving the claims alone would lose the
  // note on whether they still have to be brought up to date.
  io_fields(ar, o.w, o.h, o.holder, o.spots, o.spot_user, o.deck_holder, o.deck_spots, o.unit_layer,
            o.claims, o.claims_stale);
}
QV7_SAVE_INSTANTIATE(Occupancy);

QV7_SAVE_FIELDS(OreMine, 9);
template <class A>
void fields(A& ar, OreMine& m) {
  io_fields(ar, m.cell_x, m.cell_y, m.pulses_per_spawn, m.pulse_frames, m.activate_chance, m.pulses,
            m.active_period, m.countdown, m.spawned);
}
QV7_SAVE_INSTANTIATE(OreMine);

// Checked by size, as the type is not an aggregate. A small member that fits into padding leaves
// the size at 128 and passes, so compare the class with the list whenever the class changes.
QV7_SAVE_SIZE(OreField, 128);
template <class A>
void fields(A& ar, OreField& f) {
  // The timers and mines are saved beside the cell layers, so growth and spreading go on from the
  // same point after a load.
  io_fields(ar, f.w_, f.h_, f.kind_, f.density_, f.variant_, f.timer_, f.mines_, f.growth_frames_,
            f.spread_frames_, f.spread_timer_);
}
QV7_SAVE_INSTANTIATE(OreField);

QV7_SAVE_FIELDS(RadSite, 11);
template <class A>
void fields(A& ar, RadSite& s) {
  // last_decay_frame and frames_left describe progress, duration_frames and decay_interval the
  // plan. Keeping both lets a half-decayed site continue instead of starting over.
  io_fields(ar, s.cell_x, s.cell_y, s.radius, s.radius_leptons, s.level, s.decay_steps,
            s.duration_frames, s.frames_left, s.last_decay_frame, s.decay_interval, s.active);
}
QV7_SAVE_INSTANTIATE(RadSite);

QV7_SAVE_FIELDS(RadField, 4);
template <class A>
void fields(A& ar, RadField& f) {
  io_fields(ar, f.grid, f.sites, f.width, f.height);
}
QV7_SAVE_INSTANTIATE(RadField);

QV7_SAVE_FIELDS(WallOvType, 3);
template <class A>
void fields(A& ar, WallOvType& t) {
  io_fields(ar, t.strength, t.damage_levels, t.wood);
}
QV7_SAVE_INSTANTIATE(WallOvType);

}  // namespace qv7engine::save
