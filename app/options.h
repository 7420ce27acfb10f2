#pragma once
// The command line.
#include <cstdio>
#include <string>
#include <vector>

namespace qv7engine {

struct Options {
  bool version = false;
  bool help = false;
  std::string data_dir;           // --data
  bool no_audio = false;          // --no-audio
  bool fps = false;               // --fps
  std::string record_path;        // --record: command log of the next match
  std::string record_input_path;  // --record-input
  std::string replay_path;        // --replay
  bool hidden = false;            // --hidden
  int local_house = -1;           // --local-house
  std::vector<int> humans;        // --humans
  std::string campaign;           // --campaign: the map of the campaign mission to start
  std::string mode;               // a developer mode or game mode this build does not have yet
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parse_options(const std::vector<std::string>& args);
void print_usage(std::FILE* out);

// Read by the match constructor: --record (or QV7_RECORD), --humans and --local-house.
extern std::string g_cmd_record_path;
extern std::vector<int> g_debug_humans;
extern int g_debug_local_house;

}  // namespace qv7engine
