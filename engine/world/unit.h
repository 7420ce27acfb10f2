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
// A shot holds the recently-fired timer (`Unit::fire_timer`) at 0.4 s for the frame it was fired
// in.
inline constexpr double kFiredThisFrame = 0.399999999;
inline constexpr int kLeptonsPerLevel = 104;
inline constexpr int kDeckHeight = 416;

struct Unit {
  // The record is laid out by how often the frame reads it: a record is several kilobytes and
  // a pass over the units reads a few fields of each, so every cache line it touches in a
  // record costs a miss. What the per-frame passes read comes first, together, so that the
  // table's hot lines stay in the cache; the per-unit copies of type settings that only some
  // events read (spare weapon slots, projectiles, veterancy tables) come last. Saves and
  // hashes go by field lists of their own, so the order here changes nothing they write.

  // Place and sprite.
  std::int32_t cell_x = 0;
  std::int32_t cell_y = 0;
  std::int32_t height = 0;
  std::int32_t anim_frame = 0;
  std::vector<Cellxy> path;
  std::int64_t path_step = 0;
  double pos_x = 0;
  double pos_y = 0;
  // Sub-cell position and speed class: read with the place by every reach and hit test.
  double offset_x = 0;
  double offset_y = 0;
  std::int32_t sub_spot = 0;
  std::int32_t speed_type = -1;
  std::int32_t facing = 4;
  std::int32_t house = 0;

  // What nearly every pass over the units reads first (life, carriage, flight, layer, sight,
  // targets, orders), kept together with the place in the record's first cache lines.
  bool alive = true;
  bool flier = false;
  std::uint8_t on_deck = 0;
  bool vehicle = false;
  std::int32_t carrier = -1;
  double death_clock = -1.0;
  std::int32_t boarding = -1;
  std::int32_t flight_state = 0;
  std::int32_t move_class = 0;  // 0 land, 1 water, 2 amphibious
  std::int32_t sight = 0;
  std::uint32_t visible_mask = 0xFFFFFFFFu;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  std::int32_t attack_cell_x = -1;
  std::int32_t attack_cell_y = -1;
  bool attack_ordered = false;
  bool crushing = false;
  bool frozen = false;
  bool move_ordered = false;
  bool naval = false;
  bool disguise_when_still = false;
  bool cell_shot_pending = false;  // tested for every record each frame by the cell hits

  // Hit points, and the bomb a unit carries: every weapon choice against it reads both with
  // its life and layer, so they share the record's first lines.
  std::int32_t strength = 1;
  std::int32_t max_strength = 1;
  std::int32_t armor = 0;
  std::int64_t bomb_frame = -1;
  // The walk's clocks, which the mover reads with the place.
  double walk_clock = 0;
  double blocked_time = 0;
  double speed_factor = 1.0;

  // Targets and firing.
  std::int32_t rearm = 0;
  double fire_timer = 0;

  // Active weapon.
  std::int32_t damage = 0;
  std::int32_t rof = 0;
  double range = 0;
  std::vector<std::int32_t> verses;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  bool affects_allies = true;
  bool mind_control = false;

  // Weapon slot and class flags.
  bool primary_aa = false;
  bool primary_ag = true;
  bool has_elite_primary = false;
  std::int32_t weapon_slot = 0;
  bool weapon_aa = false;
  bool weapon_ag = true;
  bool deploy_fire = false;
  std::int32_t deployed_weapon = 1;
  bool crusher = false;
  bool auto_crush = false;
  bool infantry = false;
  bool terrain_speed = false;
  bool crushable = false;
  std::int32_t deploys_into = -1;
  std::int32_t mcv_state = 0;
  std::int32_t mcv_x = 0;
  std::int32_t mcv_y = 0;
  bool remove_pending = false;
  bool primary_bridges = false;
  bool occupier = false;
  std::int32_t garrisoned = -1;
  std::int32_t occupy_target = -1;
  std::int32_t still_frames = 0;
  std::int64_t idle_since = -1;

  // Firing state.
  std::int32_t inf_death = 0;
  double prone_factor = 1.0;
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;

  // Death, facing and speed.
  bool quiet_removed = false;  // left without dying: docked, flown off the map, exploded
  // The unit that ran this one over, -1 none. Only the presentation reads it, in the step the
  // unit starts dying, so it stays out of the saves and the sync hash.
  std::int32_t crushed_by = -1;
  double body_facing = 32768;
  double turret_facing = 32768;
  double turn_rate = 0;
  double speed = 0;

