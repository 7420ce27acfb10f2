// Each side's campaign as a chain of three missions: the first mission of its own archive, the
// expansion's mission of that side and a last mission that ends the campaign. Every mission
// names its movies; the loading screens have their pictures and palettes in "load.mix".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// The chain's map names per side, in the order the missions are played.
inline constexpr const char* kChainMaps[2][3] = {{"ALL01T.MAP", "DIZ01MD.MAP", "DIZ02MD.MAP"},
                                                 {"SOV01T.MAP", "VUV01MD.MAP", "VUV02MD.MAP"}};
// The last missions, in the expansion's campaign map archive.
inline constexpr const char* kLastMissionNames[2] = {"diz02md.map", "vuv02md.map"};
// The loading picture's canvas and its one frame.
inline constexpr int kLoadPictureW = 800;
inline constexpr int kLoadPictureH = 600;
// The frame stands at the picture's lower right, clear of the column of texts drawn over it.
inline constexpr int kLoadFrameX = 600, kLoadFrameY = 420, kLoadFrameW = 64, kLoadFrameH = 48;

// The movies a mission's [Basic] section names: tag + "intro", "brief", "win" and "lose".
std::string chain_movie_lines(const std::string& tag);
// The last mission of a side: its movies, no successor, and the end of the campaign.
std::string last_mission_map(int side);
// "load.mix": each side's loading picture and the two loading-screen palettes.
std::vector<NamedFile> loading_screen_files();
// The texts the missions' triggers show: the first mission's opening and the second's.
inline constexpr const char* kIntroText = "Destroy the enemy outpost before the timer runs out.";
inline constexpr const char* kHoldText = "Hold out until the timer runs out.";
// String-table texts of the chains' and the training ground's titles, briefings, loading screens
// and mission texts: label, text.
std::vector<std::pair<std::string, std::string>> chain_texts();

}  // namespace qv7gamedata
