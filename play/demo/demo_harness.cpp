#include "play/demo/demo_harness.h"

#include <cstdio>
#include <utility>

#include "app/capture.h"
#include "app/demo_window.h"
#include "app/paths.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "game/paint/world_painter.h"

namespace qv7engine {

namespace {

// The archive id of sov07tmd.map in "mapsmd03.mix".
constexpr std::uint32_t kDemoMapId = 0x133a0cb2u;

}  // namespace

DemoData load_demo_data() {
  std::string dir = env_install_dir();
  auto main = std::make_unique<qv7assets::MixFile>(qv7assets::MixFile::open_path(dir + "qv7.mix"));
  MapSelection sel;
  sel.archive = "mapsmd03.mix";
  sel.id = kDemoMapId;
  Assets assets = load_assets(dir, *main, sel);
  UnitAssets units = load_unit_assets(dir, *main);
  return DemoData{std::move(dir), std::move(main), std::move(assets), std::move(units)};
}

Camera demo_camera_on(int x, int y) {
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
  render_world(frame.renderer, *frame.cache, data.assets, data.units, world, *frame.camera,
               frame.width, frame.height, nullptr, vehicles, buildings, ore);
}

void capture_demo_frame(const DemoFrame& frame, const std::string& path) {
  if (frame.render && frame.renderer && !path.empty())
    capture_png(frame.renderer, path, frame.width, frame.height);
}

int run_demo_twice(const DemoMode& mode, const Camera& camera,
                   const std::function<DemoRun(const DemoFrame&)>& simulate) {
  std::string image_base = demo_image_dir() + "demo_";
  for (char c : mode.option_word.substr(5)) image_base += c == '-' ? '_' : c;  // after "demo-"
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = image_base + "_start.png";
  drawn.end_png = image_base + "_end.png";
  DemoRun r1;
  {
    DemoWindow window("QV7 Engine (" + mode.option_word + ")", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate(drawn);
  }
  const DemoRun r2 = simulate(DemoFrame{});
  return demo_report({mode.option_word, mode.hash_name}, r1, r2,
                     {{"start", drawn.start_png}, {"end", drawn.end_png}}, stdout, stderr);
}

}  // namespace qv7engine
