// A two-house battle built in code for the determinism tests: every projectile flight model
// (instant, straight and arcing shells, vertical drops, homing missiles, flak with splinters),
// bursts, splash with fall-off, warheads that spare allies, minimum range, secondary and elite
// weapons, powered and turreted defences, an anti-air site, prism towers with supporters and a
// garrison. The orders come as commands, scheduled as players would give them.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/commands/command.h"
#include "engine/world/world.h"

namespace qv7engine::testing {

// A 40 by 24 field, level 0 but for a two-level rise in the middle of each half.
inline qv7assets::MapFile battle_map() {
  qv7assets::MapFile map;
  map.width = 40;
  map.height = 24;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      const bool rise = (x >= 8 && x <= 10 && y >= 4 && y <= 7) || (x >= 29 && x <= 31 && y >= 16 && y <= 19);
      map.cells.push_back({x, y, 0u, 0, static_cast<std::uint8_t>(rise ? 2 : 0)});
    }
  map.build_index();
  return map;
}

struct BattleKinds {
  ProjectileSpec instant;
  ProjectileSpec shell;    // straight
  ProjectileSpec lob;      // arcing, inaccurate
  ProjectileSpec drop;     // vertical
  ProjectileSpec missile;  // homing
  ProjectileSpec flak;     // instant with scatter and splinters
};

inline BattleKinds battle_kinds() {
  BattleKinds k;
  k.shell.kind = 1;
  k.shell.speed = 100;
  k.lob.kind = 1;
  k.lob.arcing = true;
  k.lob.inaccurate = true;
  k.lob.speed = 60;
  k.drop.kind = 2;
  k.drop.speed = 80;
  k.missile.kind = 3;
  k.missile.rot = 12;
  k.missile.speed = 70;
  k.missile.acceleration = 4;
  k.missile.muzzle_height = 60;
  k.flak.flak_scatter = true;
  k.flak.inviso = true;
  return k;
}

inline WeaponStats battle_weapon(int damage, int rof, double range) {
  WeaponStats w;
  w.damage = damage;
  w.rof = rof;
  w.range = range;
  w.verses = {100, 75, 50, 100, 100, 100, 100, 100, 100, 100, 100};
  return w;
}

inline WeaponSlot battle_slot(int damage, int rof, double range, const ProjectileSpec& p) {
  WeaponSlot s;
  s.present = true;
  s.name = "Slot" + std::to_string(damage);
  s.damage = damage;
  s.rof = rof;
  s.range = range;
  s.verses = {100, 75, 50, 100, 100, 100, 100, 100, 100, 100, 100};
  s.projectile = p;
  return s;
}

// The six unit types of both armies.
inline std::vector<UnitCombat> battle_profiles() {
  const BattleKinds k = battle_kinds();
  std::vector<UnitCombat> out;
  UnitCombat rifle;  // bursts of three, an occupier with its own garrison weapon
  rifle.image = "RIFLE";
  rifle.strength = 125;
  rifle.armor = "none";
  rifle.infantry = true;
  rifle.speed = 1.2;
  rifle.speed_type = kSpeedFoot;
  rifle.crushable = true;
  rifle.sight = 6;
  set_primary_stats(rifle, battle_weapon(12, 20, 4.5));
  rifle.w6.burst = 3;
  rifle.w6.burst = 3;
  rifle.primary_projectile = k.instant;
  rifle.occupier = true;
  rifle.occupy_weapon = battle_slot(18, 18, 5.5, k.instant);
  out.push_back(rifle);

  UnitCombat rocket = rifle;  // homing missiles, against ground and air
  rocket.image = "ROCKET";
  rocket.strength = 100;
  set_primary_stats(rocket, battle_weapon(28, 45, 6));
  rocket.w6.burst = 1;
  rocket.primary_projectile = k.missile;
  rocket.primary_aa = true;
  rocket.occupier = false;
  rocket.occupy_weapon = {};
  out.push_back(rocket);

  UnitCombat mortar = rocket;  // vertical drops whose blast spares friends
  mortar.image = "MORTAR";
  set_primary_stats(mortar, battle_weapon(35, 60, 7));
  mortar.cell_spread = 1.0;
  mortar.affects_allies = false;
  mortar.primary_projectile = k.drop;
  mortar.primary_aa = false;
  out.push_back(mortar);

  UnitCombat tank;  // straight shells, a homing secondary, an elite gun; crushes infantry
  tank.image = "TANK";
  tank.strength = 400;
  tank.armor = "heavy";
  tank.vehicle = true;
  tank.speed = 1.8;
  tank.speed_type = kSpeedTrack;
  tank.terrain_speed = true;
  tank.rot = 6;
  tank.crusher = true;
  tank.sight = 7;
  set_primary_stats(tank, battle_weapon(45, 50, 5.5));
  tank.primary_projectile = k.shell;
  tank.secondary = battle_slot(25, 40, 6.5, k.missile);
  tank.secondary.anti_air = true;
  tank.has_elite_stats = true;
  tank.elite_stats = battle_weapon(60, 45, 6);
  tank.elite_projectile = k.shell;
  tank.w7.turret = true;
  out.push_back(tank);

  UnitCombat arty = tank;  // arcing, inaccurate lobs with fall-off, and a minimum range
  arty.image = "ARTY";
  arty.strength = 250;
  arty.crusher = false;
  set_primary_stats(arty, battle_weapon(70, 90, 9));
  arty.cell_spread = 1.5;
  arty.percent_at_max = 0.25;
  arty.primary_projectile = k.lob;
  arty.an_type.minimum_range = 3;
  arty.secondary = {};
  arty.has_elite_stats = false;
  out.push_back(arty);

  UnitCombat flak = tank;  // instant flak that scatters and throws splinters
  flak.image = "FLAK";
  flak.strength = 300;
  flak.crusher = false;
  set_primary_stats(flak, battle_weapon(20, 25, 6));
  flak.shrapnel_count = 3;
  flak.shrapnel_damage = 8;
  flak.shrapnel_range = 2.0;
  flak.shrapnel_verses = {100, 50, 25};
  flak.primary_projectile = k.flak;
  flak.primary_aa = true;
  flak.secondary = battle_slot(30, 60, 6, k.shell);
  flak.has_elite_stats = false;
  out.push_back(flak);
  return out;
}

