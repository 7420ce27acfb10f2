/*
 * Loads the game data behind the startup screen and hands it to the next scene. make_startup_scene
 * defers the work; its builder calls load_game_data, which reads the archive list, rules, art,
 * string tables and default map in that order. An exception leaves load_game_data with no partial
 * result, and the handler set with on_failure builds an error page that can start a new load.
 * describe_game_data turns a finished load into text lines.
 */
#include "game/assets/startup_load.h"

#include <SDL.h>

#include <stdexcept>

#include "app/deferred_scene.h"
#include "app/game_file_error.h"
#include "app/paths.h"
#include "app/quit_after_load.h"
#include "app/startup_failure_page.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"

namespace qv7engine {

namespace {

constexpr size_t kArchivesPerLine = 6;

// A missing table is logged and skipped; the search fails only if none of the names is found, and
// the error then lists them. A table that is found but does not load throws at once, even when
// another was already read.
void load_string_tables(const qv7assets::AssetFS& fs, GameData& data) {
  std::string tried;
  for (const char* name : kStringTableNames) {
    std::string archive;
    if (!fs.find(name, nullptr, &archive)) {
      SDL_Log("[load] strings %s: not found", name);
      tried += tried.empty() ? name : std::string(", ") + name;
      continue;
    }
    // A damaged table names the archive it came from: that is the file the player can replace.
    qv7assets::CsfStrings table = reading_game_file(archive, [&] {
      std::vector<uint8_t> bytes;
      fs.read(name, bytes);
      return qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    });
    SDL_Log("[load] strings %s: %zu labels", name, table.size());
    data.strings.emplace_back(name, std::move(table));
  }
  if (data.strings.empty()) throw std::runtime_error("string tables not found in the game archives: " + tried);
}

// Joins the names from index from up to but not including to, cut off at the end of the list: with
// 8 names, 6 to 12 gives the last two.
std::string joined(const std::vector<std::string>& names, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < names.size(); ++i) out += (out.empty() ? "" : ", ") + names[i];
  return out;
}

}  // namespace

GameData load_game_data() {
  GameData data;
  data.dir = env_install_dir();
  const std::string& dir = data.dir;

  load_progress("ARCHIVES");
  const qv7assets::AssetFS& fs = asset_fs();
  for (size_t i = 0; i < fs.size(); ++i) {
    data.archives.push_back(fs.archive_name(i));
    SDL_Log("[load] archive %s: %zu entries", fs.archive_name(i).c_str(), fs.archive(i).entries().size());
  }

  load_progress("RULES");
  data.rules = load_ini_from_qv7md(dir, kRulesIniName);
  SDL_Log("[load] rules %s: %zu sections", kRulesIniName, data.rules.section_names().size());

  load_progress("ART");
  data.art = load_ini_from_qv7md(dir, kArtIniName);
  SDL_Log("[load] art %s: %zu sections", kArtIniName, data.art.section_names().size());

  load_progress("STRINGS");
  load_string_tables(fs, data);

  const qv7assets::MixFile main_archive = reading_game_file(
      kBaseMainArchive, [&] { return qv7assets::MixFile::open_path(game_file_path(dir, kBaseMainArchive)); });
  // Set before load_assets runs, since that call and the error wrapper both read it through
  // selection.
  data.map_selection = MapSelection{kDefaultMapArchive, kDefaultMapId, ""};
  const MapSelection& selection = data.map_selection;
  // The default map is one of the folder's own files: a map that cannot be played makes the
  // folder unplayable, so its error page offers to look elsewhere, as a damaged file's does.
  data.assets.emplace(reading_game_file(selection.archive, [&] { return load_assets(dir, main_archive, selection); }));
  const Assets& a = *data.assets;
  SDL_Log("[load] map %s id 0x%08x: %dx%d, %zu cells, theater %s, %zu templates", selection.archive.c_str(),
          static_cast<unsigned>(selection.id), a.map.width, a.map.height, a.map.cells.size(), a.map.theater.c_str(),
          a.theater.templates().size());

  SDL_Log("[load] game data ready: %zu archives, map %dx%d theater %s", data.archives.size(), a.map.width,
          a.map.height, std::string(a.chain->name).c_str());
  return data;
}

std::vector<std::string> describe_game_data(const GameData& data) {
  std::vector<std::string> lines;
  lines.push_back("GAME FOLDER: " + data.dir);
  lines.push_back("ARCHIVES: " + std::to_string(data.archives.size()));
  // Fourteen archives give lines of 6, 6 and 2 names.
  for (size_t i = 0; i < data.archives.size(); i += kArchivesPerLine)
    lines.push_back("  " + joined(data.archives, i, i + kArchivesPerLine));
  lines.push_back("RULES: " + std::to_string(data.rules.section_names().size()) + " SECTIONS, ART: " +
                  std::to_string(data.art.section_names().size()) + " SECTIONS");
  std::vector<std::string> tables;
  for (const auto& [name, strings] : data.strings)
    tables.push_back(name + " (" + std::to_string(strings.size()) + " LABELS)");
  lines.push_back("STRING TABLES: " + joined(tables, 0, tables.size()));
  // The assets are optional, so the map and theater lines appear only when a map was loaded.
  if (data.assets) {
    const Assets& a = *data.assets;
    char id[16];
    // The text needs 11 bytes: 0x, eight digits and the terminator.
    SDL_snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(data.map_selection.id));
    lines.push_back("MAP: " + data.map_selection.archive + " " + id + ", " + std::to_string(a.map.width) + "x" +
                    std::to_string(a.map.height));
    lines.push_back("THEATER: " + std::string(a.chain->name) + ", " + std::to_string(a.theater.templates().size()) +
                    " TILE TEMPLATES");
  }
  return lines;
}

// Both lambdas hold their own copy of next, so a retry from the error page builds a fresh startup
// scene with the same continuation.
std::unique_ptr<Scene> make_startup_scene(AfterLoad next) {
  auto scene = defer_scene(kStartupLoadTitle, [next]() -> std::unique_ptr<Scene> {
    // Armed however the load ends, so that an automated run never waits on an error page.
    struct ArmQuit {
      // A destructor also runs when load_game_data or next throws, which a plain call at the end
      // would not.
      ~ArmQuit() { arm_quit_after_load(); }
    } arm;
    // The data lives only until this builder returns, so the next scene must not keep references
    // into it.
    const GameData data = load_game_data();
    // An empty next gives a null scene.
    return next ? next(data) : nullptr;
  });
  scene->on_failure([next](const BuildFailure& failure) {
    return make_startup_failure_page(failure, [next] { return make_startup_scene(next); });
  });
  return scene;
}

}  // namespace qv7engine
