// The whole simulation state of one match. Built from a parsed map, configured once, then
// advanced by the step and changed by commands. A plain value object: it owns every member
// by value and holds one read-only pointer, to its map.
//
// The members are public and their order is fixed: the save writer and the sync hash visit
// them by name in this order, and the steps of every layer read them directly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/ai_house_config.h"
#include "engine/world/an_world.h"
#include "engine/world/anim_seq.h"
#include "engine/world/building.h"
#include "engine/world/building_placement.h"
#include "engine/world/capture.h"
#include "engine/world/facing.h"
#include "engine/world/harvest.h"
#include "engine/world/house.h"
#include "engine/world/inf_anim.h"
#include "engine/world/mission.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"
#include "engine/world/pathfind.h"
#include "engine/world/projectile.h"
#include "engine/world/random.h"
#include "engine/world/special_records.h"
#include "engine/world/live_units.h"
#include "engine/world/step_profile.h"
#include "engine/world/unit.h"
#include "engine/world/unit_combat.h"
#include "engine/world/unit_loco.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/veterancy.h"
#include "engine/world/world_records.h"

namespace qv7assets {
struct MapFile;
struct Palette;
struct MapCell;
enum class LandType : std::uint8_t;
}  // namespace qv7assets

namespace qv7engine {

struct PathTerrain;
class AiQuarryIndex;
struct MoveRequest;
class OrderCellsBatch;

// Placement-check context of the economy and the computer players (not saved).
struct PlaceQuery {
  const std::vector<std::uint8_t>* build_static = nullptr;
  const OreField* ore = nullptr;
  bool ai = false;
  // The pointers refer into their own World, so two Worlds compare by the flag alone.
  friend bool operator==(const PlaceQuery& a, const PlaceQuery& b) { return a.ai == b.ai; }
};

struct InfTables {
  std::int32_t friendly_house = 0;
  double idle_scale = 0.15;
  std::map<std::string, InfTable> tables;
  friend bool operator==(const InfTables&, const InfTables&) = default;
};

class World {
 public:
  using HouseRec = qv7engine::HouseRec;
  using AllyChange = qv7engine::AllyChange;
  using VetEvent = qv7engine::VetEvent;
  using FireEvent = qv7engine::FireEvent;
  using GarrisonEvent = qv7engine::GarrisonEvent;
  using EnteredEvent = qv7engine::EnteredEvent;
  using FragEvent = qv7engine::FragEvent;
  using HouseAiRec = qv7engine::HouseAiRec;
  using LandSpeedRules = qv7engine::LandSpeedRules;
  using CombatW7Rules = qv7engine::CombatW7Rules;
  using AnWorld = qv7engine::AnWorld;
  using Crate = qv7engine::Crate;

  // ---- Player rules: sides -------------------------------------------------------------
  // A house's side: 0 for the countries with Side=DIZ in the rules (the allied countries), 1
  // for those with Side=Vuv.
  using Side = std::int32_t;
  using CrateEvent = qv7engine::CrateEvent;
  using HouseSuperweapon = qv7engine::HouseSuperweapon;
  using TechIncome = qv7engine::TechIncome;
  using AbilityEvent = qv7engine::AbilityEvent;
  using DeployEvent = qv7engine::DeployEvent;
  using PendingHarvestEvent = qv7engine::PendingHarvestEvent;

  static constexpr int kDefaultHouseCount = 3;

  explicit World(const qv7assets::MapFile& map);
  // Copying, moving, comparing and destroying a World walk every member: defined once in
  // world_copy.cpp rather than emitted again by every file that copies or destroys one.
  ~World();
  World(const World&);
  World& operator=(const World&);
  World(World&&);
  World& operator=(World&&);

  // ---- Construction and types -----------------------------------------------------------
  void refresh_building_types(const std::vector<BuildingTypeDef>& types);
  const std::vector<BuildingTypeDef>& building_types() const {
    return types_.empty() ? lookup_types_ : types_;
  }
  const std::vector<Unit>& units() const { return units_; }
  const std::vector<Building>& buildings() const { return buildings_; }
  bool valid_unit(int i) const { return i >= 0 && static_cast<std::size_t>(i) < units_.size(); }
  bool valid_building(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < buildings_.size();
  }
  bool on_map(int x, int y) const { return x >= 0 && y >= 0 && x < grid_w_ && y < grid_h_; }
  int cell_level(int x, int y) const;

  // ---- Passability, terrain and speed grids ---------------------------------------------
  // Per-cell land types split the land grid into land, water and beach marks.
  void set_water_terrain(const std::vector<qv7assets::LandType>& land_types);
  void set_land_terrain(const std::vector<qv7assets::LandType>& land_types);
  void block_water_footprint(int x, int y, int w, int h);
  // Land, water and beach together, rebuilt on each request.
  const std::vector<std::uint8_t>& amphib_grid();
  bool walkable(int x, int y) const;
  bool group_can_enter(const std::vector<std::int32_t>& units, int house, int x, int y) const;
  void arm_land_speed(const std::vector<std::uint8_t>& speed_grid,
                      const std::vector<std::uint8_t>& ramp_grid, const LandSpeedRules& rules);
  int speed_land_at(int x, int y) const;
  bool low_bridge_road(int cell) const;
  double unit_speed_cps(int unit) const;
  // The land grid with standing crushable walls open, and the corner grid with them closed.
  const std::vector<std::uint8_t>& crush_grid();
  const std::vector<std::uint8_t>* crush_leak();
  void step_wall_crush();

  // ---- Feature switches ----------------------------------------------------------------
  void enable_projectiles(const ProjectileRules& rules);
  void register_ability_profile(const std::string& name, const AbilityProfile& profile);

  // ---- Units and buildings --------------------------------------------------------------
  Unit& add_unit(int x, int y, const std::string& image, int frame);
  Unit& add_combat_unit(int x, int y, int owner, const UnitCombat& profile);
  Unit& add_harvester(int x, int y, int owner, const UnitCombat& profile, bool teleports,
                      int capacity);
  void consume_unit(int i);
  int unit_at_cell(int x, int y) const;
  int add_building(int type, int x, int y, int w, int h, int owner, int strength, int armor,
                   double build_time, bool complete, int sight, bool reveals);
  int building_at_cell(int x, int y) const;
  void subcell_register(int unit);
  void enable_subcells();
  void place_in_spot(int unit, int spot);
  void update_sub_offsets();
  void ability_bind_unit(int unit);

