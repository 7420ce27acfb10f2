/*
 * Cuts, compares and converts byte text without any locale. The trimming functions return views
 * into the caller's text, so that text must outlive them, while case conversion and list splitting
 * return strings of their own.
 */
#include "assets/ini_text.h"

namespace qv7assets {

std::string_view trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string_view trim_space_tab(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

bool iequals(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] in range below, as the loop is bounded by a alone.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool read_flag(std::string_view value, bool fallback) {
  // Must come before value[0], which an empty view does not have.
  if (value.empty()) return fallback;
  switch (ascii_upper(value[0])) {
    case '1': case 'T': case 'Y': return true;
    case '0': case 'F': case 'N': return false;
    default: return fallback;
  }
}

std::vector<std::string> split_trim_upper(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    // The last item has no comma after it, so the end of the text stands in. For "a, ,b" pos goes
    // 0, 2, 4, then 6, past the size of 5, which ends the loop with A and B.
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = trim_space_tab(text.substr(pos, comma - pos));
    if (!item.empty()) out.push_back(to_upper(item));
    pos = comma + 1;
  }
  return out;
}

}  // namespace qv7assets
