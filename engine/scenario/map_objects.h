// The objects a map places at the start: [Structures], [Units], [Infantry] and [Aircraft]
// transcribed line by line. Nothing is resolved or checked here; placement is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

struct MapObjectRec {
  std::int32_t kind = 0;  // 0 structure, 1 unit, 2 infantry, 3 aircraft
  std::string id;
  std::string house;
  std::string type;
  std::int32_t strength = 256;  // 256 undamaged
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t facing = 0;
  std::int32_t subcell = 0;
  std::string mission;
  std::string tag;
  std::int32_t veterancy = 0;
  std::int32_t extra_number = -1;
  bool extra_flag_1 = false;
  bool extra_flag_2 = false;
  bool ai_repairable = false;
  friend bool operator==(const MapObjectRec&, const MapObjectRec&) = default;
};

// Structures, then units, infantry and aircraft, each section in file order. Lines too short to
// hold a cell are left out.
std::vector<MapObjectRec> parse_map_objects(const qv7assets::Ini& map);

// The 16-bit body facing of a map facing byte (0 north, 64 east, 256 steps a turn).
double map_object_body_facing(int map_facing);
// The eight-way sprite facing of a map facing byte, through the table sine and cosine; -1 when
// there is none.
int map_object_sprite_facing(int map_facing);

}  // namespace qv7engine
