/*
 * Measures characters by their lead byte and the form of the bytes that follow; a malformed
 * sequence is walked byte by byte.
 */
#include "app/utf8_cut.h"

namespace qv7engine {

std::size_t utf8_char_len(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // 0xE2 announces three bytes, while a stray 0x80 counts as one.
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

std::size_t utf8_count(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8_char_len(s, i)) ++n;
  return n;
}

}  // namespace qv7engine
