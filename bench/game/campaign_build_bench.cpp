// Building a campaign mission of 800 placed objects from its map, with every art already
// loaded so that only the runtime's own work is timed.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <memory>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/theater_writer.h"

namespace campaign_build_bench {

// Times the CampaignRuntime constructor on a mission generated as text. The map text is packed
// into an archive in a scratch folder, written once and shared by all iterations, while the World
// and the art tables are made anew for each with the clock paused. After each build the runtime's
// placed counts are checked against the number of objects the map lists.
constexpr int kBuildSide = 128;
constexpr int kBuildStructures = 200;
constexpr int kBuildSoldiers = 600;

std::vector<std::uint8_t> campaign_build_bench_bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string campaign_build_bench_map() {
  std::string t = "[Basic]\nPlayer=Allied\n[Map]\nSize=0,0,128,128\nLocalSize=2,4,120,110\n"
                  "[Houses]\n0=Allied\n1=Enemy\n[Allied]\nCountry=Americans\nAllies=Allied\nCredits=50\n"
                  "[Enemy]\nCountry=Russians\nAllies=Enemy\nCredits=50\n[Structures]\n";
  // Structures stand 50 to a row on every second cell, on rows 80 to 86: number 137 lands at x 4 +
  // 2 * 37 = 78, y 80 + 2 * 2 = 84.
  for (int i = 0; i < kBuildStructures; ++i)
    t += std::to_string(i) + "=Enemy,GAPOWR,256," + std::to_string(4 + 2 * (i % 50)) + "," +
         std::to_string(80 + 2 * (i / 50)) + ",0,None\n";
  t += "[Infantry]\n";
  // Soldiers stand 100 to a row on rows 10 to 15, clear of the structures, and alternate between
  // the houses: number 257 is an Enemy at x 61, y 12.
  for (int i = 0; i < kBuildSoldiers; ++i)
    t += std::to_string(i) + "=" + (i % 2 == 0 ? "Allied" : "Enemy") + ",E1,256," + std::to_string(4 + i % 100) + "," +
         std::to_string(10 + i / 100) + ",1,Guard,0,None,0\n";
  return t;
}

struct BuildFolder {
  // Declaration order matters here: data is built from dir, rules from ini and art from art_ini,
  // so each source must stay above its user.
  qv7fixtures::ScratchDir dir;
  std::string data = dir.path() + "/";
  std::unique_ptr<qv7assets::MixFile> main;
  qv7assets::Ini ini = qv7assets::Ini::parse(
      "[InfantryTypes]\n1=E1\n[E1]\nImage=E1\nSpeed=4\nStrength=100\n[GAPOWR]\nStrength=750\nImage=GAPOWR\n");
  qv7assets::Ini art_ini = qv7assets::Ini::parse("[GAPOWR]\nFoundation=1x1\n");
  qv7assets::Rules rules = qv7assets::Rules::load(ini);
  qv7assets::Art art = qv7assets::Art::load(art_ini);

  BuildFolder() {
    // These lists must cover what the map text names: the two houses' countries, E1 and GAPOWR.
    const std::string base = "[Countries]\n1=Americans\n2=Russians\n[InfantryTypes]\n1=E1\n[BuildingTypes]\n1=GAPOWR\n";
    const std::vector<std::uint8_t> local =
        qv7fixtures::write_mix({qv7fixtures::MixMember("rules.ini", campaign_build_bench_bytes(base))});
    qv7fixtures::write_file(data + "qv7.mix", qv7fixtures::write_mix({qv7fixtures::MixMember("local.mix", local)}));
    qv7fixtures::write_file(data + "Maps01.mix", qv7fixtures::write_mix({qv7fixtures::MixMember(
                                                     "all01t.map", campaign_build_bench_bytes(campaign_build_bench_map()))}));
    // The archive can be opened only once it has been written, which is why main is a pointer
    // filled last.
    main = std::make_unique<qv7assets::MixFile>(qv7assets::MixFile::open_path(data + "qv7.mix"));
  }
};

void BM_CampaignRuntimeBuild(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count.
  static BuildFolder folder;
  const qv7assets::MapFile cells = qv7engine::testing::flat_map(kBuildSide, kBuildSide);
  qv7engine::Assets assets{.map = {},
                           .iso_palette = {},
                           .theater = qv7engine::Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({})),
                                                         qv7fixtures::make_theater_ini({}, {}), "tem"),
                           .chain = nullptr,
                           .overlay_land = {},
                           .buildable = qv7engine::kDefaultBuildable};
  for (auto _ : state) {
    state.PauseTiming();
    // A new World each time, so that no build starts among the objects of the one before.
    auto world = std::make_unique<qv7engine::World>(cells);
    qv7engine::UnitAssets units;
    units.shps["E1"] = qv7assets::ShpFile{};
    qv7engine::BuildingAssets buildings;
    state.ResumeTiming();
    qv7engine::CampaignRuntime runtime(qv7engine::camp::Launch{"ALL01T.MAP", "DIZ", 1}, folder.data, *folder.main,
                                       *folder.main, *world, assets, units, buildings, folder.rules, folder.art,
                                       folder.ini);
    benchmark::DoNotOptimize(runtime.placed_units_);
    state.PauseTiming();
    // All 200 + 600 objects must be placed; otherwise a build that dropped some would pass for a
    // faster one.
    if (runtime.placed_units_ + runtime.placed_buildings_ < kBuildStructures + kBuildSoldiers)
      state.SkipWithError("objects were left out");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CampaignRuntimeBuild)->Unit(benchmark::kMillisecond);

}  // namespace campaign_build_bench

#endif  // QV7_BENCH_SHOWCASE
