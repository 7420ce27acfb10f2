/*
 * Turns the text sections of the rules into weapon records and fills the weapon-related fields of
 * building and unit types. A type first yields a weapon name per slot and rank, each name is then
 * resolved into a slot by following the weapon to its warhead and projectile, and the fill
 * functions read the finished slots along with the type's own flags. A weapon that cannot be
 * resolved is a slot with `present` false, not an error, so code that follows a slot's name checks
 * that flag first.
 */
#include "engine/world/weapon_resolve.h"

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "engine/world/abil_w5_rules.h"
#include "engine/world/locomotion.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"

namespace qv7engine {
namespace {

constexpr std::string_view kNormal[2] = {"Primary", "Secondary"};
constexpr std::string_view kElite[2] = {"ElitePrimary", "EliteSecondary"};

// Truncated toward zero; 0 for a value outside the signed 64-bit range.
std::int32_t count_key(const qv7assets::Rules& r, std::string_view type, std::string_view key) {
  return om::ftol32(r.section_double(type, key, 0.0));
}

std::vector<std::int32_t> verses_of(const qv7assets::Rules& r, std::string_view warhead) {
  std::vector<std::int32_t> out;
  for (const int v : r.verses(warhead)) out.push_back(v);
  return out;
}

void read_shrapnel(const qv7assets::Rules& r, std::string_view projectile, WeaponSlot& s) {
  const std::string shard = r.section_string(projectile, "ShrapnelWeapon", "");
  const std::int32_t count = om::ftol32(r.section_double(projectile, "ShrapnelCount", 0.0));
  // Fragments need both a weapon name and a positive count; lacking either, the slot keeps its
  // zero defaults. Their verses come from the fragment weapon's own warhead, not from that of the
  // weapon being resolved.
  if (shard.empty() || count <= 0) return;
  s.shrapnel_count = count;
  s.shrapnel_damage = r.weapon_damage(shard);
  s.shrapnel_range = r.weapon_range(shard);
  s.shrapnel_verses = verses_of(r, r.weapon_warhead(shard));
}

// The weapon a deployed deploy-and-fire unit fires, or null when the type is not one.
const WeaponSlot* deploy_weapon(const qv7assets::Rules& r, std::string_view type,
                                const TypeWeapons& tw) {
  // Both flags are required. The result points into `tw`, so it is valid only as long as that
  // record, and callers may compare it with the address of a slot.
  if (!r.section_flag(type, "Deployer", false) || !r.section_flag(type, "DeployFire", false))
    return nullptr;
  return tw.deploy_fire_weapon != 0 ? &tw.normal[1] : &tw.normal[0];
}

}  // namespace

WeaponSlot resolve_weapon_slot(const qv7assets::Rules& r, std::string_view weapon) {
  WeaponSlot s;
  if (weapon.empty()) return s;
  // A name whose section has no Damage, ROF or Range is not taken for a weapon, which also covers
  // a name without a section. One of the three is enough.
  if (r.section_string(weapon, "Damage", "").empty() && r.section_string(weapon, "ROF", "").empty() &&
      r.section_string(weapon, "Range", "").empty())
    return s;
  s.present = true;
  s.name = std::string(weapon);
  s.damage = r.weapon_damage(weapon);
  s.rof = r.weapon_rof(weapon);
  s.range = r.weapon_range(weapon);
  // The keys are spread over three sections: verses, spread and effects on the victim belong to
  // the warhead, the layers to the projectile, and range, rate and burst to the weapon itself.
  const std::string wh = r.weapon_warhead(weapon);
  s.verses = verses_of(r, wh);
  s.cell_spread = r.section_double(wh, "CellSpread", 0.0);
  s.percent_at_max = r.section_double(wh, "PercentAtMax", 1.0);
  s.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  s.never_use = r.section_flag(weapon, "NeverUse", false);
  s.projectile = resolve_projectile_spec(r, weapon);
  const std::string proj = r.weapon_projectile(weapon);
  // A projectile that says nothing about layers hits ground targets and not air ones.
  s.anti_air = r.section_flag(proj, "AA", false);
  s.anti_ground = r.section_flag(proj, "AG", true);
  s.omni_fire = r.weapon_omnifire(weapon);
  s.wall = r.section_flag(wh, "Wall", false);
  s.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  s.prone_damage = warhead_prone_damage(r, wh);
  // A value outside the 64-bit range truncates to 0 and so becomes 1 as well.
  s.burst = std::max<std::int32_t>(1, om::ftol32(r.section_double(weapon, "Burst", 1.0)));
  s.sonic = r.section_flag(wh, "Sonic", false);
  s.bomb_disarm = r.section_flag(wh, "BombDisarm", false);
  s.wall_flags = warhead_wall_flags(r, wh);
  s.minimum_range = r.section_double(weapon, "MinimumRange", 0.0);
  read_shrapnel(r, proj, s);
  return s;
}

// The three bits are independent and may be set together; a weapon without a warhead gets 0.
std::int32_t warhead_wall_flags(const qv7assets::Rules& r, std::string_view warhead) {
  if (warhead.empty()) return 0;
  return (r.section_flag(warhead, "Wall", false) ? kWallBit : 0) |
         (r.section_flag(warhead, "Wood", false) ? kWoodBit : 0) |
         (r.section_flag(warhead, "WallAbsoluteDestroyer", false) ? kWallDestroyerBit : 0);
}

double warhead_prone_damage(const qv7assets::Rules& r, std::string_view warhead) {
  std::string v = r.section_string(warhead, "ProneDamage", "");
  // Cuts off a trailing comment. Without a semicolon find returns npos, and the minimum then keeps
  // the whole text.
  v.resize(std::min(v.size(), v.find(';')));
  if (v.empty()) return 1.0;
  // Read the same in every locale: '.' is always the decimal point.
  const double n = qv7assets::leading_double(v).value_or(0.0);
  // "50%" and "0.5" both give 0.5, while a plain "50" stays 50. A missing value has already
  // returned 1.0, and text with no leading number counts as 0.
  return v.find('%') != std::string::npos ? n / 100.0 : n;
}

// A type without turrets names its weapons by the Primary and Secondary keys; one with a
// TurretCount above 0 uses numbered keys, so slot 0 reads Weapon1 or EliteWeapon1. An empty result
// means no weapon and resolves to an absent slot.
std::string type_weapon_id(const qv7assets::Rules& r, std::string_view type, int slot, bool elite) {
  if (slot < 0 || slot > 1) return {};
  const std::int32_t turrets = count_key(r, type, "TurretCount");
  const std::int32_t weapons = count_key(r, type, "WeaponCount");
  if (turrets <= 0) {
    // ClearAllWeapons is heeded only on this path; a type with turrets is limited by its
    // WeaponCount instead.
    if (r.section_flag(type, "ClearAllWeapons", false)) return {};
    return r.section_string(type, elite ? kElite[slot] : kNormal[slot], "");
  }
  if (slot >= weapons) return {};
  const std::string key = std::string(elite ? "EliteWeapon" : "Weapon") + std::to_string(slot + 1);
  return r.section_string(type, key, "");
}

TypeWeapons resolve_type_weapons(const qv7assets::Rules& r, std::string_view type) {
  TypeWeapons t;
  for (int i = 0; i < 2; ++i) {
    const auto k = static_cast<std::size_t>(i);
    t.normal[k] = resolve_weapon_slot(r, type_weapon_id(r, type, i, false));
    t.elite[k] = resolve_weapon_slot(r, type_weapon_id(r, type, i, true));
  }
  // Several turrets: only the weapons numbered 1 are the type's own.
  if (count_key(r, type, "TurretCount") > 0) {
    // Clears what the loop has just resolved from Weapon2 and EliteWeapon2, so a type with turrets
    // ends up without a secondary at either rank.
    t.normal[1] = WeaponSlot{};
    t.elite[1] = WeaponSlot{};
  }
  // With the key missing the value is 1, so a deploy-and-fire type fires its second weapon unless
  // the rules say 0.
  t.deploy_fire_weapon = om::ftol32(r.section_double(type, "DeployFireWeapon", 1.0));
  return t;
}

void fill_building_weapons(const qv7assets::Rules& r, std::string_view type, BuildingTypeDef& def) {
  const TypeWeapons t = resolve_type_weapons(r, type);
  def.weapons[0] = t.normal[0];
  def.weapons[1] = t.normal[1];
  // Damage is tested against zero and not for being positive, so a weapon with negative damage
  // still arms the building. Only the first slot counts.
  def.armed = def.weapons[0].present && def.weapons[0].range > 0 && def.weapons[0].damage != 0;
  def.powered = r.section_flag(type, "Powered", false);
  def.rot = r.rot(type);
  def.turret = r.has_turret(type);
  def.guard_range = r.section_double(type, "GuardRange", 0.0);
  def.can_be_occupied = r.section_flag(type, "CanBeOccupied", false);
  def.can_occupy_fire = r.section_flag(type, "CanOccupyFire", false);
  def.max_occupants = count_key(r, type, "MaxNumberOccupants");
  def.bridge_repair_hut = r.section_flag(type, "BridgeRepairHut", false);
  def.gate = r.section_flag(type, "Gate", false);
  // Has to run before the two copies below, which read the ability record it fills.
  fill_building_abilities(r, type, def.w5);
  // The base defences charge and lend beams, and switch to their second weapon while
  // overpowered, by the type's own flags.
  def.prism_type = def.w5.prism_tower;
  def.overpowerable = def.w5.overpowerable;
}

void fill_unit_combat_extras(const qv7assets::Rules& r, std::string_view type,
                             const TypeWeapons& tw, UnitCombat& out) {
  const WeaponSlot& primary = tw.normal[0];
  out.primary_aa = primary.anti_air;
  out.primary_ag = primary.anti_ground;
  out.secondary = tw.normal[1];
  // The elite secondary is stored as resolved, present or not; secondary_view falls back to the
  // normal one when it is absent.
  out.elite_secondary = tw.elite[1];
  // A deploy weapon that leaves radiation behind is fired by the ability code instead.
  const WeaponSlot* deploy = deploy_weapon(r, type, tw);
  if (deploy != nullptr && deploy->present && !(r.section_double(deploy->name, "RadLevel", 0.0) > 0)) {
    out.deploy_fire = true;
    // The slot is told by address, which works because deploy_weapon returns a pointer into this
    // same record.
    out.deployed_weapon = deploy == &tw.normal[1] ? 1 : 0;
  }
  out.crusher = r.section_flag(type, "Crusher", false);
  out.auto_crush = r.section_flag(type, "AutoCrush", false);
  // Read before the locomotor and Crushable lines: the first passes this flag on, and the second
  // uses it as its default, so infantry can be crushed unless the rules deny it.
  out.infantry = r.is_infantry(type);
  // Upper case makes the prefix tests below indifferent to how the rules spell the identifier. A
  // type with no locomotor entry also gets terrain speed.
  const std::string loco = qv7assets::to_upper(r.section_string(type, "Locomotor", ""));
  out.terrain_speed = loco.empty() || loco.starts_with("{4A582741") || loco.starts_with("{2BEA74E1");
  out.loco.kind = loco_kind_from_clsid(loco.c_str(), out.infantry);
  out.loco.accelerates = r.section_flag(type, "Accelerates", true);
  out.loco.acceleration_factor = r.section_double(type, "AccelerationFactor", 0.03);
  out.loco.deacceleration_factor = r.section_double(type, "DeaccelerationFactor", 0.002);
  out.loco.slowdown_distance = om::ftol32(r.section_double(type, "SlowdownDistance", 500.0));
  out.crushable = r.section_flag(type, "Crushable", out.infantry);
  // Taken from the Wall flag of the primary's warhead; the secondary has no say.
  out.primary_bridges = primary.wall;
  out.occupier = r.section_flag(type, "Occupier", false);
  out.occupy_weapon = resolve_weapon_slot(r, r.section_string(type, "OccupyWeapon", ""));
  out.elite_occupy_weapon = resolve_weapon_slot(r, r.section_string(type, "EliteOccupyWeapon", ""));
  // Without a garrison weapon of its own the unit fires its primary from inside; the elite
  // primary is deliberately not used for the elite form.
  if (!out.occupy_weapon.present) out.occupy_weapon = primary;
  // Comes after the fallback above, so a unit with neither garrison weapon ends with its normal
  // primary in both fields.
  if (!out.elite_occupy_weapon.present) out.elite_occupy_weapon = out.occupy_weapon;
  fill_unit_w7(r, type, tw, out.w7);
}

void fill_unit_w7(const qv7assets::Rules& r, std::string_view type, const TypeWeapons& tw,
                  UnitTypeW7& out) {
  const WeaponSlot& primary = tw.normal[0];
  const WeaponSlot& elite_primary = tw.elite[0];
  out.agent = r.section_flag(type, "Agent", false);
  out.infiltrate = r.section_flag(type, "Infiltrate", false);
  out.engineer = r.section_flag(type, "Engineer", false);
  // PermaDisguise has no effect on a type that lacks CanDisguise.
  out.perma_disguise =
      r.section_flag(type, "CanDisguise", false) && r.section_flag(type, "PermaDisguise", false);
  out.detect_disguise = r.section_flag(type, "DetectDisguise", false);
  out.selectable_combatant = r.section_flag(type, "IsSelectableCombatant", false);
  out.move_to_shroud = r.section_flag(type, "MoveToShroud", true);
  out.default_to_guard_area = r.section_flag(type, "DefaultToGuardArea", false);
  out.turret = r.section_flag(type, "Turret", false);
  // The blink times are keys of the weapon's section, so without a primary both fields are left as
  // they were. The elite time copies the primary's only when there is no elite weapon; an elite
  // weapon that lacks the key gets 0.
  if (primary.present) {
    out.primary_blink_time = om::ftol32(r.section_double(primary.name, "DisguiseFakeBlinkTime", 0.0));
    out.elite_blink_time =
        elite_primary.present
            ? om::ftol32(r.section_double(elite_primary.name, "DisguiseFakeBlinkTime", 0.0))
            : out.primary_blink_time;
  }
  const WeaponSlot* deploy = deploy_weapon(r, type, tw);
  // Unlike deploy_fire in fill_unit_combat_extras, this does not exclude a deploy weapon with a
  // RadLevel.
  out.deploy_fire_area =
      deploy != nullptr && deploy->present && r.section_flag(deploy->name, "AreaFire", false);
  // A missing key gives -1, which stays distinct from an explicit delay of 0.
  out.undeploy_delay = om::ftol32(r.section_double(type, "UndeployDelay", -1.0));
  out.build_time_multiplier = r.section_double(type, "BuildTimeMultiplier", 1.0);
  // The warhead decides whether the weapon controls minds, and its Damage then serves as the
  // number of units held: 3 holds three, while 0 or -5 becomes 1. For other primaries both fields
  // are left untouched.
  if (primary.present && r.section_flag(r.weapon_warhead(primary.name), "MindControl", false)) {
    // A capacity of none or less still holds one unit.
    out.mind_control_capacity =
        std::max<std::int32_t>(1, om::ftol32(r.section_double(primary.name, "Damage", 1.0)));
    out.infinite_mind_control = r.section_flag(primary.name, "InfiniteMindControl", false);
  }
}

}  // namespace qv7engine
