// A map's trigger sections in parsed, read-only form: trigger types with their events and
// actions, tag types, tagged cells and the starting values of the local variables. Every index
// stored here is -1 or a valid position of its list; names compare without regard to ASCII case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

struct MapEvent {
  std::int32_t id = 0;
  std::int32_t value = 0;
  std::string text;
  friend bool operator==(const MapEvent&, const MapEvent&) = default;
};

struct MapAction {
  std::int32_t id = 0;
  std::int32_t value = 0;
  std::array<std::int32_t, 4> params{};
  std::int32_t waypoint = -1;
  std::int32_t team = -1;
  std::int32_t trigger = -1;
  std::int32_t tag = -1;
  std::string text;
  friend bool operator==(const MapAction&, const MapAction&) = default;
};

struct MapTriggerType {
  std::string name;
  std::string display_name;  // at most 48 characters
  std::int32_t house = -1;
  std::int32_t linked = -1;
  bool enabled = true;
  std::array<bool, 3> difficulty{true, true, true};
  std::vector<MapEvent> events;  // the reverse of their order in the map text
  std::vector<MapAction> actions;
  bool defined = false;  // false for a trigger only named by another record
  friend bool operator==(const MapTriggerType&, const MapTriggerType&) = default;
};

struct MapTagType {
  std::string name;
  std::int32_t persistence = 0;  // 0 once, 1 semi-persistent, 2 persistent
  std::int32_t trigger = -1;
  friend bool operator==(const MapTagType&, const MapTagType&) = default;
};

struct MapCellTag {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t tag = 0;
  friend bool operator==(const MapCellTag&, const MapCellTag&) = default;
};

struct MapTriggerData {
  static constexpr std::size_t kLocalVariables = 100;

  std::vector<std::string> house_types;
  std::vector<std::string> building_types;
  std::vector<MapTriggerType> triggers;
  std::vector<MapTagType> tags;
  std::vector<std::string> teams;
  std::vector<std::uint8_t> variable_init = std::vector<std::uint8_t>(kLocalVariables, 0);
  std::vector<MapCellTag> cell_tags;

  // The index of the first entry of that name, -1 when there is none.
  int find_trigger(std::string_view name) const;
  int find_tag(std::string_view name) const;
  int find_house_type(std::string_view name) const;
  int find_building_type(std::string_view name) const;

  friend bool operator==(const MapTriggerData&, const MapTriggerData&) = default;
};

// Reads the trigger sections of a map. Lenient by design: malformed text shifts fields or takes
// defaults, never fails. The house and building type lists (the rules' [Countries] and
// [BuildingTypes]) come first in their index spaces, followed by the map's own additions.
MapTriggerData parse_map_triggers(const qv7assets::Ini& map,
                                  const std::vector<std::string>& house_types,
                                  const std::vector<std::string>& building_types);

// The name of an action id in trigger log lines; "?" for an id without one.
const char* action_label(int id);

// "A" to "Z" are 0 to 25, two letters XY are 26 * (X + 1) + Y; -1 for an empty text or one that
// does not start with a letter. A second character that is not a letter is ignored.
int map_waypoint_letters(std::string_view letters);

// True for "<none>" and "none" in any letter case.
bool map_trigger_is_none(std::string_view field);

}  // namespace qv7engine
