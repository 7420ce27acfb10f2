// A whole match at full size: 8 houses on a flat map, each with 20 structures (every fourth
// armed) at the outer corner of its ninth of the map and an army of riflemen, rocket infantry,
// tanks and artillery in front of them, one unit a cell; shroud and fog on. In frame 1 one
// unit in four of every house attack-moves on the centre (the group orders count in that
// frame), the rest guard and chase what they see. 1,000 frames are played and each is timed
// on the CPU clock of the thread.
//
// Arguments: units per house, map side. Counters: steps a second over the engaged phase
// (frames 1 to 250) and over the whole run, the worst frame, the share of each part of the
// frame (replanning lies within movement), the units alive at frames 250 and 1,000, and the
// route searches of the worst frame with the nodes they expanded and the queries the memo
// answered, and the same for the whole run: counts that, unlike times, do not move with the
// load of the machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/map.h"
#include "bench/engine/battle_kinds.h"
#include "engine/save/sync_hash.h"
#include "engine/world/pathfind.h"
#include "engine/world/step_profile.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace qv7bench;

constexpr int kHouses = 8;
constexpr int kStructuresPerHouse = 20;
constexpr int kFrames = 1000;
constexpr int kEngagedFrames = 250;
constexpr double kFrame = 1.0 / 15;

double match_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct MatchBenchWorld {
  qv7engine::World world;
  std::vector<std::vector<std::int32_t>> raiders;
};

// The house's ninth of the map: the eight outer tiles of a 3 by 3 tiling, in reading order.
struct MatchTile {
  int x0, y0, size;
};
MatchTile house_tile(int house, int side) {
  const int k = house < 4 ? house : house + 1;
  const int size = side / 3;
  return {(k % 3) * size, (k / 3) * size, size};
}

MatchBenchWorld make_match(const qv7assets::MapFile& map, int units_per_house, int side) {
  MatchBenchWorld m{qv7engine::World(map), {}};
  qv7engine::World& w = m.world;
  w.refresh_building_types({structure_type(false, 0), structure_type(true, 0),
                            structure_type(true, 3)});
  w.enable_projectiles(qv7engine::ProjectileRules{});
  for (int h = 0; h < kHouses; ++h) w.set_house(h, qv7engine::HouseRec{h % 2, h, "", -1, true, false});
  w.enable_shroud(true);
  w.fog_of_war_ = true;
  const qv7engine::UnitCombat kinds[] = {rifleman(), rocketeer(), tank(), artillery()};
  constexpr int kKindOfDigit[10] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
  const int centre = side / 2;
  m.raiders.resize(kHouses);
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  auto at = [&](int x, int y) -> std::uint8_t& {
    return taken[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)];
  };
  for (int h = 0; h < kHouses; ++h) {
    const MatchTile t = house_tile(h, side);
    // Structures 2 by 2 on a 3-cell lattice, 5 by 4, in the tile's corner farthest from the
    // centre; a free cell is kept around each.
    const int far_x = t.x0 + t.size / 2 < centre ? t.x0 + 1 : t.x0 + t.size - 16;
    const int far_y = t.y0 + t.size / 2 < centre ? t.y0 + 1 : t.y0 + t.size - 13;
    for (int k = 0; k < kStructuresPerHouse; ++k) {
      const int x = far_x + 3 * (k % 5), y = far_y + 3 * (k / 5);
      const int type = k % 4 == 0 ? 1 + (k / 4) % 2 : 0;
      w.add_building(type, x, y, 2, 2, h, 1500, 0, 0, true, 4, false);
      for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx)
          if (x + dx >= 0 && y + dy >= 0 && x + dx < side && y + dy < side) at(x + dx, y + dy) = 1;
    }
    // The army on the free cells of the tile nearest the centre, one unit a cell.
    std::vector<qv7engine::Cellxy> cells;
    for (int y = t.y0; y < t.y0 + t.size; ++y)
      for (int x = t.x0; x < t.x0 + t.size; ++x)
        if (at(x, y) == 0) cells.push_back({x, y});
    auto d2 = [&](qv7engine::Cellxy c) {
      return (c.x - centre) * (c.x - centre) + (c.y - centre) * (c.y - centre);
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&](qv7engine::Cellxy a, qv7engine::Cellxy b) { return d2(a) < d2(b); });
    const int n = std::min<int>(units_per_house, static_cast<int>(cells.size()));
    for (int k = 0; k < n; ++k) {
      const qv7engine::Cellxy c = cells[static_cast<std::size_t>(k)];
      qv7engine::Unit& u = w.add_combat_unit(c.x, c.y, h, kinds[kKindOfDigit[k % 10]]);
      u.tgt.tgt_type.guard_range = 9;
      if (k % 4 == 1) m.raiders[static_cast<std::size_t>(h)].push_back(static_cast<std::int32_t>(w.units_.size() - 1));
    }
  }
  return m;
}

