// The cursor is classified every rendered frame and the selection pruned before every event: a
// crowded match of 3,000 units and 1,000 structures on a 128 by 128 map, 20 own units selected,
// asked at 1,000 fixed points of the 1280 by 720 canvas; and a prune of 500 selected units.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/input/input.h"
#include "engine/world/world.h"

namespace input_bench {

using namespace qv7engine;

constexpr int kInputSide = 128;

// A small fixed generator, so every run asks the same points.
struct InputBenchRng {
  std::uint32_t s = 12345;
  int next(int n) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % static_cast<std::uint32_t>(n));
  }
};

struct InputCrowd {
  qv7assets::MapFile map;
  World* world = nullptr;
  Camera camera;
  Input* input = nullptr;
  std::vector<std::pair<int, int>> points;

  InputCrowd() {
    map.width = map.height = kInputSide;
    for (int y = 0; y < kInputSide; ++y)
      for (int x = 0; x < kInputSide; ++x) map.cells.push_back({x, y, 0u, 0, static_cast<std::uint8_t>((x / 16 + y / 16) % 3)});
    map.build_index();
    world = new World(map);
    world->local_house_ = 0;
    InputBenchRng rng;
    // The units crowd the middle of the map, where the camera looks.
    for (int i = 0; i < 3000; ++i) {
      Unit& u = world->add_unit(40 + rng.next(48), 40 + rng.next(48), i % 3 ? "TANK" : "RIFLE", 0);
      u.house = i % 4;
      u.vehicle = i % 3 != 0;
    }
    for (int i = 0; i < 1000; ++i)
      world->add_building(i % 20, 30 + rng.next(68), 30 + rng.next(68), 1, 1, i % 4, 100, 0, 0.0, true, 2, false);
    input = new Input(*world, camera, 1280, 720);
    input->factory_types_ = {3, 4};
    input->refinery_types_ = {5};
    for (int i = 0; i < 80 && input->selection_.ids().size() < 20; i += 4) input->selection_.set(i, true);
    input->center_on_cell(64, 64, 0);
    for (int i = 0; i < 1000; ++i) points.push_back({rng.next(1280), rng.next(720)});
  }
  ~InputCrowd() {
    delete input;
    delete world;
  }
};

void BM_InputClassify(benchmark::State& state) {
  const InputCrowd crowd;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [x, y] = crowd.points[i++ % crowd.points.size()];
    benchmark::DoNotOptimize(crowd.input->classify(x, y, false, false, false));
  }
}
BENCHMARK(BM_InputClassify);

void BM_InputActionAt(benchmark::State& state) {
  const InputCrowd crowd;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [x, y] = crowd.points[i++ % crowd.points.size()];
    benchmark::DoNotOptimize(crowd.input->action_at(x, y));
  }
}
BENCHMARK(BM_InputActionAt);

void BM_SelectionPrune500(benchmark::State& state) {
  const InputCrowd crowd;
  Selection s;
  for (int i = 0; i < 500; ++i) s.set(i * 6, true);
  for (auto _ : state) {
    s.prune(*crowd.world);
    benchmark::DoNotOptimize(s.size());
  }
}
BENCHMARK(BM_SelectionPrune500);

}  // namespace input_bench
