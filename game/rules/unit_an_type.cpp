// The air and naval half of unit type resolution: targeting on water, carriers and launchers,
// the death weapon, then the flying members of aircraft and rockets.
#include <algorithm>
#include <string>

#include "assets/ini_text.h"
#include "engine/world/flight.h"
#include "engine/world/om.h"
#include "engine/world/rocket_rules.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {
namespace {

// Finds which weapon launches spawned craft: kind 0 is the primary, 1 the secondary, -1 none. The
// primary is asked first, so if both are spawners the secondary is passed over.
void read_spawner(const qv7assets::Rules& r, std::string_view type, std::string_view primary,
                  std::string_view secondary, AnType& a) {
  const bool primary_spawns = !primary.empty() && r.section_flag(primary, "Spawner", false);
  if (primary_spawns) {
    a.spawner_kind = 0;
  } else if (!secondary.empty() && r.section_flag(secondary, "Spawner", false)) {
    a.spawner_kind = 1;
  }
  if (a.spawner_kind == 0 || a.spawner_kind == 1) {
    a.spawns = r.section_string(type, "Spawns", "");
    a.spawns_number = om::ftol32(r.section_double(type, "SpawnsNumber", 1.0));
    a.spawn_regen_rate = om::ftol32(r.section_double(type, "SpawnRegenRate", 0.0));
    a.spawn_reload_rate = om::ftol32(r.section_double(type, "SpawnReloadRate", 0.0));
    // Back to none, which lets the rocket fallback below take over when it was the primary that
    // spawns.
    if (a.spawns.empty()) a.spawner_kind = -1;
  }
  // A launcher that names no spawn fires the game's own rockets.
  if (a.spawner_kind == -1 && primary_spawns) {
    // A secondary spawner without Spawns does not get here and stays at -1. SpawnReloadRate keeps
    // the value read above, since a spawning primary has already been through that block.
    a.spawner_kind = 0;
    // The launcher's weapon name decides: one containing "dred" in any letter case takes
    // DMislType, the rest take V3RocketType.
    a.spawns = qv7assets::to_lower(primary).find("dred") != std::string::npos
                   ? r.general_string("DMislType", "DMISL")
                   : r.general_string("V3RocketType", "V3ROCKET");
    // At least one rocket here, whereas a launcher that names its spawn keeps SpawnsNumber as
    // written.
    a.spawns_number = std::max(1, om::ftol32(r.section_double(type, "SpawnsNumber", 1.0)));
    a.spawn_regen_rate = om::ftol32(r.section_double(type, "SpawnRegenRate", 0.0));
  }
  // Comes last because the kind can change twice above; the range has to belong to the weapon
  // finally chosen.
  if (a.spawner_kind == 0) a.spawner_range = r.weapon_range(primary);
  if (a.spawner_kind == 1) a.spawner_range = r.weapon_range(secondary);
}

// The primary stands in when no DeathWeapon is named. If no weapon or no warhead is found, d is
// left untouched, so present is set only together with the figures that follow it.
void read_death_weapon(const qv7assets::Rules& r, std::string_view type, std::string_view primary,
                       WeaponSpec& d) {
  std::string weapon = r.section_string(type, "DeathWeapon", "");
  if (weapon.empty()) weapon = std::string(primary);
  if (weapon.empty()) return;
  const std::string wh = r.weapon_warhead(weapon);
  if (wh.empty()) return;
  d.present = true;
  // Multiplied before the conversion to a whole number: a modifier of 0.5 on 125 damage is 62.5
  // first, rather than a modifier already cut to 0.
  d.damage = om::ftol32(r.section_double(type, "DeathWeaponDamageModifier", 1.0) *
                     r.weapon_damage(weapon));
  d.range = r.weapon_range(weapon);
  d.verses = r.verses(wh);
  d.cell_spread = r.section_double(wh, "CellSpread", 0.0);
  d.percent_at_max = r.section_double(wh, "PercentAtMax", 1.0);
  d.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  d.prone_damage = warhead_prone_damage(r, wh);
  d.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  d.wall_flags = warhead_wall_flags(r, wh);
}

// Gives back the caller's none value for an empty or non-sonic weapon, which lets the elite lookup
// fall back on the normal one.
std::int32_t sonic_damage(const qv7assets::Rules& r, std::string_view weapon, std::int32_t none) {
  if (weapon.empty() || !r.section_flag(weapon, "IsSonic", false)) return none;
  return om::ftol32(r.section_double(weapon, "AmbientDamage", 0.0));
}

// Sets the flight members of both c and its an_type, replacing movement values the caller stored
// earlier. v is the speed as written in the rules, not the converted one.
void read_aircraft(const qv7assets::Rules& r, std::string_view type, std::string_view primary,
                   std::int32_t v, bool fly_loco, bool rocket_loco, UnitCombat& c) {
  AnType& a = c.an_type;
  c.flier = true;
  c.vehicle = true;
  // Leptons per frame times 15 frames, over 256 leptons to a cell, is cells per second: 128 would
  // give 7.5.
  a.flight_speed = fly_full_speed_lpf(v) * 15.0 / 256;
  c.cruise_speed = a.flight_speed;
  const std::int32_t rot = r.rot(type);
  // ROT is held to 0 to 127 and then scaled as in read_jumpjet: 5 gives 19200, and 200 counts as
  // 127.
  c.air_turn_rate = (rot <= 0 ? 0 : std::min(rot, 127)) * 256.0 * 15;
  const std::string proj = r.section_string(primary, "Projectile", "");
  // A missing ROT counts as 0 and so passes; a projectile that turns faster than 1 or is marked
  // Inviso does not.
  a.plain_projectile = !proj.empty() && r.section_double(proj, "ROT", 0.0) <= 1.0 &&
                 !r.section_flag(proj, "Inviso", false);
  a.fighter = r.section_flag(type, "Fighter", false);
  a.slowdown_distance = om::ftol32(r.section_double(type, "SlowdownDistance", 500.0));
  c.flight_level = r.general_double("FlightLevel", 1500.0);
  c.omni_fire = true;
  c.climb_rate = 1500.0;
  c.descent_rate = 1500.0;
  // Ammunition is for real aircraft; a missile that uses the same locomotor is kept out by the
  // flag read earlier.
  if (fly_loco && !a.missile_spawn) {
    a.uses_ammo = true;
    a.ammo = om::ftol32(r.section_double(type, "Ammo", 1.0));
  }
  // The rocket locomotor alone is enough to make a type a missile, and the flag is set so that
  // later readers can rely on it.
  if (a.missile_spawn || rocket_loco) {
    a.missile_spawn = true;
    const RocketParams rp = resolve_rocket_params(r);
    a.rocket_kind = rocket_kind_for(rp, type);
    // The kind is used directly as an index, so it must be found first and be a valid place in
    // blocks.
    a.rocket_damage = rp.blocks[static_cast<std::size_t>(a.rocket_kind)].damage;
    // Percent to a 0 to 255 scale in whole numbers: 50 gives 128 and 99 gives 253. From 100 up the
    // result is held at 255, as the formula itself would reach 256.
    a.rocket_speed_scaled = v > 99 ? 255 : (v > 0 ? v * 256 / 100 : 0);
  }
  a.no_shadow = r.section_flag(type, "NoShadow", false);
}

}  // namespace

