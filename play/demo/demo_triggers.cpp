/*
 * Plays a set number of frames of map triggers against a World and turns what fired into log lines
 * and one hash. The map, rules and art are loaded once and the simulation runs twice on them,
 * first drawn in a window and then with a default frame; the report compares the two runs, so an
 * effect of drawing on the outcome shows up. Within a run the order matters: the tables are
 * filled, the World gets its houses and objects, and only then does the trigger engine start.
 */
#include "play/demo/demo_triggers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/demo_window.h"
#include "assets/mix.h"
#include "engine/scenario/ini_list_values.h"
#include "engine/world/iso_project.h"
#include "engine/world/world_hash.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_roster.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_rules_bundle.h"

namespace qv7engine {

namespace {

// The archive id of sov07tmd.map in "mapsmd03.mix".
constexpr std::uint32_t kTriggerDemoMapId = 0x133a0cb2u;

// The attribute lets the compiler check the arguments against the format, which is parameter 3;
// the checked arguments begin at 4.
void trigger_demo_line(DemoRun& run, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void trigger_demo_line(DemoRun& run, std::size_t size, const char* format, ...) {
  std::string buf(size, '\0');
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf.data(), size, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, so a long line is cut to size - 1
  // characters: 79 for a size of 80. A negative return gives an empty line.
  buf.resize(n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1));
  run.lines.push_back(std::move(buf));
}

// The caller keeps copied between calls, so only entries added since the last call are taken. This
// relies on the engine's log growing at its end alone.
void trigger_demo_copy_log(DemoRun& run, const MapTriggerSystem& triggers, std::size_t& copied) {
  for (; copied < triggers.log_.size(); ++copied) run.lines.push_back(triggers.log_[copied]);
}

// The house whose structures the images centre on: the owner of the map's first structure.
int trigger_demo_subject_house(const World& world) {
  // Falls back to house 0 when no building is alive.
  for (const Building& b : world.buildings_)
    if (b.alive) return b.house;
  return 0;
}

}  // namespace

MapTriggerData parse_trigger_demo_map(const qv7assets::Ini& map_ini, const qv7assets::Ini& rules_ini) {
  const std::vector<std::string> buildings = ini_list_values(rules_ini, "BuildingTypes");
  const std::vector<std::string> countries = ini_list_values(rules_ini, "Countries");
  return parse_map_triggers(map_ini, countries, buildings);
}

DemoRun simulate_triggers(const TriggerDemoInputs& in, const DemoFrame& frame) {
  DemoRun run;
  const MapTriggerData data = parse_trigger_demo_map(*in.map_ini, *in.rules_ini);
  TriggerDemoTables tables;
  fill_trigger_demo_tables(tables, data, *in.map_ini, *in.rules_ini, *in.buildings, {in.roster_a, in.roster_b});
  // Counted by flag and not by the list's size, as an entry can be present without being defined.
  int defined = 0;
  for (const MapTriggerType& t : data.triggers)
    if (t.defined) ++defined;
  trigger_demo_line(run, 240,
                    "[trig] parsed triggers=%d tags=%d teams=%d celltags=%d houses=%d house_types=%d building_types=%d",
                    defined, static_cast<int>(data.tags.size()), static_cast<int>(data.teams.size()),
                    static_cast<int>(data.cell_tags.size()), static_cast<int>(tables.house_names.size()),
                    static_cast<int>(data.house_types.size()), static_cast<int>(data.building_types.size()));

  DemoFrame view = frame;
  view.reveal = true;
  // Declared outside the block below because view.camera points to it and the end picture still
  // uses it after that block has closed.
  Camera subject = frame.camera ? *frame.camera : Camera{};
  World world = build_world(in.data->assets, in.data->units, 0);
  world.enable_shroud(true);
  configure_map_houses(world, tables);
  {
    WorldTriggerHost host(world, tables);
    int structures = 0, units = 0, skipped = 0;
    place_map_objects(world, host, tables, structures, units, skipped);
    trigger_demo_line(run, 160, "[trig] placed structures=%d units=%d skipped=%d", structures, units, skipped);

    // Started after the placement, so the first queries see the map's houses and objects. The
    // constant seed gives both runs the same start.
    MapTriggerSystem triggers(data, 1, kTriggerDemoSeed);
    triggers.start(host);
    std::size_t copied = 0;
    trigger_demo_copy_log(run, triggers, copied);
    for (int f = 0; f < in.frames; ++f) {
      // The triggers tick before the World steps, so frame 0 judges the map as placed and frame f
      // sees the result of f steps.
      triggers.tick(host);
      trigger_demo_copy_log(run, triggers, copied);
      world.step(kDemoFrameDt);
      if (f == 0) {
        // The map's own structures, seen whole: the shroud of the demo's houses is not the subject.
        subject = demo_camera_on_house(world, trigger_demo_subject_house(world), subject);
        view.camera = &subject;
        draw_demo_frame(view, *in.data, world, in.vehicles, in.buildings);
        capture_demo_frame(view, view.start_png);
      }
    }

    // An action's log line starts with two blanks and an "a" followed by its id: "  a125" is
    // counted under "host". The size test makes sure that something follows the "a".
    std::map<std::string, int> categories;
    for (const std::string& line : run.lines)
      if (line.size() > 3 && line.compare(0, 3, "  a") == 0)
        ++categories[trigger_action_category(std::atoi(line.c_str() + 3))];
    // House 0 is the one the host reveals cells to, so a lost reveal changes this count and,
    // through it, the hash.
    int explored0 = 0;
    for (int y = 0; y < world.grid_h_; ++y)
      for (int x = 0; x < world.grid_w_; ++x)
        if (world.explored_at(0, x, y)) ++explored0;
    trigger_demo_line(run, 320,
                      "[trig] end frame=%ld fired=%d logic=%d house=%d variable=%d outcome=%d actions engine=%d "
                      "host=%d recorded=%d unimplemented=%d explored0=%d units=%d buildings=%d",
                      static_cast<long>(triggers.frame_), triggers.fires_, triggers.logic_fires_,
                      triggers.house_fires_, triggers.variable_fires_, triggers.outcome_, categories["engine"],
                      categories["host"], categories["recorded"], categories["unimplemented"], explored0,
                      static_cast<int>(world.units().size()), static_cast<int>(world.buildings().size()));
    // Each value is folded into the one before, so changing the order changes the printed hash
    // even if the run itself is the same.
    std::uint64_t h = world_hash(world);
    h = fnv_mix(h, triggers.state_hash());
    h = fnv_mix(h, static_cast<std::uint64_t>(explored0));
    trigger_demo_line(run, 80, "[trig] trigger_hash=%016llx", static_cast<unsigned long long>(h));
    run.hash = h;

    // Two runs in which nothing happened would still be identical, so each checked firing path
    // must have fired at least once and one structure must stand.
    if (triggers.logic_fires_ < 1) run.fail("[trig] WEDGE: no logic-loop fire");
    if (triggers.variable_fires_ < 1) run.fail("[trig] WEDGE: no variable-driven fire");
    if (triggers.house_fires_ < 1) run.fail("[trig] WEDGE: no house-loop fire");
    if (structures < 1) run.fail("[trig] WEDGE: no map structure placed");
    // The engine goes before the host, the host before the World.
  }
  if (frame.render) {
    draw_demo_frame(view, *in.data, world, in.vehicles, in.buildings);
    capture_demo_frame(view, view.end_png);
  }
  return run;
}

// Only the second run's lines are printed, since they match the first's when the verdict is yes.
// The exit code is 0 only if the runs are identical and both are ok; a repeatable failure still
// returns 1.
int trigger_demo_report(const DemoRun& r1, const DemoRun& r2, std::FILE* out, std::FILE* err) {
  const bool identical = demo_runs_identical(r1, r2);
  std::fprintf(err, "[demo-triggers] run1 lines=%d run2 lines=%d ok(r1/r2)=%s/%s\n", static_cast<int>(r1.lines.size()),
               static_cast<int>(r2.lines.size()), r1.ok ? "Y" : "n", r2.ok ? "Y" : "n");
  for (const std::string& line : r2.lines) std::fprintf(out, "%s\n", line.c_str());
  std::fprintf(out, "[demo-triggers] deterministic=%s lines=%d trigger_hash=%016llx\n", identical ? "yes" : "no",
               static_cast<int>(r2.lines.size()), static_cast<unsigned long long>(r2.hash));
  std::fflush(out);
  std::fflush(err);
  return identical && r1.ok && r2.ok ? 0 : 1;
}

int run_demo_triggers() {
  const std::string images = demo_image_dir();
  const std::unique_ptr<DemoRulesBundle> b = load_demo_rules_bundle();
  const qv7assets::MixFile maps = qv7assets::MixFile::open_path(game_file_path(b->data.data_dir, "mapsmd03.mix"));
  const qv7assets::MixEntry* entry = maps.find(kTriggerDemoMapId);
  if (!entry) {
    std::fprintf(stderr, "[demo-triggers] FAILED: gate map entry not found\n");
    std::fflush(stderr);
    return 1;
  }
  const std::vector<std::uint8_t> bytes = maps.read(*entry);
  const qv7assets::Ini map_ini = qv7assets::Ini::parse(std::string(bytes.begin(), bytes.end()));
  if (!b->art_loaded()) {
    demo_report_no_buildings("demo-triggers");
    return 1;
  }
  UnitRoster roster_a = load_unit_roster(b->data.data_dir, *b->data.main, b->data.units, *b->rules, *b->art);
  UnitRoster roster_b = load_soviet_unit_roster(b->data.data_dir, *b->data.main, b->data.units, *b->rules, *b->art);
  // The drawing list owns the vehicles' art; the rosters keep their types.
  std::vector<VehicleAssets> vehicles;
  // The art of roster_a comes before that of roster_b, the same order in which the tables list
  // their unit types.
  for (UnitRoster* r : {&roster_a, &roster_b}) {
    for (VehicleAssets& v : r->vehicles) vehicles.push_back(std::move(v));
    r->vehicles.clear();
  }

  // Holds only pointers, so the bundle, the rosters, the map and the vehicle list must outlive
  // both runs.
  TriggerDemoInputs in;
  in.data = &b->data;
  in.buildings = &b->buildings;
  in.map_ini = &map_ini;
  in.rules_ini = b->rules_ini.get();
  in.roster_a = &roster_a;
  in.roster_b = &roster_b;
  in.vehicles = &vehicles;
  const Camera camera = centered_camera(b->data.assets.map, kDemoViewW, kDemoViewH);

  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = images + "demo_triggers_start.png";
  drawn.end_png = images + "demo_triggers_end.png";
  DemoRun r1;
  {
    // The renderer and cache in drawn belong to this window and end with the block, so drawn must
    // not be used after it.
    DemoWindow window("QV7 Engine (demo-triggers)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_triggers(in, drawn);
  }
  // The default frame has none of the renderer, camera and picture names set above, while the
  // inputs are the same.
  const DemoRun r2 = simulate_triggers(in, DemoFrame{});
  return trigger_demo_report(r1, r2, stdout, stderr);
}

}  // namespace qv7engine
