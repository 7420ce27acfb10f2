// LCW decoding of arbitrary bytes into a bounded buffer: only the decoder's own errors may come
// out, and both ways through the decoder give the same bytes and the same error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/lcw.h"

namespace {

std::string decode(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t capacity,
                   qv7assets::LzWay way, size_t* written) {
  try {
    *written = qv7assets::lcw_decompress(data, size, out.data(), capacity, way);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> branches(1 << 18), tables(1 << 18);
  // The first byte picks a destination size, so that output limits are explored too.
  if (size == 0) return 0;
  const size_t capacity = size_t(data[0]) << 10;
  size_t n_branches = 0, n_tables = 0;
  const std::string e_branches = decode(data + 1, size - 1, branches, capacity, qv7assets::LzWay::kBranches, &n_branches);
  const std::string e_tables = decode(data + 1, size - 1, tables, capacity, qv7assets::LzWay::kTables, &n_tables);
  if (e_branches != e_tables) std::abort();
  if (e_branches.empty() && (n_branches != n_tables || std::memcmp(branches.data(), tables.data(), n_branches) != 0)) {
    std::abort();
  }
  try {
    qv7assets::lcw_decompress(data + 1, size - 1, branches.data(), capacity);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
