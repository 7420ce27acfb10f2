// A map text's digest from arbitrary text: one line's rest, so never longer than the text and
// never holding a line break.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mp/mp_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string digest = qv7mp::map_digest_of(text);
  if (digest.size() > size || digest.find('\n') != std::string::npos) __builtin_trap();
  if (!digest.empty() && text.find(digest) == std::string_view::npos) __builtin_trap();
  return 0;
}
