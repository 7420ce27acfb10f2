// Field lists of the house records, economy and event records, members in declaration order.
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Carries house records, production, economy rules and the event records through saves and the
// sync hash, one list for each type. The lists mostly hand their members straight to the archive;
// UnitTypeDef converts its kind on the way, and two event records send theirs through a separate
// helper. Nothing here checks a loaded value against a range, so code that uses one as an index or
// a kind depends on the bytes having been written by the same lists.
QV7_SAVE_FIELDS(HouseRec, 6);
template <class A>
void fields(A& ar, HouseRec& r) {
  io_fields(ar, r.side, r.color, r.country, r.team, r.combatant, r.human);
}
QV7_SAVE_INSTANTIATE(HouseRec);

QV7_SAVE_FIELDS(ProductionState, 9);
template <class A>
void fields(A& ar, ProductionState& s) {
  io_fields(ar, s.credits, s.item, s.step, s.frames_per_step, s.accum, s.total_frames, s.paid,
            s.ready, s.price);
}
QV7_SAVE_INSTANTIATE(ProductionState);

// The single member counts as one however many queues it holds. A C array of several elements
// would count once per element, so changing q to one would break this check without any member
// being added.
QV7_SAVE_FIELDS(ProductionQueues, 1);
template <class A>
void fields(A& ar, ProductionQueues& q) {
  io_fields(ar, q.q);
}
QV7_SAVE_INSTANTIATE(ProductionQueues);

QV7_SAVE_FIELDS(HouseEcon, 5);
template <class A>
void fields(A& ar, HouseEcon& e) {
  io_fields(ar, e.active, e.wallet, e.queues, e.waiting, e.held);
}
QV7_SAVE_INSTANTIATE(HouseEcon);

// Thirteen members are passed directly and the kind goes through a local flag, which makes the 14.
QV7_SAVE_FIELDS(UnitTypeDef, 14);
template <class A>
void fields(A& ar, UnitTypeDef& u) {
  io_fields(ar, u.name, u.cost, u.tech_level);
  // The kind travels as the vehicle flag: any byte but 0 reads back as a vehicle.
  bool vehicle = u.kind != kUnitKindInfantry;
  // A save or hash passes on the flag computed from the kind; a load overwrites it here. Infantry
  // travels as false and any other kind as true, so a third kind would load as a vehicle and hash
  // like one.
  io(ar, vehicle);
  // Compiled for reading archives only. Without the condition a save would write to the record it
  // is saving, and would turn a third kind into a vehicle in the running game.
  if constexpr (kReading<A>) u.kind = vehicle ? kUnitKindVehicle : kUnitKindInfantry;
  // The kind is the fourth value in the bytes, between tech_level and teleport_harvester, which is
  // why the list is split at this point.
  io_fields(ar, u.teleport_harvester, u.prerequisites, u.cameo, u.combat, u.naval, u.aircraft,
            u.harvester, u.storage, u.stolen_tech_bits, u.base_tech_level);
}
QV7_SAVE_INSTANTIATE(UnitTypeDef);

// The same 20 members are named again in econ_rules_field_digests. This check covers only the list
// below, so a new member has to be added there by hand or its difference will have no named
// digest.
QV7_SAVE_FIELDS(PlayerEconRules, 20);
template <class A>
void fields(A& ar, PlayerEconRules& r) {
  io_fields(ar, r.units, r.unit_anims, r.unit_has_anim, r.factory_types, r.groups, r.water_bound,
            r.wall, r.wall_fill_range, r.buildup_total, r.base_normal, r.build_off_ally,
            r.ally_eligible, r.bld_allowed, r.unit_build_limit, r.build_speed, r.low_power_mod,
            r.multiple_factory, r.wall_coefficient, r.max_queued, r.wall_rules);
}
QV7_SAVE_INSTANTIATE(PlayerEconRules);

QV7_SAVE_FIELDS(TechIncome, 4);
template <class A>
void fields(A& ar, TechIncome& t) {
  io_fields(ar, t.building, t.amount, t.interval_frames, t.elapsed_frames);
}
QV7_SAVE_INSTANTIATE(TechIncome);

QV7_SAVE_FIELDS(PendingHarvestEvent, 2);
template <class A>
void fields(A& ar, PendingHarvestEvent& e) {
  io_fields(ar, e.kind, e.unit);
}
QV7_SAVE_INSTANTIATE(PendingHarvestEvent);

