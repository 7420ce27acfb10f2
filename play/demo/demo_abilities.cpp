/*
 * Runs eight scripted ability scenarios twice from one loaded bundle, first drawn into a window
 * and then headless, and hands both results to demo_report, whose return value becomes the exit
 * code. A stage calls begin_stage for a new World, spawns and orders units, steps frames while
 * draining ability events, then calls end_stage, which logs the measurements and folds them into
 * the hash. That hash carries over from stage to stage, so the order of stages is part of the
 * result. finish must come last, because it releases the World and moves the log out.
 */
#include "play/demo/demo_abilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/capture.h"
#include "app/demo_window.h"
#include "assets/art.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_assets.h"
#include "game/paint/world_painter.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/econ_wiring.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_abilities_run.h"

namespace qv7engine {

namespace abil_gate {

namespace {

bool abil_gate_clear(const World& world, int c, int r) {
  for (int j = 0; j < kGateH; ++j)
    for (int i = 0; i < kGateW; ++i)
      if (!world.walkable(c + i, r + j) || world.unit_at_cell(c + i, r + j) >= 0) return false;
  return true;
}

}  // namespace

bool open_rect(const World& world, int& x, int& y) {
  const int w = world.grid_w_, h = world.grid_h_;
  int cx = w / 2, cy = h / 2;
  if (const qv7assets::MapCell* start = world.map_ ? pick_start_cell(*world.map_) : nullptr) {
    cx = start->x;
    cy = start->y;
  }
  const int span = std::max(w, h);
  if (span <= 0) return false;
  // Scans the whole square of each radius but skips cells not at Chebyshev distance r, so only the
  // ring is tested. Ties within a ring go to the topmost row, then the leftmost column, which
  // keeps the choice repeatable.
  for (int r = 0; r < span; ++r) {
    for (int row = cy - r; row <= cy + r; ++row) {
      for (int c = cx - r; c <= cx + r; ++c) {
        if (std::max(std::abs(c - cx), std::abs(row - cy)) != r) continue;
        // The edge test comes before the cell test, so the World is asked only about cells inside
        // the grid. With w = 40, c may run from 2 to 21: at 22, 22 + 16 reaches 38 = w - 2 and is
        // rejected.
        if (c <= 1 || row <= 1 || c + kGateW >= w - 2 || row + kGateH >= h - 2) continue;
        if (!abil_gate_clear(world, c, row)) continue;
        x = c;
        y = row;
        return true;
      }
    }
  }
  return false;
}

// Mixing depends on order, so units and buildings must sit in the same order in two runs for their
// hashes to agree.
std::uint64_t fold(std::uint64_t h, const World& world) {
  for (const Unit& u : world.units_) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.strength);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.frozen);
    // One slot serves both links: the carrier index when there is one, otherwise the parasite
    // field.
    h = fnv_mix(h, u.carrier >= 0 ? u.carrier : u.parasite);
    h = fnv_mix(h, u.ifv_weapon);
    h = fnv_mix(h, u.warp_remaining);
  }
  for (const Building& b : world.buildings_) {
    h = fnv_mix(h, b.strength);
    h = fnv_mix(h, b.state);
    h = fnv_mix(h, b.delayed_kill);
  }
  // The total is rounded to thousandths to get an integer for the mix; a smaller radiation
  // difference may not change the hash.
  h = fnv_mix(h, static_cast<std::int64_t>(std::llround(1000 * world.rad_.total())));
  return fnv_mix(h, world.ability_frame_);
}

}  // namespace abil_gate

const char* ability_demo_yes(bool v) { return v ? "yes" : "no"; }

bool ability_event_is(const AbilityEvent& e, AbilityEventKind kind) {
  return e.kind == static_cast<std::int32_t>(kind);
}

void AbilityDemo::begin_stage(bool economy) {
  // The old World is released before the next is built, so two never exist at once; references
  // from world() or unit() die here.
  world_.reset();
  world_ = std::make_unique<World>(build_world(in_.data->assets, in_.data->units, 0));
  wire_abilities(*world_, *in_.rules, *in_.rules_ini);
  if (economy) wire_economy(*world_, *in_.buildings, *in_.rules);
  // open_rect leaves both coordinates alone on failure, so they are cleared to keep the previous
  // stage's origin from leaking into this one.
  x_ = 0;
  y_ = 0;
  found_ = abil_gate::open_rect(*world_, x_, y_);
}

void AbilityDemo::end_stage(const char* format, ...) {
  char line[384];
  va_list args;
  va_start(args, format);
  // A line over 383 characters is cut, and the hash loop below reads the same cut text that is
  // logged.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  run_.lines.emplace_back(line);
  // The cast to unsigned char gives bytes above 127 the same value whether plain char is signed or
  // not.
  for (const char* p = line; *p; ++p) h_ = fnv_mix(h_, std::uint64_t{static_cast<unsigned char>(*p)});
  h_ = abil_gate::fold(h_, *world_);
}

// Records a failed expectation without touching the hash. The message goes through "%s", so a
// percent sign in it is printed as it stands.
void AbilityDemo::wedge_if(bool condition, const char* message) {
  if (condition) run_.fail("[ab] WEDGE: %s", message);
}

