#pragma once
// Whole-file reads for loaders that want the bytes in memory at once.
#include <cstdint>
#include <string>
#include <vector>

namespace qv7assets {

// Reads the whole file at `path`. Throws std::runtime_error "cannot open file: <path>" when the
// file cannot be opened and "short read: <path>" when it cannot be read to the end.
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace qv7assets
