#pragma once
// The check at start that the player's game folder holds the game's files.
#include <string>
#include <vector>

namespace qv7engine {

// Files without which nothing can be shown.
inline constexpr const char* kRequiredDataFiles[] = {"qv7.mix", "qv7md.mix", "language.mix", "langmd.mix"};
// Files whose absence takes away a part of the game (music, maps, patches), not all of it.
inline constexpr const char* kOptionalDataFiles[] = {"theme.mix", "thememd.mix", "multimd.mix", "mapsmd03.mix",
                                                     "expandmd01.mix"};

struct DataCheck {
  std::string dir;
  std::vector<std::string> missing_required;
  std::vector<std::string> missing_optional;
  bool ok() const { return missing_required.empty(); }
};

// Looks for the game's files in `dir`, matching names without regard to case.
DataCheck preflight_data_files(const std::string& dir);

}  // namespace qv7engine
