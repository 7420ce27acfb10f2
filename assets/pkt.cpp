/*
 * Turns map list text into entries by parsing it as an INI, walking the values of the list section
 * and using each value as the name of the section to read next. Modes are lower-cased during
 * parsing, so has_mode has to normalise only its argument before comparing exactly.
 */
#include "assets/pkt.h"

#include "assets/ini.h"
#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr std::string_view kListSection = "MultiMaps";
constexpr std::string_view kMapExtension = ".map";

std::vector<std::string> split_modes(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    const size_t comma = text.find(',', pos);
    // The last item has no comma after it, so npos goes in as the length and substr takes the
    // rest. "A, ,b" gives "a" and "b".
    const std::string_view item = trim(text.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
    if (!item.empty()) out.push_back(to_lower(item));
    if (comma == std::string_view::npos) return out;
    pos = comma + 1;
  }
}

}  // namespace

bool PktMapEntry::has_mode(std::string_view mode) const {
  const std::string wanted = to_lower(trim(mode));
  for (const std::string& m : modes)
    if (m == wanted) return true;
  return false;
}

PktFile PktFile::parse(std::string_view text) {
  const Ini ini = Ini::parse(text);
  PktFile pkt;
  for (const auto& [key, value] : ini.section(kListSection)) {
    PktMapEntry e;
    e.name = std::string(trim(value));
    e.file = to_lower(e.name) + std::string(kMapExtension);
    e.description = std::string(trim(ini.find(e.name, "Description")));
    e.modes = split_modes(ini.find(e.name, "GameMode"));
    e.min_players = ini.get_int(e.name, "MinPlayers", 0);
    e.max_players = ini.get_int(e.name, "MaxPlayers", 0);
    pkt.entries.push_back(std::move(e));
  }
  return pkt;
}

}  // namespace qv7assets
