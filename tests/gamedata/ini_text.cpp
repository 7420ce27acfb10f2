#include "tests/gamedata/ini_text.h"

namespace qv7gamedata {

void append_lines(std::string& out, std::string_view items) {
  while (!items.empty()) {
    const size_t cut = items.find(';');
    const std::string_view line = items.substr(0, cut);
    if (!line.empty()) out.append(line).append("\n");
    if (cut == std::string_view::npos) break;
    items.remove_prefix(cut + 1);
  }
}

}  // namespace qv7gamedata
