// The lobby page on the synthetic game folder: one drawn frame of a host's page with eight
// slots, the map preview already in the texture cache and a full chat (software renderer, 1280
// by 720), the page's own work of that frame without the drawing, and a host's tick with seven
// joined peers on the in-process hub.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/mp_lobby_scene.h"
#include "game/frontend/mp_ui.h"
#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/mp_net.h"
#include "mp/mp_session.h"
#include "mp/mp_socket.h"
#include "net/loopback_hub.h"
#include "play/probe.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

// Measures a host's lobby page whose network runs over an in-process hub instead of real sockets.
// A process-wide fixture prepares the folder, the front end and the platform; a helper then starts
// a host page and swaps its net and host object for ones bound to the hub. Each benchmark fills
// that page with computer slots and chat or with joined clients, and times update, drawing or the
// network tick. Hub, net and page are declared in that order, because each later one uses the
// earlier ones and must be destroyed first.
struct MpLobbyBench {
  // Declared before the platform so that it is destroyed after it: members go in reverse order.
  qv7fixtures::ScratchDir dir;
  std::unique_ptr<qv7engine::Platform> platform;

  MpLobbyBench() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("QV7_PREF_DIR", (dir.path() + "pref").c_str(), 1);
    setenv("QV7_LAN_DISCOVERY_PORT", "1", 1);
    qv7gamedata::write_game_folder(dir.path() + "data");
    qv7engine::set_install_dir(dir.path() + "data/");
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(qv7engine::env_install_dir(), "rulesmd.ini"), true);
    platform = std::make_unique<qv7engine::Platform>();
    platform->create("bench", qv7engine::kCanvasW, qv7engine::kCanvasH, true);
  }
};

MpLobbyBench& mp_lobby_bench() {
  static MpLobbyBench b;
  return b;
}

// Host and clients get the same simulation version, rules checksum and version text, and differ
// only in name and id. The fixture must have run first, so that the install folder is already set.
qv7mp::MpIdentity mp_lobby_bench_identity(const std::string& name, std::uint64_t id) {
  qv7mp::MpIdentity i;
  i.name = name;
  i.player_id = id;
  i.sim_version = qv7mp::sim_version();
  i.rules_crc = mpui::rules_crc();
  i.version = mpui::version_text();
  return i;
}

// Keeps the low 32 bits of the millisecond clock, which wrap after about 49.7 days. The hub and
// the nets are all given this function, so they share one time base.
std::uint32_t mp_lobby_bench_clock() { return static_cast<std::uint32_t>(qv7mp::now_ms()); }

// A host page on the hub with an eight-player map of the folder (the first one that has room).
std::unique_ptr<qv7engine::MpLobbyScene> mp_lobby_bench_host(qv7::net::LoopbackHub& hub,
                                                             std::shared_ptr<qv7mp::MpNet>& net) {
  auto page = std::make_unique<qv7engine::MpLobbyScene>(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art,
                                                        qv7engine::MpLobbyScene::Role::host,
                                                        qv7engine::MpLobbyScene::Net::lan);
  // Port and announcer target are set before start_host(), so they are in place when hosting
  // begins; the target is the loopback address.
  page->lan_port_ = 0;
  page->announcer_.fixed_targets = {0x7F000001u};
  page->start_host();
  net = std::make_shared<qv7mp::MpNet>();
  net->open_loopback(hub, qv7mp::Addr{0x0A000001u, 50020}, mp_lobby_bench_clock);
  // Taken by value, because the assignment to host_ below destroys the host this model is read
  // from.
  qv7mp::MpLobbyModel model = page->host_->model;
  page->host_ = std::make_unique<qv7mp::LobbyHost>(*net, mp_lobby_bench_identity("Ann", 1), model);
  // The host refers to the net without owning it, so the page takes a share. Assigning this after
  // host_ means a net the page held before is not released while the previous host still exists.
  page->mpnet_ = net;
  // When no map has room for eight, the loop ends without a call and the model keeps the map it
  // had.
  for (std::size_t i = 0; i < page->maps().size(); ++i)
    if (page->maps()[i].max_players >= 8) {
      page->host_->set_map(page->map_of(static_cast<int>(i)));
      break;
    }
  return page;
}

