// A campaign mission's runtime: it sits beside the World for the whole mission, keeps a shadow
// record of every unit and building, raises the map's trigger events from what changed, runs the
// triggers and the map teams, and latches the mission's outcome. The in-game scene and the
// runtime's own operations read and write its members directly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "engine/ai/ai_base.h"
#include "engine/scenario/map_teams.h"
#include "engine/scenario/map_trigger.h"
#include "engine/scenario/map_trigger_system.h"
#include "engine/scenario/scenario_basic.h"
#include "engine/scenario/trigger_host.h"
#include "engine/save/host_section.h"
#include "game/campaign/camp_types.h"

namespace qv7engine {

class World;
struct UnitTypeDef;
struct Assets;
struct BuildingAssets;
struct UnitAssets;

namespace camp {

// What the in-game scene knows of the mission when it builds the runtime.
struct Launch {
  std::string map;
  std::string side;
  std::int32_t difficulty = 1;  // 0 easy, 1 normal, 2 hard; clamped where it indexes something
};

}  // namespace camp

class CampaignRuntime {
 public:
  // The shadow of one World unit or building, at the same index as its object.
  struct Track {
    std::int32_t tag = -1;  // index into the trigger data's tags, -1 none
    std::string type;       // rules id, upper case
    std::int32_t x = -1;    // cell last seen; -1 for buildings
    std::int32_t y = -1;
    std::int32_t strength = 0;
    bool gone = false;        // death or removal handled
    bool discovered = false;  // the discovered-by-player event was raised
    bool selected = false;    // the selected event was raised and the object is still selected
    std::int32_t team = -1;   // index into teams_
    bool hunting = false;
    bool scripted = false;          // placed by the runtime
    std::uint8_t damage_bits = 0;   // 1 first damage, 2 half strength, 4 quarter strength
    std::int32_t controlled = -1;   // unit held under mind control
    std::int32_t prior_owner = -1;  // owner before this unit was mind-controlled
    std::uint8_t hold = 0;          // 0 none, 1 asleep, 2 harmless
    bool powered_off = false;
  };

  // One live map team.
  struct Team {
    std::int32_t type = 0;    // team type in teams_data_
    std::int32_t script = 0;  // its script
    std::int32_t house = 0;   // engine house
    std::vector<std::int32_t> members;  // World unit indices
    MapTeamState state;
    std::int32_t dest_x = -1;
    std::int32_t dest_y = -1;
    std::int32_t order_frame = 0;
    bool recruiting = false;
    std::int32_t recruit_frame = 0;
    bool dropping = false;
  };

  // One unit to create for a team.
  struct Member {
    std::string type;
    bool carrier = false;
  };

  struct Objective {
    std::int32_t frame = 0;
    std::string text;
  };

  struct AudioReq {
    std::int32_t action = 0;
    std::string name;
    std::int32_t value = 0;
    std::int32_t waypoint = 0;
  };

  // Per house, the last object it built: a building type of the trigger data, and positions in
  // the vehicle, infantry and aircraft lists.
  struct LastBuilt {
    std::int32_t building = -1;
    std::int32_t vehicle = -1;
    std::int32_t infantry = -1;
    std::int32_t aircraft = -1;
  };

  CampaignRuntime() = default;
  // Builds the mission from its map: houses, placed objects, base plans and playfield, then
  // starts its triggers. Throws when the map cannot be read. The World must be built for the
  // map, and the rules INI must carry the map's rule sections over the game's.
  CampaignRuntime(const camp::Launch& launch, std::string data_dir, const qv7assets::MixFile& main_archive,
                  const qv7assets::MixFile& second_archive, World& world, Assets& assets, UnitAssets& unit_assets,
                  BuildingAssets& building_assets, const qv7assets::Rules& rules, const qv7assets::Art& art,
                  const qv7assets::Ini& rules_ini);
  CampaignRuntime(const CampaignRuntime&) = delete;
  CampaignRuntime& operator=(const CampaignRuntime&) = delete;
  virtual ~CampaignRuntime() = default;

