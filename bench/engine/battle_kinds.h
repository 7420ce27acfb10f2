// The armed roster of the battle benchmarks: riflemen, rocket infantry with homing missiles,
// tanks with a secondary gun, artillery with arcing shells and splash, and structures (plain,
// or armed with a gun or homing missiles).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/unit_combat.h"

namespace qv7bench {

// Fields not passed in keep the defaults of WeaponStats. The verses are taken by value and moved,
// so a braced list at the call is not copied again here.
inline qv7engine::WeaponStats weapon(int damage, int rof, double range,
                                     std::vector<std::int32_t> verses, double spread) {
  qv7engine::WeaponStats s;
  s.damage = damage;
  s.rof = rof;
  s.range = range;
  s.verses = std::move(verses);
  s.cell_spread = spread;
  return s;
}

// Verses by armour: none, flak, plate, light, medium, heavy.
inline qv7engine::UnitCombat rifleman() {
  qv7engine::UnitCombat p;
  p.strength = 125;
  p.armor = "none";
  p.infantry = true;
  p.crushable = true;
  p.speed_type = qv7engine::kSpeedFoot;
  p.speed = 1.0;
  p.sight = 5;
  set_primary_stats(p, weapon(15, 20, 4.5, {100, 80, 80, 50, 25, 25}, 0));
  return p;
}

// Strength, armour, speed and sight come from the rifleman, so a change there changes this unit
// too.
inline qv7engine::UnitCombat rocketeer() {
  qv7engine::UnitCombat p = rifleman();
  set_primary_stats(p, weapon(35, 45, 6, {25, 75, 75, 100, 100, 100}, 0.3));
  p.primary_projectile.kind = 3;
  p.primary_projectile.speed = 40;
  p.primary_projectile.rot = 10;
  return p;
}

inline qv7engine::UnitCombat tank() {
  qv7engine::UnitCombat p;
  p.strength = 400;
  p.armor = "heavy";
  p.vehicle = true;
  p.crusher = true;
  p.speed_type = qv7engine::kSpeedTrack;
  p.speed = 1.5;
  p.rot = 5;
  p.sight = 6;
  set_primary_stats(p, weapon(60, 50, 5.75, {40, 60, 80, 100, 100, 100}, 0.5));
  p.secondary.present = true;
  p.secondary.name = "MachineGun";
  p.secondary.damage = 15;
  p.secondary.rof = 20;
  p.secondary.range = 4;
  // The second gun works only against the first two armours, at 100 and 80; the zeros leave plate
  // and everything heavier to the primary.
  p.secondary.verses = {100, 80, 0, 0, 0, 0};
  return p;
}

inline qv7engine::UnitCombat artillery() {
  qv7engine::UnitCombat p = tank();
  p.strength = 200;
  p.armor = "light";
  p.speed = 1.0;
  // The copy from tank() brings the machine gun along, so it must be cleared here. Track movement,
  // crushing, turn rate and a sight of 6 stay, which makes the range of 9 longer than the sight.
  p.secondary = {};
  set_primary_stats(p, weapon(80, 90, 9, {100, 90, 80, 60, 50, 40}, 1.5));
  p.primary_projectile.kind = 1;
  p.primary_projectile.arcing = true;
  p.primary_projectile.speed = 30;
  return p;
}

inline qv7engine::BuildingTypeDef structure_type(bool armed, int projectile_kind) {
  qv7engine::BuildingTypeDef t;
  t.name = armed ? "GUNT" : "POWR";
  t.foundation_w = t.foundation_h = 2;
  // An unarmed structure leaves here with only its name and 2 by 2 foundation set, and
  // projectile_kind is ignored.
  if (!armed) return t;
  t.weapons[0].present = true;
  t.weapons[0].name = "Gun";
  t.weapons[0].damage = 40;
  t.weapons[0].rof = 30;
  t.weapons[0].range = 7;
  t.weapons[0].verses = {100, 80, 80, 60, 60, 50};
  // The kind is narrowed to one byte, so callers must pass 0 to 255; 256 would become 0.
  t.weapons[0].projectile.kind = static_cast<std::uint8_t>(projectile_kind);
  t.weapons[0].projectile.speed = 40;
  t.weapons[0].projectile.rot = 10;
  // This flag is separate from the weapon's own present flag, and both are set for an armed
  // structure.
  t.armed = true;
  t.turret = true;
  t.rot = 4;
  return t;
}

}  // namespace qv7bench
