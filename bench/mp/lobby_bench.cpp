// The skirmish page's game-file work when it opens and draws: the map catalog of 200 maps with
// the theater filter (read from a folder, as the page does), and one 256 by 192 map preview.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "assets/mappack.h"
#include "mp/lobby_preview.h"
#include "mp/map_catalog.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mappack_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

std::vector<uint8_t> lobby_bench_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A map text of about the size of a real map's header sections plus packed cell data.
std::string lobby_bench_map(int i) {
  std::string text = "[Basic]\nName=Map " + std::to_string(i) + "\n[Map]\nSize=0,0,100,100\nTheater=" +
                     (i % 10 == 0 ? "NEWURBAN" : "TEMPERATE") + "\n[IsoMapPack5]\n";
  for (int line = 1; line <= 400; ++line)
    text += std::to_string(line) + "=QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5\n";
  return text;
}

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

}  // namespace
