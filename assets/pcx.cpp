#include "assets/pcx.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "assets/media_read.h"

namespace qv7assets {

namespace PcxL = pcx_layout;
using media::rd16;

namespace {

[[noreturn]] void pcx_fail(const char* what) { throw std::runtime_error(std::string("pcx: ") + what); }

}  // namespace

PcxImage decode_pcx(const uint8_t* data, size_t size) {
  if (data == nullptr || size < PcxL::kHeaderSize) pcx_fail("truncated header");
  if (data[0] != PcxL::kManufacturer) pcx_fail("bad magic");
  if (data[2] != PcxL::kEncodingRle) pcx_fail("unsupported encoding");
  if (data[PcxL::kBitsPerPixelAt] != 8 || data[PcxL::kPlanesAt] != 1) pcx_fail("not an 8-bit one-plane picture");
  const int xmin = rd16(data + PcxL::kWindowAt);
  const int ymin = rd16(data + PcxL::kWindowAt + 2);
  const int xmax = rd16(data + PcxL::kWindowAt + 4);
  const int ymax = rd16(data + PcxL::kWindowAt + 6);
  if (xmax < xmin || ymax < ymin) pcx_fail("bad dimensions");
  const size_t width = size_t(xmax - xmin + 1);
  const size_t height = size_t(ymax - ymin + 1);
  const size_t stride = rd16(data + PcxL::kBytesPerLineAt);
  if (stride < width) pcx_fail("bytes per line below width");
  if (uint64_t(width) * height > kPcxMaxPixels) pcx_fail("picture too large");
  if (size < PcxL::kHeaderSize + PcxL::kPaletteSize || data[size - PcxL::kPaletteSize] != PcxL::kPaletteMarker)
    pcx_fail("missing 256-colour palette");

  const uint8_t* src = data + PcxL::kHeaderSize;
  const uint8_t* const end = data + size - PcxL::kPaletteSize;
  // Two bytes make at most 63 pixels: a file too short for its size fails before allocating.
  const uint64_t need = uint64_t(stride) * height;
  if (need > uint64_t(end - src) / 2 * PcxL::kRunCountMask + PcxL::kRunCountMask) pcx_fail("truncated image data");

  PcxImage img;
  img.width = int32_t(width);
  img.height = int32_t(height);
  img.pixels.resize(width * height);
  // Runs may cross line ends (some encoders do that), so the image is one stream of
  // stride * height bytes of which each line keeps its first `width`.
  size_t at = 0;  // position in the unpacked stream
  while (at < need) {
    if (src >= end) pcx_fail("truncated image data");
    uint8_t value = *src++;
    size_t run = 1;
    if ((value & PcxL::kRunFlag) == PcxL::kRunFlag) {
      if (src >= end) pcx_fail("truncated image data");
      run = value & PcxL::kRunCountMask;
      value = *src++;
    }
    for (; run > 0 && at < need; --run, ++at) {
      const size_t x = at % stride;
      if (x < width) img.pixels[at / stride * width + x] = value;
    }
  }

  const uint8_t* rgb = end + 1;
  for (size_t i = 0; i < 256; ++i) img.palette.colors[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255};
  return img;
}

}  // namespace qv7assets
