// A full-state digest of a World: every member of the World and of each record it holds,
// visited field by field in declaration order and hashed as digest_hasher.h lays down. Two
// Worlds that compare equal have the same digest on every build, compiler and optimisation
// level, so determinism tests can compare digests frame by frame and pin one as a golden
// value. Three members are left out: the World's map pointer (the map is the input the World
// was built from, not state, and a pointer value differs from run to run), the link to a
// step profile (a measurement, not state) and the frame's list of live units (listed anew by
// every step, empty between steps).
//
// Adding a field to a record: add it to the record's visitor at its place in the declaration
// order, then update the guard next to the visitor (digest_guard.h).
#pragma once

#include <cstdint>

#include "engine/world/digest_hasher.h"
#include "engine/world/world.h"

namespace qv7engine {

std::uint64_t world_digest(const World& w);
// Parts of the World on their own, to narrow down where two Worlds part.
std::uint64_t units_digest(const World& w);
std::uint64_t buildings_digest(const World& w);

// Any record or value on its own.
template <class T>
std::uint64_t digest_of(const T& v) {
  Hasher h;
  digest(h, v);
  return h.value();
}

// The World and its own small records (world_digest.cpp).
void digest(Hasher& h, const World& w);
void digest(Hasher& h, const PlaceQuery& q);
void digest(Hasher& h, const InfTables& t);

// Units and their embedded blocks (digest_unit.cpp).
void digest(Hasher& h, const Unit& u);
void digest(Hasher& h, const Cellxy& c);
void digest(Hasher& h, const InfAnimState& s);
void digest(Hasher& h, const UnitVet& v);
void digest(Hasher& h, const AnType& a);
void digest(Hasher& h, const AnUnit& a);
void digest(Hasher& h, const UnitProfileW5& p);
void digest(Hasher& h, const UnitW5& w);
void digest(Hasher& h, const UnitTypeW6& t);
void digest(Hasher& h, const UnitW6& w);
void digest(Hasher& h, const UnitTypeTgt& t);
void digest(Hasher& h, const UnitTgt& t);
void digest(Hasher& h, const UnitTypeW7& t);
void digest(Hasher& h, const UnitW7& w);
void digest(Hasher& h, const UnitLoco& l);

// Weapons, projectiles and unit type profiles (digest_weapons.cpp).
void digest(Hasher& h, const ProjectileSpec& s);
void digest(Hasher& h, const WeaponSlot& s);
void digest(Hasher& h, const WeaponStats& s);
void digest(Hasher& h, const WeaponSpec& s);
void digest(Hasher& h, const AbilityProfile& p);
void digest(Hasher& h, const UnitCombat& c);
void digest(Hasher& h, const ProjectileRules& r);
void digest(Hasher& h, const Projectile& p);
void digest(Hasher& h, const ProjectileEvent& e);

// Structures and per-cell fields (digest_structures.cpp).
void digest(Hasher& h, const Building& b);
void digest(Hasher& h, const BuildingTypeDef& t);
void digest(Hasher& h, const BldTypeW5& t);
void digest(Hasher& h, const Occupancy& o);
void digest(Hasher& h, const OreMine& m);
void digest(Hasher& h, const OreField& f);
void digest(Hasher& h, const RadSite& s);
void digest(Hasher& h, const RadField& f);
void digest(Hasher& h, const WallOvType& t);

// Houses, computer players, economy and events (digest_houses.cpp).
void digest(Hasher& h, const HouseRec& r);
void digest(Hasher& h, const ProductionState& s);
void digest(Hasher& h, const ProductionQueues& q);
void digest(Hasher& h, const HouseEcon& e);
void digest(Hasher& h, const UnitTypeDef& u);
void digest(Hasher& h, const PlayerEconRules& r);
void digest(Hasher& h, const TechIncome& t);
void digest(Hasher& h, const PendingHarvestEvent& e);
void digest(Hasher& h, const HouseSuperweapon& s);
void digest(Hasher& h, const VetEvent& e);
void digest(Hasher& h, const FireEvent& e);
void digest(Hasher& h, const GarrisonEvent& e);
void digest(Hasher& h, const EnteredEvent& e);
void digest(Hasher& h, const FragEvent& e);
void digest(Hasher& h, const HitRec& r);
void digest(Hasher& h, const AbilityEvent& e);
void digest(Hasher& h, const Crate& c);
void digest(Hasher& h, const CrateEvent& e);
void digest(Hasher& h, const CargoEvent& e);
void digest(Hasher& h, const DeployEvent& e);

// Rules blocks, random streams and animation tables (digest_rules.cpp).
void digest(Hasher& h, const ProjRng& r);
void digest(Hasher& h, const GameRandom& r);
void digest(Hasher& h, const OreRng& r);
void digest(Hasher& h, const VeterancyRules& r);
void digest(Hasher& h, const LocoRules& r);
void digest(Hasher& h, const CombatW7Rules& r);
void digest(Hasher& h, const LandSpeedRules& r);
void digest(Hasher& h, const PlayfieldW6& p);
void digest(Hasher& h, const CrushRules& r);
void digest(Hasher& h, const ElevRules& r);
void digest(Hasher& h, const DepthRules& r);
void digest(Hasher& h, const HarvestScan& s);
void digest(Hasher& h, const RepairSellRules& r);
void digest(Hasher& h, const PowerupDef& p);
void digest(Hasher& h, const CrateRules& r);
void digest(Hasher& h, const RocketWarhead& w);
void digest(Hasher& h, const RocketBlock& b);
void digest(Hasher& h, const RocketParams& p);
void digest(Hasher& h, const RulesW5& r);
void digest(Hasher& h, const WorldW5& w);
void digest(Hasher& h, const AbilityRules& r);
void digest(Hasher& h, const InfSeq& s);
void digest(Hasher& h, const InfTable& t);
void digest(Hasher& h, const SeqEntry& e);
void digest(Hasher& h, const UnitAnimSeq& s);

// Computer players: their AI data, configuration and house record (digest_ai.cpp).
void digest(Hasher& h, const TaskForceMember& m);
void digest(Hasher& h, const TaskForce& t);
void digest(Hasher& h, const ScriptAction& a);
void digest(Hasher& h, const ScriptType& s);
void digest(Hasher& h, const TeamType& t);
void digest(Hasher& h, const TriggerComparator& c);
void digest(Hasher& h, const AITriggerType& t);
void digest(Hasher& h, const AimdData& d);
void digest(Hasher& h, const AiCatalog& c);
void digest(Hasher& h, const AiRules& r);
void digest(Hasher& h, const DifficultyMods& m);
void digest(Hasher& h, const AiTeamRules& r);
void digest(Hasher& h, const AiTeamConfig& c);
void digest(Hasher& h, const AiHouseConfig& c);
void digest(Hasher& h, const PlannedNode& n);
void digest(Hasher& h, const AiBaseState& s);
void digest(Hasher& h, const TeamInstance& t);
void digest(Hasher& h, const AiTriggerState& s);
void digest(Hasher& h, const HouseAiRec& r);

// The air and naval layer's World state and its records (digest_an.cpp).
void digest(Hasher& h, const RocketFlight& f);
void digest(Hasher& h, const SwParams& p);
void digest(Hasher& h, const SwStrike& s);
void digest(Hasher& h, const SwEvent& e);
void digest(Hasher& h, const SonicWave& w);
void digest(Hasher& h, const AnWorld& a);

}  // namespace qv7engine
