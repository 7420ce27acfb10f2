#pragma once
// The probe map of the multiplayer archive, outside the map list: the gorge fields (a high
// bridge whose deck the stairs of ramps lead up to, an intact low bridge, a bridge hut, ore on
// each upland beside clear ground) with what the play-script probes look at besides: a ledge
// on the west wall two levels above the gorge floor beside it, a destroyed low bridge downstream of the intact one and an
// empty bunker of the neutral house that infantry may occupy, and a sea with its shore on the
// west upland west of the first start. Every feature lies at the cells named here, inside the
// map's usable area.
#include <string>

namespace qv7gamedata {

inline constexpr const char* kProbeFieldMapName = "probefld.map";

// The foot of the west stair (the floor's ramp at level 0) and the cells up to the upland.
inline constexpr int kProbeStairFootX = 37, kProbeStairY = 46;
inline constexpr int kProbeStairTopX = 33;  // the first upland cell, level 4
// The high bridge's deck: rows 36 to 38 from x 34 to x 46; its middle over the water.
inline constexpr int kProbeDeckWestX = 34, kProbeDeckEastX = 46, kProbeDeckY = 37;
inline constexpr int kProbeDeckMiddleX = 40;
// The ledge: two cells of clear ground at level 2 in the west wall's last column, rows 50 and
// 51, each beside a floor cell at level 0 (x + 1) that a unit could step up from.
inline constexpr int kProbeLedgeX = 36, kProbeLedgeY = 50, kProbeLedgeLevel = 2;
// The destroyed low bridge: rows 30 to 32 from beach to beach, its spans over the water gone.
inline constexpr int kProbeBrokenBridgeFirstRow = 30;
// The neutral house's empty bunker (2 by 2).
inline constexpr int kProbeBunkerX = 20, kProbeBunkerY = 40;

// The sea: open water at the upland's level on rows 36 to 47 from the diamond's west edge up
// to x 18, the shore (clear ground units may stand on) in column 19 beside it. Its 3 by 3 blocks
// of water lie 6 to 12 cells from the first start (kGorgeStarts[0]).
inline constexpr int kProbeSeaFirstRow = 36, kProbeSeaLastRow = 47;
inline constexpr int kProbeSeaEastX = 18;
inline constexpr int kProbeShoreX = 19;
// Where a player's shipyard stands on the water against the shore (its top-left cell, 3 by 3
// cells of water), and a site inland for a repair depot, clear upland away from the starts.
inline constexpr int kProbeYardX = 16, kProbeYardY = 36;
inline constexpr int kProbeDepotX = 22, kProbeDepotY = 34;

std::string probe_field_map();

}  // namespace qv7gamedata