// Frame 1's orders: every house's raiders attack-move on the centre.
void give_group_orders(MatchBenchWorld& m, int side) {
  for (int h = 0; h < kHouses; ++h)
    m.world.group_attack_move(h, m.raiders[static_cast<std::size_t>(h)], side / 2, side / 2);
}

int match_alive_units(const qv7engine::World& w) {
  int alive = 0;
  for (const qv7engine::Unit& u : w.units()) alive += u.alive_not_dying() ? 1 : 0;
  return alive;
}

// One played match: its times, route counts and what it computed.
struct MatchRun {
  double engaged = 0;  // CPU seconds of frames 1 to kEngagedFrames
  double total = 0;
  double worst = 0;
  int worst_frame = 0;
  int frames_over_50ms = 0;
  double orders = 0;
  int alive_engaged = 0;
  int alive_end = 0;
  qv7engine::PathStats worst_paths{};
  qv7engine::PathStats engaged_paths{};
  qv7engine::PathStats run_paths{};
  // Every unit's route and place at the end of every frame, and the save view's hash at the
  // end: equal digests before and after a change to the search say it planned the same.
  std::uint64_t routes = save_fnv_start();
  std::uint64_t state = 0;

  static std::uint64_t save_fnv_start() { return 0xCBF29CE484222325ull; }
};

qv7engine::PathStats path_delta(const qv7engine::PathStats& a, const qv7engine::PathStats& b) {
  return {b.searches - a.searches, b.expanded - a.expanded, b.memo_hits - a.memo_hits};
}

std::uint64_t fold_routes(std::uint64_t h, const qv7engine::World& w) {
  auto mix = [&h](std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v);
    h *= 0x100000001B3ull;
  };
  for (const qv7engine::Unit& u : w.units()) {
    if (!u.alive) continue;
    mix(u.cell_x);
    mix(u.cell_y);
    mix(u.path_step);
    mix(static_cast<std::int64_t>(u.path.size()));
    for (const qv7engine::Cellxy& c : u.path) mix(c.x + 65536 * c.y);
  }
  return h;
}

// Plays `frames` frames of the match, timing each on the CPU clock of the thread; the route
// digest, when asked, is folded between the timed parts.
MatchRun play_match(const qv7assets::MapFile& map, int units_per_house, int side, int frames,
                    qv7engine::StepProfile* profile, bool digest) {
  MatchRun r;
  // Each match starts as a player's would, with no routes remembered from the one before.
  qv7engine::forget_route_memo();
  MatchBenchWorld m = make_match(map, units_per_house, side);
  qv7engine::World& w = m.world;
  const qv7engine::PathStats run0 = qv7engine::path_stats();
  w.step_profile_.profile = profile;
  for (int f = 1; f <= frames; ++f) {
    const qv7engine::PathStats p0 = qv7engine::path_stats();
    const double t0 = match_cpu_seconds();
    if (f == 1) give_group_orders(m, side);
    const double t1 = match_cpu_seconds();
    w.step(kFrame);
    w.fire_events_.clear();
    w.proj_events_.clear();
    w.frag_events_.clear();
    w.vet_events_.clear();
    const double t2 = match_cpu_seconds();
    r.orders += t1 - t0;
    const double frame = t2 - t0;
    r.total += frame;
    if (frame > 0.050) ++r.frames_over_50ms;
    if (f <= kEngagedFrames) r.engaged += frame;
    if (frame > r.worst) {
      r.worst = frame;
      r.worst_frame = f;
      r.worst_paths = path_delta(p0, qv7engine::path_stats());
    }
    if (f == kEngagedFrames) {
      r.alive_engaged = match_alive_units(w);
      r.engaged_paths = path_delta(run0, qv7engine::path_stats());
    }
    if (digest) r.routes = fold_routes(r.routes, w);
  }
  r.alive_end = match_alive_units(w);
  r.run_paths = path_delta(run0, qv7engine::path_stats());
  w.step_profile_.profile = nullptr;
  if (digest) r.state = qv7engine::save::world_save_hash(w, MatchRun::save_fnv_start());
  return r;
}

