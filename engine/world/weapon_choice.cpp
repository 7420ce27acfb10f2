/*
 * Picks the weapon slot a unit uses against a target and rewrites the unit's active-weapon fields
 * when the slot changes. A choice passes through three steps: the base choice by layer and armour,
 * the naval revision, then the bomb rule, and a negative result after the naval step ends it. The
 * unit's live fields describe whichever slot is active, so the primary's data has to be read
 * through primary_verses or primary_view. Activation works from the stored weapon records, not
 * from the live numbers, so bonuses do not pile up over repeated switches.
 */
#include "engine/world/weapon_choice.h"

#include <algorithm>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

int verses_entry(const std::vector<std::int32_t>& verses, int armor) {
  // An armour index outside the table reads the first entry, so the table must not be empty;
  // verses_allows checks that first.
  if (armor < 0 || static_cast<std::size_t>(armor) >= verses.size()) return verses[0];
  return verses[static_cast<std::size_t>(armor)];
}

bool layer_ok(const WeaponSlot& s, bool air) { return air ? s.anti_air : s.anti_ground; }

bool elite_tracked(const Unit& u) { return u.vet.vet_armed && is_elite(u.vet.veterancy); }

bool has_secondary(const Unit& u) { return u.secondary.present; }

// What the air and naval layer needs to know about a target unit.
struct TargetFacts {
  bool on_water, underwater, submerged, soft, hover, airborne;
};

TargetFacts facts_of(const Unit& t) {
  // Soft takes in organic types and also whatever is neither flier, vehicle nor naval. A naval
  // unit counts as on water through either of its two water fields.
  return {t.air_naval.on_water || (t.naval && t.air_naval.on_water_target),
          t.air_naval.an_type.underwater,
          t.air_naval.submerged,
          t.air_naval.an_type.organic || (!t.flier && !t.vehicle && !t.naval),
          t.speed_type == 3,
          unit_airborne(t)};
}

// slot_can_target on primary_view(u), without making the slot: the view is present and
// never marked not to be used.
bool primary_can_target(const Unit& u, bool air, int armor) {
  return (air ? u.primary_aa : u.primary_ag) && verses_allows(primary_verses(u), armor);
}

int base_choice(const Unit& a, bool air, int armor, bool building) {
  (void)building;
  if (a.deploy_fire) {
    // A deployed unit keeps its deployed weapon whatever the target: neither layer nor armour is
    // asked. Slot 1 needs a secondary, else slot 0 stands in.
    if (a.deployed) return a.deployed_weapon == 1 && has_secondary(a) ? 1 : 0;
    // Infantry of this kind that is not deployed has only its primary to use, so a failed test
    // ends in -1 without trying the secondary.
    if (a.infantry) return primary_can_target(a, air, armor) ? 0 : -1;
  }
  // choose_weapon: the primary when it can, else the secondary when there is one.
  if (primary_can_target(a, air, armor)) return 0;
  if (!has_secondary(a)) return -1;
  const WeaponSlot& secondary = secondary_view(a);
  if (!secondary.present || secondary.never_use || !layer_ok(secondary, air)) return -1;
  return verses_allows(secondary.verses, armor) ? 1 : -1;
}

// A bomb-disarming weapon is good only against a target that carries a bomb. The rule vetoes the
// chosen slot and does not try the other one.
int apply_bomb_rules(const Unit& a, int choice, bool bombed) {
  if (bombed) return choice;
  if (choice == 0 && a.w6.type_w6.bomb_disarm) return -1;
  if (choice == 1 && secondary_view(a).bomb_disarm) return -1;
  return choice;
}

}  // namespace

// An empty table bars nothing; otherwise a zero entry for the armour rules the weapon out.
bool verses_allows(const std::vector<std::int32_t>& verses, int armor) {
  return verses.empty() || verses_entry(verses, armor) != 0;
}

bool slot_can_target(const WeaponSlot& slot, bool air, int armor) {
  if (!slot.present || slot.never_use) return false;
  if (!layer_ok(slot, air)) return false;
  return verses_allows(slot.verses, armor);
}

