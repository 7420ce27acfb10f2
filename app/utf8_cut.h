#pragma once
// Cutting UTF-8 text without splitting a character.
#include <cstddef>
#include <string_view>

namespace qv7engine {

// Length in bytes of the character that starts at s[i] (1 for a stray or broken byte, so a
// walk over damaged text always advances and never reads past the end).
std::size_t utf8_char_len(std::string_view s, std::size_t i);

// Number of characters in s, counted as utf8_char_len walks it.
std::size_t utf8_count(std::string_view s);

}  // namespace qv7engine
