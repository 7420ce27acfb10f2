#pragma once
// The pieces of the economy, production, tech-tree, base and computer-player demos: the data
// they load beyond the harness, their per-frame steps, the watches that turn the computer
// player's state into log lines, and their folds.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/ai/ai_team.h"
#include "engine/ai/ai_trigger.h"
#include "engine/ai/aimd.h"
#include "engine/world/production.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "engine/world/world_records.h"
#include "game/assets/building_assets.h"
#include "game/assets/ore_art.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

struct Unit;

// The rules, art and building bundle these demos read besides the harness's data. The views
// own the files they were read from.
struct EconDemoData {
  DemoData data;
  std::unique_ptr<qv7assets::Ini> rules_ini;
  std::unique_ptr<qv7assets::Rules> rules;
  std::unique_ptr<qv7assets::Ini> art_ini;
  std::unique_ptr<qv7assets::Art> art;
  BuildingAssets buildings;
  // At least one roster building's art and the sidebar chrome loaded.
  bool buildings_usable() const { return buildings.loaded && buildings.sidebar_ok; }
};
// Loading errors are thrown, as the harness's are.
std::unique_ptr<EconDemoData> load_econ_demo_data();

// A demo's World on the map with `squads` tank squads, wired to the economy, and the map's start
// cell the demo builds around (null when the map has none: the demo then fails).
struct EconDemoWorld {
  World world;
  const qv7assets::MapCell* origin = nullptr;
};
EconDemoWorld econ_demo_world(const EconDemoData& d, int squads = 0);

// The first sidebar tab of the Allied side and its layout on the demo view.
SidebarLayout econ_demo_sidebar(const BuildingAssets& buildings);

// Draws the World with the building art (and the ore art when given and loaded), then the
// sidebar when the chrome loaded and `queue` is given; nothing in a headless run.
void draw_econ_frame(const DemoFrame& frame, DemoData& data, const World& world,
                     const std::vector<VehicleAssets>* vehicles, const BuildingAssets& buildings,
                     const OreArt* ore, const SidebarLayout* layout, const ProductionState* queue,
                     double credits, double time);

// The yard rectangle of house 0: the first live building of the type; (0, 0, 1, 1) without one.
struct DemoRect {
  int x = 0, y = 0, w = 1, h = 1;
  int index = -1;
};
DemoRect demo_yard_rect(const World& world, int yard_type);

// The plain Allied base of the tech-tree and production demos: house 0's starting base six
// cells below the map's start cell, then a "GAPOWR", a "GAPILE" and a "GAWEAP" placed beside its
// yard. False without a start cell; a building that finds no spot clears `ok`.
struct DemoAlliedBase {
  DemoRect yard;
  int war_factory = -1;  // the roster index of "GAWEAP"
};
bool place_demo_allied_base(World& world, const BuildingAssets& buildings, const qv7assets::MapFile& map,
                            DemoAlliedBase& base, bool& ok);

// The roster types a construction yard alone opens, found pass by pass (a type that needs one
// found later is found on a later pass) and listed in the tab's order.
std::vector<int> buildable_closure(const BuildingAssets& buildings, const std::vector<int>& tab);

// ---- Economy step ---------------------------------------------------------------------------

// The first finished unload of houses 0 and 1 and the money each had then.
struct EconUnloads {
  bool player = false;
  double player_credits = 0;
  bool enemy = false;
  double enemy_credits = 0;
};
// Records the first kind-3 event of each house; other houses and kinds are ignored, and an
// event naming no unit of the table is skipped.
void econ_record_unloads(EconUnloads& rec, const std::vector<PendingHarvestEvent>& events,
                         const std::vector<Unit>& units, double player_wallet, double enemy_income);

struct EconStep {
  EconStep(World& w, const BuildingAssets& b) : world(w), buildings(b) {}
  World& world;
  const BuildingAssets& buildings;
  double low_power_mod = 1.0;
  ProductionState queue;
  double enemy_income = 0;
  EconUnloads unloads;
  int frame = 0;
  double elapsed = 0;
  // One logic frame: the World, the queue at the power factor, the lost-yard cancel, income and
  // the first unloads.
  void operator()();
};

// A 7 by 7 patch of full ore below a refinery, on walkable cells without ore.
void seed_ore_below(World& world, int x, int y, int w, int h);

// The first cell, row by row from (0, 0), whose density was above 0 before a growth pass and
// is higher after it.
struct OreRise {
  int x = 0, y = 0, before = 0, after = 0;
};
std::vector<int> ore_densities(const World& world);
std::optional<OreRise> ore_rise(const std::vector<int>& before, const World& world);