  // ---- Movement, move orders and unit orders --------------------------------------------
  // The movement part of a logic frame (dt seconds): movement step and scatter requests.
  void step_movement(double dt);
  void order_unit_move(int unit, int x, int y);
  void group_move(int house, const std::vector<std::int32_t>& units, int x, int y);
  void order_stop(int unit);
  void order_guard(int unit);
  void order_scatter(int unit, bool blocked);
  void set_unit_owner(int unit, int house);
  void group_stop(int house, const std::vector<std::int32_t>& units);
  void group_guard(int house, const std::vector<std::int32_t>& units);
  void group_scatter(int house, const std::vector<std::int32_t>& units);
  int scatter_cell_layer(int unit, int x, int y);
  bool scatter_cell_ok(int unit, int x, int y);
  bool may_order(int house, int unit) const;
  int unit_mission(int unit) const;
  bool incoming_scatters(int unit, bool force_a, bool force_b) const;
  void enter_idle_mode(int unit);
  bool order_deploy(int unit);
  bool order_fixed_wing(int unit, int target_unit, int target_building, int x, int y);

  // ---- Missions, retaliation and scatter ------------------------------------------------
  static MissionControl mission_control(int mission) { return qv7engine::mission_control(mission); }
  bool can_retaliate(int unit, int attacker_unit, int attacker_building) const;
  // Steps a standing unit one free neighbour cell away, trying the eight directions from
  // start on; false when none fits.
  bool scatter_to_neighbour(int unit, int start);
  void order_scatter_from(int unit, int fx, int fy);
  int help_value(int unit, int attacker, int team_bits) const;
  void call_for_help(int house, int victim_unit, int victim_building, int attacker);
  // Computer orders: attack a live enemy unit, or a standing enemy building.
  void ai_order_attack(int unit, int target);
  void ai_order_attack_building(int unit, int building);
  void w7_override_attack(int unit, int attacker_unit, int attacker_building);
  void wake_unit(int unit);
  void group_attack_move(int house, const std::vector<std::int32_t>& units, int x, int y);
  void step_missions_w7();

  // ---- Random streams -------------------------------------------------------------------
  void set_session_seed(std::uint32_t seed);
  std::uint32_t session_stream_seed(std::uint32_t base, std::uint32_t stream) const;

  // ---- Houses and alliances -------------------------------------------------------------
  int house_count() const {
    return houses_.empty() ? kDefaultHouseCount : static_cast<int>(houses_.size());
  }
  bool has_house_record(int h) const {
    return h >= 0 && static_cast<std::size_t>(h) < houses_.size();
  }
  int house_side(int h) const;
  int house_color(int h) const;
  int house_team(int h) const;
  bool house_combatant(int h) const;
  bool are_allied(int a, int b) const;
  bool allied_with(int a, int b) const;
  bool is_enemy(int a, int b) const;
  bool can_ally(int a, int b) const;
  bool alliance_toggle_allowed(int a, int b) const;
  bool human_commanded(int h) const;
  bool can_command(int player, int h) const;
  bool house_passive(int h) const;
  void set_house(int h, const HouseRec& rec);
  void ensure_houses_default();
  void grow_house_arrays(int n);
  void set_pair_alliance(int a, int b, bool allied);
  void set_ally_view(int a, int b, bool value);
  AllyChange make_ally(int a, int b);
  AllyChange make_enemy(int a, int b);
  AllyChange toggle_alliance(int a, int b);
  bool ai_enabled(int house) const;
  void ai_add_anger(int house, int other, int amount);
  bool house_low_power(int house) const;
  void enable_player_economy(int house, double credits);

  // ---- House colours --------------------------------------------------------------------
  qv7assets::Palette house_palette(const qv7assets::Palette& base, int house) const;

  // ---- Shroud, fog and playfield --------------------------------------------------------
  void enable_shroud(bool on);
  void step_visibility();
  void reveal_source(int house, int x, int y, int radius);
  void reveal_all_house(int house);
  void reshroud_house(int house);
  bool visible_at(int house, int x, int y) const;
  bool explored_at(int house, int x, int y) const;
  // How many of the map's cells explored_at reads as explored for `house`; in a single pass over
  // the house's grid, for counts taken every frame.
  int explored_cells(int house) const;
  // The house's explored grid as explored_at reads it, row by row: null when every cell of the
  // map reads explored (no such house, or one without a grid). A cell at or past the grid's
  // size reads unexplored.
  const std::vector<std::uint8_t>* explored_grid(int house) const;
  bool object_visible_at(int house, int x, int y) const;
  void set_playfield(bool active, bool enabled, int map_width, int local_x, int local_y,
                     int local_w, int local_h);
  void step_playfield();
  bool cell_in_playfield(int x, int y) const;
  void w5_gap_pass(int pass);

  // ---- Animation sets -------------------------------------------------------------------
  void set_anim(const std::string& image, const UnitAnimSeq& seq);

  // ---- Victory and defeat ---------------------------------------------------------------
  void enable_victory(bool on, bool short_game);
  bool house_defeated(int h) const;
  int winning_team() const { return winning_team_; }
  bool building_insignificant(const Building& b) const;
  bool building_is_wall(const Building& b) const;
  void step_victory();
  void victory_end_check();

  // ---- Veterancy ------------------------------------------------------------------------
  void enable_veterancy(const VeterancyRules& rules, const std::vector<std::int32_t>& costs);
  void init_unit_vet(int unit);
  void refresh_vet_stats(int unit);
  void credit_kill(int killer, int victim_house, int worth, double victim_value, bool no_credit);
  void step_veterancy();
  std::vector<VetEvent> take_vet_events();

  // ---- House combat modifiers and legal targets -----------------------------------------
  double house_firepower_mul(int house) const;
  double house_rof_mul(int house) const;
  int house_rof_frames(int house, int frames) const;
  void set_house_handicap(int house, double firepower, double rof);
  void set_house_iq(int house, int iq);
  int house_iq(int house) const;
  bool legal_threat_unit(int house, int unit) const;
  bool legal_threat_unit(int house, const Unit& u) const;
  bool legal_threat_building(int house, int building) const;
  bool legal_threat_building(int house, const Building& b) const;
  void set_building_target_flags(int building, bool insignificant, bool legal_target);
  bool psionic_target_ok(int unit) const;

