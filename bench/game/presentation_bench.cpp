// The presentation's per-step and per-frame passes over a large match: 2,000 units, half of
// them moving and a tenth damaged, observed step after step.
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/pres_effects.h"

namespace {

using namespace qv7engine;

struct BenchMatch {
  BenchMatch() : world(map) {
    for (int i = 0; i < 2000; ++i) {
      Unit u;
      u.type_name = i % 2 ? "HTNK" : "E1";
      u.vehicle = i % 2 != 0;
      u.pos_x = u.cell_x = 10 + i % 50;
      u.pos_y = u.cell_y = 10 + i / 50;
      u.max_strength = 100;
      u.strength = i % 10 == 0 ? 30 : 100;
      u.house = i % 2;
      if (i % 2 == 0) u.path = {{u.cell_x + 1, u.cell_y}};
      world.units_.push_back(u);
    }
    p.audio_system_ = &audio;
    p.rules_ini_ = &rules;
    p.effects_.rules_ = &rules;
  }
  qv7assets::MapFile map;
  World world;
  qv7assets::Ini rules;
  AudioSystem audio;
  BuildingAssets assets;
  Presentation p;
};

void BM_PresentationLogicTick2000(benchmark::State& state) {
  BenchMatch m;
  const std::vector<ProjectileEvent> none;
  for (auto _ : state) m.p.logic_tick(m.world, m.assets, 0, none);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PresentationLogicTick2000)->Unit(benchmark::kMicrosecond);

void BM_PresentationUpdate2000(benchmark::State& state) {
  BenchMatch m;
  const std::vector<ProjectileEvent> none;
  const std::vector<World::VetEvent> promoted;
  const ProductionQueues queues;
  const InputActions actions;
  for (auto _ : state) {
    ++m.world.vet_frame_;  // one World step a frame: the effects advance runs once
    m.p.update(1.0 / 15, m.world, queues, m.assets, 5000, actions, Camera{}, 1280, 720, promoted, none);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PresentationUpdate2000)->Unit(benchmark::kMicrosecond);

// One logic frame of the effects advance over the match: 200 smoke systems of 50 particles
// stepped, and the damage watch over the 2,000 units.
void BM_PresEffectsAdvance200x50Over2000(benchmark::State& state) {
  BenchMatch m;
  const qv7assets::Ini smoke = qv7assets::Ini::parse(
      "[Smoke]\nHoldsWhat=Puff\nSpawns=yes\nParticleCap=50\nSpawnCutoff=100000\n[Puff]\nMaxEC=100000\n");
  PresEffects& e = m.p.effects_;
  e.rules_ = &smoke;
  for (int s = 0; s < 200; ++s) {
    e.spawn_system("Smoke", s * 64.0, s * 32.0, 0, {});
    PresEffects::Sys& sys = e.systems_.back();
    const FxPtType* puff = e.pt_type("Puff");
    for (int k = 0; k < 50; ++k) {
      PresEffects::Part part;
      part.type = puff;
      part.life = 1 << 30;
      sys.parts.push_back(part);
    }
  }
  for (auto _ : state) {
    ++m.world.vet_frame_;  // one World step a frame: one step of every system
    e.advance(m.world, m.assets);
  }
  state.counters["systems"] = double(e.systems_.size());
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PresEffectsAdvance200x50Over2000)->Unit(benchmark::kMicrosecond);

// The three per-unit passes of a frame together: effects, event cues and unit audio.
void BM_UnitFxCuesAudio2000(benchmark::State& state) {
  BenchMatch m;
  const InputActions actions;
  for (auto _ : state) {
    m.p.unit_fx_tick(m.world);
    m.p.w5_tick(m.world, m.assets);
    m.p.unit_audio(m.world, actions);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_UnitFxCuesAudio2000)->Unit(benchmark::kMicrosecond);

}  // namespace
