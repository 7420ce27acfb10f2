// The unit type profiles a World carries, 1,000 of them (about 2 MB): written, read back and
// folded into the sync hash, beside a memcpy and a bare FNV-1a loop over the same bytes; and
// the economy rules digest of a 120-type production roster.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/world/econ_rules_digest.h"
#include "engine/world/unit_combat.h"
#include "engine/world/unit_type_def.h"

namespace {

// Measures how fast a table of generated unit profiles is serialised, parsed and hashed, with a
// plain copy and a plain hash loop as lower bounds. The profiles and their serialised bytes are
// each built once, on first use, and then shared by the benchmarks, which therefore must leave
// them unchanged. The digest benchmark stands apart: it builds its own roster from the same
// profile generator and times only the digest.
constexpr int kRulesBenchProfiles = 1000;
constexpr int kRulesBenchRoster = 120;

// The index goes into the names and the strength, so profile 7 has image UNIT7, strength 107 and
// weapon Weapon7, while the verses lists have the same 11 entries in each profile.
qv7engine::UnitCombat rules_bench_profile(int i) {
  qv7engine::UnitCombat c;
  c.image = "UNIT" + std::to_string(i);
  c.armor = "heavy";
  c.strength = 100 + i;
  c.verses.assign(11, 100);
  c.secondary.present = true;
  c.secondary.name = "Weapon" + std::to_string(i);
  c.secondary.verses.assign(11, 75);
  // The copies come after the secondary weapon is filled in; taken earlier, they would lack its
  // name and verses.
  c.elite_secondary = c.secondary;
  c.occupy_weapon = c.secondary;
  c.elite_occupy_weapon = c.secondary;
  c.an_type.death_weapon.verses.assign(11, 50);
  c.targeting.name = c.image;
  return c;
}

const std::vector<qv7engine::UnitCombat>& rules_bench_profiles() {
  static const std::vector<qv7engine::UnitCombat> profiles = [] {
    std::vector<qv7engine::UnitCombat> v;
    for (int i = 0; i < kRulesBenchProfiles; ++i) v.push_back(rules_bench_profile(i));
    return v;
  }();
  return profiles;
}

// The size of this buffer also serves as the byte count for the write and hash rates, so the
// throughput figures share one measure.
const qv7engine::save::Bytes& rules_bench_bytes() {
  static const qv7engine::save::Bytes bytes = qv7engine::save::to_bytes(rules_bench_profiles());
  return bytes;
}

void BM_UnitCombatWrite(benchmark::State& state) {
  const auto& profiles = rules_bench_profiles();
  for (auto _ : state) {
    const qv7engine::save::Bytes b = qv7engine::save::to_bytes(profiles);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rules_bench_bytes().size()));
}
BENCHMARK(BM_UnitCombatWrite)->Unit(benchmark::kMicrosecond);

void BM_UnitCombatRead(benchmark::State& state) {
  const qv7engine::save::Bytes& bytes = rules_bench_bytes();
  // Declared outside the loop, so from the second pass on the read is given a vector that still
  // holds what the previous pass left in it.
  std::vector<qv7engine::UnitCombat> profiles;
  for (auto _ : state) {
    const bool ok = qv7engine::save::from_bytes(bytes, profiles);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_UnitCombatRead)->Unit(benchmark::kMicrosecond);

void BM_UnitCombatHash(benchmark::State& state) {
  // The cast lets the shared table go through io. The vector itself is declared const, so a write
  // through this reference would be undefined behaviour.
  auto& profiles = const_cast<std::vector<qv7engine::UnitCombat>&>(rules_bench_profiles());
  for (auto _ : state) {
    qv7engine::save::SyncHasher h;
    qv7engine::save::io(h, profiles);  // the hasher only reads
    benchmark::DoNotOptimize(h.value());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rules_bench_bytes().size()));
}
BENCHMARK(BM_UnitCombatHash)->Unit(benchmark::kMicrosecond);

// The floor of the write and the read: the same bytes copied.
void BM_UnitCombatMemcpy(benchmark::State& state) {
  const qv7engine::save::Bytes& bytes = rules_bench_bytes();
  qv7engine::save::Bytes copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler assume the copied memory is read, so the memcpy has to happen in each
    // pass.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_UnitCombatMemcpy)->Unit(benchmark::kMicrosecond);

// The floor of the hash: FNV-1a over the bytes the hasher folds, already laid out.
void BM_UnitCombatBareFnv(benchmark::State& state) {
  const qv7engine::save::Bytes& bytes = rules_bench_bytes();
  for (auto _ : state) {
    std::uint64_t h = qv7engine::save::kFnvOffsetBasis;
    // Each step needs the previous result, so the bytes are folded strictly one after another; the
    // unsigned product wraps modulo 2^64 by definition.
    for (std::uint8_t b : bytes) h = (h ^ b) * qv7engine::save::kFnvPrime;
    benchmark::DoNotOptimize(h);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_UnitCombatBareFnv)->Unit(benchmark::kMicrosecond);

void BM_EconRulesDigestRoster(benchmark::State& state) {
  // The roster is filled before the timed loop, with costs from 0 to 11900 in steps of 100.
  qv7engine::PlayerEconRules rules;
  for (int i = 0; i < kRulesBenchRoster; ++i) {
    qv7engine::UnitTypeDef u;
    u.name = "TYPE" + std::to_string(i);
    u.cost = 100 * i;
    u.prerequisites = {"BARRACKS", "RADAR"};
    u.combat = rules_bench_profile(i);
    rules.units.push_back(u);
  }
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::save::econ_rules_digest(rules));
}
BENCHMARK(BM_EconRulesDigestRoster)->Unit(benchmark::kMicrosecond);

}  // namespace
