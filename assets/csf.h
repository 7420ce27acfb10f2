#pragma once
// String tables: labels mapped to UTF-16 texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv7assets {

namespace csf_format {
inline constexpr uint32_t kFileTag = 0x43534620;    // " FSC" on disk
inline constexpr uint32_t kLabelTag = 0x4C424C20;   // " LBL"
inline constexpr uint32_t kStringTag = 0x53545220;  // " RTS"
inline constexpr uint32_t kWideTag = 0x53545257;    // "WRTS": a text followed by an extra value
inline constexpr size_t kHeaderBytes = 24;  // tag, version, labels, strings, unused, language
}  // namespace csf_format

class CsfStrings {
 public:
  // Throws a runtime error starting "csf: " for data that is not a whole string table.
  static CsfStrings load(const uint8_t* data, size_t size);

  // The label's text (labels compared after ASCII upper-casing), or null. A label with no
  // text gives an empty one; of repeated labels the first counts.
  const std::u16string* find(std::string_view label) const;

  size_t size() const { return strings_.size(); }
  uint32_t language() const { return language_; }

 private:
  std::unordered_map<std::string, std::u16string> strings_;  // upper-cased labels
  uint32_t language_ = 0;
};

}  // namespace qv7assets
