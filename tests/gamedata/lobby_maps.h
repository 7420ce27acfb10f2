// The maps the skirmish page offers beyond the match maps: a two-player map with a preview
// picture, and small maps that exercise the catalog (titles differing only in case, an accented
// title, an unsupported theater, a theater named outside [Map], a damaged preview, a map of
// another game mode and one the archive lacks).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv7gamedata {

inline constexpr const char* kDuelMapName = "duel.map";
// The duel map's preview: 4 by 2 pixels; pixel i is (40 i, 200 - 20 i, 100 + i).
inline constexpr int kDuelPreviewW = 4;
inline constexpr int kDuelPreviewH = 2;

// The map list's lines for these maps: [MultiMaps] entries numbered from `first_number`, and
// one section per map.
struct LobbyMapList {
  std::string multimaps;
  std::string sections;
};
LobbyMapList lobby_map_list_entries(int first_number);
// The map files of "multimd.mix", by entry name.
std::vector<std::pair<std::string, std::string>> lobby_map_files();
// The string-table titles of those maps: label, UTF-16 text.
std::vector<std::pair<std::string, std::u16string>> lobby_map_titles();

}  // namespace qv7gamedata
