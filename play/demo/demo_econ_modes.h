#pragma once
// The economy-side demo modes: the tech tree, production, economy and base demos of house 0,
// and the computer-player base, team and trigger demos of house 1.
#include <vector>

#include "game/assets/ore_art.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_econ_steps.h"

namespace qv7engine {

// The frame counts the computer-player drivers pass: six minutes, and fifteen for triggers.
inline constexpr int kAiBaseFrames = 5400;
inline constexpr int kAiTeamFrames = 5400;
inline constexpr int kAiTriggerFrames = 13500;

// The rules values the house-0 demos are paced by.
struct EconDemoValues {
  double build_speed = 0.7;
  double low_power_mod = 1.0;
  double multiple_factory = 0.8;
  int credits = 10000;
};
EconDemoValues econ_demo_values(const qv7assets::Rules& rules);

// The start-cell camera with the view's centre at (556, 360); (0, 0) without a start cell.
Camera econ_demo_camera(const qv7assets::MapFile& map, int dx, int dy);

DemoRun simulate_techtree(EconDemoData& d, const UnitRoster& roster, const DemoFrame& frame);
DemoRun simulate_prod(EconDemoData& d, const UnitRoster& roster, const OreArt& ore,
                      const EconDemoValues& v, const DemoFrame& frame);
DemoRun simulate_econ(EconDemoData& d, const MinerAssets& miners, const OreArt& ore,
                      const EconDemoValues& v, const std::vector<VehicleAssets>* vehicles,
                      const DemoFrame& frame);
DemoRun simulate_base(EconDemoData& d, const EconDemoValues& v, const DemoFrame& frame);

// What the computer-player runs read besides the economy data; the vehicle list is the HARV
// art (when it loads) and the Soviet roster's vehicles.
struct AiDemoData {
  MinerAssets miners;
  OreArt ore;
  std::vector<VehicleAssets> vehicles;
  qv7assets::Ini aimd;
  UnitRoster roster;
};
// Loads the computer-player data (the AI data file and the Soviet roster only with `teams`);
// false after writing the mode's FAILED line ("[<tag>] FAILED: ...") to the error stream.
bool load_ai_demo_data(const char* tag, EconDemoData& d, AiDemoData& ai, bool teams);
DemoRun simulate_ai_base(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames);
DemoRun simulate_ai_team(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames);
DemoRun simulate_ai_trigger(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames);

int run_demo_techtree();
int run_demo_prod();
int run_demo_econ();
int run_demo_base();
int run_demo_ai_base();
int run_demo_ai_team();
int run_demo_ai_trigger();

}  // namespace qv7engine
