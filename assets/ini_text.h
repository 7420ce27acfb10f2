// Small text helpers shared by the INI reader and its typed views. ASCII only: the game's INI
// files are byte text, and names compare without regard to case in the ASCII range alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv7assets {

// Space and every control byte count as blank: this also drops the CR of CR-LF line ends.
constexpr bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Blank bytes cut from both ends.
std::string_view trim(std::string_view text);

// Only spaces and tabs cut from both ends (the rule for items of comma lists).
std::string_view trim_space_tab(std::string_view text);

bool iequals(std::string_view a, std::string_view b);

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// A yes/no value by its first character: 1, T or Y (either case) is true, 0, F or N false;
// anything else, and the empty text, gives the fallback.
bool read_flag(std::string_view value, bool fallback);

// A comma list as names: items trimmed of spaces and tabs, upper-cased, empty items dropped.
std::vector<std::string> split_trim_upper(std::string_view text);

}  // namespace qv7assets
