// What the multiplayer pages share beyond their page base: the checksum of the expansion's rules
// files that every player of a match must share, the multiplayer log line, the build's version
// text for identities, the expansion's game modes, and the lobby's lookup in the expansion's
// string table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv7assets {
class CsfStrings;
}

namespace mpui {

// CRC-32 over [length][rulesmd.ini][length][artmd.ini][length][aimd.ini] (lengths 32-bit little
// endian, an unreadable file counting as length 0), computed once and cached for the process.
std::uint32_t rules_crc();
// The same for a given game folder (ending in a separator), uncached.
std::uint32_t rules_crc_of(const std::string& folder);

// "[mp] " + text on the standard error stream and "mp " + text in the presentation trace.
void log_line(const std::string& text);

// The version number with the source revision: what a lobby identity and the server hello carry.
std::string version_text();

// A text from a server or another player, made fit to show or log: control bytes dropped, cut
// to at most 200 bytes of whole characters.
std::string shown_text(std::string_view text);

struct GameMode {
  GameMode() = default;
  GameMode(GameMode&&) = default;
  GameMode& operator=(GameMode&&) = default;
  GameMode(const GameMode&) = delete;
  GameMode& operator=(const GameMode&) = delete;

  std::int32_t id = 0;
  std::string name;       // the section it came from
  std::string name_key;   // string-table key of the shown name
  std::string tip_key;    // string-table key of the tool tip
  std::string rules_file;
  std::string map_tag;    // lower case
  bool allies_allowed = true;
};

// Reads a file of the expansion's main archive; throws when it cannot.
using QvmdReader = std::function<std::vector<std::uint8_t>(std::string_view name)>;

// The modes of "mpmodesmd.ini" as `read` gives it, sorted stably by id; the built-in Battle mode
// when none could be read.
std::vector<GameMode> read_game_modes(const QvmdReader& read);
// The modes of the game folder, read on the first call and kept for the process.
const std::vector<GameMode>& game_modes();
// The first mode with that id, else the first mode.
const GameMode& game_mode(std::int32_t id);

// The expansion's string table text of a key (printable ASCII kept, everything else a blank),
// else the game's main string table's, else the fallback. The table is loaded once.
std::string df_text(const std::string& key, const std::string& fallback);
// The same lookup against a given table (null: none).
std::string df_text_in(const qv7assets::CsfStrings* table, const std::string& key, const std::string& fallback);
// Forgets the loaded table, for tests that write a new game folder.
void df_text_reset();

}  // namespace mpui
