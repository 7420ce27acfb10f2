// Building the folder is most of a game-data test's start-up, and every test runs in its own
// process. All processes of one build of a program make the same bytes, so the first keeps a
// copy beside the program, under a name taken from the program file's size and time, and the
// others copy it. Each test still gets a folder of its own that it may change.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "assets/read_file.h"
#include "tests/gamedata/game_folder.h"

namespace qv7gamedata {

namespace {

namespace fs = std::filesystem;

constexpr const char* kManifest = "files.txt";  // written last: a cache without it is unused

// The cache folder of this build of the running program; empty when it cannot be named.
fs::path cache_path() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  struct stat st {};
  if (ec || ::stat(exe.c_str(), &st) != 0) return {};
  const std::string key = std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) +
                          "-" + std::to_string(st.st_mtim.tv_nsec);
  return exe.parent_path() / "gamedata-cache" / exe.filename() / key;
}

bool read_manifest(const fs::path& cache, std::vector<std::string>& names) {
  std::ifstream in(cache / kManifest);
  if (!in) return false;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  return !names.empty();
}

// Builds the cache under a private name and moves it into place in one step, so that a test
// running beside this one sees either no cache or a whole one. Older builds' caches go.
void fill_cache(const fs::path& cache) {
  const fs::path tmp = cache.string() + ".tmp." + std::to_string(::getpid());
  std::error_code ec;
  fs::remove_all(tmp, ec);
  const std::vector<std::string> names = write_built_game_folder(tmp.string());
  {
    std::ofstream out(tmp / kManifest);
    for (const std::string& n : names) out << n << '\n';
    if (!out) throw std::runtime_error("game folder cache: cannot write " + tmp.string());
  }
  fs::rename(tmp, cache, ec);
  if (ec) fs::remove_all(tmp, ec);  // another process was first
  for (const fs::directory_entry& e : fs::directory_iterator(cache.parent_path(), ec))
    if (e.path() != cache && e.path().filename().string().find(".tmp.") == std::string::npos)
      fs::remove_all(e.path(), ec);
}

// The names of the files kept in this build's cache, which is made first when it is missing;
// false (and `cache` empty) when there is no cache to be had.
bool ready_cache(fs::path& cache, std::vector<std::string>& names) {
  cache = cache_path();
  if (cache.empty()) return false;
  if (read_manifest(cache, names)) return true;
  fs::create_directories(cache.parent_path());
  fill_cache(cache);
  names.clear();
  if (read_manifest(cache, names)) return true;
  cache.clear();
  return false;
}

}  // namespace

std::vector<std::string> write_game_folder(const std::string& dir) {
  fs::path cache;
  std::vector<std::string> names;
  if (!ready_cache(cache, names)) return write_built_game_folder(dir);
  fs::create_directories(dir);
  for (const std::string& n : names) {
    fs::create_directories((fs::path(dir) / n).parent_path());
    fs::copy_file(cache / n, fs::path(dir) / n, fs::copy_options::overwrite_existing);
  }
  return names;
}

std::vector<uint8_t> game_folder_file(const std::string& name) {
  fs::path cache;
  std::vector<std::string> names;
  if (ready_cache(cache, names) && std::find(names.begin(), names.end(), name) != names.end()) {
    return qv7assets::read_file((cache / name).string());
  }
  for (GameFile& f : build_game_folder())
    if (f.name == name) return std::move(f.bytes);
  throw std::runtime_error("game folder: no file " + name);
}

}  // namespace qv7gamedata
