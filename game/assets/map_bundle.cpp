/*
 * Loads a match's map and then the theater that the map names, and works out what kind of land
 * each cell has. Loading runs in a fixed order, because the theater name decides which archives
 * are opened and which of them holds the palette, the tileset INI and the tiles. Failures are
 * split by blame: archive reads run inside reading_game_file, while faults in the map itself
 * become a MapFileError. Overlay rules come last and are optional. Land types are resolved by a
 * separate call, which needs the map and theater loaded here.
 */
#include "game/assets/map_bundle.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "app/deferred_scene.h"
#include "app/game_file_error.h"
#include "engine/world/overlay_names.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

namespace {

using qv7assets::LandType;
using qv7assets::MixFile;

constexpr const char* kMapLoadStage = "MAP + THEATER";
constexpr const char* kBaseCacheArchive = "cache.mix";
constexpr const char* kExpansionCacheArchive = "cachemd.mix";
constexpr const char* kBaseLocalArchive = "local.mix";
constexpr std::string_view kExpansionIniSuffix = "md.ini";
constexpr const char* kOverlayListSection = "OverlayTypes";
// What the map reader's errors begin with; the player is told the rest.
constexpr std::string_view kMapParsePrefix = "MapFile::parse: ";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters only; other bytes must match exactly.
bool equal_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The rules' yes/no reading: the first non-blank character is y, t or 1 (any case).
bool rules_yes(std::string_view value) {
  // " Yes" and "1" read as yes; "on", "01" and a blank value read as no.
  size_t i = 0;
  while (i < value.size() && is_space(value[i])) ++i;
  if (i == value.size()) return false;
  const char c = lower(value[i]);
  return c == 'y' || c == 't' || c == '1';
}

std::string_view as_text(const std::vector<uint8_t>& bytes) {
  // Borrows the vector's memory, so the vector has to outlive every use of the view.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads a file that must be in an archive, else throws "<file> not found in <archive>".
std::vector<uint8_t> read_required(const MixFile& archive, std::string_view archive_name, std::string_view file) {
  const qv7assets::MixEntry* e = archive.find(file);
  if (!e) throw std::runtime_error(std::string(file) + " not found in " + std::string(archive_name));
  return archive.read(*e);
}

// The map's name for the player: its entry name, or its id and archive when chosen by id.
std::string map_name_of(const MapSelection& selection) {
  if (!selection.entry.empty()) return selection.entry;
  char id[32];
  std::snprintf(id, sizeof id, "id 0x%08x", static_cast<unsigned>(selection.id));
  // The parentheses join the literal to the archive string first; without them two character
  // pointers would be added, which does not compile.
  return id + (" in " + selection.archive);
}

// The map's bytes; what fails here is the archive's fault.
std::vector<uint8_t> read_map_bytes(const std::string& data_dir, const MapSelection& selection) {
  const MixFile maps = MixFile::open_path(game_file_path(data_dir, selection.archive));
  const qv7assets::MixEntry* e = selection.entry.empty() ? maps.find(selection.id) : maps.find(selection.entry);
  if (!e) {
    std::string what = selection.entry;
    if (what.empty()) {
      char id[32];
      std::snprintf(id, sizeof id, "id 0x%08x", static_cast<unsigned>(selection.id));
      what = id;
    }
    throw std::runtime_error("map entry not found in " + selection.archive + ": " + what);
  }
  return maps.read(*e);
}

// The parsed map; what fails here is the map's own fault.
qv7assets::MapFile parse_map(const std::vector<uint8_t>& bytes, const MapSelection& selection) {
  try {
    return qv7assets::MapFile::parse(as_text(bytes));
  } catch (const std::runtime_error& e) {
    std::string_view reason = e.what();
    // A message without the prefix is passed on whole. The view points into the exception's text,
    // so it is copied into a string before the handler ends.
    if (reason.starts_with(kMapParsePrefix)) reason.remove_prefix(kMapParsePrefix.size());
    throw MapFileError(map_name_of(selection), std::string(reason));
  }
}

}  // namespace

// The base class is initialised before the members, so the message is built from both strings
// before they are moved away.
MapFileError::MapFileError(std::string map, std::string reason)
    : std::runtime_error("THE MAP " + map + " CANNOT BE PLAYED: " + reason + "."),
      map_(std::move(map)),
      reason_(std::move(reason)) {}

Assets load_assets(const std::string& data_dir, const MixFile& main_archive, const MapSelection& selection) {
  load_progress(kMapLoadStage);
  // Kept apart from the parse below so that an unreadable archive and an unreadable map are
  // reported as different faults.
  const std::vector<uint8_t> bytes =
      reading_game_file(selection.archive, [&] { return read_map_bytes(data_dir, selection); });
  qv7assets::MapFile map = parse_map(bytes, selection);

  // The result may be null and is not used until the checks below have passed; an empty name is
  // tested first so that it gets its own message.
  const qv7assets::TheaterChain* chain = qv7assets::theater_chain(map.theater);
  if (map.theater.empty()) throw MapFileError(map_name_of(selection), "it names no theater");
  if (!chain) throw MapFileError(map_name_of(selection), "unknown theater " + map.theater);
  if (!chain->multiplayer)
    throw MapFileError(map_name_of(selection), "the theater " + map.theater + " has no multiplayer maps");

  // The expansion's theaters and the base theaters it revised take some of their files from the
  // expansion's archive; the others never open it.
  const bool expansion_ini = chain->theater_ini.size() >= 7 && chain->theater_ini.ends_with(kExpansionIniSuffix);
  const bool expansion_only = chain->expansion_only;
  const std::string expansion_name(qv7assets::kExpansionMainArchive);
  // Filled when either flag is set. The dereferences below rely on that: the parent uses it only
  // for an expansion-only theater, and the local archive only when base_local is false, which
  // again means that one of the flags is set.
  std::optional<MixFile> expansion;
  if (expansion_ini || expansion_only)
    expansion = reading_game_file(
        expansion_name, [&] { return MixFile::open_path(game_file_path(data_dir, expansion_name)); });

  // Three cases follow. A plain base theater takes everything from the base archive. A base
  // theater with a revised INI still takes its palette and tiles there but reads the INI from the
  // expansion's local archive. An expansion-only theater takes all of it from the expansion.
  const char* cache_name = expansion_only ? kExpansionCacheArchive : kBaseCacheArchive;
  const bool base_local = !expansion_only && !expansion_ini;
  const char* local_name = base_local ? kBaseLocalArchive : kExpansionLocalArchive;
  const MixFile& parent = expansion_only ? *expansion : main_archive;
  // A damaged nested archive names the game file it sits in: that is what the player replaces.
  const std::string parent_name = expansion_only ? expansion_name : kBaseMainArchive;
  const std::string local_parent = base_local ? kBaseMainArchive : expansion_name;

  const qv7assets::Palette iso_palette = reading_game_file(parent_name, [&] {
    return qv7assets::Palette::load(read_required(parent.open_nested(cache_name), cache_name, chain->iso_pal));
  });
  // Has to stay alive until the theater is constructed below, since as_text() gives only a view of
  // these bytes.
  const std::vector<uint8_t> ini = reading_game_file(local_parent, [&] {
    return read_required((base_local ? main_archive : *expansion).open_nested(local_name), local_name,
                         chain->theater_ini);
  });
  Theater theater = reading_game_file(parent_name, [&] {
    return Theater(parent.open_nested(chain->iso_mix), as_text(ini), std::string(chain->extension));
  });
  // The theater's own archive is added ahead of the generic one, and each is tried separately, so
  // failing to open the first does not skip the second.
  for (std::string_view extra : {chain->theater_mix, std::string_view(kGenericArchive)}) {
    try {
      theater.extra_archives().push_back(parent.open_nested(extra));
    } catch (const std::exception&) {
      // A theater without its own or the generic archive still draws its tiles.
    }
  }

  SDL_Log("[assets] theater=%s size=%dx%d cells=%zu templates=%zu", map.theater.c_str(), map.width,
               map.height, map.cells.size(), theater.templates().size());

  // The map is moved from here on, so the log line above has to come first.
  Assets assets{.map = std::move(map),
                .iso_palette = iso_palette,
                .theater = std::move(theater),
                .chain = chain,
                .overlay_land = {},
                .buildable = kDefaultBuildable};
  // Runs on the finished bundle because it overwrites the default buildable flags in place.
  place_load_overlay_rules(data_dir, assets);
  return assets;
}

void place_load_overlay_rules(const std::string& data_dir, Assets& assets) {
  try {
    read_overlay_rules(load_ini_from_qv7md(data_dir, kBundleRulesName), assets.overlay_land, assets.buildable);
  } catch (const std::exception&) {
    // Without the expansion's rules every overlay keeps its cell's land and the defaults hold.
    assets.overlay_land.clear();
  }
}

void read_overlay_rules(const qv7assets::Ini& rules, std::vector<OverlayLand>& overlay_land,
                        std::array<bool, qv7assets::kLandTypeCount>& buildable) {
  const std::vector<std::string> names = overlay_names_in_order(rules.section(kOverlayListSection));
  // The first line of the key counts here, its value cut at the first ';'.
  const RulesLookup lookup = [&rules](std::string_view section, std::string_view key) -> std::string {
    // The first line whose key matches decides, even if its value is empty; later duplicates are
    // not looked at. "yes ; note" yields "yes ", and a value without a semicolon is taken whole.
    for (const auto& [k, v] : rules.section(section))
      if (equal_ci(k, key)) return std::string(v.substr(0, v.find(';')));
    return {};
  };
  overlay_land = overlay_land_table(names, lookup);
  for (int t = 0; t < qv7assets::kLandTypeCount; ++t) {
    const std::string value = lookup(qv7assets::land_type_name(static_cast<LandType>(t)), "Buildable");
    // An absent key leaves the flag as the caller had it, so the array must already hold the
    // defaults. Any value that does not read as yes turns the flag off.
    if (!value.empty()) buildable[static_cast<size_t>(t)] = rules_yes(value);
  }
}

int32_t overlay_land_from_name(std::string_view name) {
  std::string squeezed;
  for (char c : name)
    if (!is_space(c)) squeezed.push_back(lower(c));
  // The loop index doubles as the LandType value, so the names have to be asked for in enumerator
  // order.
  for (int t = 0; t < qv7assets::kLandTypeCount; ++t)
    if (equal_ci(squeezed, qv7assets::land_type_name(static_cast<LandType>(t)))) return t;
  return 0;
}

std::vector<OverlayLand> overlay_land_table(const std::vector<std::string>& names, const RulesLookup& lookup) {
  std::vector<OverlayLand> table(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    OverlayLand& entry = table[i];
    entry.veviziri = rules_yes(lookup(names[i], "Veviziri"));
    const int32_t land = overlay_land_from_name(lookup(names[i], "Land"));
    const bool no_use_tile_land = rules_yes(lookup(names[i], "NoUseTileLandType"));
    // An ore overlay with no Land key, or one that says Clear, is treated as ore land; any other
    // named land wins over the ore flag.
    const int32_t v = (land == static_cast<int32_t>(LandType::Clear) && entry.veviziri)
                          ? static_cast<int32_t>(LandType::Veviziri)
                          : land;
    // Only walls, railroads and overlays that set NoUseTileLandType override the ground. An
    // overlay with just Veviziri=yes resolves to ore land but keeps land at -1, so its cell keeps
    // the tile's type while the veviziri flag is still set.
    if (v == static_cast<int32_t>(LandType::Wall) || v == static_cast<int32_t>(LandType::Railroad) || no_use_tile_land)
      entry.land = v;
  }
  return table;
}

std::vector<LandType> resolve_land_types(const qv7assets::MapFile& map, Theater& theater, int width, int height) {
  // Also keeps a negative size from turning into a huge unsigned count in the casts below.
  if (width <= 0 || height <= 0) return {};
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Cells that have no record in the map stay clear ground at level 0, and they take part in the
  // cliff pass with those values.
  std::vector<LandType> land(count, LandType::Clear);
  std::vector<int> level(count, 0);
  for (const qv7assets::MapCell& c : map.cells) {
    // Records outside the map are dropped, which keeps the index in range. When two records name
    // the same cell, the later one wins.
    if (c.x < 0 || c.x >= width || c.y < 0 || c.y >= height) continue;
    const size_t i = static_cast<size_t>(c.y) * static_cast<size_t>(width) + static_cast<size_t>(c.x);
    level[i] = c.level;
    // Stays empty when the tile has no template, the sub-tile lies past its last cell, or the
    // image header is missing or throws. All of these fall back to the tileset's class for the
    // tile.
    std::optional<LandType> from_image;
    if (const qv7assets::TmpFile* tmp = theater.tmp_for_tile(c.tile); tmp && c.sub_tile < tmp->cell_count()) {
      try {
        if (const qv7assets::TmpImageHeader* h = tmp->image_header(c.sub_tile))
          from_image = qv7assets::land_type_of_terrain(h->terrain_type);
      } catch (const std::exception&) {
      }
    }
    land[i] = from_image ? *from_image : theater.land_type_of_cell(c.tile);
  }

  // Low ground at the foot of a cliff cannot be crossed: a cell more than three levels below one
  // of these neighbours becomes rock. Marks are made in a copy so that they do not spread.
  static constexpr int kCliffNeighbours[6][2] = {{0, -1}, {-1, 0}, {1, -1}, {-1, 1}, {1, 1}, {2, 2}};
  constexpr int kCliffRise = 3;
  std::vector<LandType> out = land;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const LandType t = land[i];
      // Only these four types can turn into rock; roads, rough ground and the rest keep their type
      // however high the neighbour is.
      if (t != LandType::Clear && t != LandType::Water && t != LandType::Beach && t != LandType::Ice) continue;
      for (const auto& [dx, dy] : kCliffNeighbours) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
        // The comparison is strict: from level 0, a neighbour at level 3 changes nothing and one
        // at level 4 makes the cell rock.
        if (level[static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)] > level[i] + kCliffRise) {
          out[i] = LandType::Rock;
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace qv7engine
