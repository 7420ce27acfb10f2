// The value rules the AI data readers share: upper-casing, the C library's integer reading and
// the yes/no flag.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace qv7engine::aimd_text {

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

inline bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space, an optional sign, then digits up to the first other character; 0 when
// no digit follows. Saturates at the ends of the 32-bit range instead of overflowing.
inline std::int32_t to_int(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t v = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > kLimit) v = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-v);
  return static_cast<std::int32_t>(v > kLimit - 1 ? kLimit - 1 : v);
}

// True when the first character, upper-cased, is 1, T or Y.
inline bool flag(std::string_view s) {
  if (s.empty()) return false;
  const char c = s[0];
  return c == '1' || c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace qv7engine::aimd_text
