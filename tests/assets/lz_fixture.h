#pragma once
// What the tests of the two LZ decoders share: both fill a buffer of a given size from a stream,
// take either way through it or pick one themselves, and throw on a damaged stream.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/form_guess.h"
#include "tests/fixtures/map_writer.h"

namespace qv7assettest {

using Bytes = std::vector<uint8_t>;

constexpr qv7assets::LzWay kLzWays[] = {qv7assets::LzWay::kBranches, qv7assets::LzWay::kTables};

struct LzErrorCase {
  const char* name;
  Bytes stream;
  size_t capacity;
  const char* error;
};

// Cell records of a 64 by 64 map: the shape of the map packs the decoders read most.
inline Bytes map_cells(size_t size) { return qv7fixtures::cell_record_bytes(size, 64, 64); }

// What `decompress` writes into `capacity` bytes; `way` is empty or the one way it must take.
template <class Decompress, class... Way>
Bytes lz_decoded(Decompress decompress, const Bytes& src, size_t capacity, Way... way) {
  Bytes out(capacity);
  out.resize(decompress(src.data(), src.size(), out.data(), out.size(), way...));
  return out;
}

// The message `decompress` throws, or "no error".
template <class Decompress, class... Way>
std::string lz_decode_error(Decompress decompress, const Bytes& src, size_t capacity, Way... way) {
  Bytes out(capacity);
  try {
    decompress(src.data(), src.size(), out.data(), out.size(), way...);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace qv7assettest
