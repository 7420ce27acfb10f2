/*
 * Loads the game data, builds a small demo world, paints it once with the sidebar on top and saves
 * the canvas as a PNG. run_screenshot runs straight down, and its order matters: assets are loaded
 * before anything spawns, the miners are lent to the second base before they move into the
 * painter's vehicle list, and capture follows the last draw. Optional art is tested by its own
 * flag where it is used, so a missing piece skips one step and the rest still runs.
 */
#include "game/tools/screenshot_tool.h"

#include <SDL.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "app/capture.h"
#include "app/demo_window.h"
#include "assets/art.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/iso_project.h"
#include "engine/world/production.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "game/assets/building_assets.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/assets/ore_art.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"
#include "game/paint/sidebar_draw.h"
#include "game/paint/world_painter.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_combat.h"
#include "play/demo/demo_harness.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

namespace {

// Basic infantry per side.
constexpr int kScreenshotSquad = 5;

// The cameos the sidebar shows: the roster's vehicles on the vehicle tab; without any, the
// Allied structures of the first building tab.
struct ScreenshotCameos {
  std::vector<int> list;
  int tab = 3;
};

// The list holds positions in roster.types: a roster whose entries 2 and 5 are vehicles gives {2,
// 5} on tab 3.
ScreenshotCameos screenshot_cameos(const UnitRoster& roster, const BuildingAssets& buildings) {
  ScreenshotCameos c;
  for (std::size_t i = 0; i < roster.types.size(); ++i)
    if (roster.types[i].kind == kUnitKindVehicle) c.list.push_back(static_cast<int>(i));
  // List and tab change together here, because the numbers now come from the building assets and
  // mean nothing in the roster.
  if (c.list.empty()) {
    c.list = building_buildable_tab(buildings, false, "GA");
    c.tab = 0;
  }
  return c;
}

}  // namespace

void run_screenshot(const std::string& path) {
  DemoData data = load_demo_data();
  // dir and main refer into data, so data has to live until the function ends.
  const std::string& dir = data.data_dir;
  const qv7assets::MixFile& main = *data.main;
  // The vehicle list the painter finds voxel art in: the tank, then the two ore miners.
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(load_vehicle_assets(dir, main, data.units.pal, "HTNK"));
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(dir, "rulesmd.ini");
  const qv7assets::Ini art_ini = load_ini_from_qv7md(dir, "artmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  const BuildingAssets buildings = load_building_assets(main, language, rules, art);
  MinerAssets miners = load_miner_assets(dir, main, data.units.pal, rules);
  const OreArt ore = load_ore_art(main);
  const UnitRoster roster = load_unit_roster(dir, main, data.units, rules, art);
  const int credits = rules.mp_money();

  World world = build_world(data.assets, data.units, kScreenshotSquad);
  if (vehicles[0].ok) spawn_tank_squads(world, data.assets.map, vehicles[0]);
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  const bool bases = buildings.loaded && start != nullptr;
  if (bases) {
    // The bases are offset from the start cell: a start at (50, 60) puts house 0 at (50, 64) and
    // house 1 at (64, 60).
    const int sx = start->x, sy = start->y;
    // House 0 is on side 0 while the houses are unconfigured: one Allied construction yard.
    spawn_base(world, buildings, 0, sx, sy + 4, false, nullptr, 0, false);
    // This borrows miners.harv, so it has to run before the move below empties it.
    spawn_base(world, buildings, 1, sx + 14, sy, true, miners.harv.ok ? &miners.harv : nullptr,
               miners.harv_storage, false);
  }
  // Both miners are added even when their art failed to load, which keeps the list positions
  // fixed: tank 0, then 1 and 2.
  vehicles.push_back(std::move(miners.harv));
  vehicles.push_back(std::move(miners.cmin));

  DemoWindow window("QV7 Engine (screenshot)", kScreenshotW, kScreenshotH);
  SDL_Renderer* r = window.renderer();
  // bases already implies a start cell, so start can be read here. For a start at (50, 60) the
  // camera looks at (54, 64), between the two bases.
  const Camera camera = bases ? demo_camera_on(start->x + 4, start->y + 4)
                              : centered_camera(data.assets.map, kScreenshotW, kScreenshotH);
  SDL_SetRenderDrawColor(r, 10, 20, 60, 255);
  SDL_RenderClear(r);
  render_world(r, window.cache(), data.assets, data.units, world, camera, kScreenshotW, kScreenshotH, nullptr,
               &vehicles, buildings.loaded ? &buildings : nullptr, ore.any_ok ? &ore : nullptr);
  if (buildings.loaded && buildings.sidebar_ok) {
    const ScreenshotCameos cameos = screenshot_cameos(roster, buildings);
    // The layout needs the same canvas size and cameo list as the drawing, or the cameos would not
    // match their places.
    const SidebarLayout layout = SidebarLayout::compute(kScreenshotW, kScreenshotH, cameos.list, 0);
    ProductionState queue;  // idle: nothing building, nothing paid
    queue.credits = credits;
    draw_sidebar(r, window.cache(), buildings, layout, queue, world, credits, 0.0, cameos.tab, &roster, true, 0);
  }
  // The capture reads the finished canvas, so it comes after every draw and while the window that
  // gave the renderer still exists.
  capture_png(r, path, kScreenshotW, kScreenshotH);
  std::fprintf(stderr, "[screenshot] wrote %s (%dx%d)\n", path.c_str(), kScreenshotW, kScreenshotH);
}

}  // namespace qv7engine
