// The credits text as the credits page shows it: lines cut at line feeds and trimmed, headings
// marked, and the string-table tokens ("{KEY}") replaced by their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine {

// A credits file is a few hundred lines; what lies beyond these bounds is not shown.
inline constexpr size_t kMaxCreditLines = 4096;
inline constexpr size_t kMaxCreditLineBytes = 512;

struct CreditLine {
  std::string text;
  bool title = false;  // a heading ("{CRD_TTL:" in the line)
};

// The text of a string-table key; the key itself when the table lacks it.
using CreditLookup = std::function<std::string(std::string_view key)>;

// Replaces each "{KEY}" with lookup(KEY), left to right; a "{" with no "}" after it stays.
std::string expand_credit_tokens(std::string_view line, const CreditLookup& lookup);

// The lines of a credits file: cut at each line feed (a final piece only when not empty),
// carriage returns and spaces removed from the end, spaces from the start, tokens expanded.
// At most kMaxCreditLines lines, each cut to kMaxCreditLineBytes before its tokens are expanded
// and again after.
std::vector<CreditLine> prepare_credit_lines(const uint8_t* data, size_t size, const CreditLookup& lookup);

}  // namespace qv7engine
