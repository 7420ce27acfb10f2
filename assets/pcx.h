// 8-bit PCX pictures with their 256-colour palette at the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/pal.h"

namespace qv7assets {

namespace pcx_layout {
constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;    // byte 0
constexpr uint8_t kEncodingRle = 1;        // byte 2
constexpr size_t kBitsPerPixelAt = 3;      // must be 8
constexpr size_t kWindowAt = 4;            // u16 xmin, ymin, xmax, ymax (inclusive)
constexpr size_t kPlanesAt = 65;           // must be 1
constexpr size_t kBytesPerLineAt = 66;     // u16, at least the width
constexpr size_t kPaletteSize = 769;       // the marker byte, then 256 RGB triples of 8 bits
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr uint8_t kRunFlag = 0xC0;         // a byte with both top bits set: run of (byte & 0x3F)
constexpr uint8_t kRunCountMask = 0x3F;
}  // namespace pcx_layout

struct PcxImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height palette indices, row by row
  Palette palette;              // the file's colours, alpha 255
};

// No picture decodes to more pixels than this (a 4096 by 4096 picture).
constexpr uint64_t kPcxMaxPixels = uint64_t(1) << 24;

// Throws a "pcx: " error for anything but a complete 8-bit, one-plane, run-length file.
PcxImage decode_pcx(const uint8_t* data, size_t size);
inline PcxImage decode_pcx(const std::vector<uint8_t>& bytes) { return decode_pcx(bytes.data(), bytes.size()); }

}  // namespace qv7assets
