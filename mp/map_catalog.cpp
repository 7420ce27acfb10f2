/*
 * Builds the list of maps a lobby page can offer from the expansion's archives. The loader opens
 * the map archive and the language archive, takes the map list and string table from the latter,
 * and hands them to the builder, which filters, titles and sorts the entries. The theater filter
 * is a separate, later step: it reads map files through the archive kept in the catalog, fills in
 * the theater and drops the unsupported ones. A missing map list throws, while a missing string
 * table only leaves list names as titles.
 */
#include "mp/map_catalog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "assets/file_ci.h"
#include "assets/pkt.h"

namespace qv7engine {

namespace {

// Compared exactly, so these must stay in the upper case that map_theater_of returns.
constexpr std::array<std::string_view, 3> kUnsupportedTheaters{"DESERT", "NEWURBAN", "LUNAR"};

// The detour through unsigned char matters: toupper and tolower are undefined for negative values,
// which a plain char above 0x7F can be.
std::string catalog_fold(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

std::string_view catalog_trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

qv7assets::MixFile catalog_open(const std::string& folder, std::string_view name) {
  std::string path = qv7assets::find_file_ci(folder, name);
  // With no match on disk the plain path still goes to open_path, so a missing archive ends in the
  // reader's own error. The concatenation adds no separator.
  if (path.empty()) path = folder + std::string(name);
  return qv7assets::MixFile::open_path(path);
}

// One '?' per UTF-16 unit outside ASCII, so a surrogate pair becomes two.
std::string catalog_ascii(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t u : text) out += u < 128 ? static_cast<char>(u) : '?';
  return out;
}

}  // namespace

std::vector<MapEntry> build_map_catalog(std::string_view list_text, const qv7assets::MixFile& archive,
                                        const qv7assets::CsfStrings* strings, const std::string& mode) {
  const qv7assets::PktFile list = qv7assets::PktFile::parse(list_text);
  std::vector<MapEntry> maps;
  for (const qv7assets::PktMapEntry& e : list.entries) {
    if (!archive.find(e.file)) continue;
    // An empty mode switches this filter off.
    if (!mode.empty() && !e.has_mode(mode)) continue;
    MapEntry m;
    m.file = e.file;
    m.name = e.name;
    m.title = e.name;
    m.description = e.description;
    m.modes = e.modes;
    m.min_players = e.min_players;
    m.max_players = e.max_players;
    if (strings && !m.description.empty())
      if (const std::u16string* t = strings->find(m.description); t && !t->empty()) m.title = catalog_ascii(*t);
    maps.push_back(std::move(m));
  }
  // Lower-case once, then sort indexes: the titles are compared many times.
  std::vector<std::string> keys;
  keys.reserve(maps.size());
  for (const MapEntry& m : maps) keys.push_back(catalog_fold(m.title, false));
  std::vector<size_t> order(maps.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Being stable, the sort leaves maps with equal titles in list order. The keys are indexed by
  // original position, so maps must not be reordered before this is done.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<MapEntry> sorted;
  sorted.reserve(maps.size());
  // Each index occurs once in the order, so no entry is moved from twice.
  for (size_t i : order) sorted.push_back(std::move(maps[i]));
  return sorted;
}

std::optional<qv7assets::CsfStrings> load_md_string_table(const qv7assets::MixFile& lang) {
  if (const qv7assets::MixEntry* csf = lang.find("qv7md.csf")) {
    try {
      const std::vector<uint8_t> bytes = lang.read(*csf);
      return qv7assets::CsfStrings::load(bytes.data(), bytes.size());
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

std::optional<qv7assets::CsfStrings> load_md_string_table(const std::string& folder) {
  try {
    // The overload above catches its own read errors; this try is for a failure to open the
    // archive.
    return load_md_string_table(catalog_open(folder, "langmd.mix"));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

MapCatalog load_df_map_catalog(const std::string& folder, const std::string& mode) {
  MapCatalog catalog;
  catalog.archive = catalog_open(folder, "multimd.mix");
  const qv7assets::MixFile lang = catalog_open(folder, "langmd.mix");
  const qv7assets::MixEntry* list = lang.find("missionsmd.pkt");
  if (!list) throw std::runtime_error("missionsmd.pkt not found in langmd.mix");
  const std::vector<uint8_t> list_bytes = lang.read(*list);
  // A damaged string table only costs the titles.
  const std::optional<qv7assets::CsfStrings> strings = load_md_string_table(lang);
  catalog.maps = build_map_catalog(
      std::string_view(reinterpret_cast<const char*>(list_bytes.data()), list_bytes.size()), catalog.archive,
      strings ? &*strings : nullptr, mode);
  return catalog;
}

// Scans line by line and stops at the first Theater key inside a [Map] section. For "[Map]"
// followed by "Theater = snow ; cold", the comment is cut, both sides are trimmed and the result
// is "SNOW".
std::string map_theater_of(std::string_view text) {
  bool in_map = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline runs to the end of the text; pos then lands past the size and
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (const size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
    line = catalog_trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Any other section header switches the flag off again, so a Theater key elsewhere is
      // ignored.
      in_map = catalog_fold(line, false) == "[map]";
      continue;
    }
    if (!in_map) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (catalog_fold(catalog_trim(line.substr(0, eq)), false) != "theater") continue;
    return catalog_fold(catalog_trim(line.substr(eq + 1)), true);
  }
  return {};
}

bool lobby_theater_supported(std::string_view theater) {
  // An empty theater is not in the list and therefore counts as supported.
  return std::find(kUnsupportedTheaters.begin(), kUnsupportedTheaters.end(), theater) == kUnsupportedTheaters.end();
}

int filter_lobby_theaters(MapCatalog& catalog) {
  // The theaters have to be filled before the removal below, whose predicate reads them.
  for (MapEntry& m : catalog.maps) {
    const qv7assets::MixEntry* e = catalog.archive.find(m.file);
    if (!e) continue;
    try {
      const std::vector<uint8_t> bytes = catalog.archive.read(*e);
      m.theater = map_theater_of(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
      // An unreadable map keeps its theater unknown and stays offered.
    }
  }
  const auto removed = std::remove_if(catalog.maps.begin(), catalog.maps.end(),
                                      [](const MapEntry& m) { return !lobby_theater_supported(m.theater); });
  // Counted before the erase, which invalidates both iterators.
  const int count = static_cast<int>(catalog.maps.end() - removed);
  catalog.maps.erase(removed, catalog.maps.end());
  return count;
}

}  // namespace qv7engine