// Building types: power, a powered turret, an anti-air site, the prism tower, a garrison.
enum BattleBuilding { kPower, kTurretGun, kAntiAir, kPrism, kBunker };

inline std::vector<BuildingTypeDef> battle_building_types() {
  const BattleKinds k = battle_kinds();
  std::vector<BuildingTypeDef> t(5);
  t[kPower].name = "POWR";
  t[kPower].power = 200;
  t[kPower].strength = 750;
  t[kPower].foundation_w = t[kPower].foundation_h = 2;

  t[kTurretGun].name = "GUN";
  t[kTurretGun].strength = 600;
  t[kTurretGun].power = -40;
  t[kTurretGun].powered = true;
  t[kTurretGun].turret = true;
  t[kTurretGun].rot = 5;
  t[kTurretGun].weapons[0] = battle_slot(40, 40, 6, k.shell);
  t[kTurretGun].weapons[0].burst = 2;
  t[kTurretGun].guard_range = 7;

  t[kAntiAir].name = "SAM";
  t[kAntiAir].strength = 500;
  t[kAntiAir].weapons[0] = battle_slot(30, 30, 8, k.missile);
  t[kAntiAir].weapons[0].anti_air = true;
  t[kAntiAir].weapons[0].anti_ground = false;
  t[kAntiAir].weapons[1] = battle_slot(15, 20, 5, k.instant);

  t[kPrism].name = "PRISM";
  t[kPrism].strength = 600;
  t[kPrism].power = -50;
  t[kPrism].powered = true;
  t[kPrism].prism_type = true;
  t[kPrism].delayed_fire_delay = 10;
  t[kPrism].weapons[0] = battle_slot(50, 80, 7, k.instant);
  t[kPrism].weapons[0].affects_allies = false;
  t[kPrism].weapons[1] = battle_slot(1, 80, 8, k.instant);

  t[kBunker].name = "BUNKER";
  t[kBunker].strength = 800;
  t[kBunker].can_be_occupied = true;
  t[kBunker].can_occupy_fire = true;
  t[kBunker].max_occupants = 3;
  t[kBunker].foundation_w = t[kBunker].foundation_h = 2;
  for (BuildingTypeDef& d : t)
    d.armed = d.weapons[0].present && d.weapons[0].range > 0 && d.weapons[0].damage != 0;
  return t;
}

struct Battle {
  std::vector<int> units[2];  // per house, in the order placed
  std::vector<int> buildings[2];
  int bunker = -1;
};

