#include "tests/gamedata/lobby_maps.h"

#include "assets/mappack.h"
#include "tests/fixtures/mappack_writer.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

std::string lobby_preview_sections() {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < kDuelPreviewW * kDuelPreviewH; ++i) {
    rgb.push_back(static_cast<uint8_t>(40 * i));
    rgb.push_back(static_cast<uint8_t>(200 - 20 * i));
    rgb.push_back(static_cast<uint8_t>(100 + i));
  }
  return "[Preview]\nSize=0,0," + std::to_string(kDuelPreviewW) + "," + std::to_string(kDuelPreviewH) + "\n" +
         qv7fixtures::packed_section("PreviewPack", qv7fixtures::pack_chunks(rgb, qv7assets::MapPackCodec::Lzo1x)) +
         "\n";
}

std::string lobby_small_map(const std::string& head) { return "[Basic]\nName=Small\n" + head + "\n[Waypoints]\n"; }

}  // namespace

LobbyMapList lobby_map_list_entries(int n) {
  struct Entry {
    const char* name;
    const char* label;
    int max_players;
    const char* modes;
  } entries[] = {{"DUEL", "MAP:Duel", 2, "standard"},        {"RIDGE", "MAP:Ridge", 4, "standard"},
                 {"RIDGELC", "MAP:RidgeLow", 4, "standard"}, {"URBAN", "MAP:Urban", 4, "standard"},
                 {"DUNES", "MAP:Dunes", 2, "standard"},      {"NAVAL", "MAP:Naval", 2, "naval"},
                 {"ABSENT", "MAP:Absent", 2, "standard"}};
  LobbyMapList out;
  for (const Entry& e : entries) {
    out.multimaps += std::to_string(n++) + "=" + e.name + "\n";
    out.sections += std::string("[") + e.name + "]\nDescription=" + e.label + "\nMinPlayers=2\nMaxPlayers=" +
                std::to_string(e.max_players) + "\nGameMode=" + e.modes + "\n\n";
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> lobby_map_files() {
  return {
      {kDuelMapName, default_map("Duel") + "\n" + lobby_preview_sections() + "[Digest]\n1=duel-digest\n"},
      {"ridge.map", lobby_small_map("[Map]\nTheater = Temperate \nSize=0,0,8,8")},
      {"ridgelc.map", lobby_small_map("[Lighting]\nTheater=SNOW\n[Map]\nSize=0,0,8,8")},
      {"urban.map", lobby_small_map("[Map]\nTheater=newurban ; the city quarter\nSize=0,0,8,8")},
      {"dunes.map", lobby_small_map("[Map]\nTheater=TEMPERATE\n[Preview]\nSize=0,0,4,2\n[PreviewPack]\n1=BQAY@@")},
      {"naval.map", lobby_small_map("[Map]\nTheater=TEMPERATE")},
  };
}

std::vector<std::pair<std::string, std::u16string>> lobby_map_titles() {
  return {{"MAP:Duel", u"Duel (2)"},
          {"MAP:Ridge", u"Ridge (4)"},
          {"MAP:RidgeLow", u"ridge (4)"},
          {"MAP:Urban", u"Old Town (4)"},
          {"MAP:Dunes", u"D\u00fcnen (2)"},
          {"MAP:Naval", u"Straits (2)"}};
}

}  // namespace qv7gamedata
