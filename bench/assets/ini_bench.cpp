// Parsing a rules-sized INI text and answering typed lookups on it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "tests/fixtures/ini_writer.h"

// Every allocation of this program is counted, so that the accessor benchmarks can show that a
// lookup allocates nothing.
namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_allocated_bytes{0};
}  // namespace

// The library's operator delete releases with free, which matches. Kept out of line so that the
// compiler does not pair the inlined malloc with operator delete and warn.
[[gnu::noinline]] void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_allocated_bytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

namespace {

constexpr size_t kRulesBytes = 1 << 20;

long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

qv7assets::Ini parse_owned(std::string bytes) { return qv7assets::Ini::parse(std::move(bytes)); }

const std::string& rules_text() {
  static const std::string text = qv7fixtures::make_rules_text(kRulesBytes);
  return text;
}

const qv7assets::Ini& rules_ini() {
  static const qv7assets::Ini ini = qv7assets::Ini::parse(rules_text());
  return ini;
}

void BM_IniParseRules(benchmark::State& state) {
  const std::string& text = rules_text();
  const long before = minor_faults();
  for (auto _ : state) {
    qv7assets::Ini ini = qv7assets::Ini::parse(text);
    benchmark::DoNotOptimize(ini);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["faults_per_parse"] = double(minor_faults() - before) / double(state.iterations());
}
BENCHMARK(BM_IniParseRules)->Unit(benchmark::kMillisecond);

// A cold parse of a 2 MB rules text as a loader does it: the file's bytes are read into a fresh
// buffer and handed over, and the document is dropped after use. The allocator gives the memory
// that earlier parses freed back to the system first: otherwise it hands the same pages out again
// and the parse never pays the page faults of fresh memory that a start-up pays. Reports the page
// faults of a parse, the bytes it allocates per byte of input, and `x_memcpy`, the parse rate
// divided by that of copying the same bytes.
void BM_IniParseRulesCold(benchmark::State& state) {
  static const std::string text = qv7fixtures::make_rules_text(2 << 20);
  double parse_seconds = 0;
  long faults = 0;
  uint64_t allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::string bytes = text;  // stands for the file read
    state.ResumeTiming();
    const long before = minor_faults();
    const uint64_t bytes_before = g_allocated_bytes.load();
    const auto start = std::chrono::steady_clock::now();
    {
      qv7assets::Ini ini = parse_owned(std::move(bytes));
      benchmark::DoNotOptimize(ini);
    }
    parse_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    faults += minor_faults() - before;
    allocated += g_allocated_bytes.load() - bytes_before;
  }
  const double rate = double(state.iterations()) * double(text.size()) / parse_seconds;
  std::vector<char> out(text.size());
  size_t reps = 0;
  const auto start = std::chrono::steady_clock::now();
  double copy_seconds = 0;
  do {
    std::memcpy(out.data(), text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    ++reps;
    copy_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (copy_seconds < 0.02);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["faults_per_parse"] = double(faults) / double(state.iterations());
  state.counters["new_bytes_per_byte"] = double(allocated) / double(state.iterations()) / double(text.size());
  state.counters["x_memcpy"] = rate / (double(reps) * double(text.size()) / copy_seconds);
}
BENCHMARK(BM_IniParseRulesCold)->Unit(benchmark::kMillisecond);

// Shapes that a careless parser handles in quadratic time: one line of a megabyte, a line end
// every other byte, a new section on every line, and two sections whose headers alternate.
std::string shaped_text(int shape) {
  std::string text;
  switch (shape) {
    case 0: text = "[A]k=" + std::string(kRulesBytes, 'v'); break;
    case 1:
      for (size_t i = 0; i < kRulesBytes / 2; ++i) text += "=\n";
      break;
    case 2:
      for (int i = 0; text.size() < kRulesBytes; ++i) text += "[S" + std::to_string(i) + "]\nk=1\n";
      break;
    default:
      for (int i = 0; text.size() < kRulesBytes; ++i) text += i % 2 ? "[A]\nk=1\n" : "[B]\nk=2\n";
      break;
  }
  return text;
}

void BM_IniParseShapes(benchmark::State& state) {
  const std::string text = shaped_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    qv7assets::Ini ini = qv7assets::Ini::parse(text);
    benchmark::DoNotOptimize(ini);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IniParseShapes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Baseline: copying the same bytes once.
void BM_MemcpyRules(benchmark::State& state) {
  const std::string& text = rules_text();
  std::vector<char> out(text.size());
  for (auto _ : state) {
    std::memcpy(out.data(), text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MemcpyRules)->Unit(benchmark::kMillisecond);

// Type names spread over the whole document, looked up in turn, in the case callers write them.
std::vector<std::string> type_names() {
  std::vector<std::string> names;
  for (int n = 1; n <= 240; n += 7) {
    names.push_back("Veh" + std::to_string(n));
    names.push_back("inf" + std::to_string(n));
  }
  return names;
}

template <typename Fn>
void run_accessor(benchmark::State& state, Fn fn) {
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini());
  const std::vector<std::string> names = type_names();
  size_t i = 0;
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(rules, names[i]));
    i = i + 1 == names.size() ? 0 : i + 1;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_RulesStrength(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.strength(t); });
}
BENCHMARK(BM_RulesStrength);

void BM_RulesSight(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.sight(t); });
}
BENCHMARK(BM_RulesSight);

void BM_RulesHasTurret(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.has_turret(t); });
}
BENCHMARK(BM_RulesHasTurret);

void BM_RulesSectionDouble(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.section_double(t, "Weight", 0.0); });
}
BENCHMARK(BM_RulesSectionDouble);

void BM_RulesGeneralDouble(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string&) { return r.general_double("GrowthRate", 0.0); });
}
BENCHMARK(BM_RulesGeneralDouble);

// Absent keys are the common case for optional settings: the probe must stop early.
void BM_RulesAbsentKey(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.section_flag(t, "Cloakable", false); });
}
BENCHMARK(BM_RulesAbsentKey);

// Returns a string: allocates only when the value outgrows the string's inline buffer.
void BM_RulesImage(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.image(t); });
}
BENCHMARK(BM_RulesImage);

// A scan of a type list with about 300 names.
void BM_RulesIsInfantry(benchmark::State& state) {
  run_accessor(state, [](const qv7assets::Rules& r, const std::string& t) { return r.is_infantry(t); });
}
BENCHMARK(BM_RulesIsInfantry);

}  // namespace