// A 64-bit digest as two counters, each exact in a double.
void digest_counters(benchmark::State& state, const std::string& name, std::uint64_t v) {
  state.counters[name + "_hi"] = static_cast<double>(v >> 32);
  state.counters[name + "_lo"] = static_cast<double>(v & 0xFFFFFFFFu);
}

void BM_Match(benchmark::State& state) {
  const int units_per_house = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const qv7assets::MapFile map = qv7engine::testing::flat_map(side, side);
  MatchRun r;
  qv7engine::StepProfile profile;
  for (auto _ : state) {
    profile = {};
    r = play_match(map, units_per_house, side, kFrames, &profile, false);
    state.SetIterationTime(r.total);
  }
  state.counters["engaged_steps_per_s"] = kEngagedFrames / r.engaged;
  state.counters["steps_per_s"] = kFrames / r.total;
  state.counters["worst_frame_ms"] = 1000 * r.worst;
  state.counters["worst_frame"] = r.worst_frame;
  state.counters["orders_ms"] = 1000 * r.orders;
  state.counters["worst_searches"] = static_cast<double>(r.worst_paths.searches);
  state.counters["worst_expanded"] = static_cast<double>(r.worst_paths.expanded);
  state.counters["worst_memo_hits"] = static_cast<double>(r.worst_paths.memo_hits);
  state.counters["searches"] = static_cast<double>(r.run_paths.searches);
  state.counters["expanded"] = static_cast<double>(r.run_paths.expanded);
  state.counters["memo_hits"] = static_cast<double>(r.run_paths.memo_hits);
  state.counters["alive_f250"] = r.alive_engaged;
  state.counters["alive_end"] = r.alive_end;
  std::int64_t parts = 0;
  for (std::size_t p = 0; p < profile.ns.size(); ++p)
    if (p != static_cast<std::size_t>(qv7engine::StepPart::replanning)) parts += profile.ns[p];
  for (std::size_t p = 0; p < profile.ns.size(); ++p)
    state.counters[std::string("pct_") + qv7engine::kStepPartNames[p]] =
        parts > 0 ? 100.0 * static_cast<double>(profile.ns[p]) / static_cast<double>(parts) : 0.0;
}

