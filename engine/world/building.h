// A structure of the match and a structure type as the World uses it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/abil_w5_rules.h"
#include "engine/world/cellxy.h"
#include "engine/world/weapon.h"

namespace qv7engine {

inline constexpr int kBuildingUp = 0;
inline constexpr int kBuildingComplete = 1;
inline constexpr int kBuildingDestroyed = 2;

struct Building {
  std::int32_t type = -1;
  std::int32_t cell_x = 0, cell_y = 0;  // top-left cell of the footprint
  std::int32_t width = 1, height = 1;
  std::int32_t house = 0;
  std::int32_t strength = 0;
  std::int32_t max_strength = 0;
  std::int32_t armor = 0;
  std::int32_t sight = 0;
  bool reveals_map = false;  // reveals the map to its owner
  std::int32_t state = kBuildingUp;
  double buildup_elapsed = 0;
  double buildup_duration = 0;
  double death_timer = -1;  // seconds since dying began
  bool alive = true;        // a dead structure keeps its slot so the others keep their indices
  bool footprint_released = false;
  bool primary = false;
  std::int32_t rally_x = 0, rally_y = 0;
  bool has_rally = false;
  bool grants_superweapon = false;
  bool repairing = false;
  bool ai_repairable = false;
  bool captured = false;
  // Set when a sale starts; a completed sale leaves it set on the dead record (building_sold),
  // a death during the sale clears it.
  bool selling = false;
  double sell_elapsed = 0;
  bool erased = false;  // removed by a warp attack: no death weapon
  bool veterancy_tracked = false;
  double armor_factor = 1.0;  // armour factor of the veterancy step
  std::int32_t killer = -1;
  bool kill_credited = false;  // the kill has been credited
  bool delayed_kill = false;
  std::int64_t delayed_kill_frame = -1;
  std::int32_t c4_planter = -1;
  std::int64_t bomb_frame = -1;
  std::int32_t bomb_planter = -1;
  std::int32_t bomb_house = -1;
  std::int32_t warp_remaining = 0;
  bool death_processed = false;
  std::int32_t target_unit = -1;
  std::int32_t rearm_frames = 0;   // frames until the next shot may start
  double turret_facing = 32768.0;  // of the weapon, 65536 a turn
  // Last weapon slot fired, burst counter, prism supporters gathered, prism master fed.
  std::array<std::int32_t, 4> weapon_state{0, 0, 0, -1};
  double fire_cooldown = 0;  // seconds of firing pose after a shot of the weapon or the garrison
  bool offline = false;      // unable to act this frame
  std::vector<std::int32_t> occupants;
  std::int32_t next_occupant = 0;
  std::int32_t garrison_rearm_frames = 0;
  std::int32_t garrison_target_unit = -1;
  std::int32_t invulnerable_frames = 0;  // never a target while above 0
  std::int32_t prism_state = 0;          // 0 idle, 1 charging a delayed shot, 2 supporting
  std::int32_t prism_charge_frames = 0;  // frames left of the charge or support
  std::vector<std::int32_t> chargers;
  bool charged = false;  // an Overpowerable defence fires its second slot
  bool gap_active = false;
  bool powered_down = false;  // also keeps a consumer's drain out of the power totals
  std::int32_t wall_stage = 0;
  std::int32_t target_building = -1;  // the defence's structure target
  bool in_playfield = true;
  bool insignificant = false;
  bool legal_target = true;
  std::int64_t next_service_frame = -1;
  std::int32_t service_client = -1;
  bool warping = false;  // frozen by the warp ability; yields no power
  std::int32_t garrison_target_building = -1;

  std::int32_t& last_weapon() { return weapon_state[0]; }
  std::int32_t last_weapon() const { return weapon_state[0]; }
  std::int32_t& burst_count() { return weapon_state[1]; }
  std::int32_t burst_count() const { return weapon_state[1]; }
  std::int32_t& prism_supporters() { return weapon_state[2]; }
  std::int32_t prism_supporters() const { return weapon_state[2]; }
  std::int32_t& prism_support_target() { return weapon_state[3]; }
  std::int32_t prism_support_target() const { return weapon_state[3]; }

