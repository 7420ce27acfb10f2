// Seeded random streams of the simulation. Same seed, same draws, on every peer and replay.
#pragma once

#include <array>
#include <cstdint>

namespace qv7engine {

// The lowbias32 integer hash; maps only 0 to 0.
std::uint32_t lowbias32(std::uint32_t x);

// 32-bit xorshift stream (shifts 13, 17, 5). A zero state restarts at kRestart.
struct ProjRng {
  static constexpr std::uint32_t kRestart = 0x9E3779B9u;

  std::uint32_t state = kRestart;

  std::uint32_t next();
  // Uniform in [min(lo, hi), max(lo, hi)]; does not draw when lo == hi.
  int random(int lo, int hi);
  // A random angle in radians on the 16-bit direction grid.
  double angle();

  friend bool operator==(const ProjRng&, const ProjRng&) = default;
};

// R250 stream whose table is filled through the psdes hash.
struct GameRandom {
  static constexpr int kSize = 250;
  static constexpr int kLag = 103;

  std::array<std::uint32_t, kSize> table{};
  std::int32_t first = 0;
  std::int32_t second = kLag;

  GameRandom() : GameRandom(0u) {}
  explicit GameRandom(std::uint32_t seed);

  std::uint32_t next();
  // Uniform in [min(lo, hi), max(lo, hi)]; spans up to 2^31 - 2.
  int ranged(int lo, int hi);

  friend bool operator==(const GameRandom&, const GameRandom&) = default;
};

// The ore field's xorshift stream (shifts 13, 17, 5); a zero state draws as if it were 1.
struct OreRng {
  std::uint32_t state = 0x0EC0417Au;
  std::uint32_t next();
  // next() mod n for n above 0.
  std::uint32_t below(int n) { return next() % static_cast<std::uint32_t>(n); }
  // Uniform in [0, 1) in steps of one millionth.
  double uniform() { return static_cast<double>(next() % 1000000u) * 0.000001; }
  friend bool operator==(const OreRng&, const OreRng&) = default;
};

}  // namespace qv7engine
