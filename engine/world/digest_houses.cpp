// Digest visitors of houses, computer players, the economy and the event queues, members in
// declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

// Houses and the economy.
QV7_DIGEST_FIELDS(HouseRec, 6);
void digest(Hasher& h, const HouseRec& r) {
  digest_fields(h, r.side, r.color, r.country, r.team, r.combatant, r.human_controlled);
}

QV7_DIGEST_FIELDS(HouseEcon, 2);
void digest(Hasher& h, const HouseEcon& e) { digest_fields(h, e.house, e.credits); }

QV7_DIGEST_FIELDS(PlayerEconRules, 0);
void digest(Hasher&, const PlayerEconRules&) {}

QV7_DIGEST_FIELDS(TechIncome, 4);
void digest(Hasher& h, const TechIncome& t) {
  digest_fields(h, t.building, t.amount, t.interval, t.progress);
}

QV7_DIGEST_FIELDS(PendingHarvestEvent, 2);
void digest(Hasher& h, const PendingHarvestEvent& e) { digest_fields(h, e.kind, e.unit); }

QV7_DIGEST_FIELDS(HouseSuperweapon, 3);
void digest(Hasher& h, const HouseSuperweapon& s) { digest_fields(h, s.kind, s.charge, s.ready); }

// Computer players.
QV7_DIGEST_FIELDS(TeamType, 3);
void digest(Hasher& h, const TeamType& t) {
  digest_fields(h, t.aggressive, t.suicide, t.is_base_defense);
}

QV7_DIGEST_FIELDS(AiTeam, 2);
void digest(Hasher& h, const AiTeam& t) { digest_fields(h, t.type, t.members); }

QV7_DIGEST_FIELDS(AiBaseState, 1);
void digest(Hasher& h, const AiBaseState& s) { digest_fields(h, s.rand); }

QV7_DIGEST_FIELDS(HouseAiRec, 9);
void digest(Hasher& h, const HouseAiRec& r) {
  digest_fields(h, r.enabled, r.firepower_mul, r.rof_mul, r.anger, r.teams, r.team_types, r.enemy,
                r.base, r.team_rand);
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
  digest_fields(h, e.kind, e.unit, e.building, e.house, e.flag);
}

QV7_DIGEST_FIELDS(FragEvent, 5);
void digest(Hasher& h, const FragEvent& e) {
  digest_fields(h, e.shooter, e.x, e.y, e.level, e.victim);
}

QV7_DIGEST_FIELDS(HitRec, 9);
void digest(Hasher& h, const HitRec& r) {
  digest_fields(h, r.victim, r.victim_is_building, r.attacker, r.attacker_building,
                r.attacker_house, r.attacker_x, r.attacker_y, r.attacker_disguised, r.incoming);
}

QV7_DIGEST_FIELDS(AbilityEvent, 6);
void digest(Hasher& h, const AbilityEvent& e) {
  digest_fields(h, e.kind, e.first, e.second, e.value, e.value2, e.on_building);
}

QV7_DIGEST_FIELDS(Crate, 3);
void digest(Hasher& h, const Crate& c) { digest_fields(h, c.x, c.y, c.kind); }

QV7_DIGEST_FIELDS(CrateEvent, 4);
void digest(Hasher& h, const CrateEvent& e) { digest_fields(h, e.unit, e.x, e.y, e.kind); }

QV7_DIGEST_FIELDS(CargoEvent, 3);
void digest(Hasher& h, const CargoEvent& e) { digest_fields(h, e.kind, e.transport, e.unit); }

QV7_DIGEST_FIELDS(DeployEvent, 3);
void digest(Hasher& h, const DeployEvent& e) { digest_fields(h, e.kind, e.unit, e.building); }

}  // namespace qv7engine
