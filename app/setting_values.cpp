/*
 * Converts setting values between their text in the settings file and the types the program uses,
 * and between settings and slider positions. The functions share no state. The parsers return the
 * caller's fallback for text they cannot use, so a caller cannot tell a failed read from a stored
 * value equal to it.
 */
#include "app/setting_values.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qv7engine {

namespace {

// Reads hexadecimal digits like "%x": leading blanks, then at least one digit; stops at the
// first other character. Values past 32 bits wrap as the C library's unsigned read does.
bool read_hex(std::string_view s, int& out) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  unsigned value = 0;
  size_t digits = 0;
  for (; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i, ++digits) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    // After tolower a hex digit is either 0-9 or a-f, and the digits sort first in ASCII, so one
    // comparison picks the branch: "1f" gives 1, then 1 * 16 + 15 = 31.
    value = value * 16u + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  if (digits == 0) return false;
  out = static_cast<int>(value);
  return true;
}

// atoi without its undefined behaviour on overflow: saturates instead.
int read_decimal(std::string_view s) {
  // strtol needs a terminating NUL, which a string_view does not promise.
  std::string copy(s);
  errno = 0;
  long v = std::strtol(copy.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

std::string hb_format_bool(bool value) { return value ? "yes" : "no"; }

std::string hb_format_int(int value) { return std::to_string(value); }

std::string hb_format_float(float value) {
  char buf[32];
  // "%g" keeps six significant digits and drops trailing zeros, so 0.7f is written as "0.7" and
  // not with its binary rounding error.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

bool hb_parse_bool(std::string_view text, bool fallback) {
  if (text.empty()) return fallback;
  switch (std::toupper(static_cast<unsigned char>(text.front()))) {
    case '1': case 'T': case 'Y': return true;
    case '0': case 'F': case 'N': return false;
    default: return fallback;
  }
}

int hb_parse_int(std::string_view text, int fallback) {
  if (text.empty()) return fallback;
  int v = 0;
  if (text.front() == '$') return read_hex(text.substr(1), v) ? v : fallback;
  // The suffix is tested on the last character alone, so "1fh" gives 31, while a lone "h" leaves
  // no digits and gives the fallback.
  if (text.back() == 'h' || text.back() == 'H')
    return read_hex(text.substr(0, text.size() - 1), v) ? v : fallback;
  return read_decimal(text);
}

float hb_parse_float(std::string_view text, float fallback) {
  if (text.empty()) return fallback;
  std::string copy(text);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  // A double past the float range would become infinite (formally undefined) in the cast.
  if (end == copy.c_str() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    return fallback;
  return static_cast<float>(v);
}

int detail_to_slider(int detail) { return detail != 0 ? 1 : 0; }
// Not an exact inverse of detail_to_slider: detail 1 becomes slider 1, which comes back as detail
// 2.
int slider_to_detail(int value) { return value != 0 ? 2 : 0; }
int scroll_rate_to_slider(int rate) { return 6 - rate; }
int slider_to_scroll_rate(int value) { return 6 - value; }

int volume_to_slider(float volume) {
  if (!(volume > 0.0f)) return 0;  // also NaN
  // Rounds to the nearest of the ten steps, because 0.7f is not exactly 0.7 and truncation could
  // land one step low.
  long v = std::lround(static_cast<double>(volume) * 10.0);
  return v > 10 ? 10 : static_cast<int>(v);
}

float slider_to_volume(int value) { return static_cast<float>(value) * 0.1f; }

int volume_gain_permille(float volume) {
  if (!(volume > 0.0f)) return 0;
  if (volume >= 1.0f) return 1000;
  return static_cast<int>(std::lround(static_cast<double>(volume) * 1000.0));
}

}  // namespace qv7engine
