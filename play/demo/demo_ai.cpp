// The computer-player demos: house 1 builds a base from a lone yard; forms and runs its teams
// against house 0's yard; and fires its AI triggers, whose weights move with their teams.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/world/building_placement.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/rules/econ_wiring.h"
#include "game/rules/skirmish_ai.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_econ_modes.h"

namespace qv7engine {

namespace {

std::int64_t ai_demo_round(double v) { return static_cast<std::int64_t>(std::llround(v)); }

// All three demos take their AI settings from here, so a change moves every demo's results at
// once. The starting credits are the rules' mp_money, which means an edited rules file also
// changes how far the AI gets in a fixed number of frames.
AiHouseConfig ai_demo_config(const EconDemoData& d) {
  return make_ai_config(d.buildings, *d.rules, 1, static_cast<double>(d.rules->mp_money()), 1, "Russians");
}

// The two bases of the team and trigger demos: house 0's lone Allied yard below the start
// cell, house 1's Soviet base with its refinery and harvester to the right.
void ai_demo_two_bases(World& w, const EconDemoData& d, const AiDemoData& ai, int sx, int sy) {
  // The same cell, (sx, sy + 4), is handed to make_ai_team_config in ai_team_demo_open. Move one
  // and the other must follow, or the team configuration refers to a spot where house 0's yard no
  // longer stands.
  spawn_base(w, d.buildings, 0, sx, sy + 4, false, nullptr, 0, false);
  // If the harvester art did not load, a null pointer is passed in its place and the base is still
  // requested.
  spawn_base(w, d.buildings, 1, sx + 14, sy, true, ai.miners.harv.ok ? &ai.miners.harv : nullptr,
             ai.miners.harv_storage, false);
}

// The team and trigger demos' opening: both bases, and house 1's configuration with its teams
// (and its AI triggers for the trigger demo). Empty when the map has no start cell.
struct AiTeamDemo {
  // Holds the world the demo steps. The simulate functions keep references into this struct, so
  // the returned object has to outlive the whole run.
  EconDemoWorld at;
  AiHouseConfig config;
};
// Stops short of calling enable_ai_house and leaves that to the caller, because the trigger demo
// still has to add its row of buildings to the world before the AI starts. The flag `triggers` is
// passed on to the team configuration and changes nothing else here.
std::optional<AiTeamDemo> ai_team_demo_open(EconDemoData& d, const AiDemoData& ai, bool triggers) {
  EconDemoWorld at = econ_demo_world(d);
  if (!at.origin) return std::nullopt;
  const int sx = at.origin->x, sy = at.origin->y;
  ai_demo_two_bases(at.world, d, ai, sx, sy);
  AiHouseConfig config = ai_demo_config(d);
  config.team = make_ai_team_config(d.buildings, ai.roster, *d.rules, ai.aimd, 1, sx, sy + 4, triggers, nullptr, false);
  return AiTeamDemo{std::move(at), std::move(config)};
}

void ai_demo_draw(const DemoFrame& frame, EconDemoData& d, AiDemoData& ai, const World& w) {
  draw_econ_frame(frame, d.data, w, &ai.vehicles, d.buildings, &ai.ore, nullptr, nullptr, 0, 0);
}

// The frame drawn as it stands, into an image.
void ai_demo_shot(const DemoFrame& frame, EconDemoData& d, AiDemoData& ai, const World& w, const std::string& png) {
  // Drawing comes first because the capture takes whatever was last drawn for this frame; swapped,
  // the image would lag behind the world.
  ai_demo_draw(frame, d, ai, w);
  capture_demo_frame(frame, png);
}

}  // namespace

// Fills `ai` step by step and stops at the first missing piece, with a line on stderr that names
// it. Without `teams`, aimd.ini and the Soviet unit roster are not touched, so the base demo can
// run when they are absent. A missing HARV model is tolerated: the list of drawn vehicles simply
// starts without it.
bool load_ai_demo_data(const char* tag, EconDemoData& d, AiDemoData& ai, bool teams) {
  if (!d.buildings_usable()) {
    std::fprintf(stderr, "[%s] FAILED: building assets unavailable\n", tag);
    return false;
  }
  const int yard = roster_index(d.buildings, "NACNST");
  // The index is tested for being negative before it is cast, and against the art list because
  // that is a separate vector from the one the index was looked up for.
  if (yard < 0 || static_cast<std::size_t>(yard) >= d.buildings.art.size() ||
      !d.buildings.art[static_cast<std::size_t>(yard)].has_main) {
    std::fprintf(stderr, "[%s] FAILED: NACNST (Soviet ConYard) unavailable\n", tag);
    return false;
  }
  ai.miners = load_miner_assets(d.data.data_dir, *d.data.main, d.data.units.pal, *d.rules);
  ai.ore = load_ore_art(*d.data.main);
  if (teams) {
    try {
      // The loader reports failure by throwing. The catch turns that into the same printed line
      // and false result as the other checks, so callers have one kind of failure to handle.
      ai.aimd = load_ini_from_qv7md(d.data.data_dir, "aimd.ini");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[%s] FAILED: aimd.ini unavailable (%s)\n", tag, e.what());
      return false;
    }
    ai.roster = load_soviet_unit_roster(d.data.data_dir, *d.data.main, d.data.units, *d.rules, *d.art);
    if (ai.roster.types.empty()) {
      std::fprintf(stderr, "[%s] FAILED: Soviet unit roster empty\n", tag);
      return false;
    }
  }
  // The drawing list holds its own copy of the miner's art.
  VehicleAssets harv = load_vehicle_assets(d.data.data_dir, *d.data.main, d.data.units.pal, "HARV");
  if (harv.ok) ai.vehicles.push_back(std::move(harv));
  // The roster's art is moved, not copied, so from here on it lives in ai.vehicles, after the
  // harvester if that loaded. The roster keeps its types, which the team configuration reads
  // later.
  if (teams)
    for (VehicleAssets& v : ai.roster.vehicles) ai.vehicles.push_back(std::move(v));
  // Drops the emptied shells that the moves left behind, so nothing can mistake them for usable
  // art.
  ai.roster.vehicles.clear();
  return true;
}

namespace {

// Loads the data once and shares it between the runs, while `simulate` builds a fresh world on
// every call. Anything a simulate function changed in the shared data would carry over into the
// next run and could make the hashes differ.
int ai_demo_drive(const char* tag, const char* hash_name,
                  DemoRun (*simulate)(EconDemoData&, AiDemoData&, const DemoFrame&, int), int frames,
                  bool teams) {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  AiDemoData ai;
  if (!load_ai_demo_data(tag, *d, ai, teams)) return 1;
  const Camera camera = econ_demo_camera(d->data.assets.map, 4, 6);
  return run_demo_twice({tag, hash_name}, camera,
                        [&](const DemoFrame& frame) { return simulate(*d, ai, frame, frames); });
}

}  // namespace

// ---- AI base --------------------------------------------------------------------------------

DemoRun simulate_ai_base(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames) {
  // Places one construction yard for the AI house on the start cell, hands the house over to the
  // AI, steps the world for `frames` frames and then folds the house's buildings, credits, power
  // and plan into the hash.
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  EconDemoWorld at = econ_demo_world(d);
  if (!at.origin) {
    run.ok = false;
    return run;
  }
  World& w = at.world;
  const int sx = at.origin->x, sy = at.origin->y;
  const int t = roster_index(b, "NACNST");
  // Repeats the loader's test because this function can be called directly, and the lines below
  // index both the types and the art with `t`.
  if (t < 0 || static_cast<std::size_t>(t) >= b.art.size() || !b.art[static_cast<std::size_t>(t)].has_main) {
    run.ok = false;
    return run;
  }
  const BuildingTypeDef& def = b.types[static_cast<std::size_t>(t)];
  // Holds a pointer to the world's own passability data instead of a copy, so it must not be used
  // after the world is gone.
  const PlacementArea area{&w.passable_, w.grid_w_, w.grid_h_};
  if (!placement_check(sx, sy, def.foundation_w, def.foundation_h, kAiDemoHouse, def.adjacent, area, w.occ_,
                       w.buildings_, true, nullptr, nullptr, nullptr)
           .ok) {
    run.fail("[ai-base] ConYard placement FAILED");
    return run;
  }
  // The yard goes in before enable_ai_house, so the AI has a construction yard to work from at its
  // first step.
  w.add_building(t, sx, sy, def.foundation_w, def.foundation_h, kAiDemoHouse, def.strength, def.armor,
                 b.art[static_cast<std::size_t>(t)].buildup_seconds, true, def.sight, def.spy_sat);
  w.enable_ai_house(kAiDemoHouse, ai_demo_config(d));

  AiBaseWatch watch;
  // Starts the watch past what already stands, so the yard is not taken for something the AI
  // built. The index still counts the yard, which matters for the minimum checked at the end.
  watch.next_building = w.buildings_.size();
  std::vector<std::int32_t> granted;
  int f = 0;
  // One frame: the world moves, free units are spawned, and the watch then sees the result of
  // both. It is given the frame number before the increment, while the drawing test uses the one
  // after, so the first call observes frame 0 and tests frame 1.
  auto one = [&] {
    w.step(kDemoFrameDt);
    spawn_free_units_on_open(w, b, *d.rules, ai.miners, granted);
    watch.observe(w.ai_producing(kAiDemoHouse, 0), w.ai_producing(kAiDemoHouse, 1), w.buildings_, b.types,
                  w.ai_credits(kAiDemoHouse), f, run);
    ++f;
    if (demo_frame_drawn(f)) ai_demo_draw(frame, d, ai, w);
  };
  // The start image shows the world after its first step. The loop below picks up the count from
  // there, so the total is still `frames` steps, and zero frames means neither a step nor an
  // image.
  if (frames > 0) {
    one();
    ai_demo_shot(frame, d, ai, w, frame.start_png);
  }
  while (f < frames) one();

  const PowerTotals power = power_totals(w.buildings_, b.types, kAiDemoHouse);
  const AiBaseState* state = w.ai_state(kAiDemoHouse);
  // A plan of -1 in the final line means the house has no AI state, which differs from 0, a state
  // with an empty plan.
  const int plan = state ? static_cast<int>(state->nodes.size()) : -1;
  char line[160];
  std::snprintf(line, sizeof line, "[ai-base] final buildings=%d credits=%d power=%d/%d plan=%d",
                static_cast<int>(watch.next_building), static_cast<int>(ai_demo_round(w.ai_credits(kAiDemoHouse))),
                power.output, power.drain, plan);
  run.lines.emplace_back(line);

  std::vector<std::array<std::int32_t, 4>> quads;
  for (const Building& x : w.buildings_)
    if (x.alive && x.house == kAiDemoHouse) quads.push_back({x.type, x.cell_x, x.cell_y, x.strength});
  // Sorting by type, then x, y and strength makes the hash independent of the order in which
  // buildings sit in the world's vector. For example {5, 10, 3, 400} comes before {5, 10, 7, 200},
  // because y decides before strength is looked at.
  std::sort(quads.begin(), quads.end());
  std::uint64_t h = kAiDemoSeed;
  for (const auto& q : quads)
    for (const std::int32_t v : q) h = fnv_mix(h, v);
  h = fnv_mix(h, ai_demo_round(w.ai_credits(kAiDemoHouse)));
  h = fnv_mix(h, power.output);
  h = fnv_mix(h, power.drain);
  // Unlike the buildings, the plan is hashed in its own order, so two plans with the same nodes in
  // a different sequence give different hashes.
  if (state)
    for (const PlannedNode& n : state->nodes) {
      h = fnv_mix(h, n.type);
      h = fnv_mix(h, n.x);
      h = fnv_mix(h, n.y);
      // A node stands built while a building fills it and it waits for no rebuild.
      h = fnv_mix(h, n.building >= 0 && !n.rebuild);
      // Together with the value above this separates three cases: building 7 with no rebuild gives
      // 1 and 1, building 7 waiting for a rebuild gives 0 and 1, and no building gives 0 and 0.
      h = fnv_mix(h, n.building >= 0);
    }
  run.hash = h;
  run.log("[ai-base] ai_base_hash=%016llx", static_cast<unsigned long long>(h));
  // The index covers the starting yard and buildings since lost, so at most three additions after
  // the yard are needed to pass.
  if (watch.next_building < 4) run.fail("[ai-base] built too little");
  // The hash is already stored, so this extra step for the end image cannot change it. The image
  // therefore shows the world one frame later than the hash does.
  if (frame.render) {
    one();
    ai_demo_shot(frame, d, ai, w, frame.end_png);
  }
  return run;
}

// ---- AI team --------------------------------------------------------------------------------

DemoRun simulate_ai_team(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames) {
  DemoRun run;
  // Triggers are switched off here, so this demo covers the teams without the trigger rules.
  std::optional<AiTeamDemo> open = ai_team_demo_open(d, ai, false);
  if (!open) {
    run.ok = false;
    return run;
  }
  World& w = open->at.world;
  AiHouseConfig& config = open->config;
  const BuildingAssets& b = d.buildings;
  w.enable_ai_house(kAiDemoHouse, config);
  if (config.team.aimd.team_types.empty()) {
    run.fail("[ai-team] NO teams parsed from aimd.ini");
    return run;
  }
  // Refers to data inside `open`, which lives until the function returns, so the watch can read it
  // on every frame.
  const AimdData& aimd = config.team.aimd;
  AiTeamWatch watch;
  std::vector<std::int32_t> granted;
  int f = 0;
  auto one = [&] {
    w.step(kDemoFrameDt);
    spawn_free_units_on_open(w, b, *d.rules, ai.miners, granted);
    watch.observe(w.ai_team_state(kAiDemoHouse), w.ai_teams_created(kAiDemoHouse), aimd, w.units_, f, run);
    ++f;
    if (demo_frame_drawn(f)) ai_demo_draw(frame, d, ai, w);
  };
  if (frames > 0) {
    one();
    ai_demo_shot(frame, d, ai, w, frame.start_png);
  }
  while (f < frames) one();

  const std::vector<TeamInstance>* teams = w.ai_team_state(kAiDemoHouse);
  const int created = w.ai_teams_created(kAiDemoHouse);
  char line[200];
  // A missing team state prints -1 for both counts, so it cannot be confused with a house that has
  // formed no teams yet.
  std::snprintf(line, sizeof line, "[ai-team] final teams_created=%d live=%d units=%d credits=%d attack=%s",
                teams ? created : -1, teams ? static_cast<int>(teams->size()) : -1, static_cast<int>(w.units_.size()),
                static_cast<int>(ai_demo_round(w.ai_credits(kAiDemoHouse))), watch.attack ? "yes" : "no");
  run.lines.emplace_back(line);
  run.hash = ai_team_fold(teams, created, w.units_, w.ai_credits(kAiDemoHouse));
  run.log("[ai-team] ai_team_hash=%016llx", static_cast<unsigned long long>(run.hash));
  // Two separate conditions: a team must have been created, and an attack order must have been
  // seen. Either failure is recorded without returning, so the end image is still taken.
  if (watch.created_seen < 1) run.fail("[ai-team] NO team created");
  if (!watch.attack) run.fail("[ai-team] NO attack order -- team logic wedged");
  ai_demo_shot(frame, d, ai, w, frame.end_png);
  return run;
}

// ---- AI trigger -----------------------------------------------------------------------------

DemoRun simulate_ai_trigger(EconDemoData& d, AiDemoData& ai, const DemoFrame& frame, int frames) {
  DemoRun run;
  const BuildingAssets& b = d.buildings;
  std::optional<AiTeamDemo> open = ai_team_demo_open(d, ai, true);
  if (!open) {
    run.ok = false;
    return run;
  }
  World& w = open->at.world;
  AiHouseConfig& config = open->config;
  const int sx = open->at.origin->x, sy = open->at.origin->y;
  const AimdData& aimd = config.team.aimd;
  if (aimd.ai_trigger_types.empty()) {
    run.fail("[ai-trigger] NO triggers parsed from aimd.ini");
    return run;
  }
  // The demo follows one trigger from the stock data, and a negative index means none was
  // suitable. The test must come before the cast, which would turn -1 into a huge index.
  const int ex = choose_exemplar(aimd);
  if (ex < 0) {
    run.fail("[ai-trigger] NO suitable adaptive stock trigger");
    return run;
  }
  const AITriggerType& t = aimd.ai_trigger_types[static_cast<std::size_t>(ex)];
  // Works out which building type, and how many, the chosen trigger calls for, limited to a row
  // that fits on this grid. A negative type means no buildings are added.
  const ExemplarNeed need = exemplar_need(t, b.types, sx, sy, w.grid_w_, w.grid_h_);
  if (need.capped)
    run.log("[ai-trigger] need %lld capped at %d (the row that fits on the grid)", static_cast<long long>(need.wanted),
            need.need);
  if (need.type >= 0) {
    const BuildingTypeDef& def = b.types[static_cast<std::size_t>(need.type)];
    // The row of exemplar_need: one cell between buildings, a foundation at least one wide.
    const int step = std::max(1, def.foundation_w) + 1;
    // The row belongs to house 0 and is added directly, without a placement check. Its build-up
    // time is 0, and strength is raised to at least 1 so a type listed with none does not enter
    // the world already at zero.
    for (int j = 0; j < need.need; ++j)
      w.add_building(need.type, sx + 1 + j * step, sy + 9, def.foundation_w, def.foundation_h, 0,
                     std::max(1, def.strength), def.armor, 0, true, def.sight, def.spy_sat);
  }
  // Comes after the row, so the AI's first step already sees the buildings the trigger needs.
  w.enable_ai_house(kAiDemoHouse, config);
  run.log("[ai-trigger] exemplar=%s ct=%d object=%s need=%d weight=%.1f[%.0f..%.0f]", t.id.c_str(), t.condition,
          need.object.c_str(), need.need, t.weight, t.min_weight, t.max_weight);

  AiTriggerWatch watch;
  std::vector<std::int32_t> granted;
  for (int f = 0; f < frames; ++f) {
    w.step(kDemoFrameDt);
    spawn_free_units_on_open(w, b, *d.rules, ai.miners, granted);
    watch.observe(w.ai_trigger_state(kAiDemoHouse), aimd, f, run);
    // Frame 0 goes to the start image and skips the drawing test. Here the test uses the frame
    // number before it advances, unlike in the other two AI demos.
    if (f == 0)
      ai_demo_shot(frame, d, ai, w, frame.start_png);
    else if (demo_frame_drawn(f))
      ai_demo_draw(frame, d, ai, w);
  }
  const AiTriggerState* ts = w.ai_trigger_state(kAiDemoHouse);
  const std::vector<TeamInstance>* teams = w.ai_team_state(kAiDemoHouse);
  const int created = w.ai_teams_created(kAiDemoHouse);
  char line[240];
  std::snprintf(line, sizeof line, "[ai-trigger] final fired=%d adjustments=%d teams_created=%d live=%d credits=%d",
                ts ? ts->fired : -1, ts ? ts->adjustments : -1, teams ? created : -1,
                teams ? static_cast<int>(teams->size()) : -1,
                static_cast<int>(ai_demo_round(w.ai_credits(kAiDemoHouse))));
  run.lines.emplace_back(line);
  // Folds trigger state, teams, teams created and credits together, so a change in either the
  // triggers or the teams they lead to shows in the hash.
  run.hash = ai_trigger_fold(ts, teams, created, w.ai_credits(kAiDemoHouse));
  run.log("[ai-trigger] ai_trigger_hash=%016llx", static_cast<unsigned long long>(run.hash));
  // A fired trigger is not enough: its outcome must also have moved a weight within the frames
  // given, so kAiTriggerFrames has to leave time for a team to finish.
  if (watch.fired_seen < 1) run.fail("[ai-trigger] NO trigger fired");
  if (watch.adjusted_seen < 1) run.fail("[ai-trigger] NO outcome/weight adjustment -- trigger loop wedged");
  ai_demo_shot(frame, d, ai, w, frame.end_png);
  return run;
}

int run_demo_ai_base() { return ai_demo_drive("demo-ai-base", "", simulate_ai_base, kAiBaseFrames, false); }
int run_demo_ai_team() { return ai_demo_drive("demo-ai-team", "ai_team", simulate_ai_team, kAiTeamFrames, true); }
int run_demo_ai_trigger() {
  return ai_demo_drive("demo-ai-trigger", "ai_trigger", simulate_ai_trigger, kAiTriggerFrames, true);
}

}  // namespace qv7engine
