// The save/load demo's folder. TMPDIR first, so that test processes running side by side each
// get a folder of their own by setting it.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "play/demo/demo_saveload_legs.h"

namespace qv7engine {

std::string sl_save_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/qv7_demo_saveload";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace qv7engine