// The caller must have stored out.speed already, because read_aircraft derives the flight speed
// from it. Results go into out.combat, mostly into its an_type.
void resolve_an_type(const qv7assets::Rules& r, std::string_view type, std::string_view primary,
                     std::string_view secondary, ResolvedUnit& out) {
  // Written in lower case because the type's locomotor is lowered before it is compared; an upper
  // case letter here would stop the match.
  static constexpr std::string_view kFly = "{4a582746-9839-11d1-b709-00a024ddafd1}";
  static constexpr std::string_view kRocket = "{b7b49766-e576-11d3-9bd9-00104b972fe8}";
  AnType& a = out.combat.an_type;
  a.naval_targeting = om::ftol32(r.section_double(type, "NavalTargeting", 0.0));
  a.land_targeting = om::ftol32(r.section_double(type, "LandTargeting", 0.0));
  // The key is spelled so in the rules.
  a.no_passive_acquire = !r.section_flag(type, "CanPassiveAquire", true);
  // Infantry counts as organic by default, and a written Organic key overrides that either way.
  a.organic = r.section_flag(type, "Organic", r.is_infantry(type));
  a.teleporter = r.section_flag(type, "Teleporter", false);
  a.underwater = r.section_flag(type, "Underwater", false);
  a.cloakable = r.section_flag(type, "Cloakable", false);
  a.sensors = r.section_flag(type, "Sensors", false);
  a.sensors_sight = om::ftol32(r.section_double(type, "SensorsSight", 0.0));
  a.crashable = r.section_flag(type, "Crashable", false);
  a.weight = r.section_double(type, "Weight", 1.0);
  a.landable = r.section_flag(type, "Landable", false);
  a.minimum_range = r.section_double(primary, "MinimumRange", 0.0);
  a.cell_rangefinding = !primary.empty() && r.section_flag(primary, "CellRangefinding", false);
  a.spawned = r.section_flag(type, "Spawned", false);
  a.missile_spawn = r.section_flag(type, "MissileSpawn", false);
  read_spawner(r, type, primary, secondary, a);
  a.airport_bound = r.section_flag(type, "AirportBound", false);
  read_death_weapon(r, type, primary, a.death_weapon);
  a.ambient_damage = sonic_damage(r, primary, 0);
  // Needs ambient_damage from the line above: a type with no elite primary, or one that is not
  // sonic, keeps the normal weapon's value.
  a.elite_ambient_damage =
      sonic_damage(r, r.section_string(type, "ElitePrimary", ""), a.ambient_damage);
  a.distributed_fire = r.section_flag(type, "DistributedFire", false);
  a.radial_fire_segments = om::ftol32(r.section_double(type, "RadialFireSegments", 0.0));
  a.radar_invisible = r.section_flag(type, "RadarInvisible", false);
  a.hover_attack = r.section_flag(type, "HoverAttack", false);

  const std::string loco = qv7assets::to_lower(r.locomotor(type));
  const bool fly_loco = loco == kFly;
  const bool rocket_loco = loco == kRocket;
  // Any of the three signs leads to flight. A type with none of them keeps the movement the caller
  // chose, such as a jumpjet's.
  if (fly_loco || rocket_loco || a.missile_spawn) {
    read_aircraft(r, type, primary, out.speed, fly_loco, rocket_loco, out.combat);
  }
}

}  // namespace qv7engine
