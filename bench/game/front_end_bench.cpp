// The front end on the synthetic game folder: one main-menu frame with the menu art loaded
// (software renderer, 1280 by 720), one skirmish setup page frame, building a new page as a page change does, and opening the
// load dialog over 200 saved games.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/save_load_dialog.h"
#include "game/frontend/shell_scene.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

// Times shell pages and the load dialog against one fixture that lives for the whole process.
// Building the fixture writes the game folder, points the engine at it, starts the front end and
// creates the platform, so each benchmark fetches it before touching the global menu rules, the
// menu art or the save folder. The frame benchmarks share its renderer, but each keeps a texture
// cache of its own that is gone before the renderer is.
struct FrontEndBench {
  qv7fixtures::ScratchDir dir;
  std::unique_ptr<qv7engine::Platform> platform;

  FrontEndBench() {
    // The last argument 0 keeps a driver already chosen in the environment, while the 1 on the
    // preference folder replaces any value. SDL reads its variables when it starts, so they must
    // be set before the platform is created.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("QV7_PREF_DIR", (dir.path() + "pref").c_str(), 1);
    qv7gamedata::write_game_folder(dir.path() + "data");
    qv7engine::set_install_dir(dir.path() + "data/");
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(qv7engine::env_install_dir(), "rulesmd.ini"), true);
    platform = std::make_unique<qv7engine::Platform>();
    platform->create("bench", qv7engine::kCanvasW, qv7engine::kCanvasH, true);
  }
};

FrontEndBench& front_end_bench() {
  // Built on the first call, so a run whose filter leaves these benchmarks out writes no game
  // folder.
  static FrontEndBench b;
  return b;
}

void BM_ShellMainMenuFrame(benchmark::State& state) {
  FrontEndBench& b = front_end_bench();
  qv7engine::TextureCache cache(b.platform->renderer());
  auto scene = qv7engine::make_main_menu_scene(true);
  scene->update(1.0);
  for (auto _ : state) {
    scene->update(1.0 / 60);
    scene->render(*b.platform, cache);
    // SDL may queue draw calls; the flush has them carried out inside the iteration that issued
    // them.
    SDL_RenderFlush(b.platform->renderer());
  }
}
BENCHMARK(BM_ShellMainMenuFrame)->Unit(benchmark::kMicrosecond);

// The skirmish setup page with its preview decoded and in the texture cache, as after its first
// frame.
void BM_SkirmishSetupFrame(benchmark::State& state) {
  FrontEndBench& b = front_end_bench();
  qv7engine::TextureCache cache(b.platform->renderer());
  qv7engine::SkirmishSetupScene scene(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art);
  scene.render(*b.platform, cache);
  for (auto _ : state) {
    scene.update(1.0 / 60);
    scene.render(*b.platform, cache);
    SDL_RenderFlush(b.platform->renderer());
  }
}
BENCHMARK(BM_SkirmishSetupFrame)->Unit(benchmark::kMicrosecond);

void BM_ShellBuildPage(benchmark::State& state) {
  FrontEndBench& b = front_end_bench();
  const qv7engine::ShellPage page = static_cast<qv7engine::ShellPage>(state.range(0));
  for (auto _ : state) {
    // The scene is also destroyed inside the loop, so the time covers tearing the page down as
    // well.
    qv7engine::ShellScene scene(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art, page);
    benchmark::DoNotOptimize(scene.layout());
  }
  (void)b;
}
BENCHMARK(BM_ShellBuildPage)->Arg(qv7engine::kPageMain)->Arg(qv7engine::kPageOptions)->Arg(qv7engine::kPageCampaign)
    ->Unit(benchmark::kMicrosecond);

void BM_SaveDialogOpen200(benchmark::State& state) {
  front_end_bench();
  const std::string folder = qv7engine::save_games_dir();
  qv7engine::save::SaveFile f;
  f.version = qv7engine::save::kSaveVersion;
  f.description = "Benchmark save";
  f.sections[qv7engine::save::kTagWorld] = std::vector<uint8_t>(64 << 10, 1);
  f.sections[qv7engine::save::kTagConfig] = std::vector<uint8_t>(256, 2);
  const std::vector<uint8_t> bytes = qv7engine::save::encode_save(f);
  for (int i = 0; i < 200; ++i) {
    char name[32];
    // Four hex digits keep the names distinct: 199 gives /SAVE00C7.SAV. The library may call this
    // function several times while it settles the iteration count; the same names are then
    // overwritten, so the count stays at 200.
    std::snprintf(name, sizeof name, "/SAVE%04X.SAV", i);
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  for (auto _ : state) {
    qv7engine::SaveLoadDialog d;
    d.open(qv7engine::SaveLoadDialog::kLoad, "");
    benchmark::DoNotOptimize(d.rows.size());
  }
}
BENCHMARK(BM_SaveDialogOpen200)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
