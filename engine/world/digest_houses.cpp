// Digest visitors of houses, computer players, the economy and the event queues, members in
// declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Houses and the economy.
QV7_DIGEST_FIELDS(HouseRec, 6);
// Six names for the 6 in the guard above. Every byte is folded into the running state before the
// next one, so swapping two entries changes the hash even when all values are equal.
void digest(Hasher& h, const HouseRec& r) {
  digest_fields(h, r.side, r.color, r.country, r.team, r.combatant, r.human_controlled);
}

QV7_DIGEST_FIELDS(ProductionState, 9);
void digest(Hasher& h, const ProductionState& s) {
  digest_fields(h, s.credits, s.item, s.step, s.frames_per_step, s.accum, s.total_frames, s.paid,
                s.ready, s.price);
}

QV7_DIGEST_FIELDS(ProductionQueues, 1);
// A lone member still goes through digest_fields, which adds nothing for the record itself: the
// bytes are exactly those that q's own type writes.
void digest(Hasher& h, const ProductionQueues& q) { digest_fields(h, q.q); }

QV7_DIGEST_FIELDS(HouseEcon, 5);
void digest(Hasher& h, const HouseEcon& e) {
  // active is hashed like the rest and gates nothing. The wallet, queues, backlog and hold of an
  // inactive record still count, so leftovers in them make two worlds differ.
  digest_fields(h, e.active, e.wallet, e.queues, e.backlog, e.hold);
}

QV7_DIGEST_FIELDS(UnitTypeDef, 14);
void digest(Hasher& h, const UnitTypeDef& u) {
  digest_fields(h, u.name, u.cost, u.tech_level, u.kind, u.teleport_harvester, u.prerequisites, u.cameo,
                u.combat, u.naval, u.aircraft, u.harvester, u.storage, u.stolen_tech_bits,
                u.base_tech_level);
}

QV7_DIGEST_FIELDS(PlayerEconRules, 20);
void digest(Hasher& h, const PlayerEconRules& r) {
  // World::econ_placement indexes water_bound by building type to choose between the water grid
  // and the land grid, so a difference in this record can change which placements are legal.
  digest_fields(h, r.units, r.unit_anims, r.unit_has_anim, r.factory_types, r.groups,
                r.water_bound, r.wall, r.wall_fill_range, r.buildup_total, r.base_normal,
                r.build_off_ally, r.ally_eligible, r.bld_allowed, r.unit_build_limit,
                r.build_speed, r.low_power_mod, r.multiple_factory, r.wall_coefficient,
                r.max_queued, r.wall_rules);
}

QV7_DIGEST_FIELDS(TechIncome, 4);
void digest(Hasher& h, const TechIncome& t) {
  digest_fields(h, t.building, t.amount, t.interval, t.progress);
}

QV7_DIGEST_FIELDS(PendingHarvestEvent, 2);
void digest(Hasher& h, const PendingHarvestEvent& e) { digest_fields(h, e.kind, e.unit); }

QV7_DIGEST_FIELDS(HouseSuperweapon, 10);
void digest(Hasher& h, const HouseSuperweapon& s) {
  // Every member is written even when active is false, so clearing that flag alone does not make
  // two records hash alike.
  digest_fields(h, s.active, s.type, s.recharge_secs, s.charge_secs, s.ready, s.damage,
                s.cell_spread, s.percent_at_max, s.verses, s.needs_power);
}

// Events and hit records.
QV7_DIGEST_FIELDS(VetEvent, 3);
void digest(Hasher& h, const VetEvent& e) { digest_fields(h, e.unit, e.old_rank, e.new_rank); }

QV7_DIGEST_FIELDS(FireEvent, 6);
void digest(Hasher& h, const FireEvent& e) {
  digest_fields(h, e.shooter_unit, e.shooter_building, e.target_unit, e.target_building, e.weapon,
                e.weapon_name);
}

QV7_DIGEST_FIELDS(GarrisonEvent, 3);
void digest(Hasher& h, const GarrisonEvent& e) { digest_fields(h, e.kind, e.building, e.house); }

QV7_DIGEST_FIELDS(EnteredEvent, 5);
void digest(Hasher& h, const EnteredEvent& e) {
  digest_fields(h, e.kind, e.unit, e.building, e.house, e.consumed);
}

QV7_DIGEST_FIELDS(FragEvent, 5);
void digest(Hasher& h, const FragEvent& e) {
  digest_fields(h, e.shooter, e.x, e.y, e.level, e.victim);
}

QV7_DIGEST_FIELDS(HitRec, 9);
void digest(Hasher& h, const HitRec& r) {
  // victim and victim_is_building go in together, so the same victim value hashed with the flag
  // set and with it clear gives different input. The same holds for the attacker members, which
  // are written whether or not they apply.
  digest_fields(h, r.victim, r.victim_is_building, r.attacker, r.attacker_building,
                r.attacker_house, r.attacker_x, r.attacker_y, r.attacker_disguised, r.incoming);
}

QV7_DIGEST_FIELDS(AbilityEvent, 6);
void digest(Hasher& h, const AbilityEvent& e) {
  // All six members are written whatever kind holds. A field that one kind does not use must still
  // carry the same value in both runs, or events that mean the same will hash differently.
  digest_fields(h, e.kind, e.first, e.second, e.value, e.value2, e.on_building);
}

QV7_DIGEST_FIELDS(Crate, 5);
void digest(Hasher& h, const Crate& c) {
  digest_fields(h, c.x, c.y, c.powerup, c.spawn_frame, c.lifetime);
}

QV7_DIGEST_FIELDS(CrateEvent, 8);
void digest(Hasher& h, const CrateEvent& e) {
  digest_fields(h, e.drawn, e.applied, e.house, e.unit, e.x, e.y, e.value, e.count);
}

QV7_DIGEST_FIELDS(CargoEvent, 5);
void digest(Hasher& h, const CargoEvent& e) {
  digest_fields(h, e.kind, e.unit, e.transport, e.a, e.b);
}

QV7_DIGEST_FIELDS(DeployEvent, 4);
void digest(Hasher& h, const DeployEvent& e) {
  digest_fields(h, e.kind, e.unit, e.building, e.house);
}

}  // namespace qv7engine