// The engaged phase (frames 1 to 250) of the 8-house match at 200 and at 400 units a house,
// played one after the other in each of three iterations, side by side: the step's time at each size
// and their ratio, the worst frame of each with its frame number, the frames over 50 ms, the
// group orders' share of frame 1, and the route searches with the nodes they expanded. The digests of every frame's routes and of
// the final state (each as a high and a low half) say that a change to the route search left
// what the match computes as it was; the figures are those of the quickest iteration at each size, which move
// least with the load of the machine.
//
// Where the time goes: each part of the step in milliseconds a step, at each size, from the
// same quickest iteration (ms_<part>_<size>, on the wall clock; movement without the replanning
// within it). The replanning (nearly all of it route searches) grows with the crowd faster
// than the rest; ratio_400_200_without_replanning is the ratio of the rest of the step alone
// (the group orders, which come before the step, left out too): about what the ratio would
// come to were the searches free.
void BM_MatchScaling(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const qv7assets::MapFile map = qv7engine::testing::flat_map(side, side);
  constexpr int kSizes[2] = {200, 400};
  MatchRun best[2];
  qv7engine::StepProfile best_parts[2];
  bool first = true;
  for (auto _ : state) {
    double both = 0;
    for (int k = 0; k < 2; ++k) {
      qv7engine::StepProfile parts;
      const MatchRun r = play_match(map, kSizes[k], side, kEngagedFrames, &parts, true);
      both += r.engaged;
      if (first || r.engaged < best[k].engaged) {
        best[k] = r;
        best_parts[k] = parts;
      }
    }
    first = false;
    state.SetIterationTime(both);
  }
  for (int k = 0; k < 2; ++k) {
    const MatchRun& r = best[k];
    const std::string n = std::to_string(kSizes[k]);
    state.counters["step_ms_" + n] = 1000 * r.engaged / kEngagedFrames;
    state.counters["steps_per_s_" + n] = kEngagedFrames / r.engaged;
    state.counters["worst_frame_ms_" + n] = 1000 * r.worst;
    state.counters["worst_frame_" + n] = r.worst_frame;
    state.counters["frames_over_50ms_" + n] = r.frames_over_50ms;
    state.counters["orders_ms_" + n] = 1000 * r.orders;
    state.counters["searches_" + n] = static_cast<double>(r.engaged_paths.searches);
    state.counters["expanded_" + n] = static_cast<double>(r.engaged_paths.expanded);
    digest_counters(state, "routes_" + n, r.routes);
    digest_counters(state, "state_" + n, r.state);
  }
  state.counters["ratio_400_200"] = best[1].engaged / best[0].engaged;

  using qv7engine::StepPart;
  double without_replanning[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    qv7engine::StepProfile& parts = best_parts[k];
    parts[StepPart::movement] -= parts[StepPart::replanning];
    for (std::size_t p = 0; p < parts.ns.size(); ++p) {
      const double ms = 1e-6 * static_cast<double>(parts.ns[p]) / kEngagedFrames;
      if (static_cast<StepPart>(p) != StepPart::replanning) without_replanning[k] += ms;
      state.counters[std::string("ms_") + qv7engine::kStepPartNames[p] + "_" +
                     std::to_string(kSizes[k])] = ms;
    }
  }
  state.counters["ratio_400_200_without_replanning"] = without_replanning[1] / without_replanning[0];
}

BENCHMARK(BM_MatchScaling)
    ->ArgNames({"side"})
    ->Arg(128)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The steady fight of the 8-house match at 400 units a house: frames 30 to 90, after the
// first waves of route searches, where target acquisition and the passes over the unit table
// weigh most. Each iteration plays a match up to frame 29 outside the timing and steps it
// through the 61 frames. The frames are stepped by a function of their
// own, so that an instruction count can be limited to them
// (--toggle-collect='*match_steady_frames*'). Counters: the least time of a frame over the
// iterations, and the save view's hash at the end as a high and a low half.
void step_match_frame(qv7engine::World& w) {
  w.step(kFrame);
  w.fire_events_.clear();
  w.proj_events_.clear();
  w.frag_events_.clear();
  w.vet_events_.clear();
}

[[gnu::noinline]] void match_steady_frames(qv7engine::World& w, int frames) {
  for (int f = 0; f < frames; ++f) step_match_frame(w);
}

// The match as a player's stands before the step of `frame`: built afresh with no routes
// remembered, frame 1's group orders given and the frames before played. A measurement that
// steps the same frames again and again starts each time from one of these, not from a copy of
// a World played once: the copy's searches would find the routes that the same searches of the
// time before left in the memo, which no match ever finds.
MatchBenchWorld match_before_frame(const qv7assets::MapFile& map, int units_per_house, int side,
                                   int frame) {
  qv7engine::forget_route_memo();
  MatchBenchWorld m = make_match(map, units_per_house, side);
  give_group_orders(m, side);
  for (int f = 1; f < frame; ++f) step_match_frame(m.world);
  return m;
}

void BM_MatchSteady(benchmark::State& state) {
  const int units_per_house = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  constexpr int kFirst = 30, kLast = 90;
  const qv7assets::MapFile map = qv7engine::testing::flat_map(side, side);
  std::uint64_t end_state = 0;
  double best = 0;
  bool first = true;
  for (auto _ : state) {
    MatchBenchWorld m = match_before_frame(map, units_per_house, side, kFirst);
    qv7engine::World& w = m.world;
    const double t0 = match_cpu_seconds();
    match_steady_frames(w, kLast - kFirst + 1);
    const double t1 = match_cpu_seconds();
    state.SetIterationTime(t1 - t0);
    if (first || t1 - t0 < best) best = t1 - t0;
    first = false;
    end_state = qv7engine::save::world_save_hash(w, MatchRun::save_fnv_start());
  }
  state.counters["step_ms"] = 1000 * best / (kLast - kFirst + 1);
  digest_counters(state, "state", end_state);
}

