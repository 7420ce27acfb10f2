// Prepares arbitrary bytes as a credits file, with a lookup that answers some keys with long
// texts, so that the token expander and the line bounds see braces in every arrangement.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/frontend/credits_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lookup = [](std::string_view key) {
    return key.size() % 3 == 0 ? std::string(key.size() * 7, 'x') : std::string(key);
  };
  const std::vector<qv7engine::CreditLine> lines = qv7engine::prepare_credit_lines(data, size, lookup);
  if (lines.size() > qv7engine::kMaxCreditLines) __builtin_trap();
  for (const qv7engine::CreditLine& l : lines)
    if (l.text.size() > qv7engine::kMaxCreditLineBytes) __builtin_trap();
  (void)qv7engine::expand_credit_tokens(std::string_view(reinterpret_cast<const char*>(data), size), lookup);
  return 0;
}
