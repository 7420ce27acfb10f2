// Numbers in INI values, read the same way in every locale.
#pragma once

#include <optional>
#include <string_view>

namespace qv7assets {

// An optional '+' or '-' that must be followed by a digit, then decimal digits up to the first
// other character ("12abc" is 12). Nothing when the text does not start that way. Values
// beyond the range of int saturate at its ends.
std::optional<int> leading_int(std::string_view text);

// The leading number of the text by the C library's string-to-double rule (leading white
// space, sign, decimal or hexadecimal digits with fraction and exponent, "inf", "nan"), but
// independent of the locale: '.' is always the decimal point. Nothing when no number leads the
// text. Too large a magnitude gives an infinity and too small a zero, as the C library does.
std::optional<double> leading_double(std::string_view text);

}  // namespace qv7assets
