// The chunked packing of a map file's binary sections: a sequence of chunks, each a 16-bit
// packed size, a 16-bit unpacked size (both little-endian) and the packed bytes, compressed with
// LZO1X (the cell and preview packs) or LCW (the overlay packs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

enum class MapPackCodec : int {
  Lcw = 0,
  Lzo1x = 1,
};

// No section of a map unpacks to more than this. Callers pass the tightest bound they know;
// there is no default, so that none falls back to this one by omission.
inline constexpr size_t kMapPackMaxOutput = size_t(16) << 20;
// One chunk unpacks to at most this many bytes (its 16-bit size field).
inline constexpr size_t kMapPackMaxChunk = 0xFFFF;

// The bound for a map preview of width by height pixels: its three bytes a pixel, plus at
// most one chunk's worth past them (the bytes after the picture are ignored), never above
// kMapPackMaxOutput; 0 for a size that is not positive.
size_t map_preview_max_output(int64_t width, int64_t height);

// Unpacks every chunk in order and returns the bytes joined. Throws std::runtime_error starting
// "format5:" when a chunk header or body runs past the input, when a chunk does not unpack to
// the size its header gives, or when the output would pass `max_output`; the codec's own errors
// ("lcw: ...", "lzo1x: ...") pass through.
std::vector<uint8_t> decompress_mappack(const uint8_t* data, size_t size, MapPackCodec codec,
                                        size_t max_output);
std::vector<uint8_t> decompress_mappack(const std::vector<uint8_t>& data, MapPackCodec codec,
                                        size_t max_output);

}  // namespace qv7assets