  // ---- Bridges, decks and gates ---------------------------------------------------------
  // Low bridges: the per-cell piece grid, changing a piece, and who dies with it.
  void set_bridges(const std::vector<int>& overlay_ids, const std::vector<qv7assets::LandType>& tile_land);
  int bridge_overlay_at(int x, int y) const;
  // How many map cells bridge_overlay_at reads a piece on, in a single pass over the grid.
  int bridge_overlay_cells() const;
  void set_bridge_cell(int x, int y, int id);
  void low_bridge_cell_kill(int x, int y, bool destroyed);
  void bridge_kill_unit(int unit);
  int repair_bridge_near(int building);
  // High bridges and their decks.
  void set_high_bridges(std::vector<std::uint8_t> grid);
  bool high_bridge_cell(int x, int y) const;
  bool high_bridge_destroyed(int x, int y) const;
  int deck_z(int x, int y) const;
  // The deck grid of a movement domain (0 land, 1 water, 2 amphibious); null for water
  // units and maps without high bridges. Refreshed in place when the bridges changed.
  const std::vector<std::uint8_t>* deck_grid(int domain);
  void sync_deck_layer(Unit& unit);
  int break_high_bridge(int x, int y);
  void high_bridge_cell_kill(int x, int y);
  // Damage, breaks, repair and counts of both kinds.
  int bridge_explosion(int x, int y, int damage, bool hits_bridges, int z);
  int bridge_area_roll(double x, double y, int damage, int flags, int z);
  int force_bridge_break(int x, int y);
  bool bridge_needs_repair_near(int building) const;
  int repair_high_bridge_near(int building);
  int bridge_cells_destroyed() const;
  // Gates open to a house, as sorted cell indices.
  void open_gates_for(int house, std::vector<int>& cells) const;
  // The layered terrain of a unit's path searches, filled into `terrain` with its open gates
  // kept in `gates`; null when the unit's searches are flat.
  PathTerrain* terrain_for(const Unit& unit, PathTerrain& terrain, std::vector<int>& gates);
  // A unit's death outside combat (no killer: -1).
  void ability_kill_unit(int unit, int killer);
  // Whether a unit may stand on a cell: fliers anywhere on the map, boats on water, amphibious
  // units on land, water or beach, the rest on land.
  bool unit_can_enter_cell(int unit, int x, int y) const;

  // ---- Target choice, acquisition and turrets ------------------------------------------
  // Whether a disguised unit passes for a friend in the eyes of a house.
  bool disguise_fools(int house, const Unit& u) const;
  // Whether a cell counts as water when choosing a weapon against what stands on it.
  bool an_victim_naval_cell(int x, int y) const;
  // Whether a house may give orders to what an owner has (-1 orders everything).
  bool may_order_owner(int house, int owner) const;
  // Sets a unit's attack target; the caller has validated both.
  void commit_attack_target(int unit, int target_unit, int target_building);
  void group_attack(int house, const std::vector<std::int32_t>& units, int target);
  void group_attack_building(int house, const std::vector<std::int32_t>& units, int building);
  bool unit_can_damage_building(int unit, int building) const;

  // ---- Damage model and walls -----------------------------------------------------------
  // Wall overlays of map cells: registered by the map set-up, hit by area hits, destroyed
  // cells opened at the start of the next frame.
  void mark_wall_overlay(int x, int y, int strength, int stages, bool wood);
  int wall_overlay_stage(int x, int y) const;
  void w6_overlay_wall_hit(int x, int y, int wall_flags, int damage);
  void w6_overlay_reduce(int x, int y, int wall_damage);
  void w6_apply_wall_kills();

  // ---- Projectiles and rockets ---------------------------------------------------------
  // Shots in flight at 15 steps per second; events queue for the presentation.
  std::vector<ProjectileEvent> take_projectile_events();
  void step_projectiles(double dt);
  void step_projectiles_frame();
  void launch_projectile(int unit, int target_unit, int target_building);
  void init_homing(Projectile& p, const ProjectileSpec& spec, int speed);
  bool homing_target(const Projectile& p, ProjPoint& out) const;
  void detonate_projectile(const Projectile& p);
  // The proxy shooter of one structure and one weapon slot (alive false: never found by scans).
  Unit defense_shooter(int building, int slot) const;

  // ---- Garrisons ------------------------------------------------------------------------
  // Occupier infantry inside an occupiable structure: out of the map, firing from inside.
  int neutral_house() const;
  bool can_occupy(int unit, int building) const;
  bool campaign_can_occupy(int building) const;
  bool garrison_red(const Building& b) const;
  void order_occupy(int unit, int building);
  int group_occupy_count(int house, const std::vector<int>& units, int building) const;
  int group_occupy(int house, const std::vector<int>& units, int building);
  void occupy_now(int unit, int building);
  bool campaign_occupy_now(int unit, int building);
  void sync_garrison_owner(int building);
  bool garrison_attack(int house, int building, int unit, int target_building);
  bool garrison_firing(int building) const;
  // The caller passes a valid building.
  double garrison_range(int building) const;
  std::vector<GarrisonEvent> take_garrison_events();
  // Throws the occupants out onto the ring around the foundation; with `force` they are set
  // down at the foundation's last cell rather than removed when no ring cell is free.
  void unload_occupants(int building, bool force);
  // The nearest free cell from which a unit leaves a host at (x, y) on a layer; (-1, -1)
  // when there is none. The layer of the found cell goes to `out_layer` when given.
  Cellxy nearest_exit_from_host(const Unit& unit, int x, int y, int layer, int* out_layer);
  // The garrisons' own fire for one frame, structures in index order.
  void step_garrison_combat(double dt);

  // ---- Base defences -------------------------------------------------------------------
  // Every complete armed structure keeps or acquires a target, turns, charges and fires;
  // shots and prism supports are queued as fire events.
  void step_building_combat(double dt);
  // Exactly one of target_unit and target_building is meaningful; the other is -1.
  void launch_defense_projectile(int building, int target_unit, int slot, int target_building);
  // A charged shot at a unit, stronger for every prism supporter; false when nothing fired.
  bool w5_prism_fire(int building, int target_unit, int slot);
  bool defense_power_ok(int house) const;
  // Whether a structure's power need is met; the caller passes a valid building.
  bool w5_power_online(int building) const;
  std::vector<FireEvent> take_fire_events();

  // ---- Depth step and cell attacks ------------------------------------------------------
  // The per-frame step of the structure depth: shots at cells, walking in, garrisons, their fire.
  void step_depth(double dt);
  void order_attack_cell(int unit, int x, int y);
  // How many listed units were eligible (commandable and not carried).
  int group_attack_cell(int house, const std::vector<int>& units, int x, int y);

  // ---- Tech structures and stolen technology -------------------------------------------
  // Income of a structure every `interval_frames` logic frames; one record per structure.
  void register_tech_income(int building, int amount, int interval_frames);
  // Stolen technology only grows: the bits are ORed into the house's entry.
  void grant_stolen_tech(int house, std::uint8_t bits);
  std::uint8_t stolen_tech_bits(int house) const;
  // Types needing technology the house has not stolen get tech level 0, the rest their own.
  void apply_stolen_tech_gate(std::vector<UnitTypeDef>& units, int house) const;

