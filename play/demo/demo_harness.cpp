/*
 * Gives the demos their common ground: loading the map and unit assets, placing the camera,
 * drawing or capturing a frame, and running a simulation twice. The first run draws into a window
 * and the second runs without one, and both results go to the report. Drawing borrows two globals,
 * the local house and the map dressing, and puts them back after each frame.
 */
#include "play/demo/demo_harness.h"

#include <cstdio>
#include <utility>

#include "app/capture.h"
#include "app/demo_window.h"
#include "app/paths.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "game/paint/world_painter.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// The archive id of sov07tmd.map in "mapsmd03.mix".
constexpr std::uint32_t kDemoMapId = 0x133a0cb2u;

}  // namespace

MapSelection demo_map_selection() {
  MapSelection sel;
  sel.archive = "mapsmd03.mix";
  sel.id = kDemoMapId;
  return sel;
}

DemoData load_demo_data(const MapSelection& map) {
  std::string dir = env_install_dir();
  auto main = std::make_unique<qv7assets::MixFile>(qv7assets::MixFile::open_path(dir + "qv7.mix"));
  Assets assets = load_assets(dir, *main, map);
  UnitAssets units = load_unit_assets(dir, *main);
  // Moving the unique_ptr leaves the MixFile itself where it is on the heap, so its address does
  // not change.
  return DemoData{std::move(dir), std::move(main), std::move(assets), std::move(units), nullptr};
}

Camera demo_camera_on(int x, int y) {
  // The offset moves the cell's screen point to the middle of the view.
  const ScreenPos p = cell_to_screen(x, y, 0, 60, 30, 15);
  return Camera{kDemoViewW / 2 - p.first, kDemoViewH / 2 - p.second};
}

Camera demo_start_camera(const qv7assets::MapFile& map, int dx, int dy) {
  const qv7assets::MapCell* start = pick_start_cell(map);
  return start ? demo_camera_on(start->x + dx, start->y + dy) : Camera{};
}

ChosenVehicle choose_demo_vehicle(const DemoData& data, const std::vector<std::string>& candidates,
                                  const std::function<bool(const UnitCombat&)>& qualifies) {
  ChosenVehicle chosen;
  for (const std::string& id : candidates) {
    VehicleAssets art = load_vehicle_assets(data.data_dir, *data.main, data.units.pal, id);
    if (!art.ok || !qualifies(art.combat)) continue;
    chosen.art = std::move(art);
    chosen.id = id;
    chosen.found = true;
    break;
  }
  return chosen;
}

void draw_demo_frame(const DemoFrame& frame, DemoData& data, const World& world,
                     const std::vector<VehicleAssets>* vehicles, const BuildingAssets* buildings,
                     const OreArt* ore) {
  if (!frame.render || !frame.renderer || !frame.cache || !frame.camera) return;
  SDL_SetRenderDrawColor(frame.renderer, 10, 20, 60, 255);
  SDL_RenderClear(frame.renderer);
  const DemoOnlooker onlooker(frame.reveal);
  // The dressing draws with the buildings' pass: the map's objects and the bridge decks units
  // stand on.
  PresMap* const shown = g_map_dressing;
  // The global is swapped just for this draw and restored below, so the demo's dressing does not
  // show up in other drawing.
  if (data.dressing) g_map_dressing = data.dressing.get();
  render_world(frame.renderer, *frame.cache, data.assets, data.units, world, *frame.camera,
               frame.width, frame.height, nullptr, vehicles, buildings, ore);
  g_map_dressing = shown;
}

void load_demo_dressing(DemoData& data, const qv7assets::Ini& rules, const qv7assets::Ini& art) {
  // The map is loaded into a local and stored only on success. A failure is printed, leaves the
  // earlier dressing in place and lets the demo go on.
  try {
    auto dressing = std::make_shared<PresMap>();
    dressing->load(*data.main, data.assets.map.ini, rules, art, data.assets.map);
    data.dressing = std::move(dressing);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[demo] map dressing unavailable: %s\n", e.what());
  }
}

DemoOnlooker::DemoOnlooker(bool reveal) : viewer_(g_local_house) {
  if (reveal) g_local_house = -1;
}

// Restores the saved house even when nothing was revealed, which also undoes any change made to it
// during this object's life.
DemoOnlooker::~DemoOnlooker() { g_local_house = viewer_; }

Camera demo_camera_on_house(const World& world, int house, const Camera& fallback) {
  // A live building is preferred and units are the second choice. The view centres on the
  // footprint: x 10 with width 4 gives 12.
  for (const Building& b : world.buildings_)
    if (b.alive && b.house == house) return demo_camera_on(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
  for (const Unit& u : world.units_)
    if (u.alive && u.house == house) return demo_camera_on(u.cell_x, u.cell_y);
  return fallback;
}

void capture_demo_frame(const DemoFrame& frame, const std::string& path) {
  if (frame.render && frame.renderer && !path.empty())
    capture_png(frame.renderer, path, frame.width, frame.height);
}

int run_demo_twice(const DemoMode& mode, const Camera& camera,
                   const std::function<DemoRun(const DemoFrame&)>& simulate) {
  std::string image_base = demo_image_dir() + "demo_";
  // "demo-tech-tree" becomes "demo_tech_tree". The word must have at least five characters, or
  // substr throws.
  for (char c : mode.option_word.substr(5)) image_base += c == '-' ? '_' : c;  // after "demo-"
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = image_base + "_start.png";
  drawn.end_png = image_base + "_end.png";
  DemoRun r1;
  {
    // The window closes at the end of this block, so the renderer and cache pointers in `drawn`
    // must not be used after it; the image paths still can.
    DemoWindow window("QV7 Engine (" + mode.option_word + ")", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate(drawn);
  }
  // A default frame has nothing to draw with, so this run shows whether the result depends on
  // drawing.
  const DemoRun r2 = simulate(DemoFrame{});
  return demo_report({mode.option_word, mode.hash_name}, r1, r2,
                     {{"start", drawn.start_png}, {"end", drawn.end_png}}, stdout, stderr);
}

}  // namespace qv7engine