BENCHMARK(BM_MatchSteady)
    ->ArgNames({"units", "side"})
    ->Args({400, 128})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One frame of the same match on its own: each iteration plays the match up to the frame
// before, outside the timing, and steps it once. The steps of frame 1 (the first repaths
// after the group orders) and frame 10 (blocked units searching again) are the spikes of the
// larger armies; frame 100 is an ordinary frame of the fight. The least time of the
// repetitions moves little with the load of the machine. Counters: the route searches of the
// frame, the nodes they expanded and the queries the memo answered.
void BM_MatchFrame(benchmark::State& state) {
  const int units_per_house = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const int frame = static_cast<int>(state.range(2));
  const qv7assets::MapFile map = qv7engine::testing::flat_map(side, side);
  qv7engine::PathStats paths{};
  for (auto _ : state) {
    MatchBenchWorld m = match_before_frame(map, units_per_house, side, frame);
    qv7engine::World& w = m.world;
    const qv7engine::PathStats p0 = qv7engine::path_stats();
    const double t0 = match_cpu_seconds();
    w.step(kFrame);
    const double t1 = match_cpu_seconds();
    const qv7engine::PathStats p1 = qv7engine::path_stats();
    paths = {p1.searches - p0.searches, p1.expanded - p0.expanded, p1.memo_hits - p0.memo_hits};
    state.SetIterationTime(t1 - t0);
  }
  state.counters["searches"] = static_cast<double>(paths.searches);
  state.counters["expanded"] = static_cast<double>(paths.expanded);
  state.counters["memo_hits"] = static_cast<double>(paths.memo_hits);
}

BENCHMARK(BM_MatchFrame)
    ->ArgNames({"units", "side", "frame"})
    ->Args({400, 128, 1})
    ->Args({800, 128, 1})
    ->Args({800, 128, 10})
    ->Args({800, 256, 1})
    ->Args({400, 128, 10})
    ->Args({400, 128, 100})
    ->Args({800, 128, 100})
    ->Iterations(5)
    ->Repetitions(3)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Match)
    ->ArgNames({"units", "side"})
    ->Args({100, 128})
    ->Args({200, 128})
    ->Args({400, 128})
    ->Args({800, 128})
    ->Args({800, 256})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The frame of the group orders alone, the worst frame of the match: the orders of frame 1
// and its step, on a freshly built match each time. Counters: the orders' and the step's
// share of it in milliseconds, and the route searches of each with the nodes they expanded.
void BM_MatchOpening(benchmark::State& state) {
  const int units_per_house = static_cast<int>(state.range(0));
  const int side = static_cast<int>(state.range(1));
  const qv7assets::MapFile map = qv7engine::testing::flat_map(side, side);
  double orders = 0, steps = 0;
  qv7engine::PathStats order_paths{}, step_paths{};
  for (auto _ : state) {
    // Each iteration's orders are a first match's, with no routes remembered.
    qv7engine::forget_route_memo();
    MatchBenchWorld m = make_match(map, units_per_house, side);
    qv7engine::World& w = m.world;
    const qv7engine::PathStats p0 = qv7engine::path_stats();
    const double t0 = match_cpu_seconds();
    give_group_orders(m, side);
    const double t1 = match_cpu_seconds();
    const qv7engine::PathStats p1 = qv7engine::path_stats();
    w.step(kFrame);
    const double t2 = match_cpu_seconds();
    order_paths = path_delta(p0, p1);
    step_paths = path_delta(p1, qv7engine::path_stats());
    orders += t1 - t0;
    steps += t2 - t1;
    state.SetIterationTime(t2 - t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["orders_ms"] = 1000 * orders / n;
  state.counters["step_ms"] = 1000 * steps / n;
  state.counters["orders_searches"] = static_cast<double>(order_paths.searches);
  state.counters["orders_expanded"] = static_cast<double>(order_paths.expanded);
  state.counters["step_searches"] = static_cast<double>(step_paths.searches);
  state.counters["step_expanded"] = static_cast<double>(step_paths.expanded);
}

BENCHMARK(BM_MatchOpening)
    ->ArgNames({"units", "side"})
    ->Args({400, 128})
    ->Args({800, 128})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
