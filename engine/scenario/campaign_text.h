// The text rules every campaign and map INI reader of the scenario layer shares: a value is cut
// at its first ';' and trimmed, a truth value is read by its first character, a list keeps its
// empty pieces.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine::campaign_text {

// Cut at the first ';', then white space removed from both ends.
std::string strip(std::string_view text);

// True when the stripped text starts with 1, T or Y in either case.
bool yes(std::string_view text);

// Every ',' splits; each piece stripped, empty pieces kept: the result has at least one piece.
std::vector<std::string> split_csv(std::string_view text);

// Four leading comma-separated numbers; false when a piece is empty or missing. Numbers already
// read stay in `out` on failure.
bool parse4(std::string_view text, std::array<int, 4>& out);

// A movie name: empty for an empty text and for "<none>" in any case.
std::string movie(std::string_view text);

// Leading blanks, a sign and digits; 0 without digits, the nearest end beyond 32 bits.
int to_int(std::string_view text);

}  // namespace qv7engine::campaign_text
