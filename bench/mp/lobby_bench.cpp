// The skirmish page's game-file work when it opens and draws: the map catalog of 200 maps with
// the theater filter (read from a folder, as the page does), and one 256 by 192 map preview.
// The network lobby's per-frame work: the options text of a full lobby written and read, a
// host's update with seven clients, and the session resolved at the start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/mappack.h"
#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "mp/mp_session.h"
#include "net/loopback_hub.h"
#include "mp/lobby_preview.h"
#include "mp/map_catalog.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mappack_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// Input is built ahead of the timed loops. Map texts go through lobby_bench_bytes into archives on
// disk, which the catalog benchmark loads again in every iteration; the preview is packed once and
// decoded repeatedly. One full lobby model serves both the options round trip and the session
// benchmark. The host benchmark runs all its peers in one process, on a clock that moves only when
// the benchmark moves it.
std::vector<uint8_t> lobby_bench_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A map text of about the size of a real map's header sections plus packed cell data.
std::string lobby_bench_map(int i) {
  // Every tenth map, from map 0 on, is NEWURBAN: 20 of the 200, so the filter meets both theaters.
  std::string text = "[Basic]\nName=Map " + std::to_string(i) + "\n[Map]\nSize=0,0,100,100\nTheater=" +
                     (i % 10 == 0 ? "NEWURBAN" : "TEMPERATE") + "\n[IsoMapPack5]\n";
  for (int line = 1; line <= 400; ++line)
    text += std::to_string(line) + "=QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5\n";
  return text;
}

// The map's name ties the two archives together: the list entry names a section, its Description
// names a title label, and the member is the name in lower case plus .map. For i = 3 these are
// 4=BM3, [BM3], MAP:BM3 and bm3.map, so a change to one must be made in the others.
struct LobbyBenchFolder {
  qv7fixtures::ScratchDir dir;
  LobbyBenchFolder() {
    std::vector<qv7fixtures::MixMember> maps;
    std::vector<qv7fixtures::CsfLabel> titles;
    std::string list = "[MultiMaps]\n", sections;
    for (int i = 0; i < 200; ++i) {
      const std::string name = "BM" + std::to_string(i);
      list += std::to_string(i + 1) + "=" + name + "\n";
      sections += "[" + name + "]\nDescription=MAP:" + name + "\nMinPlayers=2\nMaxPlayers=" +
                  std::to_string(2 + i % 7) + "\nGameMode=standard,teams\n";
      maps.push_back({"bm" + std::to_string(i) + ".map", lobby_bench_bytes(lobby_bench_map(i))});
      std::u16string title;
      // 37 and 200 share no factor, so each number from 0 to 199 appears in one title, out of list
      // order: i = 1 gives 37, i = 6 gives 22. Widening char by char works because the text is
      // ASCII.
      for (char c : "Battlefield " + std::to_string((i * 37) % 200)) title += static_cast<char16_t>(c);
      titles.push_back({"MAP:" + name, {title}, ""});
    }
    qv7fixtures::write_file(dir.path() + "multimd.mix", qv7fixtures::write_mix(maps));
    qv7fixtures::write_file(dir.path() + "langmd.mix",
                            qv7fixtures::write_mix({{"missionsmd.pkt", lobby_bench_bytes(list + sections)},
                                                    {"qv7md.csf", qv7fixtures::write_csf(titles)}}));
  }
};

void BM_MapCatalog200(benchmark::State& state) {
  // Static because the library may call this function several times to settle the iteration count;
  // the archives are written once.
  static LobbyBenchFolder folder;
  for (auto _ : state) {
    qv7engine::MapCatalog catalog = qv7engine::load_df_map_catalog(folder.dir.path(), "standard");
    benchmark::DoNotOptimize(qv7engine::filter_lobby_theaters(catalog));
  }
}
BENCHMARK(BM_MapCatalog200)->Unit(benchmark::kMillisecond);

void BM_DecodePreview256x192(benchmark::State& state) {
  constexpr int kW = 256, kH = 192;
  std::vector<uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  // i / 3 is the pixel and i % 3 the channel: pixel 100 becomes 3, 43, 83. The largest sum, 96 +
  // 80 = 176, fits a byte.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i / 3) % 97 + (i % 3) * 40);
  const std::string text = "[Preview]\nSize=0,0,256,192\n" +
                           qv7fixtures::packed_section("PreviewPack",
                                                       qv7fixtures::pack_chunks(rgb, qv7assets::MapPackCodec::Lzo1x));
  for (auto _ : state) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    qv7engine::skp::decode_preview(text, w, h, px);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_DecodePreview256x192)->Unit(benchmark::kMicrosecond);

