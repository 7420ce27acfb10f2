// The command log: a text recording of a match's configuration, seed and applied commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/command.h"

namespace qv7engine {

inline constexpr std::string_view kCommandLogSignature = "QV7CMD 1";
inline constexpr std::uint64_t kCommandListMax = 1000000;     // entries in one list of a line
inline constexpr std::size_t kCommandLogMaxBytes = 64u << 20;  // a whole log file
inline constexpr std::size_t kCommandLogHashMaxChars = 64;
// The last frame a log may name in its END, checkpoint and command lines: six hours at 15
// frames a second. A replay runs to the log's last frame, so a frame past this would keep a
// hidden replay busy for days.
inline constexpr std::uint32_t kCommandLogMaxFrame = 15 * 60 * 60 * 6;

// "C frame house seq type mission tk ti nk ni rtti index flag c0 c1 c2 c3 value n ... m ..."
std::string command_to_line(const Command& command);
// True and every field replaced when the line parses; false and command untouched otherwise.
bool command_from_line(std::string_view line, Command& command);

struct CommandLogCheckpoint {
  std::uint32_t frame = 0;
  std::string hash;
  std::size_t line = 0;  // the log line it was read from
};

struct CommandLog {
  std::string version;  // text after the signature
  std::vector<std::uint8_t> config;
  bool has_seed = false;
  std::uint32_t seed = 0;
  std::int32_t canvas_w = 0;
  std::int32_t canvas_h = 0;
  std::vector<Command> commands;
  std::vector<std::size_t> command_lines;  // the log line of each command, in the same order
  std::vector<CommandLogCheckpoint> checkpoints;
  bool has_end = false;
  std::uint32_t end_frame = 0;
  std::string end_hash;
};

// Reads a whole log. Throws std::runtime_error "cmdlog: line N: reason" for a malformed
// known line (a number that does not fit its field, words after a command's last field, an odd
// number of CFG digits), another format version, a command of a negative house, a frame past
// kCommandLogMaxFrame or past the END line's frame, a file over kCommandLogMaxBytes or a
// missing signature. Commands read here still go through valid_net_command before they are
// applied; a replay reports one it refuses by its line.
CommandLog parse_command_log(std::string_view text);
// Reads the file at path with the same rules ("cmdlog: cannot open ...").
CommandLog load_command_log(const std::string& path);

// Writing: the header (signature, comment, CFG, SEED, CANVAS), then one line per command,
// checkpoint and the end line, each ended by a line feed.
std::string command_log_header(std::string_view version, const std::vector<std::uint8_t>& config,
                               std::uint32_t seed, int canvas_w, int canvas_h);
std::string command_log_checkpoint_line(std::uint32_t frame, std::uint64_t hash);
std::string command_log_end_line(std::uint32_t frame, std::uint64_t hash);

}  // namespace qv7engine
