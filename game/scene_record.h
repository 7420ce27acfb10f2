// The scene's own part of a saved match (section SCNE and the "scene" state blob): camera,
// open tab, shown money, placing category and the buildings whose free unit was handed out.
#pragma once

#include <cstdint>
#include <vector>

namespace qv7engine {

struct SceneRecord {
  std::int64_t camera_x = 0;
  std::int64_t camera_y = 0;
  std::int64_t tab = 0;
  double credits = 0;
  std::int64_t place_category = 0;
  std::vector<std::int32_t> free_unit_buildings;
};

// 48 + 8n bytes: every integer as a signed 8-byte little-endian value, the money as its 8
// IEEE-754 bytes (any NaN as the canonical quiet NaN), the list as a count and its elements.
std::vector<std::uint8_t> scene_record_to_bytes(const SceneRecord& record);
// False unless the bytes hold exactly one record whose list entries fit an int.
bool scene_record_from_bytes(const std::vector<std::uint8_t>& bytes, SceneRecord& record);

}  // namespace qv7engine
