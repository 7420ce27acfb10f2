// The number reading that play-script object specs and "X,Y" target arguments share: decimal
// numbers read as the C library's atoi reads them (leading blanks, a sign, digits, anything after
// ignored, no digits give 0), but without atoi's undefined overflow: a value past the int range
// stops at its end.
#pragma once

#include <cctype>
#include <climits>
#include <string>

namespace qv7engine {

inline int play_spec_atoi(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

// "X,Y" split at its first comma, each side read with play_spec_atoi; false without a comma.
inline bool play_split_xy(const std::string& arg, int& x, int& y) {
  const std::size_t comma = arg.find(',');
  if (comma == std::string::npos) return false;
  x = play_spec_atoi(arg.substr(0, comma));
  y = play_spec_atoi(arg.substr(comma + 1));
  return true;
}

}  // namespace qv7engine
