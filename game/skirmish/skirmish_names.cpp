/*
 * Checks the set-up's file names byte by byte and empties those that could be read as a path.
 */
#include "game/skirmish/skirmish_names.h"

#include <string>

namespace qv7engine {

bool is_bare_entry_name(std::string_view name) {
  if (name.size() > kMaxEntryNameLength) return false;
  if (name == "." || name.find("..") != std::string_view::npos) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

namespace {
bool keep_if_bare(std::string& name) {
  if (is_bare_entry_name(name)) return true;
  name.clear();
  return false;
}
}  // namespace

bool clear_unsafe_skirmish_names(SkirmishConfig& cfg) {
  bool ok = keep_if_bare(cfg.map_name);
  if (!keep_if_bare(cfg.map_file)) {
    cfg.use_map_file = false;
    ok = false;
  }
  // The call stands before "&& ok" so that it still runs, and clears a bad name, when an earlier
  // name has already failed.
  ok = keep_if_bare(cfg.mode_rules_file) && ok;
  ok = keep_if_bare(cfg.campaign_map) && ok;
  return ok;
}

}  // namespace qv7engine