int AbilityDemo::spawn_unit(const char* type, int x, int y, int house, bool unarmed) {
  const qv7assets::Rules& rules = *in_.rules;
  ResolvedUnit profile = resolve_combat_unit(rules, type);
  // The rules profile leaves the body class to the caller, as every unit maker sets it.
  profile.combat.vehicle = rules.is_vehicle(type);
  if (profile.combat.vehicle) {
    profile.combat.rot = rules.rot(type);
    profile.combat.has_turret = rules.has_turret(type);
  }
  profile.combat.speed = unit_move_speed(profile.speed);
  world_->add_combat_unit(x, y, house, profile.combat);
  // Takes the new unit to be the last element, so the index is valid only if add_combat_unit
  // appends.
  const int index = static_cast<int>(world_->units_.size()) - 1;
  // The override applies to the spawned unit alone, after the rules profile has been resolved.
  if (unarmed) unit(index).damage = 0;
  return index;
}

std::int64_t AbilityDemo::step() {
  // Read before stepping, so events drained after this step are stamped with the frame in which
  // the step began.
  const std::int64_t f = static_cast<std::int64_t>(world_->ability_frame_);
  world_->step(kDemoFrameDt);
  return f;
}

void AbilityDemo::capture(int cx, int cy, const std::string& path) {
  if (!in_.render || !in_.renderer || !in_.cache) return;
  const Camera camera = demo_camera_on(cx, cy);
  SDL_SetRenderDrawColor(in_.renderer, 10, 20, 60, 255);
  SDL_RenderClear(in_.renderer);
  const std::vector<VehicleAssets> no_vehicles;
  render_world(in_.renderer, *in_.cache, in_.data->assets, in_.data->units, *world_, camera, kDemoViewW,
               kDemoViewH, nullptr, &no_vehicles, in_.buildings, nullptr);
  capture_png(in_.renderer, path, kDemoViewW, kDemoViewH);
}

DemoRun AbilityDemo::finish() {
  // The hash line added below is not itself hashed; it only reports the final value.
  world_.reset();
  run_.hash = h_;
  char line[64];
  std::snprintf(line, sizeof line, "[ab] abilities_hash=%016llx", static_cast<unsigned long long>(h_));
  run_.lines.emplace_back(line);
  return std::move(run_);
}

DemoRun simulate_abilities(const AbilityDemoInputs& in) {
  AbilityDemo d(in);
  ability_stage_drone_vs_htnk(d);
  ability_stage_drone_vs_e1(d);
  ability_stage_deso(d);
  ability_stage_cleg(d);
  ability_stage_c4(d);
  ability_stage_ivan(d);
  ability_stage_terror(d);
  ability_stage_ifv(d);
  return d.finish();
}

namespace {

// The sprites of the stages' infantry that the harness's bundle lacks; a missing one only
// changes the pictures.
void ability_demo_add_sprites(DemoData& data, const qv7assets::Rules& rules) {
  try {
    const qv7assets::MixFile sprites = data.main->open_nested(kUnitSpriteArchive);
    for (const char* type : {"DESO", "CLEG", "TANY", "IVAN", "TERROR", "E1", "E2"}) {
      const std::string image = rules.image(type);
      if (data.units.shps.count(image)) continue;
      // The inner handler skips a single sprite that fails to load and goes on with the next type;
      // the outer one covers an archive that does not open.
      try {
        data.units.shps.emplace(image, load_unit_shp(sprites, image));
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

// The result holds plain pointers into the bundle, so the bundle must outlive it.
AbilityDemoInputs AbilityDemoBundle::headless() {
  AbilityDemoInputs in;
  in.data = &data;
  in.buildings = &buildings;
  in.rules = rules.get();
  in.rules_ini = rules_ini.get();
  return in;
}

std::unique_ptr<AbilityDemoBundle> load_ability_demo_bundle() {
  auto b = std::make_unique<AbilityDemoBundle>(load_demo_data());
  const std::string& dir = b->data.data_dir;
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(dir, "language.mix"));
  b->rules_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "rulesmd.ini"));
  const qv7assets::Ini art_ini = load_ini_from_qv7md(dir, "artmd.ini");
  b->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*b->rules_ini));
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  b->buildings = load_building_assets(*b->data.main, language, *b->rules, art);
  if (b->buildings.loaded) ability_demo_add_sprites(b->data, *b->rules);
  return b;
}

int run_demo_abilities() {
  const std::unique_ptr<AbilityDemoBundle> bundle = load_ability_demo_bundle();
  if (!bundle->buildings.loaded) {
    std::fputs("[demo-abilities] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  const std::string base = demo_image_dir();
  AbilityDemoInputs drawn = bundle->headless();
  drawn.render = true;
  drawn.mid_png = base + "demo_abilities_mid.png";
  drawn.end_png = base + "demo_abilities_end.png";
  DemoRun r1;
  {
    DemoWindow window("QV7 Engine (demo-abilities)", kDemoViewW, kDemoViewH);
    drawn.renderer = window.renderer();
    drawn.cache = &window.cache();
    r1 = simulate_abilities(drawn);
  }
  // The window is gone by now and drawn.renderer and drawn.cache dangle; only the image paths in
  // drawn are still read. This run starts from fresh inputs with render false.
  const DemoRun r2 = simulate_abilities(bundle->headless());
  return demo_report({"demo-abilities", "abilities"}, r1, r2, {{"mid", drawn.mid_png}, {"end", drawn.end_png}},
                     stdout, stderr);
}

}  // namespace qv7engine
