#pragma once
// One run of the abilities demo: the stage frame every stage shares and the stages themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_report.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/ability_records.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/assets/building_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

// What a run reads and draws with. The headless run has render false and empty image paths.
struct AbilityDemoInputs {
  DemoData* data = nullptr;
  BuildingAssets* buildings = nullptr;
  const qv7assets::Rules* rules = nullptr;
  const qv7assets::Ini* rules_ini = nullptr;
  bool render = false;
  SDL_Renderer* renderer = nullptr;
  TextureCache* cache = nullptr;
  std::string mid_png;
  std::string end_png;
};

// The running state of one run: the log, the running hash, and the current stage's World and
// origin. Unit indices restart at 0 in every stage.
class AbilityDemo {
 public:
  explicit AbilityDemo(const AbilityDemoInputs& in) : in_(in) {}

  // Releases the last stage's World, builds and wires a new one and looks for the free area.
  void begin_stage(bool economy);
  // Logs the stage's line and folds its bytes, then the World, into the running hash.
  void end_stage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void wedge_if(bool condition, const char* message);

  int spawn_unit(const char* type, int x, int y, int house, bool unarmed);
  // One frame of 1/15 s; returns the frame counter read before it.
  std::int64_t step();
  std::vector<AbilityEvent> take_events() { return world_->take_ability_events(); }
  // Draws the World with its camera on cell (cx, cy) and captures it to `path` (drawn run only).
  void capture(int cx, int cy, const std::string& path);
  // Ends the run with its hash line.
  DemoRun finish();

  World& world() { return *world_; }
  Unit& unit(int i) { return world_->units_[static_cast<std::size_t>(i)]; }
  const AbilityDemoInputs& inputs() const { return in_; }
  bool found() const { return found_; }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  AbilityDemoInputs in_;
  DemoRun run_;
  std::uint64_t h_ = kFnvOffsetBasis;
  std::unique_ptr<World> world_;
  bool found_ = false;
  int x_ = 0, y_ = 0;
};

const char* ability_demo_yes(bool v);
bool ability_event_is(const AbilityEvent& e, AbilityEventKind kind);

// The stages, in the order a run plays them.
void ability_stage_drone_vs_htnk(AbilityDemo& d);
void ability_stage_drone_vs_e1(AbilityDemo& d);
void ability_stage_deso(AbilityDemo& d);
void ability_stage_cleg(AbilityDemo& d);
void ability_stage_c4(AbilityDemo& d);
void ability_stage_ivan(AbilityDemo& d);
void ability_stage_terror(AbilityDemo& d);
void ability_stage_ifv(AbilityDemo& d);

DemoRun simulate_abilities(const AbilityDemoInputs& in);

// What both runs read: the harness's data with the stages' infantry sprites added, the rules
// and the building tables. Rules views point into their documents, so the bundle stays put.
struct AbilityDemoBundle {
  explicit AbilityDemoBundle(DemoData loaded) : data(std::move(loaded)) {}

  DemoData data;
  std::unique_ptr<qv7assets::Ini> rules_ini;
  std::unique_ptr<qv7assets::Rules> rules;
  BuildingAssets buildings;

  // The inputs of the headless run.
  AbilityDemoInputs headless();
};

// Loads the bundle from the data folder; loading errors are thrown. The building tables may
// report that they did not load.
std::unique_ptr<AbilityDemoBundle> load_ability_demo_bundle();

}  // namespace qv7engine
