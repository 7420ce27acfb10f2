/*
 * Turns one INI section into a list of cleaned values, keeping the order of its entries and any
 * duplicates.
 */
#include "engine/scenario/ini_list_values.h"

namespace qv7engine {

namespace {

bool ini_list_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::vector<std::string> ini_list_values(const qv7assets::Ini& ini, std::string_view section) {
  std::vector<std::string> out;
  for (const qv7assets::IniEntry& entry : ini.section(section)) {
    // Without a ';' find gives npos, so the whole value is taken.
    std::string_view v = entry.second.substr(0, entry.second.find(';'));
    while (!v.empty() && ini_list_blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && ini_list_blank(v.back())) v.remove_suffix(1);
    if (!v.empty()) out.emplace_back(v);
  }
  return out;
}

}  // namespace qv7engine
