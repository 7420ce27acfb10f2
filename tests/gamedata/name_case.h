#pragma once
// The synthetic folder names its files in lower case and its types in upper case, whatever case
// the text they come from has.

#include <cctype>
#include <string>
#include <string_view>

namespace qv7gamedata {

inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace qv7gamedata
