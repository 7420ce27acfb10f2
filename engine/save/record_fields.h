// The field lists of the World's inner records: one template per record, its members in save
// order (mostly declaration order; a list notes where it differs), defined in the fields_*.cpp files and instantiated there for every archive
// kind. Next to each list a guard breaks the build when the record gains a member, so that a
// new member is saved and hashed before it can be used.
#pragma once

#include "engine/save/archive.h"
#include "engine/save/field_guard.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"

#define QV7_SAVE_INSTANTIATE(T)                                 \
  template void fields(BasicWriter<false>&, T&);                \
  template void fields(BasicWriter<true>&, T&);                 \
  template void fields(Reader&, T&);                            \
  template void fields(SyncHasher&, T&);                        \
  template void fields(SaveHasher&, T&);                        \
  template void fields(MinSize&, T&)

namespace qv7engine::save {

// Units and their embedded blocks (fields_unit.cpp).
template <class A>
void fields(A& ar, Unit& v);
template <class A>
void fields(A& ar, Cellxy& v);
template <class A>
void fields(A& ar, InfAnimState& v);
template <class A>
void fields(A& ar, UnitVet& v);
template <class A>
void fields(A& ar, AnType& v);
template <class A>
void fields(A& ar, AnUnit& v);
template <class A>
void fields(A& ar, UnitProfileW5& v);
template <class A>
void fields(A& ar, UnitW5& v);
template <class A>
void fields(A& ar, UnitTypeW6& v);
template <class A>
void fields(A& ar, UnitW6& v);
template <class A>
void fields(A& ar, UnitTypeTgt& v);
template <class A>
void fields(A& ar, UnitTgt& v);
template <class A>
void fields(A& ar, UnitTypeW7& v);
template <class A>
void fields(A& ar, UnitW7& v);
template <class A>
void fields(A& ar, LocoType& v);
template <class A>
void fields(A& ar, UnitLoco& v);

// Weapons, projectiles and unit type profiles (fields_weapons.cpp).
template <class A>
void fields(A& ar, ProjectileSpec& v);
template <class A>
void fields(A& ar, WeaponSlot& v);
template <class A>
void fields(A& ar, WeaponStats& v);
template <class A>
void fields(A& ar, WeaponSpec& v);
template <class A>
void fields(A& ar, AbilityProfile& v);
template <class A>
void fields(A& ar, UnitCombat& v);
template <class A>
void fields(A& ar, ProjectileRules& v);
template <class A>
void fields(A& ar, Projectile& v);
template <class A>
void fields(A& ar, ProjectileEvent& v);

// Structures and per-cell fields (fields_structures.cpp).
template <class A>
void fields(A& ar, Building& v);
template <class A>
void fields(A& ar, BuildingTypeDef& v);
template <class A>
void fields(A& ar, BldTypeW5& v);
template <class A>
void fields(A& ar, Occupancy& v);
template <class A>
void fields(A& ar, OreMine& v);
template <class A>
void fields(A& ar, OreField& v);
template <class A>
void fields(A& ar, RadSite& v);
template <class A>
void fields(A& ar, RadField& v);
template <class A>
void fields(A& ar, WallOvType& v);

// Houses, computer players, economy and events (fields_houses.cpp).
template <class A>
void fields(A& ar, HouseRec& v);
template <class A>
void fields(A& ar, ProductionState& v);
template <class A>
void fields(A& ar, ProductionQueues& v);
template <class A>
void fields(A& ar, HouseEcon& v);
template <class A>
void fields(A& ar, UnitTypeDef& v);
template <class A>
void fields(A& ar, PlayerEconRules& v);
template <class A>
void fields(A& ar, TechIncome& v);
template <class A>
void fields(A& ar, PendingHarvestEvent& v);
template <class A>
void fields(A& ar, HouseSuperweapon& v);
template <class A>
void fields(A& ar, VetEvent& v);
template <class A>
void fields(A& ar, FireEvent& v);
template <class A>
void fields(A& ar, GarrisonEvent& v);
template <class A>
void fields(A& ar, EnteredEvent& v);
template <class A>
void fields(A& ar, FragEvent& v);
template <class A>
void fields(A& ar, HitRec& v);
template <class A>
void fields(A& ar, AbilityEvent& v);
template <class A>
void fields(A& ar, Crate& v);
template <class A>
void fields(A& ar, CrateEvent& v);
template <class A>
void fields(A& ar, CargoEvent& v);
template <class A>
void fields(A& ar, DeployEvent& v);

// Rules blocks, random streams and animation tables (fields_rules.cpp).
template <class A>
void fields(A& ar, InfTables& v);
template <class A>
void fields(A& ar, ProjRng& v);
template <class A>
void fields(A& ar, GameRandom& v);
template <class A>
void fields(A& ar, OreRng& v);
template <class A>
void fields(A& ar, VeterancyRules& v);
template <class A>
void fields(A& ar, LocoRules& v);
template <class A>
void fields(A& ar, CombatW7Rules& v);
template <class A>
void fields(A& ar, LandSpeedRules& v);
template <class A>
void fields(A& ar, PlayfieldW6& v);
template <class A>
void fields(A& ar, CrushRules& v);
template <class A>
void fields(A& ar, ElevRules& v);
template <class A>
void fields(A& ar, DepthRules& v);
template <class A>
void fields(A& ar, HarvestScan& v);
template <class A>
void fields(A& ar, RepairSellRules& v);
template <class A>
void fields(A& ar, PowerupDef& v);
template <class A>
void fields(A& ar, CrateRules& v);
template <class A>
void fields(A& ar, RocketWarhead& v);
template <class A>
void fields(A& ar, RocketBlock& v);
template <class A>
void fields(A& ar, RocketParams& v);
template <class A>
void fields(A& ar, RulesW5& v);
template <class A>
void fields(A& ar, WorldW5& v);
template <class A>
void fields(A& ar, AbilityRules& v);
template <class A>
void fields(A& ar, InfSeq& v);
template <class A>
void fields(A& ar, InfTable& v);
template <class A>
void fields(A& ar, SeqEntry& v);
template <class A>
void fields(A& ar, UnitAnimSeq& v);

// Computer players: their AI data, configuration and house record (fields_ai.cpp).
template <class A>
void fields(A& ar, TaskForceMember& v);
template <class A>
void fields(A& ar, TaskForce& v);
template <class A>
void fields(A& ar, ScriptAction& v);
template <class A>
void fields(A& ar, ScriptType& v);
template <class A>
void fields(A& ar, TeamType& v);
template <class A>
void fields(A& ar, TriggerComparator& v);
template <class A>
void fields(A& ar, AITriggerType& v);
template <class A>
void fields(A& ar, AimdData& v);
template <class A>
void fields(A& ar, AiCatalog& v);
template <class A>
void fields(A& ar, AiRules& v);
template <class A>
void fields(A& ar, DifficultyMods& v);
template <class A>
void fields(A& ar, AiTeamRules& v);
template <class A>
void fields(A& ar, AiTeamConfig& v);
template <class A>
void fields(A& ar, AiHouseConfig& v);
template <class A>
void fields(A& ar, PlannedNode& v);
template <class A>
void fields(A& ar, AiBaseState& v);
template <class A>
void fields(A& ar, TeamInstance& v);
template <class A>
void fields(A& ar, AiTriggerState& v);
template <class A>
void fields(A& ar, HouseAiRec& v);

// The air and naval layer's records (fields_an.cpp).
template <class A>
void fields(A& ar, RocketFlight& v);
template <class A>
void fields(A& ar, SwParams& v);
template <class A>
void fields(A& ar, SwStrike& v);
template <class A>
void fields(A& ar, SwEvent& v);
template <class A>
void fields(A& ar, SonicWave& v);

// The match set-up (fields_skirmish.cpp).
template <class A>
void fields(A& ar, SkirmishSlot& v);
template <class A>
void fields(A& ar, SkirmishConfig& v);

// A frozen value is saved as the value itself. The state hashers fold it the usual way the first
// few times, then, since the payload's bytes cannot change, from the table they make of them once.
inline constexpr std::uint32_t kFrozenFoldsBeforeTable = 16;

template <class A, class T>
void fields(A& ar, Frozen<T>& v) {
  if constexpr (kReading<A>) {
    T value{};
    io(ar, value);
    v = Frozen<T>(std::move(value));
  } else if constexpr (kFolding<A>) {
    FrozenFold& fold = v.fold(A::kHashView ? 1 : 0);
    if (fold.folds.load(std::memory_order_relaxed) < kFrozenFoldsBeforeTable) {
      fold.folds.fetch_add(1, std::memory_order_relaxed);
      io(ar, const_cast<T&>(v.get()));  // the hasher only reads
      return;
    }
    std::call_once(fold.made, [&] {
      BasicWriter<A::kHashView> bytes;
      io(bytes, const_cast<T&>(v.get()));
      fnv_fold_table(bytes.out, fold.power, fold.from_low);
    });
    ar.fixed(fold.power, fold.from_low);
  } else {
    io(ar, const_cast<T&>(v.get()));  // writers only read
  }
}

}  // namespace qv7engine::save
