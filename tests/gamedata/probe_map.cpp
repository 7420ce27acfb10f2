#include "tests/gamedata/probe_map.h"

#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

// The low bridge's ends on the beaches and its destroyed spans between them.
constexpr int kProbeBridgeWestEnd = kLowBridgeFirst + 18;
constexpr int kProbeBridgeEastEnd = kLowBridgeFirst + 20;
constexpr int kProbeBrokenSpans[2] = {100, 101};

}  // namespace

std::string probe_field_map() {
  qv7fixtures::MapContent m = gorge_field_content();
  for (qv7assets::MapCell& c : m.cells)
    if (c.x == kProbeLedgeX && (c.y == kProbeLedgeY || c.y == kProbeLedgeY + 1)) {
      c.tile = kTileClear;
      c.level = kProbeLedgeLevel;
    }
  // The sea keeps the upland's level: nothing but the tile changes, so no cliff stands
  // between the water and the fields behind it. The shore column is clear ground, firm for
  // every land unit (a beach tile there would be water to the movement grids).
  for (qv7assets::MapCell& c : m.cells)
    if (c.y >= kProbeSeaFirstRow && c.y <= kProbeSeaLastRow && c.x <= kProbeShoreX)
      c.tile = c.x == kProbeShoreX ? kTileClear : kTileWater;
  for (int y = kProbeBrokenBridgeFirstRow; y < kProbeBrokenBridgeFirstRow + 3; ++y)
    for (int x = kGorgeWestBeach; x <= kGorgeEastBeach; ++x) {
      const int piece = x == kGorgeWestBeach   ? kProbeBridgeWestEnd
                        : x == kGorgeEastBeach ? kProbeBridgeEastEnd
                                               : kProbeBrokenSpans[(x + y) % 2];
      put_overlay(m, x, y, piece);
    }
  // One more structure line at the end of the gorge's structures, which come before its map
  // size.
  const std::string bunker = "3=Neutral,NABNKR,256," + std::to_string(kProbeBunkerX) + "," +
                             std::to_string(kProbeBunkerY) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  const std::size_t at = m.extra.find("\n[Map]");
  m.extra.insert(at == std::string::npos ? m.extra.size() : at, bunker);
  m.extra += "\n[Description]\nTitle=Probe Fields\n";
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