void BM_MpLobbyFrame(benchmark::State& state) {
  MpLobbyBench& b = mp_lobby_bench();
  qv7engine::TextureCache cache(b.platform->renderer());
  qv7::net::LoopbackHub hub{mp_lobby_bench_clock, 3};
  std::shared_ptr<qv7mp::MpNet> net;
  auto page = mp_lobby_bench_host(hub, net);
  for (int i = 1; i < 8; ++i) {
    page->host_->set_slot_kind(i, qv7mp::SlotKind::Computer, i % 3);
    // Slot 0 is left as the host set it up. The remainders vary the values from slot to slot: for
    // i = 5 the call is set_slot(5, 5, 5, 1, 5).
    page->host_->set_slot(i, i % 9, i, i % 4, i);
  }
  for (std::size_t i = 0; i < qv7mp::kChatLinesMax; ++i)
    page->host_->add_chat(qv7mp::ChatLine{"Ann", "line " + std::to_string(i), 0});
  page->update(1.0 / 60);
  page->render(*b.platform, cache);  // the preview and the texts go into the cache
  for (auto _ : state) {
    page->update(1.0 / 60);
    page->render(*b.platform, cache);
    SDL_RenderFlush(b.platform->renderer());
  }
  state.counters["preview_w"] = page->preview_w_;
}
BENCHMARK(BM_MpLobbyFrame)->Unit(benchmark::kMicrosecond);

void BM_MpLobbyFrameWork(benchmark::State& state) {
  mp_lobby_bench();
  qv7::net::LoopbackHub hub{mp_lobby_bench_clock, 3};
  std::shared_ptr<qv7mp::MpNet> net;
  auto page = mp_lobby_bench_host(hub, net);
  for (int i = 1; i < 8; ++i) page->host_->set_slot_kind(i, qv7mp::SlotKind::Computer, i % 3);
  for (std::size_t i = 0; i < qv7mp::kChatLinesMax; ++i)
    page->host_->add_chat(qv7mp::ChatLine{"Ann", "line " + std::to_string(i), 0});
  for (auto _ : state) {
    page->update(1.0 / 60);
    // A new probe in each iteration keeps its lists from growing over the run.
    qv7play::Probe probe;
    page->play_probe(probe);
    benchmark::DoNotOptimize(probe.nums.size());
  }
}
BENCHMARK(BM_MpLobbyFrameWork)->Unit(benchmark::kMicrosecond);

void BM_MpLobbyHostTickSevenPeers(benchmark::State& state) {
  mp_lobby_bench();
  qv7::net::LoopbackHub hub{mp_lobby_bench_clock, 3};
  std::shared_ptr<qv7mp::MpNet> net;
  auto page = mp_lobby_bench_host(hub, net);
  std::vector<std::unique_ptr<qv7mp::MpNet>> nets;
  std::vector<std::unique_ptr<qv7mp::LobbyClient>> clients;
  // Packs the host's address above its 16-bit port: 0x0A000001 and 50020 (0xC364) give
  // 0x0A000001C364. That needs more than 32 bits, hence the ull. Both parts must match the address
  // opened in mp_lobby_bench_host(), or the clients would call on a peer that is not there.
  const std::uint64_t host_peer = 0x0A000001ull * 65536u + 50020u;
  for (int i = 0; i < 7; ++i) {
    nets.push_back(std::make_unique<qv7mp::MpNet>());
    nets.back()->open_loopback(hub, qv7mp::Addr{0x0A000010u + static_cast<std::uint32_t>(i), 50030}, mp_lobby_bench_clock);
    // The client is given a reference to its net. The nets sit behind unique_ptr, so growth of the
    // vector moves the pointers but not the nets themselves.
    clients.push_back(std::make_unique<qv7mp::LobbyClient>(
        *nets.back(), host_peer, mp_lobby_bench_identity("P" + std::to_string(i), 100u + static_cast<std::uint64_t>(i))));
  }
  // Joining takes an exchange of messages, so host and clients are stepped in turn until seven
  // peers are in. The limit of 2000 rounds keeps this from looping forever, and the peers counter
  // shows how many really joined.
  for (int round = 0; round < 2000 && page->host_->peers.size() < 7; ++round) {
    const std::uint64_t now = qv7mp::now_ms();
    page->tick(now);
    for (auto& c : clients) c->update(now);
  }
  // Only the host is stepped here; the clients stay connected but idle, so their work is not in
  // the time.
  for (auto _ : state) page->tick(qv7mp::now_ms());
  state.counters["peers"] = static_cast<double>(page->host_->peers.size());
  // The page was declared before the nets and would otherwise outlive them. Resetting it here,
  // then the clients, ends all users while the nets and the hub still exist. The counter above has
  // to be read first, as it goes through the page.
  page.reset();
  clients.clear();
}
BENCHMARK(BM_MpLobbyHostTickSevenPeers)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
