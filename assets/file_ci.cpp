#include "assets/file_ci.h"

#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "assets/ini_text.h"

namespace qv7assets {

namespace {

// A folder modified less than this long before it was listed may change again without its
// modification time moving (file systems with coarse, even two-second, timestamps).
constexpr time_t kSettledSeconds = 3;

// Names compare without regard to ASCII case only.
std::string fold(std::string_view name) { return to_upper(name); }

struct Listing {
  timespec mtime{};
  bool settled = false;
  std::unordered_map<std::string, std::string> by_folded;  // folded name -> name on disk
};

std::mutex g_mutex;
std::map<std::string, Listing> g_listings;  // by folder path without trailing separators
std::atomic<size_t> g_listing_count{0};

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The folder's names; only regular files, the first in listing order for each folded name.
Listing list_folder(const std::filesystem::path& base, const timespec& mtime) {
  namespace fs = std::filesystem;
  ++g_listing_count;
  Listing listing;
  listing.mtime = mtime;
  listing.settled = std::time(nullptr) - mtime.tv_sec >= kSettledSeconds;
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) listing.by_folded.try_emplace(fold(name), std::move(name));
  }
  return listing;
}

}  // namespace

size_t folder_listing_count() { return g_listing_count.load(); }

std::string find_file_ci(const std::string& dir, std::string_view name) {
  namespace fs = std::filesystem;
  // Only bare file names: a name with a separator would reach outside the folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return {};
  std::error_code ec;
  fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  fs::path exact = base / fs::path(name);
  if (fs::is_regular_file(exact, ec)) return exact.string();

  std::string key = base.string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  struct stat st {};
  if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};

  const std::lock_guard<std::mutex> lock(g_mutex);
  Listing& listing = g_listings[key];
  if (!listing.settled || !same_time(listing.mtime, st.st_mtim)) listing = list_folder(base, st.st_mtim);
  const auto found = listing.by_folded.find(fold(name));
  if (found == listing.by_folded.end()) return {};
  return (base / found->second).string();
}

}  // namespace qv7assets