  // Houses of the map turned into the World's houses, player first.
  void setup_houses();

  // Latches the mission's outcome (1 won, 2 lost) once; later calls change nothing.
  void flag_end(int outcome);
  // One logic frame of the mission; once the outcome's borrowed frames have run, nothing.
  void frame();

  // Lookups.
  int engine_house_of_name(std::string_view name) const;
  std::string building_type_id(int index) const;
  const std::string& unit_type(int unit) const;
  bool rules_flag_default(const std::string& section, const char* key, bool fallback) const;
  bool untracked_type(const std::string& type) const;
  bool mind_controller(const std::string& type);

  // Object tracking: tracks for new World objects, then the events of what changed.
  int sync_tracks();
  void poll_entered();
  void poll_objects();
  void raise_obj(Track& track, int event, int house);
  void raise_attacked(Track& track, int owner, int attacker);
  // For a team script: 0 no iron curtain, 1 ready with enough power, 2 charged past the
  // computer players' minor readiness mark.
  int iron_curtain_state(int house) const;

  // Creates a unit of the rules id for the house at or near (x, y); the World unit index, or -1
  // when the type does not resolve or no cell is found. Strength is on the 0..256 scale (0 or
  // less keeps full strength); a spot of 0 or more asks infantry for that sub-cell spot.
  int place_unit(const std::string& rules_id, int house, int x, int y, int strength, const std::string& tag,
                 const std::string& mission, bool far_fallback, int far_x, int far_y, int spot);

  // Cell searches. Kinds of nearest_enemy: 2, 6, 7, 9 buildings only, 4 infantry only, 5 vehicles
  // only, any other kind units then buildings.
  int nearest_enemy(int house, int x, int y, int kind, bool& is_building) const;
  bool free_water_near(int x, int y, int& found_x, int& found_y, int radius) const;
  bool far_cell(int x, int y, bool water, int hint_x, int hint_y, int& found_x, int& found_y) const;

  const std::vector<std::uint8_t>* selected_ = nullptr;
  camp::Launch launch_;
  std::string data_dir_;
  World* world_ = nullptr;
  Assets* assets_ = nullptr;
  BuildingAssets* building_assets_ = nullptr;
  const qv7assets::Ini* rules_ini_ = nullptr;
  qv7assets::Ini map_ini_;
  qv7assets::Ini base_rules_;
  ScenarioBasic basic_;
  // Empty until the runtime is built from a mission's files.
  std::optional<camp::Types> types_;
  MapTriggerData trigger_data_;
  MapTeamData teams_data_;
  MissionEnd end_;
  // Answers the trigger system's questions; events are raised only while there is one.
  std::unique_ptr<TriggerHost> host_;
  std::unique_ptr<MapTriggerSystem> triggers_;
  std::vector<std::string> house_names_;
  std::vector<std::int32_t> house_type_of_;
  std::vector<std::int32_t> listed_house_type_;
  std::vector<std::vector<PlannedNode>> base_nodes_;
  std::vector<std::string> vehicle_types_;
  std::vector<std::string> infantry_types_;
  std::vector<std::string> aircraft_types_;
  std::vector<std::int32_t> destroyed_units_;
  std::vector<std::int32_t> destroyed_buildings_;
  std::vector<LastBuilt> last_built_;
  std::vector<Track> unit_tracks_;
  std::vector<Track> building_tracks_;
  std::vector<Team> teams_;
  std::vector<Objective> objectives_;
  std::vector<std::string> log_;
  const std::vector<UnitTypeDef>* scene_roster_ = nullptr;
  mutable std::map<std::string, bool> mind_controllers_;
  mutable std::map<std::string, bool> untracked_;
  std::vector<std::uint8_t> production_state_;
  std::vector<AudioReq> audio_;
  std::vector<VisualRequest> visuals_;
  std::vector<std::string> weapon_names_;
  std::string team_note_;
  std::int64_t log_read_ = 0;
  std::int32_t player_side_ = 3;
  double player_credits_ = 0;
  double frame_clock_ = 0;
  std::int32_t frame_ = 0;
  std::int32_t reveal_radius_ = 9;
  std::int32_t placed_buildings_ = 0;
  std::int32_t placed_units_ = 0;
  std::int32_t skipped_objects_ = 0;
  std::int32_t teams_created_ = 0;
  std::int32_t raised_ = 0;
  bool placing_ = false;
  std::int32_t placing_veterancy_ = 0;
  std::vector<std::int32_t> preferred_target_;
  std::vector<std::uint8_t> fire_sale_;
  std::vector<std::string> lost_team_types_;
  MapLocalSize local_size_;
  bool local_size_set_ = false;
  std::int32_t playfield_changes_ = 0;
  std::vector<std::uint8_t> bridge_broken_;
  std::uint32_t bridge_version_seen_ = 0;
  std::int32_t team_units_skipped_ = 0;

