#pragma once
// Helpers for the INI files of the synthetic game, which are written as text.

#include <string>
#include <string_view>

namespace qv7gamedata {

// Appends "Key=Value" lines from a list of "Key=Value" items separated by ';'.
void append_lines(std::string& out, std::string_view items);

// Appends "[name]".
inline void section(std::string& out, std::string_view name) { out.append("[").append(name).append("]\n"); }

inline void key(std::string& out, std::string_view k, std::string_view v) {
  out.append(k).append("=").append(v).append("\n");
}
inline void key(std::string& out, std::string_view k, long long v) { key(out, k, std::to_string(v)); }

}  // namespace qv7gamedata
