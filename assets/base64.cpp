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
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  uint8_t* op = out.data();
  const auto* ip = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = ip + text.size();
  uint32_t acc = 0;
  int bits = 0;
  while (ip < end) {
    // Whole groups of four alphabet characters go straight to three bytes.
    if (bits == 0 && end - ip >= 4) {
      const uint32_t a = kTable[ip[0]], b = kTable[ip[1]], c = kTable[ip[2]], d = kTable[ip[3]];
      if ((a | b | c | d) < 64) {
        const uint32_t v = a << 18 | b << 12 | c << 6 | d;
        op[0] = uint8_t(v >> 16);
        op[1] = uint8_t(v >> 8);
        op[2] = uint8_t(v);
        op += 3;
        ip += 4;
        continue;
      }
    }
    const uint8_t c = *ip++;
    if (c == kPadding) break;
    const uint8_t v = kTable[c];
    if (v == kSkip) continue;
    if (v == kInvalid) throw std::runtime_error("base64_decode: invalid character in input");
    acc = (acc << 6 | v) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      *op++ = uint8_t(acc >> bits);
    }
  }
  out.resize(size_t(op - out.data()));
  return out;
}

}  // namespace qv7assets
