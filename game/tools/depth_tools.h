#pragma once
// Two developer tools for structure depth (which layer a unit walks on at a cell): the dump
// prints a rectangle of a multiplayer map as a grid of overlay ids, the survey walks every
// standard multiplayer map and counts its bridge cells, bridge repair huts and garrisonable
// structures. Both read the maps straight from the game's archives; neither starts a match or
// a window. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"

namespace qv7engine {

// The longest side a dump rectangle may have: the map grid's.
inline constexpr std::int64_t kDepthDumpMaxSide = qv7assets::MapFile::kGridSize;

// Whether the inclusive ranges x0..x1 and y0..y1 fit the map grid: neither side spans more than
// kDepthDumpMaxSide cells (an empty range, first above last, always fits).
bool depth_dump_rect_fits(int x0, int y0, int x1, int y1);

// The dump's text of the rectangle: per row the label (one space for rows up to 99, the row,
// ": "), then per column "  .." for a cell without overlay, four spaces for no cell record, or
// the id right-aligned after one space (two below 100), and a line end.
std::string depth_dump_text(const qv7assets::MapFile& map, int x0, int y0, int x1, int y1);

// Prints the dump of map `map_name` of "multimd.mix" in the game folder to standard output.
// 0 when printed; 1 with "no map <name>" on the error stream when the archive lacks it; 2 with
// a message when a side of the rectangle is over the map grid. Reader errors are thrown.
int run_depth_dump(const std::string& map_name, int x0, int y0, int x1, int y1);

// The command line's words after "--depth-dump": the map file name and x0 y0 x1 y1, each number
// read as atoi reads it (clamped to int's range instead of overflowing). Fewer than five words
// do not run the tool: a message and 2. Otherwise run_depth_dump's result.
int run_depth_dump_words(const std::vector<std::string>& words);

// What the survey counts on one map.
struct DepthSurveyTally {
  int low_bridge = 0;    // cells with a low-bridge piece of the first family
  int low_concrete = 0;  // cells with a low-bridge piece of the second (concrete) family
  int high_head = 0;     // cells with a high-bridge overlay
  int huts = 0;          // placed structures whose type is a bridge repair hut
  int garrisonable = 0;  // placed structures whose type can be occupied
  std::string list;      // the first garrisonable ones: "TYPE@x,y " each, until 60 characters

  std::int64_t total() const;
};

// A rules flag: true when the value, lower-cased, is not empty and begins with y, t or 1.
bool depth_survey_true(std::string_view value);

// Counts the bridge cells of every cell record of the map.
void depth_survey_cells(const qv7assets::MapFile& map, DepthSurveyTally& tally);
// Counts the huts and garrisonable structures of the map INI's [Structures] lines against the
// rules; lines of fewer than five fields are passed over.
void depth_survey_structures(const qv7assets::Ini& map_ini, const qv7assets::Ini& rules, DepthSurveyTally& tally);

// The report line of one map with its line end, or empty when the tally's counters add up to 0.
std::string depth_survey_line(std::string_view file, std::string_view title, const DepthSurveyTally& tally);

// Prints one line per standard multiplayer map of the game folder that has anything to count;
// catalog maps missing from the archive are passed over. Always 0; reader errors are thrown.
int run_depth_survey();

}  // namespace qv7engine
