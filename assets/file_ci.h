#pragma once
// Game-folder files are named without regard to case; the folder may not be.

#include <string>
#include <string_view>

namespace qv7assets {

// The path of the regular file in `dir` whose name equals `name` ignoring ASCII case (an
// exact match first), or an empty string when there is none. `dir` may end in a separator.
std::string find_file_ci(const std::string& dir, std::string_view name);

}  // namespace qv7assets
