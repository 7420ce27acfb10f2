// Archives opened from disk: the bytes written to a file, opened by path (the shared file
// source and its reads), then walked like an archive in memory.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/mix.h"
#include "fuzz/support/archive_walk.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = (qv7fuzz::use_fixture_mix_key(), true);
  (void)keyed;
  static const qv7fixtures::ScratchDir dir;
  static const std::string path = dir.path() + "input.mix";
  // Every view of the previous input is gone, so the path's shared source is opened anew.
  qv7fixtures::write_file(path, std::vector<uint8_t>(data, data + size));
  try {
    const qv7assets::MixFile mix = qv7assets::MixFile::open_path(path);
    qv7fuzz::walk_archive(mix);
    // A second handle on the same path shares the open file and sees the same index.
    const qv7assets::MixFile again = qv7assets::MixFile::open_path(path);
    if (again.entries().size() != mix.entries().size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
