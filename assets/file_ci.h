#pragma once
// Game-folder files are named without regard to case; the folder may not be.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv7assets {

// The path of the regular file in `dir` whose name equals `name` ignoring ASCII case (an
// exact match first), or an empty string when there is none. `dir` may end in a separator.
// A folder is listed once into a map of case-folded names, kept while the folder's modification
// time stays the same; a folder changed within the last seconds is listed afresh on each call,
// since a change in the same tick of a coarse file system clock would not show.
std::string find_file_ci(const std::string& dir, std::string_view name);

// How many folder listings find_file_ci has made in this process (for tests and benchmarks).
size_t folder_listing_count();

}  // namespace qv7assets