// ---- Production step ------------------------------------------------------------------------

struct ProdStep {
  ProdStep(World& w, const BuildingAssets& b, const std::vector<UnitTypeDef>& u) : world(w), buildings(b), units(u) {}
  World& world;
  const BuildingAssets& buildings;
  const std::vector<UnitTypeDef>& units;
  double low_power_mod = 1.0;
  double multiple_factory = 0.8;
  std::vector<std::int32_t> yard_types;
  std::vector<std::int32_t> barracks_types;
  std::vector<std::int32_t> factory_types;
  ProductionQueues queues;
  double wallet = 0;
  int frame = 0;
  double elapsed = 0;
  // One logic frame without drawing: World::step, then work().
  void operator()();
  // The step's own work after World::step: wallets, power, speed-ups, the queues, cancels,
  // income and launches.
  void work();
  // The per-queue factory lists: yard, yard, barracks, war factory, none, none.
  const std::vector<std::int32_t>& queue_types(int cat) const;
  // Cancels busy queues whose factories are gone (queues 0 and 1 with the yard), each refund
  // copied to every queue, then levels the wallets at their largest.
  void cancel_lost(bool yard_alive);
  // Launches ready units of queues 2 and 3 from their primary factories.
  void launch_ready();
};

// ---- Tech tree ------------------------------------------------------------------------------

// Continues h over the World's units and buildings, then four availability answers for house 0
// with an idle queue (false for a negative index).
std::uint64_t techtree_fold(std::uint64_t h, const World& world, const BuildingAssets& buildings,
                            const std::vector<UnitTypeDef>& unit_types, int unit_a, int unit_b,
                            int building_a, int building_b, bool yard_alive, bool has_factory);

// ---- Computer players -----------------------------------------------------------------------

// The computer-player folds start here, not at the FNV offset basis.
inline constexpr std::uint64_t kAiDemoSeed = 0x14650fb0739d0383ull;
inline constexpr int kAiDemoHouse = 1;

// House 1's production and new buildings as lines.
struct AiBaseWatch {
  int last_structure = -1;
  int last_defense = -1;
  std::uint64_t next_building = 1;
  void observe(int structure_item, int defense_item, const std::vector<Building>& buildings,
               const std::vector<BuildingTypeDef>& types, double credits, int frame, DemoRun& run);
};

// House 1's teams as lines: the created count, the state of every team when any changes, and
// the first attack order.
struct AiTeamWatch {
  int created_seen = 0;
  std::vector<std::array<std::int32_t, 3>> snapshot;
  bool attack = false;
  void observe(const std::vector<TeamInstance>* teams, int created, const AimdData& aimd,
               const std::vector<Unit>& units, int frame, DemoRun& run);
};
// A team type's identifier; "?" for an index outside the list.
const char* ai_demo_team_id(const AimdData& aimd, int type);

std::uint64_t ai_team_fold(const std::vector<TeamInstance>* teams, int created,
                           const std::vector<Unit>& units, double credits);

// House 1's trigger firings and weight changes as lines.
struct AiTriggerWatch {
  int fired_seen = 0;
  int adjusted_seen = 0;
  void observe(const AiTriggerState* ts, const AimdData& aimd, int frame, DemoRun& run);
};

std::uint64_t ai_trigger_fold(const AiTriggerState* ts, const std::vector<TeamInstance>* teams,
                              int created, double credits);

// The stock trigger the trigger demo makes true: the first adaptive one of a building-count
// condition, else the first adaptive one that needs nothing; -1 when none fits.
int choose_exemplar(const AimdData& aimd);
// What a trigger passes besides its condition kind: the middle difficulty's flags, side 0 or
// 2, owner "<all>" or "Russians", minimum below maximum weight, and a first team whose task
// force holds at most 6 units.
bool exemplar_filters_pass(const AimdData& aimd, const AITriggerType& t);

// The enemy buildings the exemplar's condition needs: the building's rules name ("<none>"),
// the count from the comparator, and the count capped at the row of buildings that fits on the
// grid from (sx + 1, sy + 9).
struct ExemplarNeed {
  std::string object = "<none>";
  int type = -1;
  std::int64_t wanted = 0;
  int need = 0;
  bool capped = false;
};
ExemplarNeed exemplar_need(const AITriggerType& t, const std::vector<BuildingTypeDef>& types,
                           int sx, int sy, int grid_w, int grid_h);

}  // namespace qv7engine
