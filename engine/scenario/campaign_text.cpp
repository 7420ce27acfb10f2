/*
 * Small readers for ini values: they cut off comments and outer whitespace, then make flags,
 * lists, numbers or movie names of the rest. strip() is the base of the others except to_int(),
 * which skips leading whitespace itself and stops at the first character that is not a digit.
 */
#include "engine/scenario/campaign_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "assets/ini_text.h"

namespace qv7engine::campaign_text {

namespace {

constexpr bool campaign_text_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string strip(std::string_view text) {
  // Without a semicolon find() gives npos, and substr() then keeps the whole text.
  text = text.substr(0, text.find(';'));
  while (!text.empty() && campaign_text_space(text.back())) text.remove_suffix(1);
  while (!text.empty() && campaign_text_space(text.front())) text.remove_prefix(1);
  return std::string(text);
}

bool yes(std::string_view text) {
  const std::string s = strip(text);
  if (s.empty()) return false;
  const char c = qv7assets::ascii_upper(s[0]);
  return c == '1' || c == 'T' || c == 'Y';
}

// Empty pieces are kept, so positions stay true: "a,,b" gives three pieces, and an empty text
// gives one empty piece.
std::vector<std::string> split_csv(std::string_view text) {
  std::vector<std::string> out;
  while (true) {
    const std::size_t comma = text.find(',');
    out.push_back(strip(text.substr(0, comma)));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

// out is filled as the pieces are read, so a failure can leave it half written: "1,2" sets the
// first two numbers and returns false. Text after a fourth comma is ignored.
bool parse4(std::string_view text, std::array<int, 4>& out) {
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    const std::string piece = strip(text.substr(0, comma));
    if (piece.empty()) return false;
    out[i] = to_int(piece);
    if (i == 3) return true;
    if (comma == std::string_view::npos) return false;
    text.remove_prefix(comma + 1);
  }
  return true;
}

std::string movie(std::string_view text) {
  std::string s = strip(text);
  if (qv7assets::iequals(s, "<none>")) s.clear();
  return s;
}

int to_int(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && campaign_text_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The cap keeps n * 10 from overflowing on long digit runs, yet stays above the int range, so
    // the clamp below still saturates: "99999999999" gives 2147483647. Text without digits gives
    // 0.
    n = std::min<std::int64_t>(n * 10 + (text[i] - '0'), std::int64_t{1} << 32);
  }
  return static_cast<int>(std::clamp<std::int64_t>(negative ? -n : n, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace qv7engine::campaign_text
