#include "assets/mix_id.h"

#include <array>

namespace qv7assets {

namespace {

// Four tables so that each 4-byte group costs one step (slicing-by-4); the name is padded
// to whole groups anyway.
constexpr std::array<std::array<uint32_t, 256>, 4> make_crc_tables() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (size_t k = 1; k < 4; ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
  return t;
}

constexpr auto kCrc = make_crc_tables();

inline uint32_t upper(char c) {
  auto b = static_cast<uint8_t>(c);
  return (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b;
}

inline uint32_t crc_group(uint32_t crc, uint32_t group) {
  crc ^= group;
  return kCrc[3][crc & 0xff] ^ kCrc[2][(crc >> 8) & 0xff] ^ kCrc[1][(crc >> 16) & 0xff] ^
         kCrc[0][crc >> 24];
}

}  // namespace

uint32_t mix_id(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  const size_t whole = name.size() & ~size_t{3};
  for (size_t i = 0; i < whole; i += 4)
    crc = crc_group(crc, upper(name[i]) | upper(name[i + 1]) << 8 | upper(name[i + 2]) << 16 |
                             upper(name[i + 3]) << 24);
  const size_t rest = name.size() - whole;
  if (rest != 0) {
    // The last group: its bytes, then its length, then copies of its first byte.
    uint32_t bytes[4];
    for (size_t i = 0; i < rest; ++i) bytes[i] = upper(name[whole + i]);
    bytes[rest] = static_cast<uint32_t>(rest);
    for (size_t i = rest + 1; i < 4; ++i) bytes[i] = bytes[0];
    crc = crc_group(crc, bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
  }
  return ~crc;
}

}  // namespace qv7assets
