#pragma once
// The bytes under an archive: an open file shared by every archive view of the same path
// (read with pread, so no view depends on a shared file position), or a buffer in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv7assets {

class MixSource {
 public:
  // The source of that path, shared with every other live view of the same path. Throws
  // "cannot open file: " or "cannot stat file: " followed by the path.
  static std::shared_ptr<const MixSource> open_shared(const std::string& path);
  static std::shared_ptr<const MixSource> from_bytes(std::vector<uint8_t> bytes);

  ~MixSource();
  MixSource(const MixSource&) = delete;
  MixSource& operator=(const MixSource&) = delete;

  uint64_t size() const { return size_; }
  const std::string& path() const { return path_; }

  // Reads `size` bytes at `offset`; the caller has checked the range against size().
  // Safe from several threads at once.
  void read(uint64_t offset, void* out, size_t size) const;

 private:
  MixSource() = default;

  int fd_ = -1;
  uint64_t size_ = 0;
  std::string path_;
  std::vector<uint8_t> bytes_;
};

}  // namespace qv7assets
