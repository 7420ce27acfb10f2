#include "tests/gamedata/lobby_maps.h"

#include <cstdlib>

#include "assets/map.h"
#include "assets/mappack.h"
#include "tests/fixtures/map_writer.h"
#include "tests/fixtures/mappack_writer.h"
#include "tests/gamedata/map_preview.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

// A damaged preview: the pixels of a 4 by 2 picture under a [Preview] Size of `w` by `h`.
std::string lobby_preview_sections(int w, int h) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 4 * 2; ++i) {
    rgb.push_back(static_cast<uint8_t>(40 * i));
    rgb.push_back(static_cast<uint8_t>(200 - 20 * i));
    rgb.push_back(static_cast<uint8_t>(100 + i));
  }
  return "[Preview]\nSize=0,0," + std::to_string(w) + "," + std::to_string(h) + "\n" +
         qv7fixtures::packed_section("PreviewPack", qv7fixtures::pack_chunks(rgb, qv7assets::MapPackCodec::Lzo1x)) +
         "\n";
}

int lobby_sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool lobby_near(const StartCell& s, int x, int y, int room) {
  return std::abs(x - s.x) <= room && std::abs(y - s.y) <= room;
}

// An ore field `offset` cells from a start towards the map's middle, denser towards its own.
void lobby_ore_field(qv7fixtures::MapContent& m, const StartCell& s, int middle, int offset, int kind) {
  const int fx = s.x + lobby_sign(middle - s.x) * offset, fy = s.y + lobby_sign(middle - s.y) * offset;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int d = std::abs(dx) + std::abs(dy);
      if (d <= 3) put_overlay(m, fx + dx, fy + dy, kOreFirst + (kind + d) % kOreKinds, 11 - d * 2);
    }
}

// The start waypoints and the header's copy of them.
void lobby_starts(qv7fixtures::MapContent& m, const StartCell* starts, int count, const std::string& title) {
  for (int s = 0; s < count; ++s)
    m.waypoints.emplace_back(std::to_string(s), std::to_string(starts[s].y * 1000 + starts[s].x));
  m.extra = "\n[Header]\nNumberStartingPoints=" + std::to_string(count) + "\n";
  for (int s = 0; s < count; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(starts[s].x) + "," +
               std::to_string(starts[s].y) + "\n";
  m.extra += "\n[Description]\nTitle=" + title + "\n";
}

}  // namespace

std::string dunes_map() { return sand_map("Duenen"); }

std::string sand_map(const std::string& title, SandFeature feature) {
  constexpr int kRoom = 10;
  constexpr int kValley = 4;
  constexpr int kMiddle = kDunesMapSize * 2;  // x + y at the middle of the map
  qv7fixtures::MapContent m = temperate_map(kDunesMapSize);
  qv7assets::for_each_diamond_cell(kDunesMapSize, kDunesMapSize, [&](int32_t x, int32_t y) {
    // Dunes of sand in bands slanting across the map, the dirt between them; each start on a
    // square of dirt that a base can be built on. Ground units cannot cross sand: a valley of
    // dirt runs from start to start and cuts every band, so each strip between two dunes opens
    // on it, and the ore fields lie in it, within a miner's reach from either base.
    uint32_t tile = kTileRough;
    const bool home = lobby_near(kDunesStarts[0], x, y, kRoom) || lobby_near(kDunesStarts[1], x, y, kRoom);
    const bool valley = std::abs(x - y) <= kValley;
    if (!home && !valley && ((x + y) * 2 + (x - y)) / 5 % 3 == 0) tile = kTileShore;
    const int across = x - y, down = x + y - kMiddle;
    if (feature == SandFeature::tides) {
      // Two tidal pools, one on either side of the line between the starts, in a ring of shore.
      for (const int side : {-1, 1}) {
        const int d = std::abs(across - side * 18) + std::abs(down) / 2;
        if (d <= 6) tile = d <= 4 ? kTileWater : kTileShore;
      }
    } else if (feature == SandFeature::hill) {
      // One hill of rock beside the line between the starts, at the map's middle, its foot clear.
      const int d = std::abs(across - 14) + std::abs(down) / 2;
      if (d <= 6) tile = d <= 4 ? kTileCliff : kTileClear;
    }
    m.cells.push_back({x, y, tile, 0, 0});
  });
  for (int s = 0; s < 2; ++s) lobby_ore_field(m, kDunesStarts[s], kDunesMapSize, 8, s);
  lobby_starts(m, kDunesStarts, 2, title);
  return qv7fixtures::write_map(m);
}

