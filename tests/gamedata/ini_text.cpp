/*
 * Cuts a ';' list into written lines; an empty list or a trailing ';' adds no line.
 */
#include "tests/gamedata/ini_text.h"

namespace qv7gamedata {

void append_lines(qv7fixtures::IniWriter& out, std::string_view items) {
  while (!items.empty()) {
    const size_t cut = items.find(';');
    out.raw(items.substr(0, cut));
    if (cut == std::string_view::npos) break;
    items.remove_prefix(cut + 1);
  }
}

}  // namespace qv7gamedata
