#include "assets/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace qv7assets {

namespace {

std::atomic<unsigned> g_temp_serial{0};

// Creates a new file beside `path` under a name no other writer uses (process id, a serial and a
// random part; O_EXCL refuses a name that exists). Returns its descriptor, or -1.
int create_temp_beside(const std::string& path, std::string& tmp) {
  static thread_local std::minstd_rand rng{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_temp_serial++) + "." +
          std::to_string(rng() % 100000u);
    // 0644 before the umask, as an ordinary new file; the mode of a file being replaced is
    // copied over it below.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool write_all(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename inside `dir` durable. A folder that cannot be opened for this is not an error:
// the file itself is already on disk.
void sync_dir(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool make_dirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

std::string link_target(const std::string& path) {
  std::filesystem::path p(path);
  std::error_code ec;
  // A bounded walk, as the system's own lookup gives up on a loop of links.
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)); ++hop) {
    const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p.string();
}

bool write_file_atomic(const std::string& link_or_path, std::string_view data) {
  // The rename replaces what is at the name: through a link, the link's target is the file.
  const std::string path = link_target(link_or_path);
  std::filesystem::path target(path);
  std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string();
  if (!dir.empty() && !make_dirs(dir)) return false;
  std::string tmp;
  int fd = create_temp_beside(path, tmp);
  if (fd < 0) return false;
  bool ok = write_all(fd, data);
  struct stat old {};
  if (ok && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
    ok = false;
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  sync_dir(dir);
  return true;
}

namespace {

bool atomic_all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Splits "<target>.tmp.<pid>.<serial>.<random>", the name create_temp_beside gives, into the
// target's name and the writer's pid; false for any other name.
bool parse_temp_name(std::string_view name, std::string_view& target, long& pid) {
  std::string_view groups[3];
  std::string_view rest = name;
  for (int i = 2; i >= 0; --i) {
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) return false;
    groups[i] = rest.substr(dot + 1);
    rest = rest.substr(0, dot);
    if (!atomic_all_digits(groups[i])) return false;
  }
  constexpr std::string_view kTag = ".tmp";
  if (rest.size() <= kTag.size() || rest.substr(rest.size() - kTag.size()) != kTag) return false;
  if (groups[0].size() > 9) return false;  // no pid has ten digits
  target = rest.substr(0, rest.size() - kTag.size());
  pid = std::strtol(std::string(groups[0]).c_str(), nullptr, 10);
  return pid > 0;
}

}  // namespace

int remove_stale_temps_in(const std::string& dir, const std::function<bool(std::string_view)>& is_target) {
  const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::string_view target;
    long pid = 0;
    if (!parse_temp_name(name, target, pid) || !is_target(target)) continue;
    // Only a plain file of another process that is gone: a live writer (or one this process
    // cannot signal) may still be writing it, and a link or folder is nobody's temporary file.
    std::error_code type_ec;
    if (!std::filesystem::is_regular_file(it->symlink_status(type_ec)) || type_ec) continue;
    if (pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    stale.push_back(it->path());
  }
  int removed = 0;
  for (const std::filesystem::path& p : stale) removed += std::filesystem::remove(p, ec) ? 1 : 0;
  return removed;
}

int remove_stale_temps(const std::string& path) {
  // The temporary files lie beside the file written, the link's target for a link.
  const std::filesystem::path target(link_target(path));
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const std::string own = target.filename().string();
  return remove_stale_temps_in(dir, [&own](std::string_view name) { return name == own; });
}

ReadStatus read_small_file(const std::string& path, size_t max_bytes, std::string& out) {
  out.clear();
  // Non-blocking, so that a FIFO or a device given under the file's name cannot hold the open
  // (a FIFO's open waits for a writer); a regular file reads the same either way.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadStatus::missing : ReadStatus::unreadable;
  struct stat st {};
  ReadStatus status = ReadStatus::ok;
  if (::fstat(fd, &st) != 0) status = ReadStatus::unreadable;
  else if (!S_ISREG(st.st_mode)) status = ReadStatus::not_regular;
  else if (static_cast<unsigned long long>(st.st_size) > max_bytes) status = ReadStatus::too_large;
  if (status == ReadStatus::ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
      ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done < out.size()) status = ReadStatus::unreadable;
  }
  ::close(fd);
  if (status != ReadStatus::ok) out.clear();
  return status;
}

FileLock::FileLock(const std::string& path) {
  std::filesystem::path p(path);
  if (p.has_parent_path() && !make_dirs(p.parent_path().string())) return;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace qv7assets
