/*
 * Builds one INI text from the rules and a map's own sections, then parses it as a whole. The
 * rules are written first and the map's sections after them under the same names, so the merge
 * rests on the parser joining repeated sections and letting the later key win. Map data is
 * filtered out by name, and list sections are merged by value instead of by key.
 */
#include "game/campaign/camp_map_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "game/campaign/camp_files.h"

namespace qv7engine::camp {

namespace {

constexpr std::string_view kMapOnly[] = {
    "BASIC",      "MAP",          "PREVIEW",   "PREVIEWPACK", "HEADER",        "DIGEST",         "ISOMAPPACK5",
    "OVERLAYPACK", "OVERLAYDATAPACK", "WAYPOINTS", "STRUCTURES", "UNITS",      "INFANTRY",       "AIRCRAFT",
    "TERRAIN",    "SMUDGE",       "TRIGGERS",  "EVENTS",      "ACTIONS",       "TAGS",           "CELLTAGS",
    "VARIABLENAMES", "TASKFORCES", "SCRIPTTYPES", "TEAMTYPES", "AITRIGGERTYPES", "AITRIGGERTYPESENABLE", "HOUSES",
    "LIGHTING",   "SPECIALFLAGS", "TUBES",     "RANKING",
};

constexpr std::string_view kLists[] = {
    "INFANTRYTYPES", "VEHICLETYPES", "AIRCRAFTTYPES", "BUILDINGTYPES",    "COUNTRIES",
    "ANIMATIONS",    "WARHEADS",     "VOXELANIMS",    "PARTICLES",        "PARTICLESYSTEMS",
    "SUPERWEAPONTYPES", "OVERLAYTYPES", "TERRAINTYPES", "SMUDGETYPES",   "VEVIZIRIS",
};

// Room for 1 MiB up front, which saves repeated growth while the text is appended; a longer result
// still fits, as the string grows.
constexpr std::size_t kOverlayReserve = 1 << 20;

// Sections named by eight hex digits are the map's own packed data.
bool map_rules_hex_name(std::string_view name) {
  return name.size() == 8 && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
         });
}

void map_rules_append_section(std::string& out, const qv7assets::Ini& ini, const std::string& name) {
  for (const qv7assets::IniEntry& entry : ini.section(name)) {
    out.append(entry.first).append("=").append(entry.second).append("\n");
  }
}

}  // namespace

bool map_only_section(std::string_view section) {
  return std::find(std::begin(kMapOnly), std::end(kMapOnly), section) != std::end(kMapOnly);
}

bool rules_list_section(std::string_view section) {
  return std::find(std::begin(kLists), std::end(kLists), section) != std::end(kLists);
}

qv7assets::Ini overlay_map_rules(const qv7assets::Ini& rules, const qv7assets::Ini& map) {
  std::string text;
  text.reserve(kOverlayReserve);
  for (const std::string& name : rules.section_names()) {
    text.append("[").append(name).append("]\n");
    map_rules_append_section(text, rules, name);
  }
  int added = 0;
  for (const std::string& name : map.section_names()) {
    // The name tables are compared exactly, so this filter depends on section names arriving in
    // upper case; the hex test takes either case.
    if (map_only_section(name) || map_rules_hex_name(name)) continue;
    text.append("[").append(name).append("]\n");
    if (!rules_list_section(name)) {
      map_rules_append_section(text, map, name);
      continue;
    }
    // Upper-cased values already in the list, seeded from the rules and extended below, so a name
    // is added once even if the map repeats it or spells it in another case. With HTNK in the
    // rules, map entries htnk, NEWT and newt add just NEWT.
    std::vector<std::string> present;
    for (const qv7assets::IniEntry& entry : rules.section(name)) {
      present.push_back(qv7assets::to_upper(trim_comment(std::string(entry.second))));
    }
    for (const qv7assets::IniEntry& entry : map.section(name)) {
      const std::string value = trim_comment(std::string(entry.second));
      if (value.empty()) continue;
      std::string upper = qv7assets::to_upper(value);
      if (std::find(present.begin(), present.end(), upper) != present.end()) continue;
      present.push_back(std::move(upper));
      // The map's own key is discarded, since a map entry with key 1 would otherwise replace the
      // rules' entry 1. The counter runs on across all lists: if one list gains W2CA0 and W2CA1,
      // the next starts at W2CA2.
      text.append("W2CA").append(std::to_string(added++)).append("=").append(value).append("\n");
    }
  }
  return qv7assets::Ini::parse(std::move(text));
}

}  // namespace qv7engine::camp
