/*
 * Turns small integer states into reproducible draws, ranges and angles. A call to next both
 * returns a word and advances the state, so the number and order of calls decide what later
 * callers receive. The ranged draws mask a word and redraw it while it exceeds the span, so one
 * call may use up several words.
 */
#include "engine/world/random.h"

#include <bit>

namespace qv7engine {
namespace {

// Smallest all-ones mask covering span (span > 0).
std::uint32_t cover_mask(std::uint32_t span) {
  // b is the index of the highest set bit: a span of 5 gives b = 2 and the mask 7. A span of 0
  // would make the shift count negative, so callers rule it out first.
  const int b = 31 - std::countl_zero(span);
  return b >= 31 ? 0xFFFFFFFFu : (2u << b) - 1u;
}

constexpr std::uint32_t kPsdesC1[4] = {0xbaa96887u, 0x1e17d32cu, 0x03bcdc3cu, 0x0f33d1b2u};
constexpr std::uint32_t kPsdesC2[4] = {0x4b0f3b58u, 0xe874f0c3u, 0x6955c5a6u, 0x55a7ca46u};

// Arithmetic shift right by 16 of a 32-bit word taken as signed.
std::uint32_t sar16(std::uint32_t v) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(v) >> 16);
}

std::uint32_t psdes(std::uint32_t left, std::uint32_t right) {
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t ia = right ^ kPsdesC1[k];
    const std::uint32_t lo = ia & 0xFFFFu;
    const std::uint32_t hi = sar16(ia);
    const std::uint32_t ib = lo * lo - hi * hi - 1u;
    // The halves of ib change places, but sar16 extends the sign: when the top bit of ib is set,
    // the upper half of the result is all ones.
    const std::uint32_t sw = (ib << 16) | sar16(ib);
    const std::uint32_t next = left ^ ((sw ^ kPsdesC2[k]) + lo * hi);
    left = right;
    right = next;
  }
  return right;
}

}  // namespace

std::uint32_t lowbias32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

std::uint32_t ProjRng::next() {
  std::uint32_t s = state;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // The xorshift maps only 0 to 0, so this replaces nothing but a zero state, and kRestart itself
  // is then the draw.
  state = s == 0 ? kRestart : s;
  return state;
}

std::uint32_t OreRng::next() {
  // A zero state would stay zero; it draws what a state of 1 gives.
  std::uint32_t x = state == 0 ? 1u : state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return x;
}

int ProjRng::random(int lo, int hi) {
  if (lo == hi) return lo;
  const int min = lo < hi ? lo : hi;
  const int max = lo < hi ? hi : lo;
  // The unsigned subtraction cannot overflow, even across the whole int range. For -3 to 2 the
  // span is 5 and the mask 7, so 6 and 7 are redrawn; folding them back would favour some results.
  const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
  const std::uint32_t mask = cover_mask(span);
  std::uint32_t v;
  do {
    v = next() & mask;
  } while (v > span);
  return static_cast<int>(static_cast<std::uint32_t>(min) + v);
}

double ProjRng::angle() {
  std::uint32_t v;
  do {
    v = next() & 0x7FFFFFFFu;
  } while (v == 0x7FFFFFFFu);
  const double r = v * 4.656612873077393e-10 * 6.283185307179586;
  const double scaled = (r - 1.5707963267948966) * -10430.060040584269;
  // Going through 64 bits lets values below -32768 wrap to 16 bits: -49150 becomes 16386. A v of 0
  // scales to about 16383.5, truncates to 16383 and gives the angle 0.
  const auto d = static_cast<std::int16_t>(static_cast<std::uint16_t>(
      static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled))));
  return (static_cast<int>(d) - 16383) * -9.587672516830327e-05;
}

GameRandom::GameRandom(std::uint32_t seed) {
  for (int i = 0; i < kSize; ++i) table[i] = psdes(seed, static_cast<std::uint32_t>(i));
}

std::uint32_t GameRandom::next() {
  const std::uint32_t v = table[first] ^ table[second];
  // The new word replaces the older one in the ring. Both cursors move by one and so keep their
  // distance; second wraps first, after 147 draws.
  table[first] = v;
  first = first == kSize - 1 ? 0 : first + 1;
  second = second == kSize - 1 ? 0 : second + 1;
  return v;
}

int GameRandom::ranged(int lo, int hi) {
  if (lo == hi) return lo;
  const int min = lo < hi ? lo : hi;
  const int max = lo < hi ? hi : lo;
  const std::uint32_t span =
      (static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min)) & 0x7FFFFFFFu;
  const std::uint32_t mask = span == 0 ? 0u : cover_mask(span);
  std::uint32_t v;
  do {
    v = next() & mask;
  } while (v > span);
  return static_cast<int>(static_cast<std::uint32_t>(min) + v);
}

}  // namespace qv7engine
