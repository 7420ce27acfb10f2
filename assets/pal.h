// The game's 256-colour palette files: 768 bytes of 6-bit red, green, blue triples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

struct Palette {
  struct Color {
    uint8_t r, g, b, a;
  };

  static constexpr size_t kFileSize = 768;

  std::array<Color, 256> colors{};

  Color& operator[](size_t index) { return colors[index]; }
  const Color& operator[](size_t index) const { return colors[index]; }

  // Channels are the file's 6-bit values times 4; alpha is 255. Bytes past 768 are ignored.
  // Throws "pal: need 768 bytes" for shorter data.
  static Palette load(const uint8_t* data, size_t size);
  static Palette load(const std::vector<uint8_t>& bytes) { return load(bytes.data(), bytes.size()); }
};

static_assert(sizeof(Palette) == 1024, "a palette is 256 entries of four bytes");

}  // namespace qv7assets