std::string ridge_map() {
  constexpr int kRoom = 6;
  constexpr int kMiddle = 2 * kRidgeMapSize;  // x + y at the middle of the map
  qv7fixtures::MapContent m = temperate_map(kRidgeMapSize);
  qv7assets::for_each_diamond_cell(kRidgeMapSize, kRidgeMapSize, [&](int32_t x, int32_t y) {
    const int across = x - y, down = x + y;
    uint32_t tile = kTileClear;
    // The ridge: rock two cells wide down the middle, with a pass a third of the way from
    // either end.
    const bool pass = std::abs(down - kMiddle + 20) <= 2 || std::abs(down - kMiddle - 20) <= 2;
    bool home = false;
    for (const StartCell& s : kRidgeStarts) home = home || lobby_near(s, x, y, kRoom);
    if ((across == 0 || across == 1) && !pass)
      tile = kTileCliff;
    else if (!home && (x * 5 + y * 11) % 19 == 0)
      tile = kTileRough;
    m.cells.push_back({x, y, tile, 0, 0});
  });
  for (int s = 0; s < 4; ++s) lobby_ore_field(m, kRidgeStarts[s], kRidgeMapSize, 9, s);
  // The depth cases the survey tool looks for: the concrete causeway and the high bridge.
  constexpr int kConcreteFirst = 205;
  for (int y = kRidgeCausewayY0; y < kRidgeCausewayY0 + 3; ++y)
    for (int x = kRidgeCausewayX0; x <= kRidgeCausewayX1; ++x) {
      const int piece = x == kRidgeCausewayX0 ? 18 : x == kRidgeCausewayX1 ? 20 : (x + y) % 6;
      put_overlay(m, x, y, kConcreteFirst + piece);
    }
  for (int y = kRidgeHighY0; y <= kRidgeHighY1; ++y)
    for (int x = kRidgeHighX0; x < kRidgeHighX0 + 3; ++x)
      put_overlay(m, x, y, y == kRidgeHighY0 ? 237 : y == kRidgeHighY1 ? 238 : 24 + x % 2);
  lobby_starts(m, kRidgeStarts, 4, "Ridge");
  m.extra += "\n[Structures]\n";
  int n = 0;
  for (const RidgeStructure& s : kRidgeStructures)
    m.extra += std::to_string(n++) + "=" + s.owner + "," + s.type + ",256," + std::to_string(s.x) + "," +
               std::to_string(s.y) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  return qv7fixtures::write_map(m);
}

LobbyMapList lobby_map_list_entries(int n) {
  struct Entry {
    const char* name;
    const char* label;
    int min_players, max_players;
    const char* modes;
  } entries[] = {{"DUEL", "MAP:Duel", 2, 2, "standard"},
                 {"RIDGE", "MAP:Ridge", 4, 4, "standard"},
                 {"DUNES", "MAP:Dunes", 2, 2, "standard"},
                 {"TWOTIDES", "MAP:TwoTides", 2, 2, kTwoTidesModes},
                 {"LONEHILL", "MAP:LoneHill", 1, 1, "standard"},
                 {"MISTVALE", "MAP:MistyVale", 2, 2, "standard"}};
  LobbyMapList out;
  for (const Entry& e : entries) {
    out.multimaps += std::to_string(n++) + "=" + e.name + "\n";
    out.sections += std::string("[") + e.name + "]\nDescription=" + e.label +
                    "\nMinPlayers=" + std::to_string(e.min_players) + "\nMaxPlayers=" +
                    std::to_string(e.max_players) + "\nGameMode=" + e.modes + "\n\n";
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> lobby_map_files() {
  const std::string dunes = dunes_map(), ridge = ridge_map();
  const std::string tides = sand_map("Two Tides", SandFeature::tides), hill = sand_map("Lone Hill", SandFeature::hill);
  const std::string duel = default_map("Duel", 2);
  return {
      {kDuelMapName, duel + "\n" + terrain_preview_sections(duel) + "[Digest]\n1=duel-digest\n"},
      {kRidgeMapName, ridge + "\n" + terrain_preview_sections(ridge)},
      {kDunesMapName, dunes + "\n" + terrain_preview_sections(dunes)},
      {kTwoTidesMapName, tides + "\n" + terrain_preview_sections(tides)},
      {kLoneHillMapName, hill + "\n" + terrain_preview_sections(hill)},
      // The pack holds 4 by 2 pixels, the size asks for 16 by 16: no picture comes of it.
      {kMistyValeMapName,
       sand_map("Misty Vale") + "\n" + lobby_preview_sections(kMistyValePreviewSide, kMistyValePreviewSide)},
  };
}

std::vector<std::pair<std::string, std::u16string>> lobby_map_titles() {
  return {{"MAP:Duel", u"Duel (2)"},          {"MAP:Ridge", u"Ridge (4)"},     {"MAP:Dunes", u"D\u00fcnen (2)"},
          {"MAP:TwoTides", u"Two Tides (2)"}, {"MAP:LoneHill", u"Lone Hill (1)"}, {"MAP:MistyVale", u"Misty Vale (2)"}};
}

}  // namespace qv7gamedata
