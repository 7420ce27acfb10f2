#pragma once
// Map triggers against a bare World, without a campaign runtime: the name tables the trigger
// demos fill from a map, the set-up of the map's houses and objects, and the host that answers
// the trigger engine from the World and carries out reinforcements, reveals and new buildings.
#include <string>
#include <vector>

#include "assets/ini.h"
#include "engine/scenario/map_trigger.h"
#include "engine/scenario/trigger_host.h"
#include "engine/world/unit_type_def.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

class World;
struct UnitRoster;

// A task force line may name any count; more than this many of one type is a damaged or hostile
// map, and the placement loop stops there.
inline constexpr int kTriggerTaskForceCap = 1000;

// The tables the host reads. The first four are not owned and must outlive the tables.
struct TriggerDemoTables {
  const MapTriggerData* trigger_data = nullptr;
  const qv7assets::Ini* map_ini = nullptr;
  const qv7assets::Ini* rules_ini = nullptr;
  const BuildingAssets* building_assets = nullptr;
  std::vector<const UnitTypeDef*> unit_types;
  // Per map house in [Houses] order: the house type of its country, -1 when unknown. Entry i
  // also names World house i.
  std::vector<int> house_types;
  std::vector<std::string> house_names;
  int reveal_radius = 9;
};

// Fills the tables from a map whose triggers are already parsed: the rosters' unit types in
// order, the reveal radius of the rules, and the map's houses with their countries' house types.
void fill_trigger_demo_tables(TriggerDemoTables& tables, const MapTriggerData& data, const qv7assets::Ini& map_ini,
                              const qv7assets::Ini& rules_ini, const BuildingAssets& buildings,
                              const std::vector<const UnitRoster*>& rosters);

class WorldTriggerHost : public TriggerHost {
 public:
  WorldTriggerHost(World& world, const TriggerDemoTables& tables) : world_(&world), tables_(&tables) {}

  bool house_exists(int house_type) const override;
  std::vector<int> house_instances() const override;
  int player_house_type() const override;
  int house_buildings(int house_type) const override;
  int house_vehicles(int house_type) const override;
  int house_infantry(int house_type) const override;
  int house_building_type_count(int house_type, int building_type) const override;
  int house_credits(int house_type) const override;
  double house_power_ratio(int house_type) const override;
  bool house_has_factory(int house_type) const override;
  int techno_count(const std::string& name) const override;
  bool waypoint_cell(int waypoint, int& x, int& y) const override;
  bool apply(const TriggerEffect& effect) override;
  std::string take_note() override;

  // A team's task force arrives at a waypoint; true when a unit was placed.
  bool reinforce(const TriggerEffect& effect);

  // Places one unit of a named type at the first free cell around (x, y) and records its name;
  // false when no cell of the search is free.
  bool place_unit(int x, int y, int owner, const UnitTypeDef& type, const std::string& name);

  // The upper-case type name of every unit this host placed, by World unit index; the only state
  // of the host that a save carries.
  std::vector<std::string> unit_types_;

 private:
  int world_house(int house_type) const;

  World* world_;
  const TriggerDemoTables* tables_;
  std::string note_;
};

// One World house per map house: side, colour, country, team and the combatant flag.
void configure_map_houses(World& world, const TriggerDemoTables& tables);
// Places the map's [Structures], [Units] and [Infantry] lines; each counter grows by one per
// line placed or refused. Lines of fewer than five fields are passed over.
void place_map_objects(World& world, WorldTriggerHost& host, const TriggerDemoTables& tables, int& structures,
                       int& units, int& skipped);
// The first building type of that name (any case) whose sprite loaded; -1 when none.
int find_roster_building(const BuildingAssets& buildings, const std::string& name);
// The first unit type of that name (any case); null when none.
const UnitTypeDef* find_unit_type(const TriggerDemoTables& tables, const std::string& name);

// The counting category of a map action id in the trigger demo's log: "engine", "host",
// "recorded" or "unimplemented".
const char* trigger_action_category(int id);

}  // namespace qv7engine