QV7_SAVE_FIELDS(HouseSuperweapon, 10);
template <class A>
void fields(A& ar, HouseSuperweapon& s) {
  io_fields(ar, s.granted, s.type, s.recharge, s.charge, s.ready, s.damage, s.cell_spread,
            s.percent_at_max, s.verses, s.needs_power);
}
QV7_SAVE_INSTANTIATE(HouseSuperweapon);

QV7_SAVE_FIELDS(VetEvent, 3);
template <class A>
void fields(A& ar, VetEvent& e) {
  io_fields(ar, e.unit, e.old_rank, e.new_rank);
}
QV7_SAVE_INSTANTIATE(VetEvent);

QV7_SAVE_FIELDS(FireEvent, 6);
template <class A>
void fields(A& ar, FireEvent& e) {
  io_fields(ar, e.shooter, e.firing_building, e.target_unit, e.target_building, e.weapon_slot,
            e.label);
}
QV7_SAVE_INSTANTIATE(FireEvent);

QV7_SAVE_FIELDS(GarrisonEvent, 3);
template <class A>
void fields(A& ar, GarrisonEvent& e) {
  // The kind goes through io_bits32, unlike the kinds of DeployEvent or CargoEvent, which
  // io_fields handles. Moving it into the call below could change its encoding, and with it
  // existing saves and the hash.
  io_bits32(ar, e.kind);
  io_fields(ar, e.building, e.house);
}
QV7_SAVE_INSTANTIATE(GarrisonEvent);

QV7_SAVE_FIELDS(EnteredEvent, 5);
template <class A>
void fields(A& ar, EnteredEvent& e) {
  // Encoded by the same helper as the kind of GarrisonEvent, and ahead of the other four members.
  io_bits32(ar, e.kind);
  io_fields(ar, e.unit, e.building, e.house, e.consumed);
}
QV7_SAVE_INSTANTIATE(EnteredEvent);

QV7_SAVE_FIELDS(FragEvent, 5);
template <class A>
void fields(A& ar, FragEvent& e) {
  io_fields(ar, e.shooter, e.x, e.y, e.level, e.target_unit);
}
QV7_SAVE_INSTANTIATE(FragEvent);

QV7_SAVE_FIELDS(HitRec, 9);
template <class A>
void fields(A& ar, HitRec& r) {
  io_fields(ar, r.victim, r.victim_is_building, r.attacker_unit, r.attacker_building,
            r.attacker_house, r.source_x, r.source_y, r.attacker_disguised, r.scatter_warning);
}
QV7_SAVE_INSTANTIATE(HitRec);

QV7_SAVE_FIELDS(AbilityEvent, 6);
template <class A>
void fields(A& ar, AbilityEvent& e) {
  io_fields(ar, e.kind, e.unit, e.other, e.value_a, e.value_b, e.other_is_building);
}
QV7_SAVE_INSTANTIATE(AbilityEvent);

QV7_SAVE_FIELDS(Crate, 5);
template <class A>
void fields(A& ar, Crate& c) {
  io_fields(ar, c.cell_x, c.cell_y, c.powerup, c.placed_frame, c.lifetime_frames);
}
QV7_SAVE_INSTANTIATE(Crate);

QV7_SAVE_FIELDS(CrateEvent, 8);
template <class A>
void fields(A& ar, CrateEvent& e) {
  io_fields(ar, e.rolled, e.applied, e.house, e.unit, e.cell_x, e.cell_y, e.value, e.affected);
}
QV7_SAVE_INSTANTIATE(CrateEvent);

QV7_SAVE_FIELDS(CargoEvent, 5);
template <class A>
void fields(A& ar, CargoEvent& e) {
  io_fields(ar, e.kind, e.passenger, e.transport, e.value_a, e.value_b);
}
QV7_SAVE_INSTANTIATE(CargoEvent);

QV7_SAVE_FIELDS(DeployEvent, 4);
template <class A>
void fields(A& ar, DeployEvent& e) {
  io_fields(ar, e.kind, e.unit, e.building, e.house);
}
QV7_SAVE_INSTANTIATE(DeployEvent);

}  // namespace qv7engine::save
