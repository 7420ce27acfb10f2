// One mobile object of a match: infantry, vehicle, ship or aircraft. A plain value record
// holding the unit's state and per-unit copies of its type's settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/cellxy.h"
#include "engine/world/inf_anim.h"
#include "engine/world/projectile.h"
#include "engine/world/special_records.h"
#include "engine/world/unit_blocks.h"
#include "engine/world/unit_loco.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon.h"

namespace qv7engine {

inline constexpr int kLeptonsPerCell = 256;
// A shot holds the recently-fired timer (`Unit::fire_pose`) at 0.4 s for the frame it was fired in.
inline constexpr double kFiredThisFrame = 0.399999999;
inline constexpr int kLeptonsPerLevel = 104;
inline constexpr int kDeckHeight = 416;

struct Unit {
  // Place and sprite.
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;
  std::int32_t level = 0;
  std::int32_t anim_frame = 0;
  std::vector<Cellxy> path;
  std::int64_t path_pos = 0;
  double pos_x = 0;
  double pos_y = 0;
  double anim_clock = 0;
  double wait_clock = 0;
  std::int32_t sprite_facing = 4;
  std::int32_t owner = 0;

  // What nearly every pass over the units reads first (life, carriage, flight, layer, sight,
  // targets, orders), kept together with the place in the record's first cache lines: a record is
  // several kilobytes, and a pass that reads a few fields spread over it misses on each.
  bool alive = true;
  bool flies = false;
  std::uint8_t on_deck = 0;
  bool is_vehicle = false;
  std::int32_t transport = -1;
  double dying_clock = -1.0;
  std::int32_t enter_transport = -1;
  std::int32_t flight_state = 0;
  std::int32_t domain = 0;  // 0 land, 1 water, 2 amphibious
  std::int32_t sight = 0;
  std::uint32_t detected_by = 0xFFFFFFFFu;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  std::int32_t target_cell_x = -1;
  std::int32_t target_cell_y = -1;
  bool attack_ordered = false;
  bool crush_chase = false;
  bool ability_busy = false;
  bool flight_dest_set = false;
  bool is_naval = false;
  bool disguise_when_still = false;
  bool cell_hit_pending = false;  // tested for every record each frame by the cell hits
  std::string type_name;

  // Hit points.
  std::int32_t health = 1;
  std::int32_t strength = 1;
  std::int32_t armor = 0;

  // Active weapon.
  std::int32_t damage = 0;
  std::int32_t rof = 0;
  double range = 0;
  std::vector<std::int32_t> verses;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  bool affects_allies = true;
  bool psionic_weapon = false;

  // Sub-cell position and speed class.
  std::int32_t sub_spot = 0;
  double sub_x = 0;
  double sub_y = 0;
  std::int32_t speed_type = -1;
  double speed_mult = 1.0;
  ProjectileSpec projectile;

  // Targets and firing.
  std::int32_t rearm = 0;
  double fire_pose = 0;
  std::int32_t inf_death = 0;
  double prone_damage = 1.0;
  InfAnimState inf_anim;
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;

  // Death, facing and speed.
  bool quiet_removed = false;  // left without dying: docked, flown off the map, exploded
  // The unit that ran this one over, -1 none. Only the presentation reads it, in the step the
  // unit starts dying, so it stays out of the saves and the sync hash.
  std::int32_t crushed_by = -1;
  double facing = 32768;
  double turret_facing = 32768;
  double turn_rate = 0;
  double speed_cps = 0;

  // Harvesting.
  bool is_harvester = false;
  bool harvester_teleports = false;
  std::int32_t harvest_capacity = 0;
  double ore_load = 0;
  double gem_load = 0;
  std::uint8_t harvest_state = 0;
  std::int32_t ore_cell_x = 0;
  std::int32_t ore_cell_y = 0;
  bool ore_found = false;
  std::int32_t refinery = -1;
  double harvest_timer = 0;
  bool harvest_ordered = false;
  std::int32_t last_ore_x = -1;
  std::int32_t last_ore_y = -1;

