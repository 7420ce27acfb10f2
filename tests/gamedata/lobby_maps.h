// The maps the skirmish page offers beyond the match maps, each a real map of the folder with
// its preview picture: the duel map (two players), the dunes (two players on sandy ground), the
// ridge (four players, split by a ridge of rock with two passes, with a concrete causeway, a high
// bridge over open ground, a bridge hut and two granges away from the starts), and three maps of
// the multiplayer lobby's cases.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

// The duel map: the default map's ground with its first two starts.
inline constexpr const char* kDuelMapName = "duel.map";

inline constexpr const char* kDunesMapName = "dunes.map";
inline constexpr int kDunesMapSize = 40;
inline constexpr StartCell kDunesStarts[2] = {{28, 28}, {52, 52}};

// The lobby's own cases, each on the dunes' ground: a map listed for two game modes (the
// standard one and the mode without alliances) with two tidal pools, a map listed for one player
// with a hill in its middle, and a map whose preview does not decode (its pack holds 4 by 2
// pixels, its size asks for more).
inline constexpr const char* kTwoTidesMapName = "twotides.map";
inline constexpr const char* kTwoTidesModes = "standard,manbattle";
inline constexpr const char* kLoneHillMapName = "lonehill.map";
inline constexpr const char* kMistyValeMapName = "mistvale.map";
inline constexpr int kMistyValePreviewSide = 16;

inline constexpr const char* kRidgeMapName = "ridge.map";
inline constexpr int kRidgeMapSize = 56;
// Two starts on each side of the ridge, which runs down the middle of the screen (x == y).
inline constexpr StartCell kRidgeStarts[4] = {{80, 56}, {32, 56}, {56, 80}, {56, 32}};
// The causeway: a low bridge of the concrete family (ids 205 to 232), three rows wide, between
// the east start and the north one; its ends are the family's intact end pieces.
inline constexpr int kRidgeCausewayX0 = 66, kRidgeCausewayX1 = 72, kRidgeCausewayY0 = 40;
// The high bridge west of the ridge, three columns wide: its two end rows carry the heads 237
// and 238, the deck between them 24 and 25 column by column.
inline constexpr int kRidgeHighX0 = 40, kRidgeHighY0 = 66, kRidgeHighY1 = 72;
// The structures, in line order: the hut by the causeway, the granges by the high bridge.
struct RidgeStructure {
  const char* owner;
  const char* type;
  int x, y;
};
inline constexpr RidgeStructure kRidgeStructures[] = {
    {"Civilian", "CABHUT", 69, 44}, {"Neutral", "CVGRANGE", 36, 69}, {"Neutral", "CVGRANGE", 36, 72}};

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

// The dunes and the ridge, alone (their previews are added by lobby_map_files).
std::string dunes_map();
// The dunes' ground and starts under another title, with two tidal pools or a hill of rock in
// the middle when asked.
enum class SandFeature { none, tides, hill };
std::string sand_map(const std::string& title, SandFeature feature = SandFeature::none);
std::string ridge_map();

}  // namespace qv7gamedata