  friend bool operator==(const Building&, const Building&) = default;
};

// A building whose sale completed: it died with its sale still marked.
inline bool building_sold(const Building& b) {
  return b.selling && b.state == kBuildingDestroyed && b.sell_elapsed >= b.buildup_duration;
}

// One structure type. The building art loader fills it from the rules and art files (the weapon
// resolver completes the weapons, occupancy and abilities); the World keeps a copy per match,
// addressed by roster index. Maps build their own structures outside the roster with the same
// defaults.
struct BuildingTypeDef {
  std::string name;  // the rules section id
  std::int32_t foundation_w = 1;
  std::int32_t foundation_h = 1;
  std::int32_t strength = 1;
  std::int32_t armor = 0;
  std::int32_t cost = 0;
  std::int32_t own_cost = 0;  // the cost less the free unit that comes with the structure
  std::int32_t power = 0;     // positive supplies, negative drains
  std::int32_t adjacent = 2;  // placement distance in cells
  std::int32_t tech_level = 0;  // 0 or less: never offered on the sidebar
  bool construction_yard = false;
  std::vector<std::string> prerequisites;  // upper case
  std::string image;
  std::string buildup;  // build-up sprite, empty when none
  std::string cameo;    // sidebar icon, empty when none
  std::string explosion;
  std::int32_t produce_cash_startup = 0;  // credits a capturer of a neutral one gains
  std::int32_t produce_cash_amount = 0;
  std::int32_t produce_cash_delay = 0;
  std::int32_t sight = 0;
  bool spy_sat = false;  // reveals the map to its owner
  bool unsellable = false;
  bool click_repairable = true;
  bool crewed = false;  // a sale leaves survivors
  std::int32_t deploy_facing = 128;  // a byte on the 256-step circle; the facing is it x 256
  bool ore_purifier = false;
  bool capturable = false;
  bool spyable = false;
  bool unit_repair = false;
  // What it produces: 0 nothing, 1 infantry, 2 vehicles, 3 ships, 4 aircraft.
  std::int32_t factory_kind = 0;
  std::int32_t soylent = 0;  // a fixed sale refund in place of the cost's share
  std::array<WeaponSlot, 2> weapons;  // primary, secondary
  bool armed = false;
  bool powered = false;
  std::int32_t rot = 0;
  bool turret = false;
  double guard_range = 0;  // cells
  bool can_be_occupied = false;
  bool can_occupy_fire = false;
  std::int32_t max_occupants = 0;
  bool bridge_repair_hut = false;
  bool wall = false;
  bool insignificant = false;
  BldTypeW5 w5;  // ability settings, filled with the weapons
  std::int32_t damage_levels = 0;  // at least 1 for a wall, 0 for everything else
  std::string powers_unit_image;  // image of the unit type it keeps running
  bool gate = false;

  // Set by the World's own wiring after loading, not by the art loader.
  bool prism_type = false;  // the rules' prism tower: charges, and its kind lends it beams
  bool overpowerable = false;
  std::int32_t delayed_fire_delay = 0;
  bool engineer_repairable = false;  // engineers may repair it while it stands neutral
  bool undeploys = false;            // sold, it may pack back into its vehicle

  friend bool operator==(const BuildingTypeDef&, const BuildingTypeDef&) = default;
};

// The cells of a foundation, row by row; empty for a size of 0 or less.
std::vector<Cellxy> foundation_cells(int x, int y, int width, int height);

// The cells a structure may stand on for good: 1 where the land type (at most 11) is one
// `land_ok` allows and no exclusion grid is set; an exclusion grid shorter than the cell index
// does not exclude it. `land_ok` holds one flag for each of the 12 land types.
std::vector<std::uint8_t> buildable_static(const std::vector<std::uint8_t>& land,
                                           const std::vector<std::uint8_t>& blocked,
                                           const std::vector<std::uint8_t>& ramps,
                                           const std::vector<std::uint8_t>& extra,
                                           const bool* land_ok);

// The sprite frame of a standing structure: 1 (damaged) once its strength ratio is at or below
// `damaged_ratio`, for sprites of at least 4 frames.
int building_frame(const Building& b, int frame_count, double damaged_ratio);

// The build-up frame: the sprite's second half holds the shadows, so only the first half counts.
int buildup_frame(const Building& b, int frame_count);

// Marks a live building destroyed; the record stays.
void kill_building(Building& b);

// Build-up and death clocks of one frame: a building under construction completes when its
// build time has passed, a destroyed one leaves the map a second after its death. Returns the
// buildings that completed in this frame.
std::vector<std::int32_t> step_buildings(std::vector<Building>& buildings, double dt);

}  // namespace qv7engine
