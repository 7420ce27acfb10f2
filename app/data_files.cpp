#include "app/data_files.h"

#include <filesystem>
#include <system_error>

#include "assets/file_ci.h"

#include "app/paths.h"

namespace qv7engine {

DataCheck preflight_data_files(const std::string& dir) {
  DataCheck check;
  check.dir = dir;
  // Without its trailing separator, so that a file in the folder's place is seen as a file.
  std::string bare = dir;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(bare.empty() ? "." : bare, ec);
  if (!std::filesystem::exists(st)) check.folder = FolderState::absent;
  else if (!std::filesystem::is_directory(st)) check.folder = FolderState::not_a_folder;
  for (const char* name : kRequiredDataFiles)
    if (qv7assets::find_file_ci(dir, name).empty()) check.missing_required.emplace_back(name);
  for (const char* name : kOptionalDataFiles)
    if (qv7assets::find_file_ci(dir, name).empty()) check.missing_optional.emplace_back(name);
  return check;
}

}  // namespace qv7engine