  // ---- Engineers, spies, disguises, service depots and powered units --------------------
  using InfiltratePurpose = qv7engine::InfiltratePurpose;
  bool unit_is_engineer(int unit) const;
  bool unit_is_spy(int unit) const;
  // 0 nothing, 1 capture, 2 repair, 3 defuse, 4 repair the bridge near a hut.
  int engineer_action(int unit, int building) const;
  bool spy_can_infiltrate(int unit, int building) const;
  void order_engineer_capture(int unit, int building);
  void order_spy_infiltrate(int unit, int building, InfiltratePurpose purpose, double value,
                            int param);
  bool infiltrate_building(int building, int house, InfiltratePurpose purpose, double value,
                           int param);
  bool capture_building(int building, int house, int bonus);
  // Gives up an entry order the unit cannot reach: it guards where it stands.
  void abandon_unreachable_entry(int unit);
  void set_disguise(int unit, const std::string& type, int house);
  void clear_disguise(int unit);
  bool depot_wants(int house, const std::vector<std::int32_t>& units, int depot) const;
  int group_depot(int house, const std::vector<std::int32_t>& units, int depot);
  int depot_client(int depot) const;
  bool depot_servicing(int house) const;

  // ---- Radiation ------------------------------------------------------------------------
  // Sizes the radiation grid to the map the first time it is found empty (and the map is not).
  void rad_init_for_map();
  // The radiation part of the ability frame: ages the field, and on application frames hurts
  // every unit in play that stands in it, does not fly and is not immune.
  void step_radiation();
  // Damage to one unit from the ability layer; a death kind of -1 keeps the unit's own.
  void ability_damage_unit(int unit, int damage, int death_kind);

  // ---- Abilities: damage, deaths, the frame step, deploying and parasites ----------------
  // Area damage of an ability weapon at (x, y) cells on behalf of `unit` (-1 none); a height
  // of kAbilityGroundZ takes the unit's own, or the ground's.
  void ability_area_damage(int unit, double x, double y, const WeaponSpec& spec, int damage,
                           int z);
  void ability_area_damage(double x, double y, const WeaponSpec& spec, int damage, int z);
  void ability_damage_building(int building, int damage);
  // Takes a unit out of the match without a death; its parasite gets out or is lost.
  void ability_erase_unit(int unit);
  // Leaves the building at 1 strength with a C4 blast due after the delay of the distance.
  void ability_delay_kill(int building, const WeaponSpec& spec, double distance);
  // Death weapons, bombs and parasites of the units and buildings that died.
  void ability_death_pass();
  // Makes the weapon the unit's current one; returns the damage it now deals.
  int ability_apply_weapon_fields(int unit, const WeaponSpec& spec);
  void teleport_unit(int unit, int x, int y);
  // Height of the unit in leptons: its ground or deck, plus its altitude when flying.
  int unit_abs_z(int unit) const;
  // Carries out the unit's pending ability shot.
  void ability_fire_event(int unit);
  // Lets the host's parasite go, or destroys it with `kill`; true when it is gone.
  bool parasite_exit(int host, bool kill);
  std::vector<AbilityEvent> take_ability_events();
  void ability_event(AbilityEventKind kind, int first, int second, int value, int value2,
                     bool on_building);
  // Puts a unit that was off the map down on a cell of a layer (1 the deck) and claims it.
  void ability_set_down(int unit, int x, int y, int layer);
  // A parasite leaves its host from (x, y): set down nearby (true), or lost when there is no
  // room (false).
  bool parasite_leave(int parasite, int host, int x, int y, int layer, bool set_destination);
  void ability_step_gunners();
  void ability_step_pending_shots();
  void ability_step_deploy_fire();
  void ability_step_parasites();
  void ability_step_erase_links();
  void ability_step_erasing_units();
  void ability_step_erasing_buildings();
  void ability_step_bombs();
  void ability_step_freezes();

  // ---- Ore and harvesting --------------------------------------------------------------
  // The economy's building types and refineries, ore values and growth settings.
  void set_economy(std::vector<BuildingTypeDef> types, std::vector<std::int32_t> refineries,
                   OreValues values, double growth_interval_s, double growth_rate,
                   double spread_rate);
  void group_harvest(int house, const std::vector<std::int32_t>& units, int x, int y);
  void group_return(int house, const std::vector<std::int32_t>& units);
  // Hands out a house's income account and empties it.
  double take_income(int house);
  std::vector<PendingHarvestEvent> take_harvest_events();

  // ---- House economy, production, factories and power -----------------------------------
  // A human house's economy: its record, the money accessors and the frame step.
  HouseEcon& econ_slot(int house);
  void set_player_econ_rules(int house, PlayerEconRules rules);
  bool econ_active(int house) const;
  bool player_economy(int house) const;
  HouseEcon* econ(int house);
  const HouseEcon* econ(int house) const;
  double player_wallet(int house) const;
  const PlayerEconRules* player_econ_rules(int house) const;
  double credits(int house) const;
  void set_wallet(int house, double amount);
  double econ_factory_speedup(int house, const std::vector<std::int32_t>& factories,
                              double divisor) const;
  void step_player_econ(int house, double dt);
  // The same with the house's structures already summed up.
  void step_player_econ(int house, double dt, const BaseSummary& base);
  bool econ_stepped(int house) const;
  void econ_refill(int house, int cat);
  void econ_launch_ready_units(int house);
  // The production commands and the sidebar's queries; all refuse a computer-run house.
  EconResult econ_produce(int house, QueueCat cat, int item);
  EconResult econ_suspend(int house, QueueCat cat);
  EconResult econ_abandon(int house, QueueCat cat, int item, bool all);
  EconResult econ_place(int house, QueueCat cat, int x, int y);
  bool econ_place_building(int house, int type, int x, int y);
  bool econ_can_build(int house, QueueCat cat, int item) const;
  int econ_queued_count(int house, QueueCat cat, int item) const;
  bool econ_held(int house, QueueCat cat) const;
  bool econ_set_primary(int house, int building);
  bool econ_set_rally(int house, int building, int x, int y);
  bool econ_power(int house, int building, int mode);
  // Factories and the launch of finished units.
  void set_primary(int building, const std::vector<std::int32_t>& factories);
  void set_rally(int building, int x, int y);
  bool factory_category_lost(const std::vector<std::int32_t>& factories, int house) const;
  int launch_unit(int factory, int factory_type, const UnitCombat& profile);
  // Power switching, construction yards, outcomes and resignation.
  bool set_building_power(int building, int mode);
  bool econ_conyard_alive(int house) const;
  void resign_house(int house);
  // The player's placement, with the house's rules applied.
  PlacementCheck econ_placement(int house, int type, int x, int y) const;

  // ---- Repair and sell -------------------------------------------------------------------
  // Click repair: mode below 0 toggles, 0 stops, above 0 starts.
  bool set_repair(int building, int house, int mode);
  bool begin_sell(int building, int house, bool refuse);
  // Logic frames the repair and sell step has counted; the repair cursor animates by it.
  std::uint64_t repair_frame() const { return repair_frame_; }
  // Refund, survivors and removal at the end of a sale.
  void complete_sell(int building);
  void add_sale_survivors(const std::vector<Cellxy>& cells, int owner, int side, int count);
  // An engineer's repair: full strength at once.
  bool repair_building(int building, int house);
  void set_house_repair_delay(int house, int delay);
  void set_survivor_crew(int side, const UnitCombat& profile);
  // ---- Construction vehicles: deploy and undeploy ---------------------------------------
  bool is_mcv(int unit) const;
  // Whether the unit's building would fit centred on (x, y); the foundation's top-left is
  // written out also when it does not.
  bool can_deploy_at(int unit, int x, int y, int& left, int& top) const;
  bool order_deploy_mcv(int unit);
  void finish_deploy(int unit);
  // A sold construction yard that turns back into its vehicle; false when it does not.
  bool try_undeploy(int building);
  void set_undeploy_unit(int building_type, const UnitCombat& profile);
  std::vector<DeployEvent> take_deploy_events();
  void reshroud_area(int house, int x, int y, int radius);

