#include "assets/ini_number.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace qv7assets {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The white space the C library skips in front of a number.
constexpr bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether a number that the parser found too large or too small for a double is large: its
// magnitude is judged from the position of the first non-zero digit and the exponent.
bool magnitude_is_large(std::string_view number, bool hex) {
  const char exp_mark = hex ? 'p' : 'e';
  const int64_t digit_weight = hex ? 4 : 1;
  int64_t magnitude = 0;
  bool before_point = true;
  bool found = false;
  size_t i = 0;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      before_point = false;
      continue;
    }
    if (!(hex ? is_hex_digit(c) : is_digit(c))) break;
    if (c != '0') found = true;
    if (found && before_point) magnitude += digit_weight;
    if (!found && !before_point) magnitude -= digit_weight;
  }
  if (i < number.size() && (number[i] == exp_mark || number[i] == exp_mark - 32)) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    int64_t exponent = 0;
    for (; i < number.size() && is_digit(number[i]); ++i)
      exponent = exponent < (int64_t{1} << 40) ? exponent * 10 + (number[i] - '0') : exponent;
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0;
}

// Parses the unsigned number at the start of text. Returns nothing when none leads it.
std::optional<double> unsigned_double(std::string_view text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first + 2, last, value, std::chars_format::hex);
    if (ec == std::errc()) return value;
    if (ec == std::errc::result_out_of_range)
      return magnitude_is_large(std::string_view(first + 2, static_cast<size_t>(end - first - 2)), true)
                 ? std::numeric_limits<double>::infinity()
                 : 0.0;
    return 0.0;  // "0x" with no hexadecimal digits reads as the "0" in front of it
  }
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc()) return value;
  if (ec == std::errc::result_out_of_range)
    return magnitude_is_large(std::string_view(first, static_cast<size_t>(end - first)), false)
               ? std::numeric_limits<double>::infinity()
               : 0.0;
  return std::nullopt;
}

}  // namespace

std::optional<int> leading_int(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !is_digit(text[i])) return std::nullopt;
  // Accumulate towards the sign's end of the range so that INT_MIN itself is reachable.
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  const int64_t limit = negative ? kMax + 1 : kMax;
  int64_t value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value >= limit) {
      value = limit;
      while (i < text.size() && is_digit(text[i])) ++i;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<double> leading_double(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::optional<double> value = unsigned_double(text.substr(i));
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace qv7assets
