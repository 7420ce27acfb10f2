/*
 * Copies the primary weapon's numbers between scattered profile members and one block, in either
 * direction. The two functions mirror each other: a member added to one must be added to the
 * other, or gathering and laying back out loses it.
 */
#include "engine/world/unit_combat.h"

namespace qv7engine {

WeaponStats primary_stats(const UnitCombat& p) {
  WeaponStats w;
  w.damage = p.damage;
  w.rof = p.rof;
  w.range = p.range;
  w.verses = p.verses;
  w.cell_spread = p.cell_spread;
  w.percent_at_max = p.percent_at_max;
  w.affects_allies = p.affects_allies;
  w.inf_death = p.inf_death;
  w.prone_damage = p.prone_damage;
  w.burst = p.w6.burst;
  // Nonzero counts as true, and laying back out writes 1, so a 2 returns as 1. The profile's
  // separate top-level `omni_fire` is neither read nor written.
  w.omni_fire = p.w6.omni_fire != 0;
  w.sonic = p.w6.sonic != 0;
  w.wall_flags = p.w6.wall_flags;
  w.shrapnel_count = p.shrapnel_count;
  w.shrapnel_damage = p.shrapnel_damage;
  w.shrapnel_range = p.shrapnel_range;
  w.shrapnel_verses = p.shrapnel_verses;
  return w;
}

void set_primary_stats(UnitCombat& p, const WeaponStats& w) {
  p.damage = w.damage;
  p.rof = w.rof;
  p.range = w.range;
  p.verses = w.verses;
  p.cell_spread = w.cell_spread;
  p.percent_at_max = w.percent_at_max;
  p.affects_allies = w.affects_allies;
  p.inf_death = w.inf_death;
  p.prone_damage = w.prone_damage;
  p.w6.burst = w.burst;
  p.w6.omni_fire = w.omni_fire ? 1 : 0;
  p.w6.sonic = w.sonic ? 1 : 0;
  p.w6.wall_flags = w.wall_flags;
  p.shrapnel_count = w.shrapnel_count;
  p.shrapnel_damage = w.shrapnel_damage;
  p.shrapnel_range = w.shrapnel_range;
  p.shrapnel_verses = w.shrapnel_verses;
}

}  // namespace qv7engine