  // ---- Crates: switching on and random placement --------------------------------------
  struct CrateConfig {
    CrateRules rules;
    std::uint32_t seed = 0;
    std::int32_t players = 0;  // sets how many crates lie at the start
    std::vector<UnitCombat> units;  // what a unit crate may grant
    bool initial_crates = false;
  };
  // Needs veterancy, whose frame counter times the crates; false while it is off.
  bool enable_crates(const CrateConfig& config);
  bool place_random_crate();
  // In the grid, without ore, structure or crate.
  bool crate_cell_valid(int x, int y) const;
  // The first free cell of the land (or water) grid in rings around (x, y).
  bool crate_nearby_cell(int x, int y, bool water, int& ox, int& oy) const;
  bool cell_is_water(int x, int y) const;
  // A crate of a given powerup (-1: drawn when collected) at or near a cell.
  bool place_crate(int x, int y, int powerup);
  // Fills the slot at exactly (x, y) when the cell may hold a crate.
  bool crate_slot_place(int slot, int x, int y, int powerup);
  void collect_crate(int slot, int unit);
  std::vector<CrateEvent> take_crate_events();

  // ---- Air and naval layer and flight model ---------------------------------------------
  // The height a jumpjet must clear ahead of it, in leptons relative to its own cell.
  int jumpjet_floor(const Unit& unit) const;
  // Sub-steps of the layer's frame, in the order step_air_naval runs them.
  void an_step_naval(double dt);
  void an_step_waves();
  void an_step_distributed_fire();
  void an_step_spawners(double dt);
  void an_step_fixed_wing(double dt);
  void an_step_parachutes(double dt);
  void an_step_deaths(double dt);

  // ---- Naval specials, sonic waves, rockets and distributed fire -------------------------
  // The aim point of a live unit outside any transport (its height: flying, on a deck or
  // 0), else of a standing building's centre; false when neither is there.
  bool rocket_target_point(int unit, int building, double& x, double& y, double& z) const;
  // Kind 1: the rocket bursts at its nose; kind 2: it was shot down and only falls.
  void rocket_explode(int rocket, int kind);
  // One frame of a rocket's flight; the fixed-wing step runs it for every rocket in flight.
  void an_step_rocket(int unit);
  // A rocket just made by its launcher takes the launcher's target and starts its flight.
  void an_launch_rocket(int rocket, int carrier);
  void an_step_naval_repair();
  void an_wave_follow(SonicWave& wave);
  void an_wave_hit(const SonicWave& wave, double front);
  // Enemies the unit sees and can hit from where it stands, in table order.
  std::vector<std::int32_t> an_fire_candidates(int unit) const;

  // ---- Transports, cargo, open-topped fire, paradrops and drop planes -------------------
  // A unit in the air under a parachute names this carrier: it counts as carried until it
  // lands.
  static constexpr std::int32_t kParachuteCarrier = 1073741822;
  void group_enter_transport(int house, const std::vector<std::int32_t>& units, int transport);
  // Only the transport's own house boards this way.
  bool order_board(int unit, int transport);
  void group_unload(int house, const std::vector<std::int32_t>& units);
  void order_unload(int transport);
  // A unit made already aboard (a map's preloaded passengers); -1 when the transport is gone.
  int add_unit_in_transport(int transport, int house, const UnitCombat& profile);
  std::vector<CargoEvent> take_cargo_events();
  // The passengers of open-topped transports fire from inside; the last stage of step_w5.
  void w5_step_open_topped();
  int spawn_drop_plane(const std::string& type, int house, int sx, int sy, int dx, int dy, int ex,
                       int ey);
  // One jumper leaves the plane over the drop zone; false when none could this time.
  bool an_para_jump(int plane);
  void para_start(int unit, double height);

  // ---- Fixed-wing aircraft, spawners and airstrikes -------------------------------------
  // Sends a fixed-wing aircraft off the nearest map edge; an airport-bound one without leave
  // permit crashes instead.
  bool order_leave_map(int unit);
  // Brings a live aircraft down: the death step lets it fall and explode with its strength.
  void an_crash_alive(int unit);
  // A new unit of a registered type for the house at the cell (clamped to the map); -1 when
  // the type is not registered.
  int an_spawn(const std::string& type, int house, int x, int y);
  void an_spawn_launch(int carrier, int slot);
  void an_spawn_tick(int carrier);
  void an_spawn_owner_lost(int carrier);
  void an_spawn_reset_target(int carrier);
  // Designators call strike planes on the enemy structure they attack.
  void w5_step_airstrike();

  // ---- Superweapons: grants, charge, fire and strikes ------------------------------------
  // Every entry point answers null, false or zero for a house it does not know.
  HouseSuperweapon* sw_rec(int house, SuperweaponType type);
  const HouseSuperweapon* sw_rec(int house, SuperweaponType type) const;
  const HouseSuperweapon* sw_state(int house, SuperweaponType type) const;
  const HouseSuperweapon* sw_state(int house) const;  // the house's first record
  bool sw_ready(int house, SuperweaponType type) const;
  bool sw_ready(int house) const;
  double sw_charge_fraction(int house, SuperweaponType type) const;
  double sw_charge_fraction(int house) const;
  std::vector<SuperweaponType> sw_types(int house) const;
  // Creates the record or refreshes it; either way its charge starts again from 0.
  void grant_superweapon(int house, SuperweaponType type, double recharge_secs, int damage,
                         double cell_spread, double percent_at_max, const SwVerses& verses);
  // The scene's grant: a type the house already holds keeps its charge.
  void grant_superweapon_type(int house, SuperweaponType type, double recharge_secs,
                              bool needs_power, int damage, double cell_spread,
                              double percent_at_max, const SwVerses& verses);
  void revoke_superweapon_type(int house, SuperweaponType type);
  void transfer_superweapon(int from_house, int to_house);
  void reset_superweapon(int house);
  // (x2, y2) is the chronosphere's destination, -1 otherwise. A refused fire stays ready.
  bool fire_superweapon_at(int house, SuperweaponType type, int x, int y, int x2, int y2);
  bool fire_superweapon(int house, int x, int y);
  // Map triggers: a storm or a single bolt without a charged superweapon.
  bool trigger_lightning_storm(int house, int x, int y);
  bool trigger_lightning_strike(int house, int x, int y);
  SwEvent an_event(SwEventKind kind, int house, SuperweaponType type, int x, int y, int x2,
                   int y2);
  int an_rand();
  // The paratroopers' drop plane for a fired paradrop.
  void an_paradrop(int house, SuperweaponType type, int x, int y);
  void an_step_strikes(double dt);
  void an_nuke_detonate(const SwStrike& strike);
  void an_storm_bolt(SwStrike& strike, int x, int y);
  void an_iron_curtain(int house, int x, int y);
  void an_chrono(int house, int x, int y, int x2, int y2);
  // Radius damage around (x, y) in cells; `height` in leptons above the ground.
  void an_area_damage(int house, double x, double y, int damage, double cell_spread,
                      double percent_at_max, const SwVerses& verses, bool hit_flyers,
                      bool spare_own, int height, int wall_flags, int inf_death);
  // Plain damage, no armour; nothing reaches an iron-curtained unit or building.
  void an_damage_unit(int unit, int damage, int killer, int inf_death);
  void an_damage_building(int building, int damage);

