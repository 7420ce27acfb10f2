#include "assets/file_ci.h"

#include <filesystem>
#include <system_error>

namespace qv7assets {

namespace {

bool equal_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string find_file_ci(const std::string& dir, std::string_view name) {
  namespace fs = std::filesystem;
  // Only bare file names: a name with a separator would reach outside the folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return {};
  std::error_code ec;
  fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  fs::path exact = base / fs::path(name);
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    if (equal_ci(it->path().filename().string(), name) && it->is_regular_file(ec))
      return it->path().string();
  }
  return {};
}

}  // namespace qv7assets
