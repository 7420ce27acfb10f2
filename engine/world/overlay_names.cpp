/*
 * Turns the lines of an ini section into a list of cleaned names, keeping the section's order
 * because callers index the list by overlay id.
 */
#include "engine/world/overlay_names.h"

#include <string_view>

namespace qv7engine {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<std::string> overlay_names_in_order(qv7assets::IniSection lines) {
  std::vector<std::string> names;
  names.reserve(lines.size());
  for (const auto& [key, value] : lines) {
    std::string_view v = value.substr(0, value.find(';'));
    while (!v.empty() && is_blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && is_blank(v.back())) v.remove_suffix(1);
    // A skipped line takes no id: values "a", "; x", "b" give A as 0 and B as 1.
    if (v.empty()) continue;
    std::string name(v);
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace qv7engine