  // Transport.
  std::int32_t passengers = 0;
  std::int32_t size_limit = 0;
  std::int32_t size = 1;
  std::vector<std::int32_t> cargo;
  bool unloading = false;
  std::int32_t unload_count = 0;

  // Flight.
  double altitude = 0;
  double flight_level = 0;
  double climb_rate = 0;
  double crash_rate = 0;
  double air_speed = 0;
  double air_turn_rate = 0;
  bool balloon_hover = false;
  bool omni_fire = false;
  std::int32_t flight_dest_x = 0;
  std::int32_t flight_dest_y = 0;

  // Capture and infiltration.
  std::int32_t capture_target = -1;
  std::int32_t infiltrate_target = -1;
  std::int32_t infiltrate_kind = 0;
  double infiltrate_ratio = 0.5;
  std::int32_t infiltrate_amount = 1000;

  // Veterancy and disguise.
  std::int32_t vet_rank = 0;
  bool disguised = false;
  std::string disguise_type;
  std::int32_t disguise_owner = 0;
  bool detects_disguise = false;
  UnitVet vet;
  AbilityProfile ability;

  // Ability layer state.
  bool ability_bound = false;
  std::int64_t ability_until = -1;
  std::int32_t ability_fire_unit = -1;
  std::int32_t ability_fire_building = -1;
  std::int32_t bound_to = -1;
  std::int64_t attach_frame = 0;
  std::int64_t reattach_frame = -1;
  std::int32_t bound_health = -1;
  std::int32_t ability_target_unit = -1;
  std::int32_t ability_target_building = -1;
  std::int32_t ability_immune = 0;
  std::int64_t bomb_frame = -1;
  std::int32_t bomb_planter = -1;
  std::int32_t bomb_owner = -1;
  bool deployed = false;
  std::int64_t deploy_stamp = 0;
  std::int32_t ifv_weapon_index = 0;
  bool ability_removed = false;

  // Weapon slots and class flags.
  WeaponSlot secondary_weapon;
  WeaponSlot elite_secondary_weapon;
  bool primary_aa = false;
  bool primary_ag = true;
  ProjectileSpec projectile_base;
  ProjectileSpec projectile_elite;
  bool elite_primary = false;
  std::int32_t active_slot = 0;
  bool active_aa = false;
  bool active_ag = true;
  bool can_deploy = false;
  std::int32_t deployed_slot = 1;
  bool crusher = false;
  bool auto_crush = false;
  bool is_infantry = false;
  bool track_driven = false;
  bool crushable = false;
  std::int32_t deploys_into = -1;
  std::int32_t deploy_state = 0;
  std::int32_t deploy_cell_x = 0;
  std::int32_t deploy_cell_y = 0;
  bool consumed = false;
  bool primary_hits_bridges = false;
  bool occupier = false;
  WeaponSlot occupy_weapon;
  WeaponSlot elite_occupy_weapon;
  std::int32_t garrison = -1;
  std::int32_t occupy_target = -1;
  std::int32_t frag_count = 0;
  std::int32_t frag_damage = 0;
  double frag_range = 0;
  std::vector<std::int32_t> frag_verses;
  std::int32_t disguise_clock = 0;

  // Embedded blocks and the last fields.
  AnUnit an;
  UnitW5 w5;
  UnitW6 w6;
  UnitTgt tgt;
  std::int64_t ai_rule_frame = -1;
  UnitLoco loco;
  UnitW7 w7;

  // Height above the ground of level 0 in leptons.
  int height_leptons() const {
    int h = level * kLeptonsPerLevel;
    if (flies && altitude > 0) return h + static_cast<int>(altitude);
    if (on_deck != 0) h += kDeckHeight;
    return h;
  }
  bool alive_not_dying() const { return alive && dying_clock < 0; }

  friend bool operator==(const Unit&, const Unit&) = default;
};

// Movement speed in cells per second, with the World's default for units without their own.
inline double unit_speed_cps(const Unit& u, double world_default) {
  return (u.speed_cps > 0 ? u.speed_cps : world_default) * u.speed_mult;
}

}  // namespace qv7engine