int choose_weapon(const WeaponSlot& primary, const WeaponSlot& secondary, bool air, int armor) {
  if (primary.present && !primary.never_use && layer_ok(primary, air) &&
      verses_allows(primary.verses, armor))
    return 0;
  if (!secondary.present || secondary.never_use || !layer_ok(secondary, air)) return -1;
  return verses_allows(secondary.verses, armor) ? 1 : -1;
}

const std::vector<std::int32_t>& primary_verses(const Unit& u) {
  // While slot 0 is active the live verses are the primary's. Once the secondary is active they
  // belong to that weapon, so the primary's must come from the stored stats, the elite ones for an
  // elite unit that has them.
  if (u.weapon_slot == 0) return u.verses;
  if (elite_tracked(u) && u.vet.has_elite_stats) return u.vet.elite_stats.verses;
  return u.vet.weapon_stats.verses;
}

// Only presence, verses and the two layer flags are filled in; range, damage and the rest keep
// their defaults and say nothing about the primary. The choice of source must match
// primary_verses.
WeaponSlot primary_view(const Unit& u) {
  WeaponSlot s;
  s.present = true;
  if (u.weapon_slot == 0)
    s.verses = u.verses;
  else if (elite_tracked(u) && u.vet.has_elite_stats)
    s.verses = u.vet.elite_stats.verses;
  else
    s.verses = u.vet.weapon_stats.verses;
  s.anti_air = u.primary_aa;
  s.anti_ground = u.primary_ag;
  return s;
}

// The reference points into the unit, so it goes stale when the unit moves or its slot is
// overwritten.
const WeaponSlot& secondary_view(const Unit& u) {
  if (elite_tracked(u) && u.elite_secondary.present) return u.elite_secondary;
  return u.secondary;
}

// Against a target on water, a unit with two weapons has the incoming choice replaced: f is 0 and
// s is 1 even if w was -1. With one weapon f is w and s is -1. So naval_targeting 3 against a soft
// target gives 1 with a second weapon and -1 without. Airborne targets skip the revision, and a
// target off the water either keeps w or is refused.
int an_naval_slot(const AnType& a, int w, bool has_second, bool on_water, bool underwater,
                  bool submerged, bool soft, bool hover, bool airborne, bool) {
  if (airborne) return w;
  if (!on_water) return a.land_targeting == 1 || a.naval_targeting == 2 ? -1 : w;
  const int f = has_second ? 0 : w;
  const int s = has_second ? 1 : -1;
  switch (a.naval_targeting) {
    case 0: return underwater && submerged ? -1 : f;
    case 1: return underwater ? s : f;
    case 2: return underwater ? f : -1;
    case 3: return soft ? s : f;
    case 4: return hover || soft ? f : s;
    case 5: return has_second ? 0 : std::max(w, 0);
    case 6: return -1;
    default: return f;
  }
}

int unit_weapon_for_unit(const Unit& a, const Unit& t) {
  const bool air = unit_airborne(t);
  int choice = base_choice(a, air, t.armor, false);
  const TargetFacts f = facts_of(t);
  choice = an_naval_slot(a.air_naval.an_type, choice, has_secondary(a), f.on_water, f.underwater,
                         f.submerged, f.soft, f.hover, f.airborne, false);
  if (choice < 0) return choice;
  // A bomb_frame of 0 or more marks a target with a bomb on it.
  return apply_bomb_rules(a, choice, t.bomb_frame >= 0);
}

bool unit_primary_can_fire_at(const Unit& a, const Unit& t) {
  if (!primary_can_target(a, unit_airborne(t), t.armor)) return false;
  const TargetFacts f = facts_of(t);
  // Slot 0 is offered to the naval layer, and an answer other than 0 means that the primary is
  // refused or passed over for the secondary.
  if (an_naval_slot(a.air_naval.an_type, 0, has_secondary(a), f.on_water, f.underwater, f.submerged,
                    f.soft, f.hover, f.airborne, false) != 0)
    return false;
  return t.bomb_frame >= 0 || !a.w6.type_w6.bomb_disarm;
}