  // Harvesting.
  bool harvester = false;
  bool chrono_miner = false;
  std::int32_t bale_capacity = 0;
  double ore_bales = 0;
  double gem_bales = 0;
  std::uint8_t harvest_state = 0;
  std::int32_t harvest_x = 0;
  std::int32_t harvest_y = 0;
  bool has_harvest_cell = false;
  std::int32_t refinery = -1;
  double harvest_timer = 0;
  bool harvest_paused = false;
  std::int32_t last_harvest_x = -1;
  std::int32_t last_harvest_y = -1;

  // Transport.
  std::int32_t passengers = 0;
  std::int32_t size_limit = 0;
  std::int32_t size = 1;
  bool unloading = false;
  std::int32_t unload_count = 0;

  // Flight.
  double altitude = 0;
  double flight_level = 0;
  double climb_rate = 0;
  double descent_rate = 0;
  double cruise_speed = 0;
  double air_turn_rate = 0;
  bool balloon_hover = false;
  bool omni_fire = false;
  std::int32_t move_x = 0;
  std::int32_t move_y = 0;

  // Capture and infiltration.
  std::int32_t capture_target = -1;
  std::int32_t enter_target = -1;
  std::int32_t infiltrate_purpose = 0;
  double steal_fraction = 0.5;
  std::int32_t blackout_frames = 1000;

  // Veterancy and disguise.
  std::int32_t rank = 0;
  bool disguised = false;
  std::int32_t disguise_house = 0;
  bool detects_disguise = false;

  // Ability layer state.
  bool ability_bound = false;
  std::int64_t frozen_until = -1;
  std::int32_t ability_unit = -1;
  std::int32_t ability_building = -1;
  std::int32_t parasite = -1;
  std::int64_t parasite_tick_frame = 0;
  std::int64_t suppressed_until = -1;
  std::int32_t infected_strength = -1;
  std::int32_t warp_unit = -1;
  std::int32_t warp_building = -1;
  std::int32_t warp_remaining = 0;
  std::int32_t bomber = -1;
  std::int32_t bomb_house = -1;
  bool deployed = false;
  std::int64_t deploy_fire_frame = 0;
  std::int32_t ifv_weapon = 0;
  bool ability_death_done = false;

  // Embedded blocks the frame reads: drive state, targeting, infantry sequences.
  UnitLoco loco;
  UnitW6 w6;
  InfAnimState anim;
  UnitTgt tgt;
  UnitW7 w7;
  std::string type_name;
  ProjectileSpec projectile;
  // Blocks whose first fields the passes read and whose rest only some events do.
  UnitVet vet;
  WeaponSlot secondary;
  AnUnit air_naval;
  AbilityProfile ability;
  UnitW5 w5;

  // Read only by some events: the other weapon slots and projectiles, shrapnel, cargo, names.
  WeaponSlot elite_secondary;
  WeaponSlot occupy_weapon;
  WeaponSlot elite_occupy_weapon;
  ProjectileSpec primary_projectile;
  ProjectileSpec elite_projectile;
  std::int32_t shrapnel_count = 0;
  std::int32_t shrapnel_damage = 0;
  double shrapnel_range = 0;
  std::vector<std::int32_t> shrapnel_verses;
  std::vector<std::int32_t> cargo;
  std::string disguise_name;
  // The roster entry's id when the unit was made from one (a factory's product), else empty:
  // the name play scripts know it by. Not saved: a loaded unit is known by its type again.
  std::string roster_id;

  // Height above the ground of level 0 in leptons.
  int height_leptons() const {
    int h = height * kLeptonsPerLevel;
    if (flier && altitude > 0) return h + static_cast<int>(altitude);
    if (on_deck != 0) h += kDeckHeight;
    return h;
  }
  bool alive_not_dying() const { return alive && death_clock < 0; }

  friend bool operator==(const Unit&, const Unit&) = default;
};

// Movement speed in cells per second, with the World's default for units without their own.
inline double unit_speed_cps(const Unit& u, double world_default) {
  return (u.speed > 0 ? u.speed : world_default) * u.speed_factor;
}

}  // namespace qv7engine
