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

// Whether the game folder is there at all.
enum class FolderState { present, absent, not_a_folder };

struct DataCheck {
  std::string dir;
  FolderState folder = FolderState::present;
  std::vector<std::string> missing_required;
  std::vector<std::string> missing_optional;
  // Files that are there but could not be read: a load that failed names them.
  std::vector<std::string> unreadable;
  bool ok() const { return missing_required.empty() && unreadable.empty(); }
};

// Looks for the game's files in `dir`, matching names without regard to case, and notes whether
// the folder exists.
DataCheck preflight_data_files(const std::string& dir);

}  // namespace qv7engine