  // ---- Computer players -----------------------------------------------------------------
  // Makes the house a computer player with this configuration, kept unchanged from then on.
  // Its base and team state start afresh; its enemy, anger and age stay.
  void enable_ai_house(int house, AiHouseConfig config);
  // Replaces the house's plan by the map's base nodes and links standing buildings to them.
  void set_ai_base_nodes(int house, const std::vector<PlannedNode>& nodes);
  // Null unless the house is run by the computer.
  const AiBaseState* ai_state(int house) const;
  double ai_credits(int house) const;
  // The building type in the structure (0) or defense (1) queue; -1 when idle.
  int ai_producing(int house, int which) const;
  // The unit type in the infantry (0) or vehicle (1) queue; -1 when idle.
  int ai_unit_producing(int house, int which) const;
  bool ai_house_out(int house) const;
  // A standing counted building (not a wall, not insignificant) or a live unit.
  bool ai_house_alive(int house) const;
  bool ai_base_centre(int house, int& x, int& y) const;
  // The old owner's plan rebuilds a captured building; the new owner's plan takes it over.
  void ai_resync_captured_building(int building, int old_owner, int new_owner);
  // The house step's pieces: the base view, where a building may go, production and placing.
  BaseView make_ai_base_view(int house, const HouseAiRec& rec) const;
  bool ai_place_ready(int house, HouseAiRec& rec, int cat);
  bool ai_launch_unit_ready(int house, HouseAiRec& rec, int cat);
  bool ai_naval_spot_ok(int house, const HouseAiRec& rec, int type, int x, int y) const;
  Cellxy ai_naval_spot_scan(int house, const HouseAiRec& rec, int type) const;
  bool ai_cell_ok(int house, const HouseAiRec& rec, int type, int x, int y) const;
  // Repair, money and superweapons.
  bool ai_may_repair(int house, const Building& b) const;
  bool ai_repair_on(int building);
  void ai_raise_money(int house, HouseAiRec& rec);
  int ai_team_sw_state(int house, const HouseAiRec& rec, SuperweaponType type) const;
  int ai_sw_score_building(const HouseAiRec& rec, const Building& b) const;
  int ai_sw_score_unit(const HouseAiRec& rec, int unit) const;
  bool ai_sw_pick_target(int house, HouseAiRec& rec, int target, int quarry, Cellxy& out);
  void ai_try_fire_superweapon(int house, HouseAiRec& rec);
  // Anger from damage and the per-frame enemy upkeep.
  void ai_note_damage(bool is_building, int victim, int house, int damage);
  void ai_pick_enemy_house(int house, HouseAiRec& rec);
  // Units as the computer players see them.
  int ai_unit_type_of(const HouseAiRec& rec, int unit) const;
  std::vector<IdleUnitView> ai_idle_units(int house, const HouseAiRec& rec) const;
  int ai_team_need(const TeamInstance& team, const AimdData& aimd, int unit_type) const;
  // The members of the team's task force, or null when its type names none.
  static const std::vector<TaskForceMember>* ai_team_force(const TeamInstance& team, const AimdData& aimd);
  // Team commands and the quarry choices behind them.
  void ai_execute_team_command(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd);
  bool ai_quarry_exists(int house, const HouseAiRec& rec, int quarry) const;
  int ai_pick_quarry_unit(int house, int quarry, int x, int y, std::uint32_t& rng, bool can_hit_air) const;
  int ai_pick_quarry_building(int house, const HouseAiRec& rec, int quarry, int x, int y, std::uint32_t& rng) const;
  int ai_find_typed_building(int house, const HouseAiRec& rec, int code, bool hostile, int x, int y) const;
  // The water cell nearest (x, y) reachable over water from (x0, y0), as x + y * 65536; -1
  // when (x0, y0) is not water.
  int ai_nearest_reachable_water(int x0, int y0, int x, int y) const;
  InfiltratePurpose ai_infiltrate_purpose(int building) const;
  int ai_team_transport(const TeamInstance& team) const;
  // The team step's snapshots, and read access to a computer house's teams and triggers.
  void ai_fill_team_view(int house, const HouseAiRec& rec, const TeamInstance& team, const BaseView& base,
                         TeamView& view) const;
  void ai_fill_trigger_view(int house, const HouseAiRec& rec, TriggerView& view) const;
  const std::vector<TeamInstance>* ai_team_state(int house) const;
  // Teams the house has created so far, closed ones included; -1 unless run by the computer.
  std::int32_t ai_teams_created(int house) const;
  const AiTriggerState* ai_trigger_state(int house) const;

  // ---- Feature-wave-5 specials: arming, the frame's stages, gap cover, defusing, repair ----
  // Turns the specials on with these rules and profiles; every unit looks its profile up
  // again at the next step.
  void arm_w5(const RulesW5& rules, const W5Profiles& profiles);
  // Cells covered from the house by enemy gap generators that it has not explored.
  int w5_gap_hidden(int house) const;
  // Sends a unit to remove the timed bomb of a unit or building; false changes nothing.
  bool order_defuse(int unit, int target_unit, int target_building);
  void w5_step_defuse();
  void w5_step_repair_ifv(double dt);
  void w5_ai_pass();
  void w5_step_bind();
  void w5_step_self_heal();
  void w5_step_assault();
  void w5_step_overpowered();
  void w5_step_scatter();
  void w5_step_parasites();

