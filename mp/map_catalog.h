// The maps the skirmish and multiplayer lobby pages offer: the expansion's map list, kept to the
// maps its map archive holds, titled from the string table, sorted by title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/csf.h"
#include "assets/mix.h"

namespace qv7engine {

struct MapEntry {
  std::string file;         // entry name in "multimd.mix"
  std::string name;         // as the list's [MultiMaps] names it
  std::string title;        // shown name: the string table's text of `description`, else `name`
  std::string description;  // a string-table label
  std::vector<std::string> modes;
  std::int32_t min_players = 0;
  std::int32_t max_players = 0;
  std::string theater;  // upper case; empty until filter_lobby_theaters, or when the map names none
};

struct MapCatalog {
  std::vector<MapEntry> maps;
  qv7assets::MixFile archive;  // "multimd.mix", kept open for the previews
};

// `folder` ends in a path separator; mode "standard" for the skirmish page, empty for every mode.
// Throws the archive reader's error, or "missionsmd.pkt not found in langmd.mix".
MapCatalog load_df_map_catalog(const std::string& folder, const std::string& mode);
// The expansion's string table "qv7md.csf" of an open "langmd.mix", or of the one in `folder`;
// nothing when the archive or the entry is missing or damaged.
std::optional<qv7assets::CsfStrings> load_md_string_table(const qv7assets::MixFile& lang);
std::optional<qv7assets::CsfStrings> load_md_string_table(const std::string& folder);
std::vector<MapEntry> build_map_catalog(std::string_view list_text, const qv7assets::MixFile& archive,
                                        const qv7assets::CsfStrings* strings, const std::string& mode);
// The theater named in the map's [Map] section, upper-cased; empty when none.
std::string map_theater_of(std::string_view map_text);
bool lobby_theater_supported(std::string_view theater);
// Fills every entry's theater and drops the maps of theaters the lobby does not offer; returns
// how many went.
int filter_lobby_theaters(MapCatalog& catalog);

}  // namespace qv7engine
