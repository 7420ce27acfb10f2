/*
 * Fetches files by name from the game folder, either straight out of the expansion's main archive
 * or through an archive set chosen by theater. Two process-wide caches, each behind its own mutex,
 * sit on these paths: one keeps parsed INI documents until the archive changes, the other keeps
 * archive sets by folder and theater. The art loaders take the theater from art_chain() and the
 * set from asset_fs(), so changing g_art_chain redirects later lookups without touching sets
 * already built. A sprite or palette that is missing or does not decode is reported through the
 * return value, not by an exception.
 */
#include "game/assets/game_data_access.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/game_file_error.h"
#include "app/paths.h"
#include "assets/file_ci.h"
#include "assets/mix.h"

namespace qv7engine {

const qv7assets::TheaterChain* g_art_chain = nullptr;

namespace {

// Stands in before a match has set a theater and also while the match's theater is an
// expansion-only one.
constexpr std::string_view kArtFallbackTheater = "TEMPERATE";

// Keyed by folder as well as theater: the player may point the engine at another game folder
// after the first one turned out incomplete, and its archives must not be served from the
// old one.
struct AssetFsCache {
  std::mutex mu;
  // Entries are added but not replaced, so a reference given out by asset_fs() survives later
  // additions and ends only when the map is cleared.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<qv7assets::AssetFS>> sets;
};

AssetFsCache& asset_fs_cache() {
  static AssetFsCache cache;
  return cache;
}

// The documents of the last archives read, by archive path and entry name, with the archive's
// size and write time when it was read: a rewritten archive is read again.
struct SharedIniCache {
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    // Shared ownership lets a caller go on using a document after its entry has been replaced or
    // the cache emptied.
    std::shared_ptr<const qv7assets::Ini> ini;
  };
  std::mutex mu;
  std::map<std::pair<std::string, std::string>, Entry> docs;
};

// A few documents (rules, art, AI) of one or two game folders; past this it starts over.
constexpr std::size_t kSharedIniMax = 8;

SharedIniCache& shared_ini_cache() {
  static SharedIniCache cache;
  return cache;
}

}  // namespace

std::string game_file_path(const std::string& data_dir, std::string_view name) {
  std::string found = qv7assets::find_file_ci(data_dir, name);
  return found.empty() ? data_dir + std::string(name) : found;
}

std::vector<uint8_t> read_qv7md_file(const std::string& data_dir, std::string_view name) {
  const std::string main_name(qv7assets::kExpansionMainArchive);
  return reading_game_file(main_name, [&] {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(game_file_path(data_dir, main_name));
    std::vector<uint8_t> bytes;
    // A top-level entry settles the search even if it turns out to hold no bytes; the nested
    // archives are then not consulted and the empty result is reported below.
    if (const qv7assets::MixEntry* e = main.find(name)) {
      bytes = main.read(*e);
    } else {
      for (const char* nested_name : kExpansionNestedArchives) {
        qv7assets::MixFile nested;
        // Only the opening is guarded. An error while reading an entry that was found ends the
        // whole search instead of moving on to a later archive, which could hold a different copy
        // of the file.
        try {
          nested = main.open_nested(nested_name);
        } catch (const std::exception&) {
          continue;
        }
        if (const qv7assets::MixEntry* n = nested.find(name)) {
          bytes = nested.read(*n);
          break;
        }
      }
    }
    if (bytes.empty())
      throw std::runtime_error(std::string(name) + " not found in " + main_name + " (top level or nested)");
    return bytes;
  });
}

qv7assets::Ini load_ini_from_qv7md(const std::string& data_dir, std::string_view name) {
  return qv7assets::Ini::parse(read_qv7md_file(data_dir, name));  // the document keeps the bytes
}

std::shared_ptr<const qv7assets::Ini> shared_ini_from_qv7md(const std::string& data_dir,
                                                            std::string_view name) {
  const std::string archive = game_file_path(data_dir, qv7assets::kExpansionMainArchive);
  std::error_code size_error, time_error;
  // Size and time are taken before the archive is read. If it is rewritten during the parse, the
  // entry carries the old stamp, fails the comparison on the next call and is read again.
  const std::uintmax_t size = std::filesystem::file_size(archive, size_error);
  const auto written = std::filesystem::last_write_time(archive, time_error);
  if (size_error || time_error)  // let the reader report what is wrong with the archive
    return std::make_shared<const qv7assets::Ini>(load_ini_from_qv7md(data_dir, name));
  SharedIniCache& cache = shared_ini_cache();
  const std::pair<std::string, std::string> key{archive, std::string(name)};
  {
    std::lock_guard<std::mutex> lock(cache.mu);
    auto it = cache.docs.find(key);
    if (it != cache.docs.end() && it->second.size == size && it->second.written == written)
      return it->second.ini;
  }
  // Parsed without holding the lock, so a slow read does not block other documents. Two threads
  // that miss together both parse; each returns its own copy and the later store stays in the
  // cache.
  auto ini = std::make_shared<const qv7assets::Ini>(load_ini_from_qv7md(data_dir, name));
  std::lock_guard<std::mutex> lock(cache.mu);
  // Refreshing a key that is already present never empties the cache; a ninth distinct key drops
  // the eight others first.
  if (cache.docs.size() >= kSharedIniMax && cache.docs.count(key) == 0) cache.docs.clear();
  cache.docs[key] = SharedIniCache::Entry{size, written, ini};
  return ini;
}

