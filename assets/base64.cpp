#include "assets/base64.h"

#include <array>
#include <stdexcept>

namespace qv7assets {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kPadding = '=';
constexpr uint8_t kSkip = 0xFE;
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> make_table() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  for (size_t i = 0; i < kAlphabet.size(); ++i) t[uint8_t(kAlphabet[i])] = uint8_t(i);
  for (uint8_t c : {' ', '\t', '\n', '\r', '\v', '\f'}) t[c] = kSkip;
  return t;
}

constexpr std::array<uint8_t, 256> kTable = make_table();

}  // namespace

std::vector<uint8_t> base64_decode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t acc = 0;
  int bits = 0;
  for (const char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c == kPadding) break;
    const uint8_t v = kTable[c];
    if (v == kSkip) continue;
    if (v == kInvalid) throw std::runtime_error("base64_decode: invalid character in input");
    acc = (acc << 6 | v) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

}  // namespace qv7assets