inline Battle set_up_battle(World& w) {
  Battle b;
  w.set_house(0, HouseRec{0, 0, "A", -1, true, true});
  w.set_house(1, HouseRec{1, 1, "B", -1, true, false});
  w.set_house(2, HouseRec{2, 2, "N", -1, false, false});
  w.enable_subcells();
  w.enable_projectiles(ProjectileRules{});
  w.enable_veterancy(VeterancyRules{}, {});
  w.enable_victory(true, false);
  w.w7_rules_.enabled = true;
  w.w5_.enabled = true;
  w.elev_rules_.enabled = true;
  w.crush_rules_.crush_enabled = true;
  w.crush_rules_.threat_targeting = true;
  w.set_session_seed(0x5EED1234u);
  // What the depth set-up reads from the rules: occupants fire 5 cells past the walls.
  w.depth_rules_.occupy_weapon_range = 5;
  w.depth_rules_.occupy_rof_multiplier = 1.5;
  w.depth_rules_.armed = true;
  w.refresh_building_types(battle_building_types());
  const std::vector<BuildingTypeDef>& types = w.building_types();

  const std::vector<UnitCombat> profiles = battle_profiles();
  // House 0 on the west, house 1 on the east; six rows of each type, two columns deep.
  for (int h = 0; h < 2; ++h)
    for (std::size_t p = 0; p < profiles.size(); ++p)
      for (int k = 0; k < 4; ++k) {
        const int x = h == 0 ? 11 + k % 2 : 27 - k % 2;
        const int y = 2 + static_cast<int>(p) * 3 + k / 2;
        w.add_combat_unit(x, y, h, profiles[p]);
        b.units[h].push_back(static_cast<int>(w.units_.size()) - 1);
      }
  struct Place {
    int type, house, x, y;
  };
  const Place places[] = {
      {kPower, 0, 2, 2},     {kPower, 0, 2, 18},   {kTurretGun, 0, 6, 10}, {kAntiAir, 0, 5, 14},
      {kPrism, 0, 5, 5},     {kPrism, 0, 4, 7},    {kPrism, 0, 6, 7},      {kPrism, 0, 5, 19},
      {kPower, 1, 36, 2},    {kPower, 1, 36, 18},  {kTurretGun, 1, 33, 10}, {kTurretGun, 1, 33, 14},
      {kAntiAir, 1, 34, 6},  {kBunker, 2, 16, 11},
  };
  for (const Place& p : places) {
    const BuildingTypeDef& t = types[static_cast<std::size_t>(p.type)];
    const int i = w.add_building(p.type, p.x, p.y, t.foundation_w, t.foundation_h, p.house, t.strength,
                                 0, 0, true, 5, false);
    if (p.type == kBunker) b.bunker = i;
    else b.buildings[p.house].push_back(i);
  }
  return b;
}

// The players' orders over `frames` frames: advances, focused fire on units, structures and
// the ground, the garrison taken and emptied, scatter, stop and guard, then new advances.
inline std::vector<Command> battle_orders(const World& w, const Battle& b, int frames) {
  std::vector<Command> out;
  auto order = [&](int frame, int house, const std::vector<int>& units, int mission, Target tarcom,
                   Target navcom) {
    Command c = make_mega(w, units, static_cast<std::int8_t>(mission), tarcom, navcom);
    c.house = house;
    c.frame = static_cast<std::uint32_t>(frame);
    out.push_back(std::move(c));
  };
  auto some = [&](int house, int first, int count) {
    std::vector<int> ids;
    for (int k = first; k < first + count; ++k) ids.push_back(b.units[house][static_cast<std::size_t>(k)]);
    return ids;
  };
  constexpr int kAttack = 1, kMove = 2, kGuard = 5, kEnter = 7, kStop = 13, kAttackMove = 29;
  for (int f = 1; f < frames; f += 600) {
    order(f, 0, b.units[0], kAttackMove, Target{}, Target::cell(30, 12));
    order(f + 1, 1, b.units[1], kAttackMove, Target{}, Target::cell(9, 11));
  }
  order(20, 0, some(0, 0, 3), kEnter, Target::building(b.bunker), Target{});
  order(45, 1, some(1, 16, 4), kAttack, Target::cell(12, 9), Target{});  // artillery on the ground
  order(60, 1, some(1, 12, 4), kAttack, Target::building(b.buildings[0][2]), Target{});
  order(75, 0, some(0, 12, 4), kAttack, Target::unit(w, b.units[1][20]), Target{});
  order(90, 0, std::vector<int>{}, kAttack, Target::unit(w, b.units[1][4]), Target{});
  out.back().whom.push_back(Target::building(b.bunker));  // the garrison fires on order
  order(140, 1, some(1, 4, 4), kMove, Target{}, Target::cell(24, 4));
  order(260, 1, some(1, 0, 4), kStop, Target{}, Target{});
  order(300, 0, some(0, 8, 4), kGuard, Target{}, Target{});
  {
    Command scatter = make_whom(w, EventType::Scatter, some(0, 4, 4));
    scatter.house = 0;
    scatter.frame = 180;
    out.push_back(std::move(scatter));
  }
  {
    Command unload = make_building_event(EventType::Deploy, b.bunker);
    unload.house = 0;
    unload.frame = 900;
    out.push_back(std::move(unload));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Command& a, const Command& c) { return a.frame < c.frame; });
  return out;
}

}  // namespace qv7engine::testing