// A building is judged as a ground target that is neither underwater, soft nor hovering; only its
// being on water reaches the naval layer.
int unit_weapon_for_building(const Unit& a, int armor, bool bombed, bool on_water) {
  int choice = base_choice(a, false, armor, true);
  choice = an_naval_slot(a.air_naval.an_type, choice, has_secondary(a), on_water, false, false,
                         false, false, false, false);
  if (choice < 0) return choice;
  return apply_bomb_rules(a, choice, bombed);
}

// Asking for the slot already active changes nothing, so a unit that gains a rank does not get
// fresh numbers from this call alone.
void activate_weapon_slot(Unit& u, int slot, const VeterancyRules* rules) {
  if (slot < 0 || slot == u.weapon_slot) return;
  if (slot == 1 && !u.secondary.present) return;
  if (slot > 1) return;
  const bool vet = rules != nullptr && u.vet.vet_armed;
  const bool elite = vet && is_elite(u.vet.veterancy);
  const double house_fp = u.tgt.w7_rof ? u.tgt.firepower_mul : 1.0;
  const double house_rof = u.tgt.w7_rof ? u.tgt.rof_mul : 1.0;
  const std::uint32_t vb = u.vet.vet_abilities;
  const std::uint32_t eb = u.vet.elite_abilities;

  // The numbers of the chosen weapon, whichever record holds them.
  const WeaponSlot* s = slot == 1 ? &secondary_view(u) : nullptr;
  // Exactly one of s and p is set, by slot, which lets the reads below test s alone.
  const WeaponStats* p =
      slot == 0 ? (elite && u.vet.has_elite_stats ? &u.vet.elite_stats : &u.vet.weapon_stats)
                : nullptr;
  const int src_damage = s ? s->damage : p->damage;
  const int src_rof = s ? s->rof : p->rof;

  if (vet) {
    u.damage = fire_damage(src_damage, u.vet.crate_firepower,
                           has_ability(u.vet.veterancy, vb, eb, Ability::Firepower),
                           rules->veteran_combat, house_fp);
    u.rof = rof_frames(src_rof, has_ability(u.vet.veterancy, vb, eb, Ability::Rof),
                       rules->veteran_rof, house_rof);
  } else {
    // Without veterancy rules a rank of 1 or more adds a tenth, rounded to the nearest whole: 27
    // becomes 29.7, plus 0.5 is 30.2, kept as 30.
    u.damage = u.rank >= 1 ? static_cast<int>(om::ftol(src_damage * 1.1 + 0.5)) : src_damage;
    u.rof = src_rof;
  }
  // This field keeps the weapon's own rate, before the veteran and house factors that went into
  // u.rof.
  if (u.tgt.w7_rof) u.tgt.rof_frames = src_rof;

  if (s != nullptr) {
    const WeaponSlot src = *s;  // the slot may live in the unit being written
    copy_active_weapon_numbers(u, src);
    u.affects_allies = src.affects_allies;
    u.inf_death = src.inf_death;
    u.prone_factor = src.prone_damage;
    u.projectile = src.projectile;
    u.weapon_aa = src.anti_air;
    u.weapon_ag = src.anti_ground;
  } else {
    const WeaponStats src = *p;
    copy_active_weapon_numbers(u, src);
    u.affects_allies = src.affects_allies;
    u.inf_death = src.inf_death;
    u.prone_factor = src.prone_damage;
    // The elite projectile depends on its own flag, separate from the one for elite stats, so an
    // elite unit may have one without the other.
    u.projectile = elite && u.has_elite_primary ? u.elite_projectile : u.primary_projectile;
    u.weapon_aa = u.primary_aa;
    u.weapon_ag = u.primary_ag;
  }
  // This must change together with u.verses, because primary_verses takes the live verses for the
  // primary's whenever the slot is 0.
  u.weapon_slot = slot;
}

}  // namespace qv7engine
