// The trigger engine's frame: 50 logic-polled tags every frame, 50 house-polled tags of two
// houses on every eighth; its state hash and a save and load of its state.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/save/trigger_section.h"
#include "engine/scenario/map_trigger_system.h"

namespace map_trigger_system_bench {

// Generates a map's trigger text, parses it and starts a MapTriggerSystem on it, then times three
// uses of that system: a tick, the state hash, and a save followed by a load. The host gives fixed
// answers, so repeated ticks see the same houses and spend next to nothing in the host itself.
// Each benchmark builds its own BenchTriggers, which has the system started before timing begins.
struct BenchTriggerHost final : qv7engine::TriggerHost {
  bool house_exists(int house) const override { return house == 0 || house == 1; }
  std::vector<int> house_instances() const override { return {0, 1}; }
  int player_house_type() const override { return 0; }
  // Counts above zero keep the wait for a house without units unmet, so the house triggers stay
  // unfired.
  int house_buildings(int) const override { return 3; }
  int house_vehicles(int) const override { return 5; }
  int house_infantry(int) const override { return 7; }
  int house_building_type_count(int, int) const override { return 1; }
  int house_credits(int) const override { return 1000; }
  double house_power_ratio(int) const override { return 1.5; }
  bool house_has_factory(int) const override { return true; }
  int techno_count(const std::string&) const override { return 10; }
  bool apply(const qv7engine::TriggerEffect&) override { return true; }
};

// Logic triggers wait for a long timer and a local; house triggers for a house without units,
// credits and a factory; none of them fires.
std::string map_trigger_system_bench_text() {
  std::string triggers = "[Triggers]\n";
  std::string events = "[Events]\n";
  std::string actions = "[Actions]\n";
  std::string tags = "[Tags]\n";
  for (int i = 0; i < 100; ++i) {
    const std::string id = "T" + std::to_string(1000 + i);
    const bool logic = i < 50;
    triggers += id + (i % 2 == 0 ? "=Americans" : "=Russians") + ",<none>,t,0,1,1,1,0\n";
    // The number of events comes first, then three fields for each: i = 7 gives
    // T1007=2,13,0,100000,36,0,7 and i = 51 gives T1051=3,11,0,1,12,0,500,17,0,0.
    events += logic ? id + "=2,13,0,100000,36,0," + std::to_string(i) + "\n"
                    : id + "=3,11,0," + std::to_string(i % 2) + ",12,0,500,17,0,0\n";
    actions += id + "=1,56,0,1,0,0,0,0,A\n";
    tags += "G" + std::to_string(1000 + i) + "=2,g," + id + "\n";
  }
  return triggers + events + actions + tags;
}

struct BenchTriggers {
  // Members are initialised in the order declared: data reads map and triggers reads data, so this
  // order must stay.
  qv7assets::Ini map = qv7assets::Ini::parse(map_trigger_system_bench_text());
  qv7engine::MapTriggerData data = qv7engine::parse_map_triggers(map, {"Americans", "Russians"}, {"GAPOWR"});
  BenchTriggerHost host;
  qv7engine::MapTriggerSystem triggers{data, 1, 0};
  BenchTriggers() { triggers.start(host); }
};

void BM_TriggerTick(benchmark::State& state) {
  BenchTriggers b;
  const int frame = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Set again before every tick, so that all iterations run on the argument's frame number: 1
    // leaves the house tags out, 8 polls them too.
    b.triggers.frame_ = frame;
    b.triggers.tick(b.host);
  }
}
BENCHMARK(BM_TriggerTick)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_TriggerStateHash(benchmark::State& state) {
  BenchTriggers b;
  for (auto _ : state) benchmark::DoNotOptimize(b.triggers.state_hash());
}
BENCHMARK(BM_TriggerStateHash)->Unit(benchmark::kMicrosecond);

void BM_TriggerSaveAndLoad(benchmark::State& state) {
  BenchTriggers b;
  qv7engine::MapTriggerSystem back{b.data, 1, 0};
  for (auto _ : state) {
    // Both halves are timed, and back is reused, so later rounds load into a system that was
    // loaded before.
    benchmark::DoNotOptimize(qv7engine::save::load_triggers(back, qv7engine::save::save_triggers(b.triggers)));
  }
}
BENCHMARK(BM_TriggerSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace map_trigger_system_bench
