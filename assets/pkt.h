// A map list (".pkt"): the [MultiMaps] section names the maps in order, and a section per map
// gives its description, game modes and player counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv7assets {

struct PktMapEntry {
  std::string name;         // the [MultiMaps] value, trimmed
  std::string file;         // name lower-cased with ".map" appended
  std::string description;  // "Description", trimmed (a string-table label)
  std::vector<std::string> modes;  // "GameMode" items, trimmed and lower-cased, empty ones dropped
  int32_t min_players = 0;
  int32_t max_players = 0;

  // Whether the map offers `mode` (compared trimmed and lower-cased).
  bool has_mode(std::string_view mode) const;
};

struct PktFile {
  // Never fails: a list without [MultiMaps] has no entries, and a map without a section of its
  // own gets empty fields.
  static PktFile parse(std::string_view text);

  std::vector<PktMapEntry> entries;  // in [MultiMaps] order
};

}  // namespace qv7assets