qv7assets::Ini load_aimd_or_empty(const std::string& data_dir) {
  try {
    return load_ini_from_qv7md(data_dir, kAiIniName);
  } catch (const std::exception& e) {
    SDL_Log("[ai-team] %s unavailable (%s)", kAiIniName, e.what());
    return qv7assets::Ini::parse("");
  }
}

const qv7assets::TheaterChain* art_chain() {
  if (g_art_chain && !g_art_chain->expansion_only) return g_art_chain;
  return qv7assets::theater_chain(kArtFallbackTheater);
}

void reset_art_chain() { g_art_chain = nullptr; }

const qv7assets::AssetFS& asset_fs() {
  AssetFsCache& cache = asset_fs_cache();
  // Held while the set is built as well, so a second thread asking for the same pair waits for it
  // instead of building another.
  std::lock_guard<std::mutex> lock(cache.mu);
  const qv7assets::TheaterChain& chain = *art_chain();
  const std::string dir = env_install_dir();
  std::unique_ptr<qv7assets::AssetFS>& slot = cache.sets[{dir, std::string(chain.name)}];
  // The lookup above has already created the slot, so the test is on the pointer. If construction
  // throws, the slot stays null and the next call tries again.
  if (!slot) slot = std::make_unique<qv7assets::AssetFS>(dir, chain);
  return *slot;
}

void reset_asset_fs() {
  AssetFsCache& cache = asset_fs_cache();
  std::lock_guard<std::mutex> lock(cache.mu);
  cache.sets.clear();
}

std::string asset_art_shp(std::string_view image, qv7assets::ShpFile& sprite) {
  const qv7assets::TheaterChain& chain = *art_chain();
  std::vector<std::string> bases = qv7assets::art_base_names(image, chain.letter);
  std::string plain = to_lower(std::string(image));
  // The undecorated name goes behind the theater variants, and only if it is not among them
  // already.
  if (std::find(bases.begin(), bases.end(), plain) == bases.end()) bases.push_back(std::move(plain));
  const std::vector<std::string> extensions = {std::string(".").append(chain.extension), ".shp"};
  try {
    std::vector<uint8_t> bytes;
    std::string found = qv7assets::find_art(asset_fs(), bases, extensions, &bytes, false);
    if (found.empty()) return {};
    // Assigned only once decoding has succeeded, which is what keeps the caller's sprite intact on
    // failure.
    sprite = qv7assets::ShpFile::load(std::move(bytes));
    return found;
  } catch (const std::exception&) {
    return {};
  }
}

std::shared_ptr<qv7assets::Palette> asset_art_palette(std::string_view name) {
  if (name.empty()) return nullptr;
  // The theater extension is joined to the name without a dot: name "Unit" with extension "tem"
  // asks for "unittem.pal".
  const std::string file = to_lower(std::string(name)) + std::string(art_chain()->extension) + ".pal";
  try {
    std::vector<uint8_t> bytes;
    if (!asset_fs().read(file, bytes)) return nullptr;
    return std::make_shared<qv7assets::Palette>(qv7assets::Palette::load(bytes));
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool asset_building_shp(std::string_view image, qv7assets::ShpFile& sprite, bool before_expansion) {
  return read_building_shp(asset_fs(), art_chain()->letter, image, sprite, before_expansion);
}

bool read_building_shp(const qv7assets::AssetFS& fs, char letter, std::string_view image, qv7assets::ShpFile& sprite,
                       bool before_expansion) {
  const std::vector<std::string> bases = qv7assets::art_base_names(image, letter);
  try {
    std::vector<uint8_t> bytes;
    // Narrower than asset_art_shp: neither the theater's extension nor the undecorated name is
    // added to the search.
    if (qv7assets::find_art(fs, bases, {".shp"}, &bytes, before_expansion).empty()) return false;
    sprite = qv7assets::ShpFile::load(std::move(bytes));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string to_lower(std::string text) {
  // Compares against the ASCII range directly, so the result does not depend on the locale and
  // bytes above 127 pass through.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace qv7engine
