/*
 * Tests one screen point against one sprite frame, cheapest checks first: frame index, frame size,
 * rectangle, then the decoded pixel. A frame is decoded only when a point first falls inside its
 * rectangle.
 */
#include "game/interface/shp_frame_opaque.h"

namespace qv7engine {

bool shp_frame_opaque(const qv7assets::ShpFile& shp, int frame, int cx, int cy, int px, int py,
                      ShpOpaqueCache& cache) {
  if (frame < 0 || frame >= shp.frame_count()) return false;
  const qv7assets::ShpFrame& f = shp.frame_info(frame);
  if (f.width <= 0 || f.height <= 0) return false;
  // The canvas halves truncate toward zero: an odd width of 61 puts 30 pixels left of cx.
  const int left = cx + f.x - shp.width() / 2;
  const int top = cy + f.y - shp.height() / 2;
  if (px < left || py < top || px >= left + f.width || py >= top + f.height) return false;
  // The key holds the sprite's address, so the sprite must outlive its entries in the cache.
  auto it = cache.find({&shp, frame});
  if (it == cache.end()) it = cache.emplace(std::make_pair(&shp, frame), shp.decode_indexed(frame)).first;
  const std::vector<std::uint8_t>& pixels = it->second;
  // In a frame 10 wide, column 3 of row 2 is index 23.
  const std::size_t index = std::size_t(f.width) * std::size_t(py - top) + std::size_t(px - left);
  return index < pixels.size() && pixels[index] != 0;
}

}  // namespace qv7engine
