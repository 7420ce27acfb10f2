/*
 * Gives archives one read-only view of bytes held either in an open file or in memory; a negative
 * fd_ selects the memory form. Files are shared per path through a registry of weak pointers, so
 * the descriptor closes with its last user.
 */
#include "assets/mix_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

namespace qv7assets {

std::shared_ptr<const MixSource> MixSource::open_shared(const std::string& path) {
  static std::mutex mu;
  static std::map<std::string, std::weak_ptr<const MixSource>> registry;

  std::lock_guard lock(mu);
  // The lock is held through the open, so two callers cannot both open one path. A failed open
  // leaves an empty slot, and the next call tries again.
  auto& slot = registry[path];
  if (auto live = slot.lock()) return live;

  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open file: " + path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw std::runtime_error("cannot stat file: " + path);
  }
  std::shared_ptr<MixSource> src(new MixSource());
  src->fd_ = fd;
  src->size_ = static_cast<uint64_t>(st.st_size);
  src->path_ = path;
  slot = src;
  return src;
}

std::shared_ptr<const MixSource> MixSource::from_bytes(std::vector<uint8_t> bytes) {
  std::shared_ptr<MixSource> src(new MixSource());
  src->size_ = bytes.size();
  src->bytes_ = std::move(bytes);
  return src;
}

MixSource::~MixSource() {
  if (fd_ >= 0) ::close(fd_);
}

void MixSource::read(uint64_t offset, void* out, size_t size) const {
  // Comparing with the remaining size avoids overflow in offset + size.
  if (offset > size_ || size > size_ - offset) throw std::runtime_error("mix: entry out of range");
  if (fd_ < 0) {
    if (size) std::memcpy(out, bytes_.data() + offset, size);
    return;
  }
  auto* dst = static_cast<uint8_t*>(out);
  while (size > 0) {
    // pread may return fewer bytes than asked, hence the loop; it leaves the shared file position
    // alone, so concurrent reads do not disturb each other.
    ssize_t got = ::pread(fd_, dst, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // The file shrank under us, or the disk failed.
    if (got <= 0) throw std::runtime_error("mix: read failed: " + path_);
    dst += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
}

}  // namespace qv7assets
