// Play scripts: parsing a 1,000-line script, and the dump and the hash of a probe of 2,000 keys,
// which the driver takes on every dump command and folds into the run hash.
#include <benchmark/benchmark.h>

#include <string>

#include "play/expr.h"
#include "play/script.h"

namespace {

// Repeats the ten lines in order, so the 1,000-line script holds each of them 100 times and the
// parse time is an even mix of these commands.
std::string thousand_line_script() {
  const char* lines[] = {
      "until 120 scene == \"shell:Main Menu\" @menu",
      "click \"button:Skirmish Game\"",
      "wait 5",
      "assert map == \"dunes.map\" and ai(1) == 1",
      "if menu_open == 1 then key Escape @menu",
      "let power = power_used",
      "type \"player one\"  # the name box",
      "hold Shift 3",
      "waituntil 600 result != 0 or frame > $power+100",
      "shot frame_shot",
  };
  std::string text;
  // The 10 has to match the number of entries in lines: with more entries the extra ones never get
  // into the script, with fewer the index runs past the array.
  for (int i = 0; i < 1000; ++i) text += std::string(lines[i % 10]) + "\n";
  return text;
}

void BM_PlayParseScript1000Lines(benchmark::State& state) {
  const std::string text = thousand_line_script();
  for (auto _ : state) {
    // A fresh script and error text for each pass, so no pass parses into the commands of the one
    // before.
    qv7play::Script script;
    std::string err;
    benchmark::DoNotOptimize(qv7play::parse_script(text, script, err));
    benchmark::DoNotOptimize(script.cmds.data());
  }
}
BENCHMARK(BM_PlayParseScript1000Lines)->Unit(benchmark::kMicrosecond);

// 1,500 numbers and 500 texts make the 2,000 keys. Steps of 1.25 mix whole and fractional values:
// key 3 holds 3.75, key 4 holds 5.
qv7play::ProbeData probe_of_2000_keys() {
  qv7play::ProbeData p;
  for (int i = 0; i < 1500; ++i) p.nums["unit_health(" + std::to_string(i) + ")"] = i * 1.25;
  for (int i = 0; i < 500; ++i) p.texts["unit_type(" + std::to_string(i) + ")"] = "GAPOWR";
  return p;
}

void BM_PlayProbeDump2000Keys(benchmark::State& state) {
  const qv7play::ProbeData p = probe_of_2000_keys();
  for (auto _ : state) benchmark::DoNotOptimize(qv7play::probe_dump(p));
}
BENCHMARK(BM_PlayProbeDump2000Keys)->Unit(benchmark::kMicrosecond);

void BM_PlayProbeHash2000Keys(benchmark::State& state) {
  const qv7play::ProbeData p = probe_of_2000_keys();
  // The seed is a constant and not the previous result, so each pass does identical work.
  for (auto _ : state) benchmark::DoNotOptimize(qv7play::probe_hash(p, 0xcbf29ce484222325ULL));
}
BENCHMARK(BM_PlayProbeHash2000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