  // ---- The logic frame ------------------------------------------------------------------
  // One logic frame of dt seconds (1/15 in every caller), every sub-step in its fixed order.
  void step(double dt);
  // The computer players' damage callback, installed with the World as user pointer.
  static void ai_damage_feed_cb(void* user, bool is_building, int victim, int house, int damage);
  // Sub-steps of the economy, the special mechanics and the computer players.
  void w6_step_powered_units();
  void step_crates();
  void step_cargo(double dt);
  void step_capture(double dt);
  void step_service_depots();
  void step_disguises();
  void w7_step_deploy_timers();
  void step_deploy(double dt);
  void step_flight(double dt);
  void step_air_naval(double dt);
  void step_superweapon(double dt);
  void step_tech_structures(double dt);
  void step_repair_sell(double dt);
  void step_w5(double dt);
  void step_ai_repair(double dt);
  void step_ai_houses(double dt);
  void step_ai_teams(double dt);
  void step_ai_unit_rules();
  void step_abilities(double dt);
  void step_player_economies(double dt);
  void step_house_outcomes();
  // The moves the combat step asked for: exact cells one by one, approaches as formations.
  void apply_combat_moves(const std::vector<MoveRequest>& moves);
  // Units ordered after a target stop where they stand once it is within reach.
  void stop_units_in_range();
  void step_infantry_anims(double dt);

  friend bool operator==(const World&, const World&);

  // ---- Members, in their fixed order ----------------------------------------------------
  bool ally_reveal_ = true;
  bool projectiles_enabled_ = false;
  ProjectileRules proj_rules_;
  ProjRng proj_rng_{0x9E3779B9u};
  std::vector<Projectile> projectiles_;
  std::vector<ProjectileEvent> proj_events_;
  double proj_accum_ = 0;
  std::int32_t proj_frame_ = 0;
  std::int32_t proj_seq_ = 0;
  bool vet_any_ = false;
  VeterancyRules vet_rules_;
  std::vector<std::int32_t> vet_building_costs_;
  std::uint64_t vet_frame_ = 0;
  std::vector<VetEvent> vet_events_;
  bool crates_any_ = false;
  CrateRules crate_rules_;
  GameRandom crate_rng_{0u};
  std::vector<UnitCombat> crate_pool_;
  std::vector<Crate> crates_;
  std::vector<CrateEvent> crate_events_;
  std::vector<HouseAiRec> ai_houses_;
  std::vector<HouseEcon> econ_;
  std::vector<PlayerEconRules> econ_rules_;
  std::vector<std::uint8_t> econ_rules_set_;
  std::vector<std::uint64_t> econ_rules_digest_;
  std::uint64_t human_mask_ = 1;  // house 0 is played by a person
  std::vector<std::uint8_t> victory_cheered_;
  std::vector<std::int32_t> house_outcome_;
  std::int32_t local_house_ = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> launch_events_;
  bool ai_any_ = false;
  std::vector<std::uint8_t> campaign_team_flags_;
  std::vector<std::uint8_t> help_marks_;
  std::vector<std::vector<HouseSuperweapon>> sw_houses_;
  AnWorld an_;
  bool sw_any_ = false;
  bool capture_any_ = false;
  std::vector<TechIncome> tech_income_;
  std::vector<std::int32_t> blackout_frames_;
  std::vector<std::uint8_t> produced_veteran_;
  std::vector<std::vector<std::uint8_t>> explored_;
  std::vector<std::vector<std::uint8_t>> visible_;
  bool fog_of_war_ = false;
  bool shroud_any_ = false;
  std::vector<std::uint8_t> map_reveal_;
  std::vector<HouseRec> houses_;
  std::vector<std::uint8_t> ally_pairs_;
  bool houses_configured_ = false;
  bool victory_enabled_ = false;
  bool short_game_ = true;
  bool allies_allowed_ = true;
  bool ally_change_allowed_ = true;
  bool game_over_ = false;
  bool observer_reveal_ = false;
  std::vector<std::uint8_t> house_defeated_;
  std::int32_t winning_team_ = -1;
  std::int32_t victory_defeats_seen_ = 0;
  bool cargo_any_ = false;
  std::vector<std::int32_t> player_orders_;
  std::vector<std::uint8_t> passive_houses_;
  PlayfieldW6 playfield_;
  std::vector<std::uint8_t> handicap_set_;
  std::vector<double> handicap_fp_;
  std::vector<double> handicap_rof_;
  std::vector<std::int32_t> house_repair_delay_;
  std::vector<double> house_repair_clock_;
  std::vector<std::vector<std::string>> ai_demand_ids_;
  std::vector<std::vector<std::int32_t>> ai_demand_counts_;
  std::vector<CargoEvent> cargo_events_;
  bool aircraft_any_ = false;
  const qv7assets::MapFile* map_ = nullptr;
  std::vector<Unit> units_;
  std::vector<Building> buildings_;
  std::vector<std::uint8_t> passable_;
  std::vector<std::int32_t> sw_quarry_;
  std::vector<std::uint8_t> wall_leak_;
  std::vector<std::uint8_t> crush_wall_;
  std::vector<std::uint8_t> wall_ov_type_;
  std::vector<WallOvType> wall_ov_types_;
  std::vector<std::uint8_t> wall_ov_stage_;
  std::vector<std::int32_t> w6_wall_kills_;
  std::vector<std::uint8_t> crush_grid_;
  std::vector<std::uint8_t> crush_leak_;
  std::vector<std::uint8_t> water_passable_;
  std::vector<std::uint8_t> beach_;
  std::vector<std::uint8_t> amphib_passable_;
  bool naval_any_ = false;
  Occupancy occ_;
  std::int32_t grid_w_ = 0;
  std::int32_t grid_h_ = 0;
  double move_cps_ = 3.0;
  bool land_speed_armed_ = false;
  std::vector<std::uint8_t> speed_land_;
  std::vector<std::uint8_t> ramp_;
  std::vector<std::uint8_t> build_static_;
  PlaceQuery place_query_{nullptr, nullptr, false};
  PlaceQuery ai_place_query_{nullptr, nullptr, true};
  std::vector<std::uint8_t> level_grid_;
  LandSpeedRules land_rules_;
  LocoRules loco_rules_;
  CrushRules crush_rules_;
  CombatW7Rules w7_rules_;
  std::vector<std::int32_t> house_iq_;
  std::vector<HitRec> w7_hits_;
  ElevRules elev_rules_;
  AnimSeqMap anims_;
  bool inf_anims_ = false;
  InfTables inf_tables_;
  std::int32_t rad_inf_death_ = -1;
  std::int32_t nuke_inf_death_ = -1;
  std::int32_t storm_inf_death_ = -1;
  std::vector<FragEvent> frag_events_;
  OreField ore_;
  OreRng ore_rng_;
  std::vector<BuildingTypeDef> types_;
  std::vector<std::int32_t> refinery_types_;
  std::vector<BuildingTypeDef> lookup_types_;
  std::int32_t ore_value_ore_ = 25;
  std::int32_t ore_value_gems_ = 50;
  double growth_interval_ = 0;
  double growth_pct_ = 0;
  double spread_pct_ = 0;
  double purifier_bonus_ = 0;
  HarvestScan harvest_scan_;
  std::vector<double> harvest_income_;
  std::vector<double> house_credits_;
  std::vector<PendingHarvestEvent> harvest_events_;
  RepairSellRules repair_rules_;
  bool repair_sell_any_ = false;
  std::uint64_t repair_frame_ = 0;
  std::vector<UnitCombat> survivor_crew_;
  std::vector<std::uint8_t> survivor_crew_set_;
  bool abilities_any_ = false;
  std::uint64_t ability_frame_ = 0;
  AbilityRules ability_rules_;
  std::map<std::string, AbilityProfile> ability_profiles_;
  RadField rad_;
  std::vector<std::int32_t> no_c4_types_;
  std::vector<std::string> side_disguise_;
  std::int32_t infantry_blink_disguise_ = 20;
  std::vector<AbilityEvent> ability_events_;
  std::vector<FireEvent> fire_events_;
  ProjRng combat_rng_{0x2545F491u};
  bool deploy_any_ = false;
  std::vector<double> buildup_totals_;
  std::vector<DeployEvent> deploy_events_;
  std::vector<std::int32_t> undeploy_types_;
  std::vector<UnitCombat> undeploy_units_;
  bool mcv_redeploys_ = false;
  bool skirmish_session_ = false;
  std::uint32_t session_seed_ = 0;
  WorldW5 w5_;
  std::vector<std::uint32_t> w5_hide_;
  std::vector<std::uint32_t> w5_own_;
  DepthRules depth_rules_;
  bool garrison_any_ = false;
  std::uint64_t garrison_shots_ = 0;
  std::vector<GarrisonEvent> garrison_events_;
  std::vector<EnteredEvent> entered_events_;
  bool track_entered_ = false;
  std::vector<std::int16_t> bridge_ovl_;
  std::vector<std::uint8_t> bridge_tile_land_;
  std::uint32_t bridge_version_ = 0;
  std::vector<std::uint8_t> deck_land_;
  std::vector<std::uint8_t> deck_amph_;
  std::uint32_t deck_ver_ = 0xFFFFFFFFu;
  std::vector<std::uint8_t> hbridge_;
  std::uint32_t bridge_rng_ = 0x42524447u;
  // Not state: a measurement of where the frames' time goes, when one is attached.
  StepProfileLink step_profile_;
  // Not state: the units alive as the frame began, for the frame's passes.
  LiveUnits live_units_;

