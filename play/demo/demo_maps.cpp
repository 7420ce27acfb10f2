/*
 * Folds the map list, the gate map and a skirmish launched on it into one running hash, and checks
 * each of them on the way. The catalog and the rules bundle are loaded once, then simulate_maps
 * runs twice on them: drawn in a window, then headless. Each run builds its own World and returns
 * its stage lines, failures and hash in a DemoRun. Both results go to demo_maps_report, whose
 * value is the exit code.
 */
#include "play/demo/demo_maps.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "app/demo_window.h"
#include "app/paths.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_skirmish.h"

namespace qv7engine {

namespace {

// At kDemoFrameDt = 1/15 s these 300 steps make 20 seconds of game.
constexpr int kMapsFrames = 300;

const char* maps_yes(bool v) { return v ? "yes" : "no"; }

// Goes through unsigned char so that a byte above 127 folds to the same value whether the
// platform's char is signed or not. An empty string leaves `h` as it was.
std::uint64_t maps_text(std::uint64_t h, const std::string& s) {
  for (char c : s) h = fnv_mix(h, static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
  return h;
}

}  // namespace

MapSelection maps_demo_selection() {
  MapSelection sel;
  sel.archive = "multimd.mix";
  sel.id = 0;
  sel.entry = kMapsGateMap;
  return sel;
}

// The entry count goes in first, so an empty catalog still changes the basis. Entries are folded
// in list order, so the same maps listed in another order give another hash.
std::uint64_t maps_catalog_fold(const std::vector<MapEntry>& catalog) {
  std::uint64_t h = fnv_mix(kFnvOffsetBasis, static_cast<std::uint64_t>(catalog.size()));
  for (const MapEntry& e : catalog) {
    h = maps_text(h, e.file);
    h = fnv_mix(h, e.min_players);
    h = fnv_mix(h, e.max_players);
    h = fnv_mix(h, static_cast<std::uint64_t>(e.modes.size()));
  }
  return h;
}

std::uint64_t maps_map_fold(std::uint64_t h, const qv7assets::MapFile& map) {
  h = fnv_mix(h, map.width);
  h = fnv_mix(h, map.height);
  h = fnv_mix(h, static_cast<std::uint64_t>(map.cells.size()));
  h = maps_text(h, map.theater);
  const std::vector<qv7assets::MapWaypoint> starts = map.start_waypoints();
  h = fnv_mix(h, static_cast<std::uint64_t>(starts.size()));
  for (const qv7assets::MapWaypoint& wp : starts) {
    h = fnv_mix(h, wp.number);
    h = fnv_mix(h, wp.x);
    h = fnv_mix(h, wp.y);
  }
  return h;
}

bool maps_gate_listed(const std::vector<MapEntry>& catalog) {
  for (const MapEntry& e : catalog)
    if (e.file == kMapsGateMap) return true;
  return false;
}

bool maps_gate_shape(const qv7assets::MapFile& map) {
  return map.theater == "SNOW" && map.width == 70 && map.height == 83 && map.start_waypoints().size() == 2;
}

// The position in `starts` serves as the house number; the waypoint's own number is not looked at.
// With starts (10,20) and (50,60), house 0 needs a building whose cell is (10,20) and house 1 one
// at (50,60); the two swapped would fail.
bool maps_starts_used(const World& world, const std::vector<qv7assets::MapWaypoint>& starts) {
  if (starts.size() != 2) return false;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    bool found = false;
    for (const Building& b : world.buildings_)
      found = found || (b.alive && b.state != kBuildingDestroyed && b.house == static_cast<int>(i) &&
                        b.cell_x == starts[i].x && b.cell_y == starts[i].y);
    if (!found) return false;
  }
  return true;
}

std::string maps_map_line(const qv7assets::MapFile& map) {
  const std::vector<qv7assets::MapWaypoint> starts = map.start_waypoints();
  auto cell = [&starts](std::size_t i, bool want_x) {
    if (i >= starts.size()) return -1;
    return want_x ? starts[i].x : starts[i].y;
  };
  // The theater name comes from the map and has no fixed length; snprintf cuts a line that is too
  // long instead of writing past the buffer.
  char buf[224];
  std::snprintf(buf, sizeof buf, "[mp] stage2 map: file=%s theater=%s size=%dx%d cells=%d starts=%d wp0=(%d,%d) wp1=(%d,%d)",
                kMapsGateMap, map.theater.c_str(), map.width, map.height, static_cast<int>(map.cells.size()),
                static_cast<int>(starts.size()), cell(0, true), cell(0, false), cell(1, true), cell(1, false));
  return buf;
}

SkirmishConfig maps_demo_config() {
  SkirmishConfig cfg;
  cfg.map_name = "mapsmd03";
  cfg.map_file = kMapsGateMap;
  cfg.use_map_file = true;
  cfg.credits = 10000;
  SkirmishSlot human;
  human.side = 0;
  human.color = 5;
  human.country = "Americans";
  human.team = 0;
  human.difficulty = 1;
  SkirmishSlot computer;
  computer.side = 1;
  computer.color = 1;
  computer.country = "Russians";
  computer.team = 1;
  computer.computer = true;
  computer.difficulty = 1;
  cfg.slots = {human, computer};
  return cfg;
}

// Failed checks do not stop the run: their results are kept in flags and turned into failures
// after the last stage, so the report shows all four stage lines even when an early one went
// wrong.
DemoRun simulate_maps(DemoRulesBundle& bundle, const std::vector<MapEntry>& catalog, const DemoFrame& frame) {
  DemoRun run;
  const qv7assets::MapFile& map = bundle.data.assets.map;
  std::uint64_t h = maps_catalog_fold(catalog);
  const bool listed = maps_gate_listed(catalog);
  char buf[224];
  std::snprintf(buf, 192, "[mp] stage1 catalog: standard_maps=%d gate_map=%s listed=%s",
                static_cast<int>(catalog.size()), kMapsGateMap, maps_yes(listed));
  // The line is copied into a string here, which lets `buf` be written again for the next stage.
  run.lines.emplace_back(buf);

  h = maps_map_fold(h, map);
  const bool shape = maps_gate_shape(map);
  run.lines.push_back(maps_map_line(map));

  const SkirmishConfig cfg = maps_demo_config();
  World w = launch_skirmish(cfg, bundle.data.assets, bundle.data.units, bundle.buildings, *bundle.rules, nullptr,
                            nullptr);
  w.step_visibility();
  // Continues the hash that already holds the catalog and the map. The final hash continues from
  // this one in turn, so a difference at any of these points carries through to the end.
  const std::uint64_t start_hash = skirmish_fold(h, w);
  // The human's base on its start, with its buildings, seen whole.
  DemoFrame view = frame;
  view.reveal = true;
  // The headless run has no camera, so a default one stands in for the fallback instead of a null
  // pointer being read.
  const Camera base = demo_camera_on_house(w, 0, frame.camera ? *frame.camera : Camera{});
  // `base` is a local of this function and `view` keeps its address, so it must outlive the last
  // draw below.
  view.camera = &base;
  draw_demo_frame(view, bundle.data, w, nullptr, &bundle.buildings);
  capture_demo_frame(view, view.start_png);

  const bool starts_used = maps_starts_used(w, map.start_waypoints());
  // Taken before the first step; the signature after the steps must differ from it, or the match
  // counts as not having advanced.
  const std::uint64_t sig0 = skirmish_house_signature(w);
  const double cash0 = w.credits(0);
  std::snprintf(buf, sizeof buf, "[mp] stage3 launch: houses=%d ai(0)=%s ai(1)=%s enemy(0,1)=%s starts_used=%s cash0=%.0f",
                skirmish_houses(w), maps_yes(w.ai_enabled(0)), maps_yes(w.ai_enabled(1)), maps_yes(w.is_enemy(0, 1)),
                maps_yes(starts_used), cash0);
  run.lines.emplace_back(buf);

  for (int i = 0; i < kMapsFrames; ++i) w.step(kDemoFrameDt);
  run.hash = skirmish_fold(start_hash, w);
  const std::uint64_t sig1 = skirmish_house_signature(w);
  std::snprintf(buf, sizeof buf, "[mp] stage4 stepped: N=%d sig=%016llx->%016llx advanced=%s", kMapsFrames,
                static_cast<unsigned long long>(sig0), static_cast<unsigned long long>(sig1), maps_yes(sig0 != sig1));
  run.lines.emplace_back(buf);

  // Several failures can be recorded in one run. An empty catalog gives two, since the gate map is
  // then not listed either.
  if (catalog.empty()) run.fail("[mp] WEDGE: map catalog is empty (pkt/CSF/existence pipeline failed)");
  if (!listed) run.fail("[mp] WEDGE: xmp31s2.map missing from the GameMode=standard catalog");
  if (!shape) run.fail("[mp] WEDGE: gate map is not SNOW 70x83 with 2 start waypoints");
  if (!starts_used) run.fail("[mp] WEDGE: houses were not placed on the map's [Waypoints] starts");
  if (w.has_house_record(0) && w.house_count() < 2) run.fail("[mp] WEDGE: launch_skirmish did not produce 2 houses");
  if (sig0 == sig1) run.fail("[mp] WEDGE: the sim did not advance deterministically");
  std::snprintf(buf, 64, "[mp] maps_hash=%016llx", static_cast<unsigned long long>(run.hash));
  run.lines.emplace_back(buf);
  // The camera is still the one aimed before the steps, so the start and end images show the same
  // place and can be compared.
  draw_demo_frame(view, bundle.data, w, nullptr, &bundle.buildings);
  capture_demo_frame(view, view.end_png);
  return run;
}

int run_demo_maps() {
  const std::string dir = env_install_dir();
  std::vector<MapEntry> catalog;
  try {
    catalog = load_df_map_catalog(dir, "standard").maps;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[demo-maps] FAILED: map catalog unavailable (%s)\n", e.what());
    return 1;
  }
  const std::unique_ptr<DemoRulesBundle> bundle = load_demo_rules_bundle(maps_demo_selection());
  if (!bundle->available()) {
    demo_report_no_buildings("demo-maps");
    return 1;
  }
  // Used for the view when house 0 has neither a live building nor a live unit to centre on.
  const Camera camera = centered_camera(bundle->data.assets.map, kDemoViewW, kDemoViewH);
  const std::string base = demo_image_dir();
  DemoFrame drawn;
  drawn.render = true;
  drawn.camera = &camera;
  drawn.start_png = base + "demo_maps_start.png";
  drawn.end_png = base + "demo_maps_end.png";
  DemoRun r1;
  {
    // The renderer and cache belong to this window, and `drawn` holds bare pointers to them. They
    // are valid inside this block, so the drawn run must finish before it closes.
    DemoWindow window("QV7 Engine (demo-maps)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_maps(*bundle, catalog, drawn);
  }
  // A default DemoFrame does not render and has empty image paths. Using the same bundle and
  // catalog as the drawn run keeps the inputs of the two hashes equal.
  const DemoRun r2 = simulate_maps(*bundle, catalog, DemoFrame{});
  return demo_maps_report(r1, r2, stdout, stderr);
}

}  // namespace qv7engine
