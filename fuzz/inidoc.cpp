// The settings document on arbitrary text: reads, edits and writes must never fail, an
// unchanged document must write back byte for byte, and a value set must read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ini_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qv7engine::IniDoc doc = qv7engine::IniDoc::parse(text);
  if (doc.serialize() != text) std::abort();
  (void)doc.get("Options", "GameSpeed");
  (void)doc.get("", "");
  // Use the input's own words as names too: the first line as a section, the second as a key.
  size_t nl = text.find('\n');
  std::string_view section = text.substr(0, nl == std::string_view::npos ? text.size() : nl);
  std::string_view rest = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  std::string_view key = rest.substr(0, rest.find('\n'));
  for (auto [s, k] : {std::pair{std::string_view("Engine"), std::string_view("DataDir")}, std::pair{section, key}}) {
    if (doc.set(s, k, "value 1")) {
      qv7engine::IniDoc again = qv7engine::IniDoc::parse(doc.serialize());
      auto v = again.get(s, k);
      if (!v || *v != "value 1") std::abort();
    }
  }
  return 0;
}
