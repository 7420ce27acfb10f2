#include "app/data_files.h"

#include "assets/file_ci.h"

#include "app/paths.h"

namespace qv7engine {

DataCheck preflight_data_files(const std::string& dir) {
  DataCheck check;
  check.dir = dir;
  for (const char* name : kRequiredDataFiles)
    if (qv7assets::find_file_ci(dir, name).empty()) check.missing_required.emplace_back(name);
  for (const char* name : kOptionalDataFiles)
    if (qv7assets::find_file_ci(dir, name).empty()) check.missing_optional.emplace_back(name);
  return check;
}

}  // namespace qv7engine