// Eight seated players, every field away from its default.
qv7mp::MpLobbyModel lobby_bench_full_model() {
  qv7mp::MpLobbyModel m;
  for (int i = 0; i < qv7mp::kMpSlots; ++i) {
    qv7mp::MpSlot& s = m.slots[static_cast<size_t>(i)];
    s.kind = i % 2 == 0 ? qv7mp::SlotKind::Human : qv7mp::SlotKind::Computer;
    if (s.kind == qv7mp::SlotKind::Human) s.name = "Player name " + std::to_string(i);
    s.country = i;
    s.color = i;
    s.team = i % 4;
    s.start = i;
    // Counting from 1 keeps slot 0's tag from being zero. The product wraps as unsigned, and the
    // odd multiplier keeps the tags distinct.
    s.tag = 0x9E3779B1u * static_cast<unsigned>(i + 1);
  }
  m.map = {"a_rather_long_map_file_name.map", "0123456789abcdef0123456789abcdef", 8, 123456, 1};
  m.seed = 0xDEADBEEFu;
  m.options.max_ahead = 24;
  return m;
}

void BM_LobbyOptionsRoundTrip(benchmark::State& state) {
  const qv7mp::MpLobbyModel m = lobby_bench_full_model();
  qv7mp::MpLobbyModel back;
  for (auto _ : state) {
    const std::string text = qv7mp::encode_options(m);
    benchmark::DoNotOptimize(qv7mp::decode_options(text, back));
  }
}
BENCHMARK(BM_LobbyOptionsRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_LobbyHostUpdate7Clients(benchmark::State& state) {
  std::uint32_t t = 1000;
  qv7::net::LoopbackHub hub([&t] { return t; }, 3);
  // Held by pointer, so the references add returns stay valid as the vector grows; declared before
  // host and clients, so the nets are destroyed after them.
  std::vector<std::unique_ptr<qv7mp::MpNet>> nets;
  auto add = [&](std::uint32_t n) -> qv7mp::MpNet& {
    nets.push_back(std::make_unique<qv7mp::MpNet>());
    nets.back()->open_loopback(hub, qv7mp::Addr{0x0A000000u + n, 50020}, [&t] { return t; });
    return *nets.back();
  };
  qv7mp::MpIdentity id;
  id.name = "Host";
  id.player_id = 1;
  qv7mp::MpLobbyModel initial;
  initial.map.file = "eight.map";
  qv7mp::LobbyHost host(add(1), id, initial);
  std::vector<std::unique_ptr<qv7mp::LobbyClient>> clients;
  // n is both the player id and the last part of the address. Each client aims at 0x0A000001 with
  // port 50020 in the low 16 bits, the address add(1) gave the host.
  for (std::uint32_t n = 2; n <= 8; ++n) {
    qv7mp::MpIdentity c = id;
    c.name = "Client " + std::to_string(n);
    c.player_id = n;
    clients.push_back(std::make_unique<qv7mp::LobbyClient>(add(n), 0x0A000001ull * 65536 + 50020, c));
  }
  // Moves the shared clock by 16 and updates the clients but not the host, so that the host's
  // update can be timed alone.
  auto step = [&] {
    t += 16;
    for (auto& c : clients) c->update(t);
  };
  // 200 rounds move the clock by 3,200 for the clients to join; the check after them keeps a
  // smaller lobby from being timed.
  for (int i = 0; i < 200; ++i) {
    step();
    host.update(t);
  }
  if (host.peers.size() != 7) state.SkipWithError("the clients did not join");
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    step();
    // Now and then the host edits the lobby, as players do, so publishing is part of the cost.
    if (++frame % 60 == 0) host.changed(false);
    state.ResumeTiming();
    host.update(t);
  }
  if (host.peers.size() != 7) state.SkipWithError("a client was lost");
}
BENCHMARK(BM_LobbyHostUpdate7Clients)->Unit(benchmark::kMicrosecond);

void BM_ResolveSession(benchmark::State& state) {
  qv7mp::MpSessionConfig s;
  s.lobby = lobby_bench_full_model();
  for (qv7mp::MpSlot& slot : s.lobby.slots) {
    slot.country = -2;
    slot.color = -2;
    slot.start = -1;
  }
  s.seed = 77;
  s.local_slot = 2;
  // Peers 0, 2, 4 and 6 are the slots the model makes Human, with 1000, 1002, 1004 and 1006 beside
  // them.
  for (int i = 0; i < 8; i += 2) s.peers.emplace_back(i, 1000u + static_cast<unsigned>(i));
  for (auto _ : state) {
    qv7mp::resolve_session(s, 9);
    benchmark::DoNotOptimize(s.players.data());
  }
}
BENCHMARK(BM_ResolveSession)->Unit(benchmark::kMicrosecond);

}  // namespace
