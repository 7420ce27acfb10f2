/*
 * Turns a SceneRecord into a flat run of 8-byte words and back. Writer and reader share one fixed
 * order: five values at offsets 0 to 32, the list's count at 40 and its entries from 48, so a
 * change to one side needs the same change to the other.
 */
#include "game/scene_record.h"

#include <bit>
#include <limits>

namespace qv7engine {

namespace {

void scene_record_put(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t scene_record_get(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint64_t v = 0;
  // The byte is widened before the shift, as shifting an int by up to 56 bits would be undefined.
  for (int i = 0; i < 8; ++i) v |= std::uint64_t(in[at + std::size_t(i)]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::uint8_t> scene_record_to_bytes(const SceneRecord& r) {
  std::vector<std::uint8_t> out;
  out.reserve(48 + 8 * r.free_unit_buildings.size());
  scene_record_put(out, static_cast<std::uint64_t>(r.camera_x));
  scene_record_put(out, static_cast<std::uint64_t>(r.camera_y));
  scene_record_put(out, static_cast<std::uint64_t>(r.tab));
  // Only a NaN differs from itself; one fixed pattern makes the bytes the same whichever NaN was
  // held.
  scene_record_put(out, r.credits != r.credits ? 0x7FF8000000000000ull : std::bit_cast<std::uint64_t>(r.credits));
  scene_record_put(out, static_cast<std::uint64_t>(r.place_category));
  scene_record_put(out, r.free_unit_buildings.size());
  for (const std::int32_t b : r.free_unit_buildings) scene_record_put(out, static_cast<std::uint64_t>(std::int64_t(b)));
  return out;
}

bool scene_record_from_bytes(const std::vector<std::uint8_t>& in, SceneRecord& record) {
  // This check comes before any read, because scene_record_get does no bounds check of its own.
  if (in.size() < 48 || (in.size() - 48) % 8 != 0) return false;
  const std::uint64_t n = scene_record_get(in, 40);
  // 64 bytes must carry a count of 2. Matching it to the size also bounds the reserve below.
  if (n != (in.size() - 48) / 8) return false;
  SceneRecord r;
  r.camera_x = static_cast<std::int64_t>(scene_record_get(in, 0));
  r.camera_y = static_cast<std::int64_t>(scene_record_get(in, 8));
  r.tab = static_cast<std::int64_t>(scene_record_get(in, 16));
  r.credits = std::bit_cast<double>(scene_record_get(in, 24));
  r.place_category = static_cast<std::int64_t>(scene_record_get(in, 32));
  r.free_unit_buildings.reserve(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t v = static_cast<std::int64_t>(scene_record_get(in, 48 + 8 * i));
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    r.free_unit_buildings.push_back(static_cast<std::int32_t>(v));
  }
  // Assigned only after every entry passed, so a failed read leaves the caller's record as it was.
  record = std::move(r);
  return true;
}

}  // namespace qv7engine
