/*
 * Turns a chunked map section back into one flat buffer in two passes over the same bytes. The
 * first pass reads just the chunk headers, checks that they fit the input and adds up the unpacked
 * sizes; the second has the codec write each chunk into its own slice of a buffer allocated once.
 * The caller's output limit is thus enforced before that allocation.
 */
#include "assets/mappack.h"

#include <stdexcept>
#include <string>

#include "assets/lcw.h"
#include "assets/lzo1x.h"

namespace qv7assets {
namespace {

constexpr size_t kChunkHeaderSize = 4;

[[noreturn]] void mappack_fail(const std::string& what) { throw std::runtime_error("format5: " + what); }

}  // namespace

size_t map_preview_max_output(int64_t width, int64_t height) {
  constexpr int64_t kBytesPerPixel = 3;
  if (width <= 0 || height <= 0) return 0;
  const int64_t limit = int64_t(kMapPackMaxOutput - kMapPackMaxChunk) / kBytesPerPixel;
  // Dividing the limit by width, rather than multiplying first, keeps the product from
  // overflowing. A 200 by 100 preview gives 60000 + 65535 = 125535 bytes.
  if (width > limit || height > limit / width) return kMapPackMaxOutput;
  return size_t(width * height * kBytesPerPixel) + kMapPackMaxChunk;
}

std::vector<uint8_t> decompress_mappack(const uint8_t* data, size_t size, MapPackCodec codec,
                                        size_t max_output) {
  // Walk the chunk headers first: the layout is checked before any work, and the output is
  // allocated once.
  size_t total = 0;
  for (size_t pos = 0; pos < size;) {
    if (size - pos < kChunkHeaderSize) mappack_fail("truncated chunk header at " + std::to_string(pos));
    const size_t packed = size_t(data[pos]) | size_t(data[pos + 1]) << 8;
    const size_t unpacked = size_t(data[pos + 2]) | size_t(data[pos + 3]) << 8;
    pos += kChunkHeaderSize;
    if (size - pos < packed) mappack_fail("chunk body past end of input at " + std::to_string(pos));
    // total never passes max_output, so this subtraction cannot wrap.
    if (unpacked > max_output - total) mappack_fail("output larger than " + std::to_string(max_output) + " bytes");
    total += unpacked;
    pos += packed;
  }

  std::vector<uint8_t> out(total);
  size_t pos = 0;
  size_t start = 0;
  // The first pass proved that these headers and bodies fit, so they are read again without bounds
  // tests.
  while (pos < size) {
    const size_t packed = size_t(data[pos]) | size_t(data[pos + 1]) << 8;
    const size_t unpacked = size_t(data[pos + 2]) | size_t(data[pos + 3]) << 8;
    pos += kChunkHeaderSize;
    const size_t got = codec == MapPackCodec::Lzo1x
        ? lzo1x_decompress(data + pos, packed, out.data() + start, unpacked)
        : lcw_decompress(data + pos, packed, out.data() + start, unpacked);
    // A short chunk would leave a run of zeros inside the joined output, so it is refused.
    if (got != unpacked)
      mappack_fail("chunk unpacks to " + std::to_string(got) + " bytes, header says " + std::to_string(unpacked));
    pos += packed;
    start += unpacked;
  }
  return out;
}

std::vector<uint8_t> decompress_mappack(const std::vector<uint8_t>& data, MapPackCodec codec,
                                        size_t max_output) {
  return decompress_mappack(data.data(), data.size(), codec, max_output);
}

}  // namespace qv7assets
