#include "assets/mix_id.h"

#include <array>

namespace qv7assets {

namespace {

constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = make_crc_table();

inline uint32_t crc_byte(uint32_t crc, uint8_t b) { return kCrcTable[(crc ^ b) & 0xff] ^ (crc >> 8); }

inline uint8_t upper(char c) {
  auto b = static_cast<uint8_t>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

}  // namespace

uint32_t mix_id(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : name) crc = crc_byte(crc, upper(c));
  const size_t whole = name.size() & ~size_t{3};
  const size_t rest = name.size() - whole;
  if (rest != 0) {
    crc = crc_byte(crc, static_cast<uint8_t>(rest));
    const uint8_t fill = upper(name[whole]);
    for (size_t i = rest + 1; i < 4; ++i) crc = crc_byte(crc, fill);
  }
  return ~crc;
}

}  // namespace qv7assets