  // Presentation, computer houses, checkpoint and the trigger host.
  class Host;
  // Turns the trigger lines written since the last call into audio requests, objectives and
  // cheers, copying every line into log_.
  void drain_log();
  // Makes computer players of the houses whose trigger flags ask for production or AI triggers.
  void arm_production_houses();
  // One INI text: the global AI data's task forces, scripts and teams followed by the map's
  // (a map definition replaces a global one of the same id whole), then both AI trigger lists.
  static std::string merged_ai_ini(const qv7assets::Ini& global, const qv7assets::Ini& map);
  CampaignHostSave capture() const;
  // False, with nothing changed, when the record does not fit the World or this mission.
  bool restore(const CampaignHostSave& save);

 private:
  // Steps of a frame.
  void wake_held_units();
  void scan_bridges();
  void store_team_demands();
  void order_hunters();
  void run_fire_sales();
  void store_team_flags();

  RaiseContext raise_context(int house) const;
  int mapped_house(int house) const;
  // A raise on the track's tag; the tag is forgotten once the raise reports it used up.
  void raise_on_tag(Track& track, int event, const RaiseContext& context);
  // The object left play: its tag's instance goes with it.
  void detach_track_tag(Track& track);
  void raise_damage_thresholds(Track& track, int strength, int full, int owner);
  int attacker_of(int owner, int unit_target, int building_target) const;
  void lose_team_member(Track& track, int unit);
  void poll_unit(std::size_t k);
  void poll_building(std::size_t b);

  // ---- Mind control, map teams and their scripts ----
 public:
  // The first pass of the object poll: completes the captures the World's combat marked and
  // releases units whose controller is lost, held elsewhere or over its limit.
  void poll_mind_control();
  // Releases the unit from the controller, back to its owner before the capture; with decide, a
  // computer owner gets a fate decision for it.
  void mc_free(int controller, int unit, bool decide);
  // What a unit newly given to (or returned to) a computer house does: join the controller's
  // map team, hunt, or stay put, by the house's weighted roll.
  void decide_unit_fate(int controller, int unit, bool captured);
  // (controller, controlled) for every unit whose track names a unit it holds, in unit order:
  // what the presentation shows of the mission's mind control.
  std::vector<std::pair<int, int>> mind_control_pairs() const;

  // Creates a map team of the team type: from units on the map, or with reinforce as its task
  // force brought in at the waypoint (-1: the type's own). Leaves a note in team_note_.
  bool create_team(const std::string& id, bool reinforce, int waypoint);
  // Adds at most one suitable unit of the map per task force line; whether any joined.
  bool recruit(Team& team);
  // Ties every member's track to the team at index, with the team type's tag.
  void adopt(Team& team, int index);
  // A new unit of the type for the house aboard the carrier; its index, or -1.
  int add_passenger(int carrier, const std::string& type, int house, const std::string& tag);
  // The building a team script line aims at: a building type index in the low 16 bits of
  // packed, the choice (0 weakest, 1 strongest, 3 farthest, else nearest) in the high 16 bits.
  int find_team_building(const Team& team, int packed, int x, int y, bool friendly) const;
  // The cell of a map waypoint; false when the map has no such waypoint.
  bool waypoint_cell(int number, int& x, int& y) const;
  // Units of the team type's task force whose types resolve.
  int team_strength(const Team& team);
  // One pass over every map team: releases units the player took over, winds down done teams,
  // refills, and carries out each running team's script step as World orders.
  void step_teams();

