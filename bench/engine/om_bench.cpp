// Table math against the standard library on the same inputs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/world/om.h"

namespace {

// Times one-argument double functions over a shared set of 4096 inputs, which run from -20 to
// about 36.1 in steps of 0.0137. Each benchmark passes its function to the same loop as a template
// argument, so a table version and its standard counterpart differ only in the function called.
std::vector<double> angles() {
  std::vector<double> v(4096);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) * 0.0137 - 20.0;
  return v;
}

template <double (*F)(double)>
void run_unary(benchmark::State& state, const std::vector<double>& in) {
  // The sum lives across iterations and is handed to DoNotOptimize after each pass, so the
  // compiler can't drop the calls as unused work.
  double sum = 0;
  for (auto _ : state) {
    for (double x : in) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size() * sizeof(double)));
}

// The std functions are overloaded, so these wrappers give the template one plain double-to-double
// function to name.
double std_sin(double x) { return std::sin(x); }
double std_atan(double x) { return std::atan(x); }
double std_sqrt(double x) { return std::sqrt(x); }
double std_atan2_unit(double x) { return std::atan2(x, 1.7); }
double om_atan2_unit(double x) { return qv7engine::om::atan2(x, 1.7); }

void BM_OmSin(benchmark::State& s) { run_unary<qv7engine::om::sin>(s, angles()); }
void BM_StdSin(benchmark::State& s) { run_unary<std_sin>(s, angles()); }
void BM_OmAtan(benchmark::State& s) { run_unary<qv7engine::om::atan>(s, angles()); }
void BM_StdAtan(benchmark::State& s) { run_unary<std_atan>(s, angles()); }
void BM_OmAtan2(benchmark::State& s) { run_unary<om_atan2_unit>(s, angles()); }
void BM_StdAtan2(benchmark::State& s) { run_unary<std_atan2_unit>(s, angles()); }
void BM_OmSqrt(benchmark::State& s) { run_unary<qv7engine::om::sqrt>(s, angles()); }
void BM_StdSqrt(benchmark::State& s) { run_unary<std_sqrt>(s, angles()); }

BENCHMARK(BM_OmSin);
BENCHMARK(BM_StdSin);
BENCHMARK(BM_OmAtan);
BENCHMARK(BM_StdAtan);
BENCHMARK(BM_OmAtan2);
BENCHMARK(BM_StdAtan2);
BENCHMARK(BM_OmSqrt);
BENCHMARK(BM_StdSqrt);

}  // namespace
