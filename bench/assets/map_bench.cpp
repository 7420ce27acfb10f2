// Parsing a 200 by 200 map with its cell, overlay and overlay data packs (target: under 20 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"

namespace {

std::string large_map_text() {
  qv7fixtures::MapContent content;
  content.width = 200;
  content.height = 200;
  content.cells = qv7fixtures::diamond_cells(200, 200);
  content.overlay.assign(512 * 512, 255);
  content.overlay_data.assign(512 * 512, 0);
  // Ore fields and wall lines scattered over the map.
  for (int y = 1; y < 400; ++y) {
    for (int x = 1; x < 400; ++x) {
      // The formula scatters the first branch over about 12 of every 97 cells without a random
      // source, so each run parses the same text. For x = 2, y = 7 it gives 105 % 97 = 8, so the
      // overlay is 110 and its data is 9.
      const int k = (x * 7 + y * 13) % 97;
      if (k < 12) {
        content.overlay[size_t(y) * 512 + size_t(x)] = uint8_t(102 + k % 12);
        content.overlay_data[size_t(y) * 512 + size_t(x)] = uint8_t((x + y) % 12);
      } else if (x % 50 == 0) {
        // Reached only where k is 12 or more, so the columns at x = 50, 100 and on to 350 have
        // gaps where the first branch won.
        content.overlay[size_t(y) * 512 + size_t(x)] = 2;
        content.overlay_data[size_t(y) * 512 + size_t(x)] = uint8_t(y % 16);
      }
    }
  }
  for (int i = 0; i < 8; ++i) content.waypoints.push_back({std::to_string(i), std::to_string((60 + 30 * i) * 1000 + 200)});
  return qv7fixtures::write_map(content);
}

void BM_MapParse200(benchmark::State& state) {
  // Built before the loop, so the timing leaves out writing the text.
  const std::string text = large_map_text();
  for (auto _ : state) {
    qv7assets::MapFile map = qv7assets::MapFile::parse(text);
    benchmark::DoNotOptimize(map.cells.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["text_bytes"] = double(text.size());
}

BENCHMARK(BM_MapParse200)->Unit(benchmark::kMillisecond);

}  // namespace
