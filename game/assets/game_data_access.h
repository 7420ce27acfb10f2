// Reading single files out of the player's game folder without knowing which archive holds
// them: files of the expansion's main archive, the archive set that art is looked up in, and the
// art loaders on top of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "assets/pal.h"
#include "assets/shp.h"
#include "assets/theater_name.h"

namespace qv7engine {

// The expansion's archives nested in its main archive that are searched after its top level,
// in this order.
inline constexpr const char* kExpansionNestedArchives[] = {
    "localmd.mix",    "expandmd01.mix", "expandmd02.mix", "expandmd03.mix", "expandmd04.mix",
    "expandmd05.mix", "expandmd99.mix", "cachemd.mix",    "tarrmd.mix"};

inline constexpr const char* kAiIniName = "aimd.ini";

// The theater of the match being played; null until a match has loaded its map. Main thread.
extern const qv7assets::TheaterChain* g_art_chain;

// The path of a file of the game folder `data_dir` (which ends in a separator): the file whose
// name matches without regard to case, else plain concatenation (so that opening it fails with
// the name the caller asked for).
std::string game_file_path(const std::string& data_dir, std::string_view name);

// A file of the expansion's main archive: at its top level, else in the first of the nested
// archives above that holds it (an absent or damaged one is skipped). Throws a GameFileError for
// qv7md.mix: with the archive layer's error when the main archive cannot be opened or read, and
// "<name> not found in qv7md.mix (top level or nested)" when no archive holds the file or the
// entry found is empty.
std::vector<uint8_t> read_qv7md_file(const std::string& data_dir, std::string_view name);

// The same file parsed as INI.
qv7assets::Ini load_ini_from_qv7md(const std::string& data_dir, std::string_view name);

// The same document, parsed once and shared while the main archive keeps its size and write
// time: a roster loads one bundle per type, and each would otherwise parse the whole rules and
// art files again. Throws as read_qv7md_file does. Any thread.
std::shared_ptr<const qv7assets::Ini> shared_ini_from_qv7md(const std::string& data_dir,
                                                            std::string_view name);

// The AI INI file, or an INI without sections (with a line in the log) when it cannot be read. Never throws a runtime error.
qv7assets::Ini load_aimd_or_empty(const std::string& data_dir);

// Forgets the match's theater: art is looked up as before any match. For tests, so that none
// depends on what an earlier one set.
void reset_art_chain();

// The theater art is looked up for: that of the match unless it is an expansion-only theater,
// else TEMPERATE. Never null.
const qv7assets::TheaterChain* art_chain();

// The archive set of art_chain() in the game folder, built on first use and kept for the
// process. Safe to call from several threads.
const qv7assets::AssetFS& asset_fs();

// Drops every archive set asset_fs() has built, so that the next call builds one from the game
// folder as it is now. For tests: no reference asset_fs() gave may still be in use.
void reset_asset_fs();

// Loads the sprite of an art image (theater-dependent name variants, the theater's extension
// before ".shp") into `sprite`; returns the file name found, or empty when none was found or it
// did not decode (`sprite` is then left alone).
std::string asset_art_shp(std::string_view image, qv7assets::ShpFile& sprite);

// The palette <name><theater extension>.pal, or null for an empty name, a missing file or one
// that does not decode.
std::shared_ptr<qv7assets::Palette> asset_art_palette(std::string_view name);

// Loads a building sprite (theater-dependent name variants, ".shp") into `sprite`; true when
// one was found and decoded. `before_expansion` searches only the archives ahead of the
// expansion's main archive.
bool asset_building_shp(std::string_view image, qv7assets::ShpFile& sprite, bool before_expansion);
// The same lookup in `fs`, for the theater of the art letter `letter`.
bool read_building_shp(const qv7assets::AssetFS& fs, char letter, std::string_view image, qv7assets::ShpFile& sprite,
                       bool before_expansion);

// ASCII A to Z lower-cased; every other byte unchanged.
std::string to_lower(std::string text);

}  // namespace qv7engine
