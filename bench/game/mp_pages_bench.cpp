// The multiplayer pages on the synthetic game folder: one LAN page frame with 40 heard games and
// a full chat, one online page frame with 200 listed rooms (each an update, which rebuilds the
// lists, and a draw; software renderer, 1280 by 720), the same pages' own work of a frame
// without the drawing (the update, and the buttons, targets and values a script reads), and the
// rules checksum of the folder. With the software renderer nearly all of a drawn frame is SDL's
// pixel work, which the main menu's frame shows alone.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/mp_socket.h"
#include "mp/mp_session.h"
#include "net/udp_socket.h"
#include "play/probe.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

// Measures the LAN and online pages with lists filled by hand, so no other machine or server has
// to answer. A process-wide fixture sets the environment, writes the game folder, starts the front
// end and creates the platform, and each benchmark calls for it before building a page. The frame
// benchmarks time update, render and flush; the work benchmarks replace the drawing with a probe
// that the page fills. The last one times the rules checksum of the folder by itself.
struct MpPagesBench {
  qv7fixtures::ScratchDir dir;
  std::unique_ptr<qv7engine::Platform> platform;

  MpPagesBench() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("QV7_PREF_DIR", (dir.path() + "pref").c_str(), 1);
    // Port 0 asks the system for any free port, and its number becomes the discovery port, which
    // avoids a clash with a port already in use. If the open fails, the variable keeps whatever
    // value it had. This runs before the front end starts and before any page is built.
    qv7::net::UdpSocket probe;
    if (probe.open(0, 0x7F000001u, false))
      setenv("QV7_LAN_DISCOVERY_PORT", std::to_string(probe.local_port()).c_str(), 1);
    qv7gamedata::write_game_folder(dir.path() + "data");
    qv7engine::set_install_dir(dir.path() + "data/");
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(qv7engine::env_install_dir(), "rulesmd.ini"), true);
    platform = std::make_unique<qv7engine::Platform>();
    platform->create("bench", qv7engine::kCanvasW, qv7engine::kCanvasH, true);
  }
};

MpPagesBench& mp_pages_bench() {
  // One fixture serves all benchmarks here; it is built on the first call and kept until the
  // process ends.
  static MpPagesBench b;
  return b;
}

void mp_bench_fill_lan(qv7engine::MpLanScene& page) {
  // The target is set before open(), so from the start the browser addresses the loopback address.
  page.browser().fixed_targets = {0x7F000001u};
  page.browser().open();
  for (int i = 0; i < 40; ++i) {
    qv7mp::LanGame g;
    g.beacon.proto = 2;
    g.beacon.sim_version = qv7mp::sim_version();
    // Every third game, 14 of the 40 (0, 3, up to 39), carries the checksum 1 instead of this
    // folder's own, so the list mixes games with differing rules among the others.
    g.beacon.rules_crc = i % 3 == 0 ? 1u : mpui::rules_crc();
    g.beacon.platform = static_cast<std::uint8_t>(i % 4);
    g.beacon.game_name = "Game " + std::to_string(i);
    g.beacon.map_name = "Two Fields";
    // The games share one address, so the port tells them apart: 50100 for the first, 50139 for
    // the last.
    g.addr = qv7mp::Addr{0x7F000001u, static_cast<std::uint16_t>(50100 + i)};
    page.browser().games.push_back(g);
  }
  for (int i = 0; i < 50; ++i) page.browser().chat.push_back({"Ann", "line " + std::to_string(i)});
}

void mp_bench_fill_online(qv7engine::MpOnlineScene& page) {
  for (int i = 0; i < 200; ++i) {
    qv7mp::ServerRoom r;
    r.code = "ROOM" + std::to_string(i);
    r.name = "Room " + std::to_string(i);
    r.map = "Two Fields";
    r.players = 1;
    r.max = 4;
    r.plat = i % 3;
    // Rooms go straight into the link's list, the one the page reads, so no server connection is
    // needed. The link must therefore exist as soon as the page is constructed.
    page.link()->rooms.push_back(r);
  }
}

void BM_MpLanPageFrame(benchmark::State& state) {
  MpPagesBench& b = mp_pages_bench();
  qv7engine::TextureCache cache(b.platform->renderer());
  qv7engine::MpLanScene page(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art);
  mp_bench_fill_lan(page);
  for (auto _ : state) {
    const std::uint64_t now = qv7mp::now_ms();
    // Stamps each game as heard just now, so its age at the update stays near zero however long
    // the run lasts. With a single stamp before the loop, the ages would grow with the iteration
    // count. The walk over the 40 games is part of the measured time.
    for (qv7mp::LanGame& g : page.browser().games) g.last_seen_ms = now;
    page.update(1.0 / 60);
    page.render(*b.platform, cache);
    SDL_RenderFlush(b.platform->renderer());
  }
}
BENCHMARK(BM_MpLanPageFrame)->Unit(benchmark::kMicrosecond);

void BM_MpOnlinePageFrame(benchmark::State& state) {
  MpPagesBench& b = mp_pages_bench();
  qv7engine::TextureCache cache(b.platform->renderer());
  qv7engine::MpOnlineScene page(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art);
  // Filled once before the loop; unlike the LAN games, the rooms are given no time stamp that
  // would need renewing.
  mp_bench_fill_online(page);
  for (auto _ : state) {
    page.update(1.0 / 60);
    page.render(*b.platform, cache);
    SDL_RenderFlush(b.platform->renderer());
  }
}
BENCHMARK(BM_MpOnlinePageFrame)->Unit(benchmark::kMicrosecond);

void BM_MpLanPageWork(benchmark::State& state) {
  mp_pages_bench();
  qv7engine::MpLanScene page(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art);
  mp_bench_fill_lan(page);
  for (auto _ : state) {
    const std::uint64_t now = qv7mp::now_ms();
    // The same stamp as in the drawn frame, so both benchmarks update an equally full list.
    for (qv7mp::LanGame& g : page.browser().games) g.last_seen_ms = now;
    page.update(1.0 / 60);
    // The probe starts empty in each iteration, so the page fills it from nothing and the cost of
    // creating it is included.
    qv7play::Probe probe;
    page.play_probe(probe);
    benchmark::DoNotOptimize(probe.targets.size());
  }
}
BENCHMARK(BM_MpLanPageWork)->Unit(benchmark::kMicrosecond);

void BM_MpOnlinePageWork(benchmark::State& state) {
  mp_pages_bench();
  qv7engine::MpOnlineScene page(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art);
  mp_bench_fill_online(page);
  for (auto _ : state) {
    page.update(1.0 / 60);
    qv7play::Probe probe;
    page.play_probe(probe);
    benchmark::DoNotOptimize(probe.targets.size());
  }
}
BENCHMARK(BM_MpOnlinePageWork)->Unit(benchmark::kMicrosecond);

void BM_MpRulesCrc(benchmark::State& state) {
  mp_pages_bench();
  // Read after the fixture has set the install folder, and outside the loop, so that only the
  // checksum is timed.
  const std::string folder = qv7engine::env_install_dir();
  for (auto _ : state) benchmark::DoNotOptimize(mpui::rules_crc_of(folder));
}
BENCHMARK(BM_MpRulesCrc)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
