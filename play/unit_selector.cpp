// H:TYPE[:n] split into house, type and match index.
#include "play/unit_selector.h"

#include <cstdlib>

namespace qv7engine::play {
namespace {

// strtoll takes leading blanks and a sign, so "-1" passes, while "3x" stops before the end and
// fails.
bool whole_number(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 10);
  return end == s.c_str() + s.size();
}

}  // namespace

bool parse_unit_selector(const std::string& text, int& house, std::string& type, int& index) {
  const std::size_t first = text.find(':');
  if (first == std::string::npos || first == 0) return false;
  long long h = 0;
  if (!whole_number(text.substr(0, first), h)) return false;
  const std::size_t second = text.find(':', first + 1);
  // For "1:ABC:2" the colons sit at 1 and 5, so 5 - 1 - 1 takes the three letters.
  type = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (type.empty()) return false;
  long long n = 0;
  // Without a second colon n stays 0; "1:ABC:" fails, since an empty number is refused.
  if (second != std::string::npos && !whole_number(text.substr(second + 1), n)) return false;
  house = static_cast<int>(h);
  index = static_cast<int>(n);
  return true;
}

}  // namespace qv7engine::play