 private:
  // An active controller: drops targets it cannot take and completes a marked capture.
  void control_step(std::size_t k);
  // Members, in task force order, of a reinforcement; unresolved types are counted as skipped.
  std::vector<Member> reinforcement_members(const MapTeamType& type);
  bool reinforcement_naval(const std::string& type) const;
  // The team's members arrive aboard a drop plane flying in from the house's map edge.
  bool deliver_droppod(Team& team, const std::vector<Member>& members, int waypoint, int wx, int wy,
                       const std::string& tag);
  // A placed or boarded team is appended and its members adopted.
  void add_team(Team team);

  // What the script interpreter is told of a team, and what the step needs of it again.
  struct TeamLook {
    MapTeamView view;
    int leader = -1;
    bool idle = true;
    bool air_lifted = false;
  };
  void step_team(int n);
  TeamLook look_at_team(Team& team);
  bool team_transport(const TeamLook& look, int unit) const;
  // The team type's id or name; empty for a team without a type.
  const std::string& team_type_field(const Team& team, std::string MapTeamType::*field) const;
  void team_move(Team& team, const TeamLook& look, const MapTeamStep& step);
  void team_attack(Team& team, const MapTeamStep& step);
  void team_scatter(const Team& team);
  void team_unloaded(Team& team, const TeamLook& look, int mode);
  void team_load(Team& team, const TeamLook& look);
  void team_face(const Team& team, int argument);
  void team_follow(Team& team, const TeamLook& look, int n, bool first);
  void team_change(int n, int type);
  // A member of a team that ends lets go of it; a computer house's fixed-wing aircraft with no
  // airfield left flies off the map.
  void release_team_member(int n, int unit);

  // ---- Trigger effects on the World ----
 public:
  // Carries out a fired action's world effect; whether it was carried out. An effect may leave
  // a note in team_note_.
  bool apply(const TriggerEffect& effect);
  // The first engine house playing the trigger house type, or -1.
  int engine_house_of(int house) const;
  // The rules' weapon ids in order of first mention; empty for an index outside the list.
  std::string qv7_weapon_by_index(int index);

 private:
  // The track's tag holds the trigger at trigger_index.
  bool tagged_by(const Track& track, int trigger_index) const;
  bool apply_team_end(const TriggerEffect& effect);
  bool apply_all_to_hunt(const TriggerEffect& effect);
  bool apply_fire_sale(const TriggerEffect& effect);
  bool apply_change_owner(const TriggerEffect& effect);
  bool apply_hand_over(const TriggerEffect& effect);
  bool apply_alliance(const TriggerEffect& effect);
  bool apply_preferred_target(const TriggerEffect& effect);
  bool apply_destroy_tagged(const TriggerEffect& effect);
  bool apply_sell_tagged(const TriggerEffect& effect);
  bool apply_power_tagged(const TriggerEffect& effect);
  bool apply_evict_tagged(const TriggerEffect& effect);
  bool apply_wake(const TriggerEffect& effect);
  bool apply_flood_reveal(const TriggerEffect& effect);
  bool apply_resize_view(const TriggerEffect& effect);
  bool apply_weapon_strike(const TriggerEffect& effect);
  bool apply_storm(const TriggerEffect& effect);
  bool apply_bridge_break(const TriggerEffect& effect);
  bool apply_create_building(const TriggerEffect& effect);
};

}  // namespace qv7engine
