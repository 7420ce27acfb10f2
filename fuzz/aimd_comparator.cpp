// An AI trigger's comparator text: only 64 hexadecimal digits decode, and then the count and the
// operator are the first two groups read lowest byte first.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ai/aimd_parse.h"

namespace {

std::int32_t aimd_comparator_group(std::string_view text, std::size_t group) {
  std::uint32_t v = 0;
  for (std::size_t byte = 0; byte < 4; ++byte) {
    const std::string_view pair = text.substr(group * 8 + byte * 2, 2);
    const auto digit = [](char c) {
      return static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                            ? c - '0'
                                            : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    };
    v |= (digit(pair[0]) * 16 + digit(pair[1])) << (8 * byte);
  }
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv7engine::TriggerComparator c;
  const bool decoded = qv7engine::decode_comparator(text, c);
  bool hex = text.size() == 64;
  for (char ch : text) hex = hex && std::isxdigit(static_cast<unsigned char>(ch));
  if (decoded != hex) std::abort();
  if (decoded && (c.count != aimd_comparator_group(text, 0) || c.op != aimd_comparator_group(text, 1)))
    std::abort();
  return 0;
}
