// Digest visitors of structures and the per-cell fields, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Writes standing structures, their type definitions and the per-cell fields of ore, radiation,
// occupancy and walls into the running hash. Live state and fixed type data have separate
// visitors, and both matter: World::econ_placement combines a building's owner and state with the
// type's foundation and adjacent distance. Each visitor names its members by hand in declaration
// order, and the guard beside it holds a member count, or a size for OreField.
QV7_DIGEST_FIELDS(Building, 66);
void digest(Hasher& h, const Building& b) {
  digest_fields(h, b.type, b.x, b.y, b.width, b.height, b.owner, b.strength, b.max_strength,
                b.armor, b.sight, b.spy_sat, b.state, b.buildup_elapsed, b.buildup_duration,
                b.death_timer, b.in_use, b.foundation_freed, b.primary, b.rally_x, b.rally_y,
                b.rally_set, b.sw_building, b.repairing, b.ai_repairable, b.captured, b.selling,
                b.sell_elapsed, b.erased, b.vet_enabled, b.combat_factor, b.killer, b.vet_state,
                b.c4_planted, b.c4_frame, b.c4_planter, b.bomb_frame, b.bomb_planter,
                b.bomb_house, b.warp_remaining, b.death_handled, b.target_unit, b.combat_counter,
                b.facing);
  // Each element is converted to a 32-bit integer and written as four bytes, lowest first; -1
  // becomes FF FF FF FF. No element count is written, unlike for a vector. The loop has to stay
  // between the two calls to keep weapon_state in its place: 43 members before it, 22 after it, 66
  // in all.
  for (const std::int32_t v : b.weapon_state) digest_fields(h, v);
  digest_fields(h, b.fire_cooldown, b.offline, b.occupants, b.garrison_shooter,
                b.garrison_cooldown, b.garrison_target_unit, b.invulnerable_frames, b.prism_state,
                b.prism_charge_frames, b.overpowerers, b.overpowered, b.gap_active, b.powered_off,
                b.wall_damage_stage, b.combat_ref, b.in_playfield, b.insignificant,
                b.legal_target, b.depot_next_step, b.depot_client, b.being_warped,
                b.garrison_target_building);
}

QV7_DIGEST_FIELDS(BuildingTypeDef, 52);
void digest(Hasher& h, const BuildingTypeDef& t) {
  digest_fields(h, t.name, t.foundation_w, t.foundation_h, t.strength, t.armor, t.cost, t.own_cost,
                t.power, t.adjacent, t.tech_level, t.construction_yard, t.prerequisites, t.image, t.buildup,
                t.cameo, t.explosion, t.produce_cash_startup, t.produce_cash_amount,
                t.produce_cash_delay, t.sight, t.spy_sat, t.unsellable, t.click_repairable,
                t.crewed, t.deploy_facing, t.ore_purifier, t.capturable, t.spyable, t.unit_repair,
                t.factory_kind, t.soylent, t.weapons, t.armed, t.powered, t.rot, t.turret,
                t.guard_range, t.can_be_occupied, t.can_occupy_fire, t.max_occupants,
                t.bridge_repair_hut, t.wall, t.insignificant, t.w5, t.damage_levels,
                t.powers_unit_image, t.gate);
  // The last 5 of the 52 members; the call above writes the other 47.
  digest_fields(h, t.prism_type, t.overpowerable, t.delayed_fire_delay, t.engineer_repairable,
                t.undeploys);
}

QV7_DIGEST_FIELDS(BldTypeW5, 15);
void digest(Hasher& h, const BldTypeW5& t) {
  digest_fields(h, t.ai_category, t.radar, t.prism_tower, t.overpowerable, t.gap_radius,
                t.infantry_self_heal, t.units_self_heal, t.cloning, t.psychic_detection_radius,
                t.sensors_sight, t.delayed_fire_delay, t.explodes, t.eligible_for_delay_kill,
                t.death_weapon, t.can_c4);
}

QV7_DIGEST_FIELDS(Occupancy, 10);
void digest(Hasher& h, const Occupancy& o) {
  // claims_stale is hashed beside claims, so two worlds with identical claims still differ if only
  // one has them marked stale. Refreshing them at a different moment in one run therefore shows up
  // in the digest.
  digest_fields(h, o.w, o.h, o.holder, o.spots, o.spot_user, o.deck_holder, o.deck_spots,
                o.unit_layer, o.claims, o.claims_stale);
}

QV7_DIGEST_FIELDS(OreMine, 9);
void digest(Hasher& h, const OreMine& m) {
  digest_fields(h, m.x, m.y, m.pulses, m.period, m.chance, m.pulse, m.active_period, m.countdown,
                m.spawned);
}

// A size of 128 stands here in place of a member count, while the visitor lists ten members. A new
// member that fits into existing padding could leave the size unchanged, so check the list itself
// whenever OreField changes.
QV7_DIGEST_SIZE(OreField, 128);
void digest(Hasher& h, const OreField& f) {
  digest_fields(h, f.w_, f.h_, f.kind_, f.density_, f.variant_, f.timer_, f.mines_,
                f.growth_frames_, f.spread_frames_, f.spread_timer_);
}

QV7_DIGEST_FIELDS(RadSite, 11);
void digest(Hasher& h, const RadSite& s) {
  digest_fields(h, s.x, s.y, s.spread, s.spread_leptons, s.level, s.steps, s.duration,
                s.remaining, s.last_step, s.delay, s.active);
}

QV7_DIGEST_FIELDS(RadField, 4);
void digest(Hasher& h, const RadField& f) { digest_fields(h, f.grid, f.sites, f.width, f.height); }

QV7_DIGEST_FIELDS(WallOvType, 3);
void digest(Hasher& h, const WallOvType& t) { digest_fields(h, t.strength, t.damage_levels, t.wood); }

}  // namespace qv7engine
