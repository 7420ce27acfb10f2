#pragma once
// What the demo modes share: the data they load, the camera forms, drawing a frame, and the
// two runs of a scenario (one drawn in a hidden window, one headless) with their report.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_report.h"
#include "app/texture_cache.h"
#include "assets/mix.h"
#include "engine/world/iso_project.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/ore_art.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

class PresMap;

class World;
struct BuildingAssets;
struct OreArt;

inline constexpr int kDemoViewW = 1280;
inline constexpr int kDemoViewH = 720;
inline constexpr double kDemoFrameDt = 1.0 / 15;

// The drawn run's window stays hidden and only the frames it captures are looked at: a long mode
// draws one of its frames in fifteen between those (one a second of its game) and draws each
// frame it captures. The software renderer was most of a long mode's time, at one frame in
// four still seven eighths of it.
inline constexpr int kDemoDrawEvery = 15;
inline bool demo_frame_drawn(long frame_number) { return frame_number % kDemoDrawEvery == 0; }

// One run's drawing request. The headless run has render false, no renderer, cache or camera
// and empty image paths.
struct DemoFrame {
  bool render = false;
  SDL_Renderer* renderer = nullptr;
  TextureCache* cache = nullptr;
  const Camera* camera = nullptr;
  int width = kDemoViewW;
  int height = kDemoViewH;
  std::string start_png;
  std::string mid_png;  // only the modes with a middle image set it
  std::string end_png;
  // Drawn as an onlooker who sees the whole map: for the modes whose subject is not what one
  // house has explored.
  bool reveal = false;
};

// The data every mode loads, read by both runs: the data folder, the main archive, the demo
// map's bundle and the infantry bundle.
struct DemoData {
  std::string data_dir;
  std::unique_ptr<qv7assets::MixFile> main;
  Assets assets;
  UnitAssets units;
  // The map's dressing (its objects, bridges and their decks), drawn with the frame when loaded.
  std::shared_ptr<PresMap> dressing;
};

// The demo map: sov07tmd.map of "mapsmd03.mix", chosen by its archive id.
MapSelection demo_map_selection();

// Loads the selected map (the demo map unless told otherwise) and the infantry from the data
// folder. Loading errors are thrown.
DemoData load_demo_data(const MapSelection& map = demo_map_selection());

// The camera that puts cell (x, y) at height 0 in the middle of the view.
Camera demo_camera_on(int x, int y);
// The camera on the house's first live building (the middle of its foundation), else on its
// first live unit, else `fallback`.
Camera demo_camera_on_house(const World& world, int house, const Camera& fallback);
// The camera that puts the map's start cell moved by (dx, dy) in the middle of the view;
// (0, 0) for a map without a start cell.
Camera demo_start_camera(const qv7assets::MapFile& map, int dx, int dy);

// The first candidate whose art loads and whose combat profile passes `qualifies`; found false
// (and an empty bundle) when none does.
struct ChosenVehicle {
  VehicleAssets art;
  std::string id;
  bool found = false;
};
ChosenVehicle choose_demo_vehicle(const DemoData& data, const std::vector<std::string>& candidates,
                                  const std::function<bool(const UnitCombat&)>& qualifies);

// While it lives and `reveal` is set, no house is the viewer's: the painter draws every cell as
// explored and seen. The viewer comes back when it goes.
class DemoOnlooker {
 public:
  explicit DemoOnlooker(bool reveal);
  ~DemoOnlooker();
  DemoOnlooker(const DemoOnlooker&) = delete;
  DemoOnlooker& operator=(const DemoOnlooker&) = delete;

 private:
  int viewer_;
};

// Loads the map's dressing into `data` from the rules and art; without it (a fault is logged)
// the frames are drawn without map objects and bridge decks.
void load_demo_dressing(DemoData& data, const qv7assets::Ini& rules, const qv7assets::Ini& art);

// Draws the World into the run's renderer, when the run draws. Without a building bundle no
// structures are drawn; without ore art no ore.
void draw_demo_frame(const DemoFrame& frame, DemoData& data, const World& world,
                     const std::vector<VehicleAssets>* vehicles,
                     const BuildingAssets* buildings = nullptr, const OreArt* ore = nullptr);
// Captures the last drawn frame to `path`, when the run draws.
void capture_demo_frame(const DemoFrame& frame, const std::string& path);

// A mode's literals: its name ("transport": option "--demo-transport", window title
// "QV7 Engine (demo-transport)", images "demo_transport_start.png" and "..._end.png",
// verdict "transport_hash=") and the name its verdict prints.
struct DemoMode {
  std::string option_word;  // "demo-transport"
  std::string hash_name;    // "transport"
};

// Runs the scenario twice (drawn in the hidden window, then headless), reports both runs and
// returns the exit code: 0 when identical and both passed.
int run_demo_twice(const DemoMode& mode, const Camera& camera,
                   const std::function<DemoRun(const DemoFrame&)>& simulate);

}  // namespace qv7engine
