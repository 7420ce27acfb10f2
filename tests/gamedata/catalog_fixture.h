#pragma once
// A crafted map folder for the tests of the map catalog, outside the player's archives: the
// folder's own map archive and map list with catalog stubs added. The stubs are no playable
// maps (no size, no terrain); each exercises one rule of the catalog: a title that sorts first
// with a damaged preview and a theater written with blanks, a title differing from another only
// in case with its theater named outside [Map], an unsupported theater with a comment, a map of
// another game mode and one the archive lacks.

#include <string>

namespace qv7gamedata {

inline constexpr const char* kCatalogArenaMap = "arena.map";     // "Arena (2)", damaged preview
inline constexpr const char* kCatalogRidgeLowMap = "ridgelc.map";  // "ridge (4)", no theater in [Map]
inline constexpr const char* kCatalogUrbanMap = "urban.map";     // "Old Town (4)", NEWURBAN
inline constexpr const char* kCatalogNavalMap = "naval.map";     // "Straits (2)", naval mode only

// Writes "multimd.mix" and "langmd.mix" into `dir` (ending in a separator): those of the game
// folder `data_dir`, with the stubs' files, list entries and titles added.
void write_catalog_fixture(const std::string& data_dir, const std::string& dir);

// Writes the game folder into `dir` (ending in a separator) with the map file `map` of its map
// archive replaced by `text`: a broken map the player can choose and start.
void write_folder_with_map(const std::string& dir, const std::string& map, const std::string& text);

}  // namespace qv7gamedata
