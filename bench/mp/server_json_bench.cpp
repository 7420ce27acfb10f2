// The online page's largest regular line: a room list of 200 rooms, read by the JSON reader
// (target: under 1 ms) and then by the link into its room list.
#include <benchmark/benchmark.h>

#include <string>

#include "mp/mini_json.h"
#include "mp/server_link.h"

namespace {

// The same generated line feeds two benchmarks, so their difference shows what the link adds to
// plain parsing. The line is built once, before timing. One benchmark parses it into a fresh Json
// value each time; the other hands it to a single ServerLink that is kept for the whole run.
std::string server_json_bench_rooms(int count) {
  std::string line = "{\"t\":\"rooms\",\"rooms\":[";
  for (int k = 0; k < count; ++k) {
    qv7mp::JsonWriter w;
    w.str("code", "ROOM" + std::to_string(10 + k % 90))
        .str("name", "Player " + std::to_string(k) + "'s game")
        .str("host", "Player " + std::to_string(k))
        .str("map", "Twin Rivers \xC3\xA9" + std::to_string(k))
        .num("players", 1 + k % 7)
        .num("max", 8)
        .boolean("started", k % 5 == 0)
        .boolean("pw", false)
        .u64("sim", 3141592653u)
        .str("rules", "1234abcd")
        .num("plat", 1);
    // The writer's output has no braces of its own, so they are added here, with a comma before
    // each room but the first.
    line += (k ? ",{" : "{") + w.out + "}";
  }
  return line + "]}";
}

void BM_JsonParse200Rooms(benchmark::State& state) {
  const std::string line = server_json_bench_rooms(200);
  for (auto _ : state) {
    qv7mp::Json j;
    benchmark::DoNotOptimize(qv7mp::json_parse(line, j));
    benchmark::DoNotOptimize(j.members.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_JsonParse200Rooms)->Unit(benchmark::kMicrosecond);

void BM_ServerLinkRooms200(benchmark::State& state) {
  const std::string line = server_json_bench_rooms(200);
  qv7mp::ServerLink link;
  link.state = qv7mp::ServerLink::Ready;
  for (auto _ : state) {
    link.on_line(line);
    // Cleared each time so that events cannot pile up over the iterations and slow the later ones.
    link.events.clear();
    benchmark::DoNotOptimize(link.rooms.data());
  }
}
BENCHMARK(BM_ServerLinkRooms200)->Unit(benchmark::kMicrosecond);

}  // namespace
