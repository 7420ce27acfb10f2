/*
 * Stores and loads small files whole through POSIX descriptors. Once the temporary file is open,
 * the writer carries one success flag through write, sync, close and rename, so a failure skips
 * the rename and removes that file. The reader checks type and size on the open descriptor before
 * it allocates, and hands back bytes only with an ok status.
 */
#include "app/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/paths.h"

namespace qv7engine {

bool write_file_atomic(const std::string& path, std::string_view data) {
  std::filesystem::path target(path);
  if (target.has_parent_path() && !make_dirs(target.parent_path().string())) return false;
  // Stays in the target's folder because rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    // write may take fewer bytes than asked, so each pass continues from done.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

ReadStatus read_small_file(const std::string& path, size_t max_bytes, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadStatus::missing : ReadStatus::unreadable;
  struct stat st {};
  ReadStatus status = ReadStatus::ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) status = ReadStatus::unreadable;
  else if (static_cast<unsigned long long>(st.st_size) > max_bytes) status = ReadStatus::too_large;
  if (status == ReadStatus::ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
      ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file shrank after fstat; done then falls short and the result is
      // unreadable.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done < out.size()) status = ReadStatus::unreadable;
  }
  ::close(fd);
  if (status != ReadStatus::ok) out.clear();
  return status;
}

}  // namespace qv7engine
