/*
 * Turns the bytes of a credits file into display lines in one forward pass, trimming each piece
 * and noting headings before its tokens are replaced.
 */
#include "game/frontend/credits_text.h"

namespace qv7engine {

std::string expand_credit_tokens(std::string_view line, const CreditLookup& lookup) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '{') {
      const size_t close = line.find('}', i + 1);
      if (close != std::string_view::npos) {
        // The looked-up text goes straight to the output and is not scanned again, so braces
        // inside it stay as they are.
        out += lookup(line.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    out += line[i++];
  }
  return out;
}

std::vector<CreditLine> prepare_credit_lines(const uint8_t* data, size_t size, const CreditLookup& lookup) {
  std::vector<CreditLine> lines;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size() && lines.size() < kMaxCreditLines) {
    const size_t nl = text.find('\n', start);
    // For "a\n", start is 2, equal to the size, after the first line, and the loop ends here
    // without adding an empty one.
    if (nl == std::string_view::npos && start == text.size()) break;
    std::string_view raw = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (raw.size() > kMaxCreditLineBytes) raw = raw.substr(0, kMaxCreditLineBytes);
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.remove_suffix(1);
    while (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);
    CreditLine line;
    // Tested before expansion, which removes the braces this search needs.
    line.title = raw.find("{CRD_TTL:") != std::string_view::npos;
    line.text = expand_credit_tokens(raw, lookup);
    if (line.text.size() > kMaxCreditLineBytes) line.text.resize(kMaxCreditLineBytes);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qv7engine