 private:
  using CellGroups = std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>>;
  void step_movement(double dt, bool amphibious);
  void release_dead_unit_buffers();
  void free_dying_foundations();
  void queue_unit_fire_events();
  void step_ore_and_harvest(double dt);
  void combat_move(int unit, int x, int y);
  void move_groups(const CellGroups& groups, const std::vector<std::uint8_t>& grid,
                   const OrderCellsBatch& batch);
  const InfTable* inf_table_for(const Unit& u) const;
  void tick_infantry_table(int index, Unit& u, const InfTable& table, double dt);
  bool unit_alive_not_dying(int i) const {
    return valid_unit(i) && units_[static_cast<std::size_t>(i)].alive_not_dying();
  }
  const HouseAiRec* ai_record(int house) const;
  bool ai_counted_building(const Building& b, int house) const;
  bool ai_standing_own(const Building& b, int house) const;
  double ai_wallet(int house) const;
  bool ai_footprint_ok(int house, const AiHouseConfig& cfg, int type, int x, int y) const;
  bool ai_cell_unheld(int x, int y) const;
  bool ai_has_conyard(int house, const AiHouseConfig& cfg) const;
  void ai_spread_wallet(int house);
  void ai_take_wallet(int house);
  void ai_step_house(int house, double dt);
  void ai_tick_production(int house, HouseAiRec& rec, double dt);
  void ai_defend_base(int house, const HouseAiRec& rec);
  void ai_start_next_building(int house, HouseAiRec& rec);
  Cellxy ai_wall_cell(int house, const HouseAiRec& rec, int wall) const;
  bool ai_repair_first(int house);
  void ai_repair_decision(int house, HouseAiRec& rec, double dt);
  void ai_sell_damaged(int house, HouseAiRec& rec);
  bool ai_quarry_admits_building(const HouseAiRec& rec, int quarry, const Building& b) const;
  bool ai_quarry_admits_unit(int quarry, const Unit& u) const;
  bool ai_in_match(int house) const;
  bool ai_hostile_unit_owner(int house, int owner) const;
  bool ai_hostile_building_owner(int house, int owner) const;
  std::vector<std::uint8_t> ai_hostile_owners(int house) const;
  bool ai_has_attack_target(const Unit& u) const;
  void ai_send_specialist(const HouseAiRec& rec, int unit, int building);
  void ai_team_attack(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd,
                      const AiQuarryIndex& quarry_units);
  // The hostile units a house may pick as quarry, taken once for all its teams of a frame: its
  // own orders change none of them.
  std::vector<AiQuarryUnit> ai_quarry_units(int house) const;
  int ai_pick_quarry_unit_from(const AiQuarryIndex& candidates, int house, int quarry, int x, int y,
                               std::uint32_t& rng, bool can_hit_air) const;
  void ai_execute_team_command_with(int house, HouseAiRec& rec, TeamInstance& team, const TeamCommand& cmd,
                                    const AiQuarryIndex* quarry_units);
  bool ai_owns_active(int house, const std::vector<std::int32_t>& types) const;
  void ai_step_teams_of(int house, double dt);
  void ai_team_think(int house, HouseAiRec& rec);
  void ai_team_stuck_check(TeamInstance& t, const BaseView& base, std::uint32_t& rng, double dt);
  void ai_close_team(HouseAiRec& rec, const TeamInstance& t);
  bool ai_start_unit(int house, HouseAiRec& rec, int k);
  // `view` is the house's base view of this moment (the team step reuses it after).
  void ai_produce_for_teams(int house, HouseAiRec& rec, const BaseView& view);
  bool ai_target_point(const Unit& u, double& x, double& y) const;
  bool vet_applies(const Unit& u, Ability a) const;
  bool within_usable(int x, int y) const;
};

// Stream seed constants.
inline constexpr std::uint32_t kProjRngSalt = 0x04f8d29eu;
inline constexpr std::uint32_t kCombatRngSalt = 0x067db553u;
inline constexpr std::uint32_t kOreRngSalt = 0x6038500bu;
inline constexpr std::uint32_t kBridgeRngSalt = 0x629b623bu;
inline constexpr std::uint32_t kProjRngDefault = 0x9e3779b9u;
inline constexpr std::uint32_t kCombatRngDefault = 0x2545f491u;
inline constexpr std::uint32_t kOreRngDefault = 0x0ec0417au;
inline constexpr std::uint32_t kBridgeRngDefault = 0x42524447u;

}  // namespace qv7engine
