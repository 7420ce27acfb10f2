// Reading a large map's trigger sections: 1,000 triggers with events and actions, 600 tags.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scenario/map_trigger.h"

namespace map_triggers_bench {

// Builds the trigger sections as text and times parse_map_triggers on them. The text is made and
// turned into an Ini once, before the loop, so neither step counts in the result.
std::string map_triggers_bench_text() {
  std::string triggers = "[Triggers]\n";
  std::string events = "[Events]\n";
  std::string actions = "[Actions]\n";
  std::string tags = "[Tags]\n";
  for (int i = 0; i < 1000; ++i) {
    const std::string id = "0100" + std::to_string(1000 + i);
    // Links the triggers in a ring: trigger 999 wraps round to 01001000, the id of trigger 0, so
    // every link names a trigger that exists.
    const std::string next = "0100" + std::to_string(1000 + (i + 1) % 1000);
    triggers += id + "=Americans," + next + ",Trigger " + std::to_string(i) + ",0,1,1,1,0\n";
    events += id + "=2,13,0," + std::to_string(i) + ",36,0,5\n";
    actions += id + "=2,22,2," + next + ",0,0,0,0,A,56,0," + std::to_string(i % 100) + ",0,0,0,0,B\n";
    // Triggers 600 to 999 get no tag, so the parser also meets triggers that no tag names.
    if (i < 600) tags += "0200" + std::to_string(1000 + i) + "=1,Tag " + std::to_string(i) + "," + id + "\n";
  }
  return triggers + events + actions + tags;
}

void BM_ParseMapTriggers(benchmark::State& state) {
  const qv7assets::Ini map = qv7assets::Ini::parse(map_triggers_bench_text());
  const std::vector<std::string> houses = {"Americans", "Russians"};
  const std::vector<std::string> buildings = {"GAPOWR"};
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::parse_map_triggers(map, houses, buildings));
}
BENCHMARK(BM_ParseMapTriggers)->Unit(benchmark::kMillisecond);

}  // namespace map_triggers_bench
