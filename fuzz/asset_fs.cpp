// Archives opened by name: the bytes as the first archive of a game folder, from which the
// asset file system opens every other archive it names as a nested entry; then look-ups and
// reads of files through it, and the same archive's nested archives opened by name directly.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/mix.h"
#include "assets/theater_name.h"
#include "fuzz/support/archive_walk.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = (qv7fuzz::use_fixture_mix_key(), true);
  (void)keyed;
  static const qv7fixtures::ScratchDir dir;
  static const qv7assets::TheaterChain& chain = *qv7assets::theater_chain("TEMPERATE");
  static const std::vector<std::string> names = qv7assets::asset_archive_names(chain);
  std::vector<uint8_t> bytes(data, data + size);
  // Upper case, as a game folder copied from a disc may name it.
  qv7fixtures::write_file(dir.path() + "LANGMD.MIX", bytes);

  const qv7assets::AssetFS fs(dir.path(), chain);
  for (size_t i = 0; i < fs.size(); ++i) {
    (void)fs.archive_name(i);
    qv7fuzz::walk_archive(fs.archive(i));
  }
  if (fs.expansion_position() > fs.size()) __builtin_trap();
  for (const char* file : {"rulesmd.ini", "artmd.ini", "soundmd.ini", "qv7md.csf", "local.mix"}) {
    std::vector<uint8_t> out;
    try {
      (void)fs.read(file, out);
    } catch (const std::runtime_error&) {
    }
    (void)fs.find(file, nullptr, nullptr, true);
  }
  try {
    std::vector<uint8_t> out;
    (void)qv7assets::find_art(fs, {"ntbase", "ngbase"}, {".shp", ".tem"}, &out, false);
  } catch (const std::runtime_error&) {
  }

  try {
    const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(std::move(bytes));
    for (const std::string& name : names) {
      if (mix.find(name) == nullptr) continue;
      try {
        qv7fuzz::walk_archive(mix.open_nested(name));
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
