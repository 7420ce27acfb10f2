// Readers of the AI data file. The file comes from the game folder, so the readers never fail
// and never log: a line, section or record they cannot use is left out, and so is every record
// that refers to it. They do no more work than the text holds, and cap the numbers that would
// size something later (member counts, script lengths, waypoint letters).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "engine/ai/aimd.h"

namespace qv7engine {

// Maps an upper-cased unit or building name to its type index; negative when it knows none.
using AimdResolver = std::function<std::int32_t(const std::string&)>;

namespace aimd_format {
// A member line asks for at most this many units of its type; larger counts are cut to it.
inline constexpr std::int32_t kMaxMemberCount = 256;
// A script keeps at most this many lines; later ones are left out.
inline constexpr std::size_t kMaxScriptLines = 1024;
// Waypoint names of more letters than this are refused (their index would pass 32 bits).
inline constexpr std::size_t kMaxWaypointLetters = 6;
// An AI trigger line has 18 fields; later ones are ignored.
inline constexpr std::size_t kTriggerFields = 18;
// A comparator field: eight 32-bit groups of eight hexadecimal digits, low byte first.
inline constexpr std::size_t kComparatorChars = 64;
inline constexpr std::size_t kComparatorGroupChars = 8;
}  // namespace aimd_format

// Task forces, script types and team types; `trigger_types` comes back empty. The resolver is
// asked for task-force member names only.
AimdData parse_aimd(const qv7assets::Ini& ini, const AimdResolver& unit_of);

// Appends the usable [AITriggerTypes] lines to `data.ai_trigger_types` (team types must already be
// read), then applies [AITriggerTypesEnable] to every record. Call it once per data.
void parse_ai_triggers(const qv7assets::Ini& ini, AimdData& data, const AimdResolver& unit_of,
                       const AimdResolver& building_of);

// The zero-based waypoint of a letter name in bijective base 26 (A 0, Z 25, AA 26); -1 for an
// empty text, any character outside A to Z (either case) or more than six letters.
std::int32_t waypoint_from_letter(std::string_view text);

// Splits at the first comma: `first` before it, `second` all the rest, neither trimmed. False,
// with both outputs untouched, when there is no comma.
bool split2(std::string_view text, std::string& first, std::string& second);

// Decodes a comparator field into `out` (amount from the first group, op from the second);
// false unless the text is 64 hexadecimal digits. `out` may be partly written on failure.
bool decode_comparator(std::string_view text, TriggerComparator& out);

// Reads eight hexadecimal digits from `pos` (the caller guarantees they exist) as four bytes,
// least significant first; false, with `out` untouched, when one is not a hexadecimal digit.
bool hex_dword(std::string_view text, std::size_t pos, std::int32_t& out);

}  // namespace qv7engine
