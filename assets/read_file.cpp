#include "assets/read_file.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

namespace qv7assets {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<uint8_t> read_file(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) throw std::runtime_error("cannot open file: " + path);
  // Only a regular file has a size to trust: a folder opens on Linux but reports a bogus length.
  struct stat st {};
  if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
    throw std::runtime_error("short read: " + path);
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw std::runtime_error("short read: " + path);
  return bytes;
}

}  // namespace qv7assets
